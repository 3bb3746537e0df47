/*
 * Moves values between QVariant and SQLite by column type. A value to be written goes through
 * coerceForColumn, which converts it or throws, and then bindValue, which picks the SQLite storage
 * from the variant's own type. On the way back readValue takes the declared type into account, and
 * normalizeForColumn works out that same result without a read. Dates are stored as text, and
 * strings and bound bytes share one digit writer, so both paths give identical characters. Nothing
 * here keeps state between calls.
 */
#include "Values.h"

#include "DbError.h"
#include "SqlFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace db {

// The first match wins, so the order of the tests is part of the result. Short names such as LONG
// and BIT are compared whole: "LONGTEXT" passes the integer test, where only a bare "LONG" counts,
// and ends as Text.
ColumnType columnTypeFromDeclaration(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return ColumnType::Unknown;
    if (t.contains(u"BOOL") || t == u"BIT" || t.startsWith(u"YESNO"))
        return ColumnType::Boolean;
    if (t.contains(u"DATE") || t.contains(u"TIME"))
        return ColumnType::DateTime;
    if (t.contains(u"CURRENCY") || t.contains(u"MONEY"))
        return ColumnType::Currency;
    if (t.contains(u"INT") || t == u"COUNTER" || t == u"LONG" || t == u"BYTE")
        return ColumnType::Integer;
    if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB") || t.contains(u"MEMO"))
        return ColumnType::Text;
    if (t.contains(u"BLOB") || t.contains(u"BINARY"))
        return ColumnType::Blob;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB") || t.contains(u"SINGLE"))
        return ColumnType::Real;
    // NUM and NUMERIC (what CREATE TABLE ... AS SELECT declares for
    // expressions) keep whatever the value is.
    return ColumnType::Unknown;
}

// Each text given here must lead back to the same type through columnTypeFromDeclaration; "TEXT
// COLLATE NOCASE_ES" does because it contains TEXT and none of the words tested earlier. Unknown
// gives an empty declaration, which also reads back as Unknown.
QString declarationOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Real: return QStringLiteral("REAL");
    case ColumnType::Currency: return QStringLiteral("CURRENCY");
    case ColumnType::Text: return QStringLiteral("TEXT COLLATE NOCASE_ES");
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::Boolean: return QStringLiteral("BOOLEAN");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    case ColumnType::Unknown: break;
    }
    return {};
}

namespace {

// Qt's format engine costs microseconds a value; every bound date and
// stamp goes through here.
template <typename C>
void ponerDigitos(C* p, int valor, int n)
{
    // Filled from the right, so short numbers get leading zeros: 7 in two places gives "07".
    // Digits beyond n are dropped and a negative number would not give digits, hence the year
    // check before the callers get here.
    for (int i = n - 1; i >= 0; --i) {
        p[i] = C('0' + valor % 10);
        valor /= 10;
    }
}

// "yyyy-MM-dd", and " HH:mm:ss" with a time: 10 or 19 characters, in
// the text's own characters or as the bytes a statement binds. Year,
// month and day come from one conversion: each QDate accessor makes one.
template <typename C>
void escribirFecha(C* p, int anio, int mes, int dia, const QTime* t)
{
    // The offsets are fixed and no terminator is written: p must have room for 10 characters, or
    // 19 when t is given.
    ponerDigitos(p, anio, 4);
    p[4] = '-';
    ponerDigitos(p + 5, mes, 2);
    p[7] = '-';
    ponerDigitos(p + 8, dia, 2);
    if (t) {
        p[10] = ' ';
        ponerDigitos(p + 11, t->hour(), 2);
        p[13] = ':';
        ponerDigitos(p + 14, t->minute(), 2);
        p[16] = ':';
        ponerDigitos(p + 17, t->second(), 2);
    }
}

// A year outside 0-9999 is written in Qt's general form.
bool anioDeCuatroCifras(int anio) { return anio >= 0 && anio <= 9999; }

QString textoGeneral(const QDate& d, const QTime* t)
{
    return t ? QDateTime(d, *t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString textoFecha(const QDate& d, const QTime* t)
{
    int anio = 0, mes = 0, dia = 0;
    d.getDate(&anio, &mes, &dia);
    if (!anioDeCuatroCifras(anio))
        return textoGeneral(d, t);
    // The characters can start uninitialized because escribirFecha fills every one of them,
    // separators included, for exactly these two lengths.
    QString s(t ? 19 : 10, Qt::Uninitialized);
    escribirFecha(reinterpret_cast<char16_t*>(s.data()), anio, mes, dia, t);
    return s;
}

// A moment's text carries its time of day unless it is midnight.
std::optional<QTime> horaDelTexto(const QDateTime& dt)
{
    // Milliseconds are not looked at, as the text has no place for them: 00:00:00.500 counts as
    // midnight and is written as the day alone.
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return std::nullopt;
    return t;
}

// The bytes of dateText or dateTimeText bound with no string in between:
// an import binds a day and two stamps a row.
int bindFecha(sqlite3_stmt* st, int i, const QDate& d, const QTime* t)
{
    int anio = 0, mes = 0, dia = 0;
    d.getDate(&anio, &mes, &dia);
    if (!anioDeCuatroCifras(anio)) {
        const QByteArray b = textoGeneral(d, t).toUtf8();
        return sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Exactly the longest form, with no terminator, so the length must go with the bind.
    // SQLITE_TRANSIENT makes SQLite copy the bytes before this stack buffer goes away.
    char b[19];
    escribirFecha(b, anio, mes, dia, t);
    return sqlite3_bind_text(st, i, b, t ? 19 : 10, SQLITE_TRANSIENT);
}

}  // namespace

QString dateText(const QDate& d)
{
    return d.isValid() ? textoFecha(d, nullptr) : QString();
}

QString dateTimeText(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // The optional has to stay a named local: textoFecha receives a pointer into it, and null
    // stands for "no time of day".
    const std::optional<QTime> t = horaDelTexto(dt);
    return textoFecha(dt.date(), t ? &*t : nullptr);
}

namespace {

// Accepts only the ASCII digits 0 to 9, so signs, spaces and other scripts' digits fail. The
// caller must have checked that n characters exist; after a false answer valor may hold part of
// the number.
bool digitos(const QChar* c, int n, int& valor)
{
    valor = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t d = c[i].unicode();
        if (d < u'0' || d > u'9')
            return false;
        valor = valor * 10 + (d - u'0');
    }
    return true;
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" (or with 'T'), the forms the
// program writes, read without Qt's format parser, which costs several
// microseconds a date and tens a date and time: most of a listing's time.
// Whatever does not fit exactly goes to the general forms.
QDateTime isoRapida(const QString& s)
{
    // This length check is what makes the fixed positions below, up to c[18], valid to read.
    if (s.size() != 10 && s.size() != 19)
        return {};
    const QChar* c = s.constData();
    int y = 0, mo = 0, d = 0;
    if (!digitos(c, 4, y) || c[4] != u'-' || !digitos(c + 5, 2, mo) || c[7] != u'-' || !digitos(c + 8, 2, d))
        return {};
    // Digits in the right places are not yet a date: "2023-02-30" gets this far and is turned down
    // here.
    const QDate fecha(y, mo, d);
    if (!fecha.isValid())
        return {};
    if (s.size() == 10)
        return QDateTime(fecha, QTime(0, 0));
    int h = 0, mi = 0, se = 0;
    if ((c[10] != u' ' && c[10] != u'T') || !digitos(c + 11, 2, h) || c[13] != u':' || !digitos(c + 14, 2, mi) ||
        c[16] != u':' || !digitos(c + 17, 2, se))
        return {};
    // QTime turns down an hour of 24 or a second of 60. An invalid answer is not final, since
    // parseDateTime still tries its list of forms.
    const QTime hora(h, mi, se);
    return hora.isValid() ? QDateTime(fecha, hora) : QDateTime();
}

}  // namespace

QDateTime parseDateTime(const QString& text)
{
    const QString s = text.trimmed();
    if (s.size() < 8)
        return {};
    if (const QDateTime rapida = isoRapida(s); rapida.isValid())
        return rapida;
    static const QString forms[] = {
        QStringLiteral("yyyy-MM-dd"),          QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy/MM/dd"),          QStringLiteral("yyyy/MM/dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
    };
    for (const QString& f : forms) {
        // Each form is as long as the text it matches, so the length alone rules out most of them
        // before the costly parse: a text of 16 characters is only tried against "yyyy-MM-dd
        // HH:mm".
        if (f.size() != s.size())
            continue;
        if (f.size() == 10) {
            const QDate d = QDate::fromString(s, f);
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
            continue;
        }
        const QDateTime dt = QDateTime::fromString(s, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Only dates and text are understood. A number or a lone time of day comes out invalid, which
// coerceForColumn turns into a conversion error.
QDateTime toDateTime(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: return parseDateTime(v.toString());
    default: return {};
    }
}

int bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    // Comes before the switch so that a null of whatever type is stored as NULL rather than as a
    // zero or an empty text.
    if (v.isNull() || !v.isValid())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, the same number coerceForColumn gives for a true value in a number
        // column. readValue takes anything but zero as true.
        return sqlite3_bind_int(st, i, v.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? bindFecha(st, i, d, nullptr) : sqlite3_bind_null(st, i);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return sqlite3_bind_null(st, i);
        const std::optional<QTime> t = horaDelTexto(dt);
        return bindFecha(st, i, dt.date(), t ? &*t : nullptr);
    }
    case QMetaType::QTime: {
        const QByteArray t = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // Nearly every bound text is a short one in ASCII (a name, a GUID,
        // a stamp): its UTF-8 is its characters narrowed, no array made.
        const QString& s = *static_cast<const QString*>(v.constData());
        char b[64];
        // Below 0x80 a character is one byte in UTF-8, so 64 characters fill the buffer exactly
        // and the length is passed instead of a terminator. An empty string also goes this way and
        // is bound as zero-length text, not NULL, because the buffer's address is not null.
        if (s.size() <= qsizetype(sizeof b) && std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            std::transform(s.begin(), s.end(), b, [](QChar c) { return char(c.unicode()); });
            return sqlite3_bind_text(st, i, b, int(s.size()), SQLITE_TRANSIENT);
        }
        // Longer text, or text with a character such as "ñ", which takes two bytes, is converted
        // in full by the default case.
        [[fallthrough]];
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    }
}

namespace {

// Follows the storage class of this one value and ignores the column's declaration; NULL becomes
// an invalid variant.
QVariant nativeValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, col));
    case SQLITE_TEXT:
        // The length comes from SQLite, so text with a zero character inside is read whole.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                          sqlite3_column_bytes(st, col)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, col);
        // SQLite's pointer is only good until the statement moves on, so the bytes are copied into
        // the array. For a zero-length blob the pointer is null and the result is an empty array.
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, col)));
    }
    default: return {};
    }
}

}  // namespace

QVariant readValue(sqlite3_stmt* st, int col, ColumnType type)
{
    // SQLite lets a column hold values of other classes than its declared one, so each case below
    // checks the storage first. It is asked before any value is read because a read that converts,
    // such as a number taken as text, leaves the column's type undefined afterwards.
    const int storage = sqlite3_column_type(st, col);
    if (storage == SQLITE_NULL)
        return {};
    switch (type) {
    case ColumnType::Integer:
        // A 2.5 stored in an integer column is not cut to 2: it falls through to nativeValue and
        // comes back as a double.
        if (storage == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_column_int64(st, col)));
        break;
    case ColumnType::Real:
    case ColumnType::Currency:
        // Whole amounts may be stored as integers; a stored 5 is still returned as the double 5.0,
        // so the variant's type does not change from row to row.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(st, col));
        break;
    case ColumnType::Boolean:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(st, col) != 0.0);
        break;
    case ColumnType::DateTime:
        if (storage == SQLITE_TEXT) {
            const QVariant text = nativeValue(st, col);
            const QDateTime dt = parseDateTime(text.toString());
            // Text that is no date is returned as text, so an odd stored value still shows instead
            // of turning into null.
            return dt.isValid() ? QVariant(dt) : text;
        }
        break;
    case ColumnType::Text:
        // SQLite turns a stored number into text here, so 12 reads as "12". Blobs are left out and
        // come back as bytes.
        if (storage != SQLITE_BLOB)
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                              sqlite3_column_bytes(st, col)));
        break;
    case ColumnType::Blob:
    case ColumnType::Unknown:
        break;
    }
    // A value the declared type cannot hold comes back as stored.
    return nativeValue(st, col);
}

QVariant coerceForColumn(ColumnType type, const QVariant& v, const QString& fieldName)
{
    if (v.isNull() || !v.isValid())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    // The trimmed copy serves the number, date and yes/no conversions only; a text column gets v
    // itself, with its spaces.
    const QString text = isText ? v.toString().trimmed() : QString();
    if (isText && text.isEmpty() && type != ColumnType::Text && type != ColumnType::Unknown
        && type != ColumnType::Blob)
        return {};
    // Always throws. The QVariant return type is there so that it can stand in the conditional
    // expressions below.
    auto fail = [&]() -> QVariant {
        throw Error(err::kConversion, messageFor(err::kConversion, fieldName.isEmpty()
                                                                      ? QString()
                                                                      : QStringLiteral("en el campo '%1'").arg(fieldName)));
    };
    bool ok = true;
    switch (type) {
    case ColumnType::Integer: {
        if (v.typeId() == QMetaType::Bool)
            return qlonglong(v.toBool() ? -1 : 0);
        if (isText) {
            // Tried as a whole number first because a double cannot hold every large one:
            // 9007199254740993 would come out as 9007199254740992. Only text such as "2.5" goes on
            // to the double and is rounded, here to 2.
            const qlonglong n = text.toLongLong(&ok);
            if (ok)
                return n;
            const double d = text.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                return fail();
            return qlonglong(redondeoPar(d));
        }
        // A fraction reaches a whole-number column as the runtime converts
        // it: a half goes to the even neighbour (2.5 gives 2, 3.5 gives 4).
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                return fail();
            return qlonglong(redondeoPar(d));
        }
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QVariant(n) : fail();
    }
    case ColumnType::Real:
    case ColumnType::Currency: {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        const double d = isText ? text.toDouble(&ok) : v.toDouble(&ok);
        return ok && std::isfinite(d) ? QVariant(d) : fail();
    }
    case ColumnType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isText) {
            // These words are compared in upper case, so "Sí" and "sí" both match. Other text has
            // to be a number: "2" gives true, "0" gives false and "quizá" throws.
            const QString u = text.toUpper();
            if (u == u"TRUE" || u == u"VERDADERO" || u == u"SI" || u == u"SÍ" || u == u"YES")
                return true;
            if (u == u"FALSE" || u == u"FALSO" || u == u"NO")
                return false;
        }
        const double d = isText ? text.toDouble(&ok) : v.toDouble(&ok);
        return ok ? QVariant(d != 0.0) : fail();
    }
    case ColumnType::DateTime: {
        const QDateTime dt = toDateTime(isText ? QVariant(text) : v);
        return dt.isValid() ? QVariant(dt) : fail();
    }
    case ColumnType::Text:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v;  // stored as the canonical date text
        // Left as a bool for bindValue to write as -1 or 0; normalizeForColumn gives the matching
        // texts "-1" and "0".
        if (v.typeId() == QMetaType::Bool)
            return v;
        // Bytes are decoded here because bindValue would otherwise store them as a blob, which
        // readValue does not return as text.
        return v.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray())) : v;
    case ColumnType::Blob:
    case ColumnType::Unknown:
        return v;
    }
    return v;
}

// Expects a value coerceForColumn has already accepted and checks nothing itself: the text "abc"
// for an integer column would simply give 0. Keep its cases in step with bindValue and readValue,
// or a row just written will differ from the same row read again.
QVariant normalizeForColumn(ColumnType type, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (type) {
    case ColumnType::Integer: return v.typeId() == QMetaType::Bool ? QVariant(qlonglong(v.toBool() ? -1 : 0)) : QVariant(v.toLongLong());
    case ColumnType::Real:
    case ColumnType::Currency: return v.toDouble();
    case ColumnType::Boolean: return v.toBool();
    case ColumnType::DateTime: return toDateTime(v);
    case ColumnType::Text:
        // Has to be the text bindFecha stores, so 5 March 2024 at midnight gives "2024-03-05" with
        // no time.
        if (v.typeId() == QMetaType::QDate)
            return dateText(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return dateTimeText(v.toDateTime());
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.toString();
    case ColumnType::Blob:
    case ColumnType::Unknown: break;
    }
    return v;
}

}  // namespace db
