/*
 * Implements the text functions that SQL calls: each takes a Call, reads and checks its arguments,
 * and hands back one value. Positions come from SQL counted from 1 and are lowered by one where
 * Qt's string calls need an index. Bad arguments go to fail, which the code counts on not to
 * return. Codes and characters are turned into each other through one shared code page table, and
 * texts that can outgrow their input are held to the connection's length limit.
 */
#include "core/db/SqlFunctionsInternal.h"

#include <algorithm>

namespace db::sqlfn {

// ---- text -------------------------------------------------------------------

qint64 countArg(const Call& c, int i, const char* what)
{
    // The range lets negatives through so that the test below can refuse them with a message
    // naming the argument.
    const qint64 n = c.whole(i, std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2);
    if (n < 0)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": %1 no puede ser negativo.").arg(utf8Text(what)));
    return n;
}

// Gives a position of at least 1, so callers can subtract 1 and still have an index of 0 or more.
// Larger values are capped before narrowing: 5000000000 becomes 2147483647.
qsizetype startArg(const Call& c, int i)
{
    const qint64 n = c.whole(i, std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2);
    if (n < 1)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la posición inicial debe ser 1 o mayor."));
    return qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

// fnSpace and fnString call this before they allocate, so a huge count fails first; fnReplace
// knows its size only once the text is built. Passing -1 to sqlite3_limit reads the limit without
// changing it.
void checkLength(const Call& c, qint64 n)
{
    sqlite3* db = sqlite3_context_db_handle(c.ctx);
    if (n > sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))
        fail(Failure::TooBig, c.name() + QStringLiteral(": el texto resultante es demasiado largo."));
}

// Counts UTF-16 units, so a character outside the basic plane counts as 2.
void fnLen(Call& c) { c.result(qint64(c.text(0).size())); }

void fnLeft(Call& c)
{
    // A count beyond the text's length gives the whole text.
    const qint64 n = countArg(c, 1, "la longitud");
    c.result(c.text(0).left(qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()))));
}

void fnRight(Call& c)
{
    const qint64 n = countArg(c, 1, "la longitud");
    c.result(c.text(0).right(qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()))));
}

void fnMid(Call& c)
{
    const qsizetype start = startArg(c, 1);
    qint64 length = std::numeric_limits<int>::max();
    if (c.argc > 2)
        length = countArg(c, 2, "la longitud");
    if (c.type(0) == SQLITE_TEXT) {
        // An ASCII text (a GUID, a code) is cut in its bytes, one to a
        // character: the upload statements cut millions of GUIDs.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(c.argv[0]));
        // Asked after sqlite3_value_text, whose conversion to UTF-8 can change the byte count.
        const qint64 n = sqlite3_value_bytes(c.argv[0]);
        if (std::all_of(p, p + n, [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
            // A start past the end is pulled back to n, leaving 0 bytes to copy. Mid('abcdef', 3,
            // 2) gives desde 2 and the text 'cd'. The bytes belong to the argument, hence
            // SQLITE_TRANSIENT.
            const qint64 desde = std::min<qint64>(start - 1, n);
            sqlite3_result_text(c.ctx, p + desde, int(std::min<qint64>(length, n - desde)), SQLITE_TRANSIENT);
            return;
        }
    }
    const QString s = c.text(0);
    if (start > s.size()) {
        c.result(QString());
        return;
    }
    c.result(s.mid(start - 1, qsizetype(std::min<qint64>(length, std::numeric_limits<int>::max()))));
}

// A missing argument or -1 takes the caller's fallback, which differs: fnInStr and fnStrComp
// ignore case, fnReplace respects it. Values 1 and 2 mean the same here.
Qt::CaseSensitivity compareArg(const Call& c, int i, Qt::CaseSensitivity fallback)
{
    if (i >= c.argc)
        return fallback;
    const qint64 v = c.whole(i);
    if (v == 0)
        return Qt::CaseSensitive;
    if (v == 1 || v == 2)
        return Qt::CaseInsensitive;
    if (v == -1)
        return fallback;
    fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el tipo de comparación debe ser 0, 1 o 2."));
}

void fnInStr(Call& c)
{
    // InStr(text, sought) or InStr(start, text, sought [, compare]).
    const bool withStart = c.argc >= 3;
    const qsizetype start = withStart ? startArg(c, 0) : 1;
    // Three arguments are read as start, text, sought; a comparison type can therefore be given
    // only together with a start.
    const int base = withStart ? 1 : 0;
    const QString haystack = c.text(base);
    const QString needle = c.text(base + 1);
    const Qt::CaseSensitivity cs = compareArg(c, 3, Qt::CaseInsensitive);
    // Tested before the empty needle, so an empty text gives 0 even when the needle is empty too.
    if (start > haystack.size()) {
        c.result(qint64(0));
        return;
    }
    if (needle.isEmpty()) {
        c.result(qint64(start));
        return;
    }
    // The position counts from the beginning of the text, not from start: InStr(3, 'abcabc', 'a')
    // searches from index 2, finds index 3 and gives 4.
    const qsizetype at = haystack.indexOf(needle, start - 1, cs);
    c.result(qint64(at < 0 ? 0 : at + 1));
}

void fnUCase(Call& c) { c.result(c.text(0).toUpper()); }
void fnLCase(Call& c) { c.result(c.text(0).toLower()); }

// Strips U+0020 alone; tabs and no-break spaces stay, unlike with QString::trimmed.
QString trimmedLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString trimmedRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

void fnTrim(Call& c) { c.result(trimmedRight(trimmedLeft(c.text(0)))); }
void fnLTrim(Call& c) { c.result(trimmedLeft(c.text(0))); }
void fnRTrim(Call& c) { c.result(trimmedRight(c.text(0))); }

void fnSpace(Call& c)
{
    const qint64 n = countArg(c, 0, "la longitud");
    checkLength(c, n);
    c.result(QString(qsizetype(n), u' '));
}

QChar charFromCode(const Call& c, qint64 code);

void fnString(Call& c)
{
    const qint64 n = countArg(c, 0, "la longitud");
    QChar ch;
    if (c.type(1) == SQLITE_INTEGER || c.type(1) == SQLITE_FLOAT) {
        // A number is a character code, wrapped at 256: 321 gives 65, 'A'. A negative remainder
        // stays negative and is refused by charFromCode. The text '65' would take the other branch
        // and repeat '6'.
        ch = charFromCode(c, c.whole(1) % 256);
    } else {
        const QString s = c.text(1);
        if (s.isEmpty())
            fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el carácter a repetir está vacío."));
        ch = s[0];
    }
    checkLength(c, n);
    c.result(QString(qsizetype(n), ch));
}

// The result starts at `start`, and what comes before is dropped: Replace('abcabc', 'b', 'x', 3)
// works on 'cabc' and gives 'caxc'.
void fnReplace(Call& c)
{
    // Replace(text, sought, replacement [, start [, count [, compare]]])
    const QString s = c.text(0);
    const QString find = c.text(1);
    const QString with = c.text(2);
    const qsizetype start = c.argc > 3 ? startArg(c, 3) : 1;
    qint64 count = -1;
    if (c.argc > 4) {
        count = c.whole(4);
        if (count < -1)
            fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el número de reemplazos debe ser -1 o mayor."));
    }
    const Qt::CaseSensitivity cs = compareArg(c, 5, Qt::CaseSensitive);
    if (start > s.size()) {
        c.result(QString());
        return;
    }
    QString rest = s.mid(start - 1);
    // An empty find would match without moving `from`, and with no count the loop would not end.
    if (find.isEmpty() || count == 0) {
        c.result(rest);
        return;
    }
    QString out;
    qsizetype from = 0;
    qint64 done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = rest.indexOf(find, from, cs);
        if (at < 0)
            break;
        out += QStringView(rest).mid(from, at - from);
        out += with;
        // The search goes on after the match in the source, so inserted text is not searched
        // again: replacing 'a' with 'aa' ends.
        from = at + find.size();
        ++done;
    }
    out += QStringView(rest).mid(from);
    checkLength(c, out.size());
    c.result(out);
}

void fnStrComp(Call& c)
{
    const QString a = c.text(0), b = c.text(1);
    const Qt::CaseSensitivity cs = compareArg(c, 2, Qt::CaseInsensitive);
    const int r = cs == Qt::CaseSensitive ? QString::compare(a, b, Qt::CaseSensitive) : compareTextNoCase(a, b);
    // QString::compare promises only a sign, so the result is brought to -1, 0 or 1.
    c.result(r < 0 ? -1 : r > 0 ? 1 : 0);
}

// Chr and Asc speak the Windows Western code page, as farm data does.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar charFromCode(const Call& c, qint64 code)
{
    if (code < 0 || code > 255)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el código %1 no está entre 0 y 255.").arg(code));
    // Only 0x80 to 0x9F need the table, 0x85 reading entry 5; other codes equal their Unicode
    // value, as 233 is U+00E9.
    if (code >= 0x80 && code < 0xA0)
        return QChar(kCp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

void fnChr(Call& c) { c.result(QString(charFromCode(c, c.whole(0)))); }

// Reverses charFromCode for the first UTF-16 unit. Table entries that hold their own code make
// each code from 0 to 255 come back unchanged.
void fnAsc(Call& c)
{
    const QString s = c.text(0);
    if (s.isEmpty())
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el texto está vacío."));
    const char16_t u = s[0].unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c.result(qint64(u));
        return;
    }
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) {
            c.result(qint64(0x80 + i));
            return;
        }
    // A character outside the code page gives 63, the code of '?'.
    c.result(qint64('?'));
}

}  // namespace db::sqlfn
