/*
 * Turns loosely typed cell values into numbers, dates and emptiness answers for the entry rules,
 * and writes numbers and dates back as text. The value readers settle invalid and null values
 * first, take certain native types as they are, and hand the rest as text to LectorNumero or
 * LectorFecha. The date and figure helpers work on plain values, and no call depends on an earlier
 * one.
 */
#include "entry/ReglasEntradaUtil.h"

#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/db/SqlFunctions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ReglasEntradaUtil {

namespace {
QString textoDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return v.toString();
}
}  // namespace

double Val(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Float: case QMetaType::Short:
        return v.toDouble();
    // True counts as -1, so a ticked cell lowers a sum and never equals 1.
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    default:
        break;
    }
    QString t = textoDe(v);
    // Typed text is read whole ("42,5" is 42.5); the leading number is only
    // what is left for texts that are no number at all.
    if (const auto n = LectorNumero::Numero(t))
        return *n;
    // Blanks go before the match, so digits parted by a space join: "12 5 kg" becomes "125kg" and
    // gives 125.
    t.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    // Anchored at the start: "3.5kg" gives 3.5, ".5x" gives 0.5, while "kg3" has no match and ends
    // as 0.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return 0;
    return QLocale::c().toDouble(m.captured(0));
}

bool EsNumerico(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Shorter than the list in Val: the other numeric types are judged by their text instead.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double
        || v.typeId() == QMetaType::Bool)
        return true;
    return LectorNumero::Leer(textoDe(v)).valida();
}

bool EsVacio(const QVariant& v, Vacio regla)
{
    if (!v.isValid() || v.isNull())
        return true;
    const QString t = textoDe(v);
    return regla == Vacio::Texto ? t.isEmpty() : t.trimmed().isEmpty();
}

std::optional<QDate> Fecha(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDate>(v.toDateTime().date()) : std::nullopt;
    const QString t = textoDe(v).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A typed date reads as in every date box ("20082025", "20/8/25");
    // a stored date and time ("2025-08-20 10:30:00") as stored.
    if (auto d = LectorFecha::Momento(t))
        return d->date();
    return std::nullopt;
}

QDate FechaCero()
{
    return QDate(1899, 12, 30);
}

bool EsFechaCero(const QDate& d)
{
    // An invalid date counts as the zero date too, so callers need only this one test for "no
    // date".
    return !d.isValid() || d == FechaCero();
}

int Dias(const QDate& desde, const QDate& hasta)
{
    return int(desde.daysTo(hasta));
}

double RedondeoCuarto(double v)
{
    // floor goes down for negatives as well, so the part left over is never negative.
    const double entero = std::floor(v);
    // Whole hundredths, halves up: (3.38 - 3) * 100 is 37.99... in binary.
    const double h = std::floor((v - entero) * 100 + 0.5);
    // Quarters in the fraction, rounded to the nearest: 3.38 gives h = 38 and q = 1.52, so 3 + 2 *
    // 0.25 = 3.5; 3.3 gives q = 1.2 and 3.25. A fraction of 0.9 gives q = 3.6 and carries into the
    // next whole point.
    const double q = h / 25;
    if (q - std::floor(q) >= 0.5)
        return entero + std::floor(q + 1) * 0.25;
    return entero + std::floor(q) * 0.25;
}

QString FormatoNumeral(double v)
{
    // Rounded as the figure reads: 1.0005 is held just below its half.
    QString t = db::formatNumber(v, u"0.000");
    // The point stops the trimming, so the zeros of a whole figure stay: "10.000" becomes "10.",
    // not "1.".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.startsWith(QStringLiteral("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0.")))
        t.remove(1, 1);
    // A small negative that rounds to zero may come through as "-0.000" and be cut to "-."; the
    // bare sign is dropped.
    if (t == QStringLiteral("-."))
        t = QStringLiteral(".");
    return t;
}

QString FormatoDiaMes(const QDate& d)
{
    return db::formatDateTime(d, QTime(), u"dd-mmm-yyyy");
}

QString FormatoAnioMes(const QDate& d)
{
    return db::formatDateTime(d, QTime(), u"yyyy-mmm-dd");
}

QString FormatoMedio(const QDate& d)
{
    return db::formatDateTime(d, QTime(), u"dd-mmm-yy");
}

QString Numero(double v)
{
    // Fifteen significant digits hide binary tails, so 0.1 + 0.2 shows as "0.3"; the C locale
    // keeps the point whatever the user's settings.
    return QLocale::c().toString(v, 'g', 15);
}

}  // namespace ReglasEntradaUtil
