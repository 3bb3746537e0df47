#include "core/db/SqlFunctions.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <algorithm>
#include <vector>

namespace db {
namespace sqlfn {

// ===========================================================================
// Clock
// ===========================================================================

std::mutex& clockMutex()
{
    static std::mutex m;
    return m;
}

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> f;
    return f;
}

QDateTime currentDateTime()
{
    std::lock_guard<std::mutex> lock(clockMutex());
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentDateTime();
}

// ===========================================================================
// Text comparison: NOCASE_ES
//
// Each character gets a primary weight (its letter, case and accents
// removed; ñ is a letter of its own between n and o) and a secondary one
// (its accent, 0 for none). Two texts compare by their primary sequences and,
// only when those are equal, by their secondary sequences; case never counts.
// That is a total preorder, which indexes need. ASCII goes through a table
// built by the same rule, so the fast path cannot disagree with the slow one.
// ===========================================================================

struct CharKey {
    uint32_t primary;
    uint32_t secondary;
};

constexpr uint32_t kEnyePrimary = uint32_t(u'n') * 2 + 1;

CharKey computeKey(char32_t c)
{
    if (c < 0x80) {
        char32_t lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        return {uint32_t(lower) * 2, 0};
    }
    const char32_t folded = QChar::toCaseFolded(c);
    if (folded == U'\u00F1')  // ñ
        return {kEnyePrimary, 0};
    char32_t base = folded;
    for (int depth = 0; depth < 4 && QChar::decompositionTag(base) == QChar::Canonical; ++depth) {
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        const char32_t first = d.at(0).isHighSurrogate() && d.size() > 1
                                   ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                   : char32_t(d.at(0).unicode());
        if (first == base)
            break;
        base = first;
    }
    base = QChar::toCaseFolded(base);
    if (base == folded)
        return {uint32_t(folded) * 2, 0};
    return {uint32_t(base) * 2, uint32_t(folded)};
}

// Latin-1 and Latin Extended-A/B cover every Spanish text; their keys are
// computed once. Anything beyond is computed on the spot.
constexpr char32_t kKeyTableSize = 0x250;

const std::array<CharKey, kKeyTableSize>& keyTable()
{
    static const std::array<CharKey, kKeyTableSize> table = [] {
        std::array<CharKey, kKeyTableSize> t{};
        for (char32_t c = 0; c < kKeyTableSize; ++c)
            t[c] = computeKey(c);
        return t;
    }();
    return table;
}

inline CharKey keyOf(char32_t c)
{
    if (c < kKeyTableSize)
        return keyTable()[c];
    return computeKey(c);
}

// Reads code points from UTF-8 bytes. A malformed byte becomes a code point
// of its own (a lone surrogate value), so every input still has one ordering.
class Utf8Reader {
public:
    Utf8Reader(const unsigned char* p, size_t n) : m_p(p), m_end(p + n) {}
    bool atEnd() const { return m_p >= m_end; }
    char32_t next()
    {
        const unsigned char b = *m_p++;
        if (b < 0x80)
            return b;
        int extra = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return 0xDC00 + b;
        }
        if (m_end - m_p < extra)
            return 0xDC00 + b;
        for (int i = 0; i < extra; ++i) {
            if ((m_p[i] & 0xC0) != 0x80)
                return 0xDC00 + b;
            cp = (cp << 6) | (m_p[i] & 0x3F);
        }
        m_p += extra;
        return cp;
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
};

class Utf16Reader {
public:
    explicit Utf16Reader(QStringView s) : m_s(s) {}
    bool atEnd() const { return m_i >= m_s.size(); }
    char32_t next()
    {
        const QChar c = m_s[m_i++];
        if (c.isHighSurrogate() && m_i < m_s.size() && m_s[m_i].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_s[m_i++]);
        return c.unicode();
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

template <typename ReaderA, typename ReaderB>
int compareKeys(ReaderA a, ReaderB b)
{
    int secondary = 0;
    for (;;) {
        const bool endA = a.atEnd();
        const bool endB = b.atEnd();
        if (endA || endB) {
            if (endA && endB)
                return secondary;
            return endA ? -1 : 1;
        }
        const CharKey ka = keyOf(a.next());
        const CharKey kb = keyOf(b.next());
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? -1 : 1;
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? -1 : 1;
    }
}

int collateNoCaseEs(void*, int lenA, const void* a, int lenB, const void* b)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    if (lenA == lenB && std::memcmp(pa, pb, size_t(lenA)) == 0)
        return 0;
    // Leading ASCII: the same primary weights as keyOf(), no secondary ones,
    // so skipping it byte by byte cannot change the answer.
    const int common = std::min(lenA, lenB);
    int i = 0;
    for (; i < common && pa[i] < 0x80 && pb[i] < 0x80; ++i) {
        const uint32_t wa = keyTable()[pa[i]].primary;
        const uint32_t wb = keyTable()[pb[i]].primary;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return compareKeys(Utf8Reader(pa + i, size_t(lenA - i)), Utf8Reader(pb + i, size_t(lenB - i)));
}

// Case folding as LIKE and InStr see it: the collation's notion of "same
// letter, same accent".
inline char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Builds the key table before any statement can need it.
void buildKeyTable() { keyTable(); }

// ===========================================================================
// Errors and argument access
// ===========================================================================

// Type mismatches carry SQLITE_MISMATCH, so the database layer needs no
// message matching for the most common failure; the rest carry SQLITE_ERROR
// (SQLITE_TOOBIG for an oversized text) and their message prefix.
enum class Failure { TypeMismatch, Overflow, InvalidArgument, TooBig };

struct SqlError {
    QString message;
    int code;
};

[[noreturn]] inline void fail(Failure kind, const QString& detail)
{
    const char* prefix = kInvalidArgumentMessage;
    int code = SQLITE_ERROR;
    switch (kind) {
    case Failure::TypeMismatch:
        prefix = kTypeMismatchMessage;
        code = SQLITE_MISMATCH;
        break;
    case Failure::Overflow:
        prefix = kOverflowMessage;
        break;
    case Failure::InvalidArgument:
        break;
    case Failure::TooBig:
        code = SQLITE_TOOBIG;
        break;
    }
    throw SqlError{QString::fromUtf8(prefix) + QStringLiteral(": ") + detail, code};
}

struct Call;
using Body = void (*)(Call&);

enum class Nulls { Propagate, Handled };
enum class Purity { Deterministic, Volatile };

struct FunctionDef {
    const char* name;
    int minArgs;
    int maxArgs;
    Nulls nulls;
    Purity purity;
    Body body;
    int sqliteArgs;  // -1: one registration for every count
};

QString textOfValue(sqlite3_value* v);
std::optional<double> parseNumberText(QStringView s);

// ---------------------------------------------------------------------------
// Moments: a calendar day and the seconds into it. Serial numbers count days
// from 1899-12-30, the fraction being the time of day.
// ---------------------------------------------------------------------------

struct Moment {
    QDate date;
    int secs = 0;  // 0 .. 86399

    qint64 julian() const { return date.toJulianDay(); }
    qint64 absoluteSeconds() const { return julian() * 86400 + secs; }
    QTime time() const { return QTime(0, 0).addSecs(secs); }
};

// A value as its 15 significant decimal digits: value = 0.DIGITS x 10^exponent.
// Rounding works on these digits, so 2.675 rounds as the 2.675 a user typed.
struct Digits {
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;
};

enum class Rounding { HalfAwayFromZero, HalfEven };

struct Fixed {
    bool negative = false;
    std::string whole;     // no leading zeros; empty when below one
    std::string fraction;  // exactly the places asked for
};

// What one family lends another.
extern const qint64 kSerialZero;
extern const char* const kMonthNames[12];
extern const char* const kMonthAbbrev[12];
extern const char* const kDayNames[7];
extern const char* const kDayAbbrev[7];
void buildKeyTable();
template <bool Last>
void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv);
std::optional<Moment> parseMoment(QStringView s);
double toSerial(const Moment& m);
std::optional<Moment> momentFromValue(sqlite3_value* v);
QString canonicalText(const Moment& m);
bool inRange(QDate d);
QString timeText(int secs);
bool isDigit(QChar c);
std::optional<Moment> fromSerial(double serial);
int weekOfYear(const Moment& m, int firstDay, int firstWeek);
int weekdayOf(qint64 julian, int firstDay);
QDateTime currentDateTime();
Digits decompose(double v);
QString numberText(double v);
Fixed toFixed(double v, int places, Rounding mode);
QString utf8Text(const char* s);
bool truthOf(const Call& c, int i);
QString renderDate(const Moment& m, QStringView pattern, int firstDay, int firstWeek);
std::optional<QString> formatNamedNumber(double v, QStringView name);
std::optional<QString> formatNamedDate(const Moment& m, QStringView name);
QString formatCustomNumber(double v, QStringView pattern);
int collateNoCaseEs(void*, int lenA, const void* a, int lenB, const void* b);
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMatch(sqlite3_context* ctx, int, sqlite3_value** argv);
void keepFinal(sqlite3_context* ctx);
void medianaStep(sqlite3_context* ctx, int, sqlite3_value** argv);
void medianaFinal(sqlite3_context* ctx);

// The bodies the registration table names.
void fnAbs(Call& c);
void fnAsc(Call& c);
void fnCBool(Call& c);
void fnCDate(Call& c);
void fnCDbl(Call& c);
void fnCInt(Call& c);
void fnCLng(Call& c);
void fnCStr(Call& c);
void fnChr(Call& c);
void fnDate(Call& c);
void fnDateAdd(Call& c);
void fnDateDiff(Call& c);
void fnDatePart(Call& c);
void fnDateSerial(Call& c);
void fnDateValue(Call& c);
void fnDay(Call& c);
void fnFix(Call& c);
void fnFormat(Call& c);
void fnHour(Call& c);
void fnIIf(Call& c);
void fnInStr(Call& c);
void fnInt(Call& c);
void fnIsDate(Call& c);
void fnIsNull(Call& c);
void fnIsNumeric(Call& c);
void fnLCase(Call& c);
void fnLTrim(Call& c);
void fnLeft(Call& c);
void fnLen(Call& c);
void fnMid(Call& c);
void fnMinute(Call& c);
void fnMonth(Call& c);
void fnNow(Call& c);
void fnNz(Call& c);
void fnRTrim(Call& c);
void fnReplace(Call& c);
void fnRight(Call& c);
void fnRound(Call& c);
void fnSecond(Call& c);
void fnSgn(Call& c);
void fnSpace(Call& c);
void fnSqr(Call& c);
void fnStrComp(Call& c);
void fnString(Call& c);
void fnSwitch(Call& c);
void fnTime(Call& c);
void fnTimeValue(Call& c);
void fnTrim(Call& c);
void fnUCase(Call& c);
void fnVal(Call& c);
void fnWeekday(Call& c);
void fnYear(Call& c);

const qint64 kSerialZero = QDate(1899, 12, 30).toJulianDay();

bool inRange(QDate d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

double toSerial(const Moment& m)
{
    const qint64 days = m.julian() - kSerialZero;
    const double fraction = m.secs / 86400.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

std::optional<Moment> fromSerial(double serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return std::nullopt;
    double whole = std::trunc(serial);
    qint64 secs = std::llround(std::fabs(serial - whole) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        whole += serial < 0 ? -1 : 1;
    }
    Moment m{QDate::fromJulianDay(kSerialZero + qint64(whole)), int(secs)};
    if (!inRange(m.date))
        return std::nullopt;
    return m;
}

QString canonicalText(const Moment& m)
{
    char buf[32];
    const int h = m.secs / 3600, n = (m.secs / 60) % 60, s = m.secs % 60;
    if (m.secs == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", m.date.year(), m.date.month(), m.date.day());
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", m.date.year(), m.date.month(),
                      m.date.day(), h, n, s);
    return QString::fromLatin1(buf);
}

QString timeText(int secs)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", secs / 3600, (secs / 60) % 60, secs % 60);
    return QString::fromLatin1(buf);
}

const char* const kMonthNames[12] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                     "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMonthAbbrev[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                      "jul", "ago", "sep", "oct", "nov", "dic"};
// Sunday first, as Weekday() counts.
const char* const kDayNames[7] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
const char* const kDayAbbrev[7] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

int monthFromWord(QStringView word)
{
    QString w = word.toString().toLower();
    while (w.endsWith(u'.'))
        w.chop(1);
    if (w.size() < 3)
        return 0;
    static const char* const english[12] = {"january", "february", "march",     "april",   "may",      "june",
                                            "july",    "august",   "september", "october", "november", "december"};
    for (int i = 0; i < 12; ++i) {
        const QString es = QString::fromUtf8(kMonthNames[i]);
        const QString en = QString::fromLatin1(english[i]);
        if (w == es || w == QString::fromUtf8(kMonthAbbrev[i]) || w == en || w == en.left(3))
            return i + 1;
    }
    if (w == u"sept" || w == u"set" || w == u"setiembre")
        return 9;
    return 0;
}

int expandTwoDigitYear(int y)
{
    return y < 30 ? 2000 + y : 1900 + y;
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int digitsAt(QStringView s, qsizetype pos, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[pos + i];
        if (!isDigit(c))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// "H:mm", "H:mm:ss", "H:mm:ss.fff", each optionally followed by AM/PM.
std::optional<int> parseTimePart(QStringView s)
{
    s = s.trimmed();
    int marker = 0;  // 1 am, 2 pm
    {
        QString tail;
        qsizetype cut = s.size();
        while (cut > 0 && !isDigit(s[cut - 1]))
            --cut;
        tail = s.mid(cut).toString().toLower();
        tail.remove(u' ');
        tail.remove(u'.');
        if (tail == u"am" || tail == u"a")
            marker = 1;
        else if (tail == u"pm" || tail == u"p")
            marker = 2;
        else if (!tail.isEmpty())
            return std::nullopt;
        s = s.left(cut);
    }
    const QList<QStringView> parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringView p = parts[i];
        if (i == 2) {
            const qsizetype dot = p.indexOf(u'.');
            if (dot >= 0) {
                for (qsizetype k = dot + 1; k < p.size(); ++k)
                    if (!isDigit(p[k]))
                        return std::nullopt;
                p = p.left(dot);
            }
        }
        if (p.isEmpty() || p.size() > 2)
            return std::nullopt;
        const int v = digitsAt(p, 0, int(p.size()));
        if (v < 0)
            return std::nullopt;
        values[i] = v;
    }
    int h = values[0];
    if (marker != 0) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = (h % 12) + (marker == 2 ? 12 : 0);
    }
    if (h > 23 || values[1] > 59 || values[2] > 59)
        return std::nullopt;
    return h * 3600 + values[1] * 60 + values[2];
}

std::optional<QDate> parseDatePart(QStringView s)
{
    QList<QStringView> f;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == u'-' || s[i] == u'/' || s[i] == u'.' || s[i] == u' ') {
            if (i > start)
                f.append(s.mid(start, i - start));
            else if (i < s.size() && s[i] != u' ' && s[i] != u'.')
                return std::nullopt;  // two separators in a row
            start = i + 1;
        }
    }
    if (f.size() != 3)
        return std::nullopt;
    auto number = [](QStringView p) -> int {
        if (p.isEmpty() || p.size() > 4)
            return -1;
        return digitsAt(p, 0, int(p.size()));
    };
    auto month = [&](QStringView p) -> int {
        const int n = number(p);
        if (n >= 0)
            return p.size() <= 2 ? n : -1;
        return monthFromWord(p);
    };
    int y = -1, m = -1, d = -1;
    if (f[0].size() == 4 && number(f[0]) >= 0) {  // year first
        y = number(f[0]);
        m = month(f[1]);
        d = f[2].size() <= 2 ? number(f[2]) : -1;
    } else if (f[0].size() <= 2 && (f[2].size() == 4 || f[2].size() == 2)) {  // day first
        d = number(f[0]);
        m = month(f[1]);
        y = number(f[2]);
        if (y >= 0 && f[2].size() == 2)
            y = expandTwoDigitYear(y);
    }
    if (y < 0 || m <= 0 || d <= 0)
        return std::nullopt;
    const QDate date(y, m, d);
    if (!inRange(date))
        return std::nullopt;
    return date;
}

std::optional<Moment> parseMoment(QStringView s)
{
    s = s.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // The stored forms first: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
    if ((s.size() == 10 || s.size() == 19) && s[4] == u'-' && s[7] == u'-') {
        const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0) {
            const QDate date(y, m, d);
            if (s.size() == 10)
                return inRange(date) ? std::optional<Moment>(Moment{date, 0}) : std::nullopt;
            if ((s[10] == u' ' || s[10] == u'T') && s[13] == u':' && s[16] == u':') {
                const int h = digitsAt(s, 11, 2), n = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
                if (inRange(date) && h >= 0 && h < 24 && n >= 0 && n < 60 && sec >= 0 && sec < 60)
                    return Moment{date, h * 3600 + n * 60 + sec};
                return std::nullopt;
            }
        }
    }
    // Otherwise split off the time, which begins with the digits before the first ':'.
    QStringView datePart = s;
    QStringView timePart;
    const qsizetype colon = s.indexOf(u':');
    if (colon >= 0) {
        qsizetype t = colon;
        while (t > 0 && isDigit(s[t - 1]))
            --t;
        if (t == colon)
            return std::nullopt;
        datePart = s.left(t).trimmed();
        timePart = s.mid(t);
        if (datePart.endsWith(u'T') || datePart.endsWith(u't'))
            datePart.chop(1);
    }
    Moment m{QDate(1899, 12, 30), 0};
    if (!datePart.isEmpty()) {
        const auto date = parseDatePart(datePart);
        if (!date)
            return std::nullopt;
        m.date = *date;
    } else if (timePart.isEmpty()) {
        return std::nullopt;
    }
    if (!timePart.isEmpty()) {
        const auto secs = parseTimePart(timePart);
        if (!secs)
            return std::nullopt;
        m.secs = *secs;
    }
    return m;
}

std::optional<Moment> momentFromValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return fromSerial(sqlite3_value_double(v));
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return parseMoment(textOfValue(v));
    default:
        return std::nullopt;
    }
}

// Start of the week holding a day, weeks starting on firstDay (1 Sunday .. 7 Saturday).
qint64 weekStart(qint64 julian, int firstDay)
{
    const int sundayBased = int((julian + 1) % 7);  // 0 Sunday .. 6 Saturday
    return julian - ((sundayBased - (firstDay - 1) + 7) % 7);
}

int weekdayOf(qint64 julian, int firstDay)
{
    return int(julian - weekStart(julian, firstDay)) + 1;
}

qint64 firstWeekStart(int year, int firstDay, int firstWeek)
{
    const qint64 jan1 = QDate(year, 1, 1).toJulianDay();
    const qint64 ws = weekStart(jan1, firstDay);
    switch (firstWeek) {
    case 2:  // first week with at least four days in the year
        return jan1 - ws <= 3 ? ws : ws + 7;
    case 3:  // first full week
        return jan1 == ws ? ws : ws + 7;
    default:  // the week of January 1
        return ws;
    }
}

int weekOfYear(const Moment& m, int firstDay, int firstWeek)
{
    const qint64 jd = m.julian();
    const int year = m.date.year();
    qint64 w1 = firstWeekStart(year, firstDay, firstWeek);
    if (jd < w1) {
        w1 = firstWeekStart(year - 1, firstDay, firstWeek);
    } else if (firstWeek != 1) {
        const qint64 next = firstWeekStart(year + 1, firstDay, firstWeek);
        if (jd >= next)
            w1 = next;
    }
    return int((weekStart(jd, firstDay) - w1) / 7) + 1;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

Digits decompose(double v)
{
    Digits d;
    v = std::fabs(v);
    if (v == 0.0 || !std::isfinite(v))
        return d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);
    const auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

Fixed toFixed(double v, int places, Rounding mode)
{
    Fixed out;
    Digits d = decompose(v);
    const int keep = d.exponent + places;
    if (keep < 0) {
        d.digits.clear();
    } else if (size_t(keep) < d.digits.size()) {
        const char next = d.digits[size_t(keep)];
        bool up = next > '5';
        if (next == '5') {
            const bool moreAfter = d.digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
            if (mode == Rounding::HalfAwayFromZero || moreAfter)
                up = true;
            else
                up = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
        }
        d.digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[size_t(i)] == '9') {
                d.digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++d.digits[size_t(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0')
            d.digits.pop_back();
    }
    if (d.digits.empty()) {
        out.fraction.assign(size_t(places), '0');
        return out;
    }
    if (d.exponent > 0) {
        out.whole = d.digits.substr(0, std::min(d.digits.size(), size_t(d.exponent)));
        out.whole.append(size_t(d.exponent) - out.whole.size(), '0');
        out.fraction = size_t(d.exponent) < d.digits.size() ? d.digits.substr(size_t(d.exponent)) : std::string();
    } else {
        out.fraction = std::string(size_t(-d.exponent), '0') + d.digits;
    }
    out.fraction.resize(size_t(places), '0');
    out.negative = v < 0;
    return out;
}

double parseDecimal(const std::string& s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double roundTo(double v, int places, Rounding mode)
{
    const Fixed f = toFixed(v, places, mode);
    std::string s = f.whole.empty() ? "0" : f.whole;
    if (!f.fraction.empty())
        s += "." + f.fraction;
    const double r = parseDecimal(s);
    return f.negative ? -r : r;
}

// A number as the farm's texts write it: up to 15 significant digits, no
// trailing zeros, "." for decimals, E notation only for very large or small.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    const Digits d = decompose(v);
    const int sciExp = d.exponent - 1;
    std::string s = v < 0 ? "-" : "";
    if (sciExp >= -5 && sciExp < 15) {
        if (d.exponent <= 0) {
            s += "0." + std::string(size_t(-d.exponent), '0') + d.digits;
        } else {
            std::string w = d.digits.substr(0, std::min(d.digits.size(), size_t(d.exponent)));
            w.append(size_t(d.exponent) - w.size(), '0');
            s += w;
            if (size_t(d.exponent) < d.digits.size())
                s += "." + d.digits.substr(size_t(d.exponent));
        }
    } else {
        s += d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            s += "." + d.digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", sciExp < 0 ? '-' : '+', std::abs(sciExp));
        s += e;
    }
    return QString::fromLatin1(s.c_str());
}

// Plain decimal text: optional sign, digits with an optional point, optional
// exponent; "," groups thousands when placed as such. Blanks around are allowed.
std::optional<double> parseNumberText(QStringView s)
{
    s = s.trimmed();
    if (s.isEmpty() || s.size() > 64)
        return std::nullopt;
    std::string t;
    t.reserve(size_t(s.size()));
    bool negative = false;
    qsizetype i = 0;
    if (s[0] == u'+' || s[0] == u'-') {
        negative = s[0] == u'-';
        ++i;
    }
    int digitsBefore = 0, digitsAfter = 0, groupRun = -1;
    bool point = false, grouped = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            t.push_back(char(c.unicode()));
            if (point) {
                ++digitsAfter;
            } else {
                ++digitsBefore;
                if (groupRun >= 0)
                    ++groupRun;
            }
        } else if (c == u',' && !point && digitsBefore > 0) {
            if ((groupRun < 0 && digitsBefore > 3) || (groupRun >= 0 && groupRun != 3))
                return std::nullopt;
            groupRun = 0;
            grouped = true;
        } else if (c == u'.' && !point) {
            point = true;
            t.push_back('.');
        } else {
            break;
        }
    }
    if (grouped && groupRun != 3)
        return std::nullopt;
    if (digitsBefore + digitsAfter == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        std::string e = "e";
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            e.push_back(char(s[i++].unicode()));
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            e.push_back(char(s[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        t += e;
    }
    if (i != s.size())
        return std::nullopt;
    if (t.front() == '.')
        t.insert(t.begin(), '0');
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

// Val(): the leading number of a text, blanks skipped anywhere, 0 for none.
double valOf(QStringView s)
{
    std::string t;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
        const int base = (s[i + 1] == u'H' || s[i + 1] == u'h') ? 16 : 8;
        i += 2;
        qint64 v = 0;
        for (;; ++i) {
            skipBlanks();
            if (i >= s.size())
                break;
            const char16_t ch = s[i].toLower().unicode();
            const int d = (ch >= u'0' && ch <= u'9') ? ch - u'0' : (ch >= u'a' && ch <= u'f') ? ch - u'a' + 10 : -1;
            if (d < 0 || d >= base || v > (std::numeric_limits<qint64>::max() >> 4))
                break;
            v = v * base + d;
        }
        // Hex and octal are two's complement in the narrowest whole type that
        // holds them: &HFFFF is -1, &HFFFF& (a long) 65535, &HFFFFFFFF -1 again.
        const bool longSuffix = i < s.size() && s[i] == u'&';
        if (!longSuffix && v <= 0xFFFF)
            return double(qint16(quint16(v)));
        if (v <= 0xFFFFFFFFLL)
            return double(qint32(quint32(v)));
        return double(v);
    }
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    bool point = false, any = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= s.size())
            break;
        const QChar c = s[i];
        if (isDigit(c)) {
            t.push_back(char(c.unicode()));
            any = true;
        } else if (c == u'.' && !point) {
            t.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        std::string e = "e";
        while (j < s.size() && s[j] == u' ')
            ++j;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            e.push_back(char(s[j++].unicode()));
        bool expDigits = false;
        for (; j < s.size(); ++j) {
            if (s[j] == u' ')
                continue;
            if (!isDigit(s[j]))
                break;
            e.push_back(char(s[j].unicode()));
            expDigits = true;
        }
        if (expDigits)
            t += e;
    }
    if (t.front() == '.')
        t.insert(t.begin(), '0');
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return negative ? -v : v;
}

QString textOfValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QString();
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// ===========================================================================
// Format
// ===========================================================================

QString utf8Text(const char* s)
{
    return QString::fromUtf8(s);
}

// ---- numbers --------------------------------------------------------------

QStringList splitSections(QStringView pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        } else if (c == u';' && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

struct NumberToken {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text;      // Literal: the text; Exponent: "+" or "-"
    bool zero = false;  // Digit: '0' (else '#'); Exponent: digits that follow
    int expDigits = 0;
};

struct NumberPattern {
    QList<NumberToken> tokens;
    bool grouping = false;
    int scale = 0;     // thousands dividers
    int percent = 0;
    bool hasPoint = false;
    bool scientific = false;
};

NumberPattern parseNumberPattern(QStringView p)
{
    NumberPattern np;
    bool inFraction = false;
    auto addLiteral = [&](const QString& s) {
        if (!np.tokens.isEmpty() && np.tokens.back().kind == NumberToken::Literal)
            np.tokens.back().text += s;
        else
            np.tokens.append({NumberToken::Literal, s});
    };
    auto isPlaceholder = [&](qsizetype i) { return i < p.size() && (p[i] == u'0' || p[i] == u'#'); };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            addLiteral(p.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (c == u'\\' && i + 1 < p.size()) {
            addLiteral(QString(p[++i]));
        } else if (c == u'0' || c == u'#') {
            NumberToken t{NumberToken::Digit, QString()};
            t.zero = c == u'0';
            np.tokens.append(t);
        } else if (c == u'.' && !np.hasPoint && !np.scientific) {
            np.hasPoint = true;
            inFraction = true;
            np.tokens.append({NumberToken::Point, QString()});
        } else if (c == u',' && !inFraction) {
            qsizetype j = i;
            while (j < p.size() && p[j] == u',')
                ++j;
            const bool afterDigit = i > 0 && (p[i - 1] == u'0' || p[i - 1] == u'#');
            if (isPlaceholder(j) && afterDigit)
                np.grouping = true;
            else if (afterDigit)
                np.scale += int(j - i);
            i = j - 1;
        } else if (c == u'%') {
            ++np.percent;
            addLiteral(QStringLiteral("%"));
        } else if ((c == u'E' || c == u'e') && i + 1 < p.size() && (p[i + 1] == u'+' || p[i + 1] == u'-')
                   && isPlaceholder(i + 2) && !np.scientific) {
            NumberToken t{NumberToken::Exponent, QString(p[i + 1])};
            qsizetype j = i + 2;
            while (isPlaceholder(j)) {
                ++t.expDigits;
                ++j;
            }
            t.zero = true;
            np.scientific = true;
            np.tokens.append(t);
            i = j - 1;  // the exponent's placeholders are its own, not the mantissa's
        } else {
            addLiteral(QString(c));
        }
    }
    return np;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Renders |v| (already scaled) through one section of a custom pattern.
QString renderNumberSection(double v, const NumberPattern& np, bool& roundedToZero)
{
    int intSlots = 0, fracSlots = 0;
    bool seenPoint = false;
    for (const auto& t : np.tokens) {
        if (t.kind == NumberToken::Point)
            seenPoint = true;
        else if (t.kind == NumberToken::Exponent)
            break;
        else if (t.kind == NumberToken::Digit)
            (seenPoint ? fracSlots : intSlots)++;
    }

    std::string whole, fraction;
    int exponent = 0;
    if (np.scientific) {
        const Digits d = decompose(v);
        const int lead = std::max(intSlots, 1);
        if (!d.digits.empty())
            exponent = d.exponent - lead;
        double mantissa = v / std::pow(10.0, exponent);
        Fixed f = toFixed(mantissa, fracSlots, Rounding::HalfAwayFromZero);
        if (int(f.whole.size()) > lead) {  // 9.99 became 10.0
            ++exponent;
            mantissa = v / std::pow(10.0, exponent);
            f = toFixed(mantissa, fracSlots, Rounding::HalfAwayFromZero);
        }
        whole = f.whole;
        fraction = f.fraction;
    } else {
        const Fixed f = toFixed(v, fracSlots, Rounding::HalfAwayFromZero);
        whole = f.whole;
        fraction = f.fraction;
    }
    roundedToZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;

    // Fraction: trailing zeros disappear where the placeholders are '#'.
    {
        int minFrac = 0, idx = 0;
        bool pointSeen = false;
        for (const auto& t : np.tokens) {
            if (t.kind == NumberToken::Point)
                pointSeen = true;
            else if (t.kind == NumberToken::Exponent)
                break;
            else if (t.kind == NumberToken::Digit && pointSeen) {
                ++idx;
                if (t.zero)
                    minFrac = idx;
            }
        }
        while (int(fraction.size()) > minFrac && fraction.back() == '0')
            fraction.pop_back();
    }

    // Whole part: digits fill the placeholders from the right; extra digits
    // go with the leftmost one; empty '#' places print nothing.
    QList<QString> slotText(intSlots);
    {
        int minWhole = 0;
        int pos = 0;
        for (const auto& t : np.tokens) {
            if (t.kind == NumberToken::Point || t.kind == NumberToken::Exponent)
                break;
            if (t.kind == NumberToken::Digit) {
                if (t.zero && minWhole == 0)
                    minWhole = intSlots - pos;
                ++pos;
            }
        }
        std::string padded = whole;
        if (int(padded.size()) < minWhole)
            padded.insert(0, size_t(minWhole - int(padded.size())), '0');
        if (np.grouping) {
            if (intSlots > 0)
                slotText[0] = groupThousands(QString::fromLatin1(padded.c_str()));
        } else {
            int di = int(padded.size()) - 1;
            for (int s = intSlots - 1; s >= 0 && di >= 0; --s, --di)
                slotText[s] = QString(QChar(padded[size_t(di)]));
            if (di >= 0 && intSlots > 0)
                slotText[0] = QString::fromLatin1(padded.substr(0, size_t(di) + 1).c_str()) + slotText[0];
        }
        if (intSlots == 0 && !padded.empty())
            slotText.append(QString::fromLatin1(padded.c_str()));
    }

    QString out;
    int slot = 0, fracIndex = 0;
    bool pointSeen = false;
    bool wholeWritten = false;
    for (const auto& t : np.tokens) {
        switch (t.kind) {
        case NumberToken::Literal:
            out += t.text;
            break;
        case NumberToken::Digit:
            if (!pointSeen) {
                out += slotText.value(slot++);
                wholeWritten = true;
            } else {
                if (fracIndex < int(fraction.size()))
                    out += QChar(fraction[size_t(fracIndex)]);
                ++fracIndex;
            }
            break;
        case NumberToken::Point:
            if (intSlots == 0 && !wholeWritten && !slotText.isEmpty()) {
                out += slotText.last();
                wholeWritten = true;
            }
            pointSeen = true;
            out += u'.';
            break;
        case NumberToken::Exponent: {
            const bool negExp = exponent < 0;
            if (negExp)
                out += u"E-";
            else
                out += t.text == u"+" ? u"E+" : u"E";
            QString e = QString::number(std::abs(exponent));
            if (e.size() < t.expDigits)
                e.prepend(QString(t.expDigits - e.size(), u'0'));
            out += e;
            pointSeen = true;  // placeholders after the exponent are its own
            break;
        }
        }
    }
    if (intSlots == 0 && !wholeWritten && !slotText.isEmpty() && !np.hasPoint)
        out.prepend(slotText.last());
    return out;
}

QString formatCustomNumber(double v, QStringView pattern)
{
    // Listings format many cells with a few patterns: each pattern is split
    // and its sections parsed once per thread.
    struct Partes {
        QStringList sections;
        std::array<std::optional<NumberPattern>, 3> parsed;
    };
    thread_local QHash<QString, Partes> cache;
    if (cache.size() > 256)
        cache.clear();
    const QString key = pattern.toString();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Partes{splitSections(pattern), {}});
    const QStringList& sections = it->sections;
    int index = 0;
    bool sign = v < 0;
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        index = 1;
        sign = false;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        index = 2;
    }
    std::optional<NumberPattern>& parsed = it->parsed[size_t(index)];
    if (!parsed)
        parsed = parseNumberPattern(sections.value(index));
    const NumberPattern& np = *parsed;
    double x = std::fabs(v);
    for (int i = 0; i < np.percent; ++i)
        x *= 100.0;
    for (int i = 0; i < np.scale; ++i)
        x /= 1000.0;
    bool zero = false;
    QString body = renderNumberSection(x, np, zero);
    if (sign && !zero)
        body.prepend(u'-');
    return body;
}

std::optional<QString> formatNamedNumber(double v, QStringView name)
{
    const QString n = name.toString().toLower();
    if (n == u"general number")
        return numberText(v);
    if (n == u"currency")
        return formatCustomNumber(v, u"$#,##0.00;-$#,##0.00");
    if (n == u"fixed")
        return formatCustomNumber(v, u"0.00");
    if (n == u"standard")
        return formatCustomNumber(v, u"#,##0.00");
    if (n == u"percent")
        return formatCustomNumber(v, u"0.00%");
    if (n == u"scientific")
        return formatCustomNumber(v, u"0.00E+00");
    if (n == u"yes/no")
        return v != 0 ? utf8Text("Sí") : utf8Text("No");
    if (n == u"true/false")
        return v != 0 ? utf8Text("Verdadero") : utf8Text("Falso");
    if (n == u"on/off")
        return v != 0 ? utf8Text("Activado") : utf8Text("Desactivado");
    return std::nullopt;
}

// ---- dates ----------------------------------------------------------------

struct DateToken {
    enum Kind {
        Literal, Day, Day2, DayAbbrev, DayName, ShortDate, LongDate, Month, Month2, MonthAbbrev,
        MonthName, DayOfYear, Year2, Year4, Quarter, Weekday, Week, Hour, Hour2, Minute, Minute2,
        Second, Second2, AmPm, GeneralDate, LongTime
    } kind;
    QString text;  // Literal: the text; AmPm: the two markers joined by '/'
};

bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'q': case 'w': case 'h': case 'n': case 's': case 'c': case 't':
        return true;
    default:
        return false;
    }
}

QList<DateToken> parseDatePattern(QStringView p)
{
    QList<DateToken> tokens;
    auto literal = [&](const QString& s) {
        if (!tokens.isEmpty() && tokens.back().kind == DateToken::Literal)
            tokens.back().text += s;
        else
            tokens.append({DateToken::Literal, s});
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(p.mid(i + 1, stop - i - 1).toString());
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            literal(QString(p[i + 1]));
            i += 2;
            continue;
        }
        if (p.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, p.mid(i, 2).toString() + u'/' + p.mid(i + 3, 2).toString()});
            i += 5;
            continue;
        }
        if (p.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, p.mid(i, 1).toString() + u'/' + p.mid(i + 2, 1).toString()});
            i += 3;
            continue;
        }
        if (p.mid(i).startsWith(u"ampm", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (!isDateLetter(c)) {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < p.size() && p[j].toLower() == lc)
            ++j;
        int run = int(j - i);
        i = j;
        switch (lc.unicode()) {
        case 'd': {
            static const DateToken::Kind kinds[] = {DateToken::Day, DateToken::Day2, DateToken::DayAbbrev,
                                                    DateToken::DayName, DateToken::ShortDate, DateToken::LongDate};
            tokens.append({kinds[std::min(run, 6) - 1], QString()});
            break;
        }
        case 'm':
            tokens.append({run == 1 ? DateToken::Month : run == 2 ? DateToken::Month2
                                   : run == 3                   ? DateToken::MonthAbbrev
                                                                : DateToken::MonthName,
                           QString()});
            break;
        case 'y':
            if (run == 1) {
                tokens.append({DateToken::DayOfYear, QString()});
            } else if (run < 4) {
                tokens.append({DateToken::Year2, QString()});
                if (run == 3)
                    tokens.append({DateToken::DayOfYear, QString()});
            } else {
                tokens.append({DateToken::Year4, QString()});
            }
            break;
        case 'q':
            for (int k = 0; k < run; ++k)
                tokens.append({DateToken::Quarter, QString()});
            break;
        case 'w':
            tokens.append({run == 1 ? DateToken::Weekday : DateToken::Week, QString()});
            break;
        case 'h':
            tokens.append({run == 1 ? DateToken::Hour : DateToken::Hour2, QString()});
            break;
        case 'n':
            tokens.append({run == 1 ? DateToken::Minute : DateToken::Minute2, QString()});
            break;
        case 's':
            tokens.append({run == 1 ? DateToken::Second : DateToken::Second2, QString()});
            break;
        case 'c':
            tokens.append({DateToken::GeneralDate, QString()});
            break;
        case 't':
            if (run >= 5)
                tokens.append({DateToken::LongTime, QString()});
            else
                literal(p.mid(i - run, run).toString());
            break;
        }
    }
    // "m" and "mm" right after an hour, or right before a second, are minutes.
    auto isField = [](DateToken::Kind k) { return k != DateToken::Literal; };
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        auto& t = tokens[k];
        if (t.kind != DateToken::Month && t.kind != DateToken::Month2)
            continue;
        qsizetype before = k - 1;
        while (before >= 0 && !isField(tokens[before].kind))
            --before;
        qsizetype after = k + 1;
        while (after < tokens.size() && !isField(tokens[after].kind))
            ++after;
        const bool afterHour = before >= 0 && (tokens[before].kind == DateToken::Hour || tokens[before].kind == DateToken::Hour2);
        const bool beforeSecond = after < tokens.size()
                                  && (tokens[after].kind == DateToken::Second || tokens[after].kind == DateToken::Second2);
        if (afterHour || beforeSecond)
            t.kind = t.kind == DateToken::Month ? DateToken::Minute : DateToken::Minute2;
    }
    return tokens;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString renderDate(const Moment& m, const QList<DateToken>& tokens, int firstDay, int firstWeek);

QString renderDate(const Moment& m, QStringView pattern, int firstDay, int firstWeek)
{
    return renderDate(m, parseDatePattern(pattern), firstDay, firstWeek);
}

QString shortDateText(const Moment& m)
{
    return twoDigits(m.date.day()) + u'/' + twoDigits(m.date.month()) + u'/'
           + QString::number(m.date.year()).rightJustified(4, u'0');
}

QString generalDateText(const Moment& m)
{
    if (m.julian() == kSerialZero && m.secs != 0)
        return timeText(m.secs);
    if (m.secs == 0)
        return shortDateText(m);
    return shortDateText(m) + u' ' + timeText(m.secs);
}

QString renderDate(const Moment& m, const QList<DateToken>& tokens, int firstDay, int firstWeek)
{
    bool twelveHour = false;
    for (const auto& t : tokens)
        if (t.kind == DateToken::AmPm)
            twelveHour = true;
    const int hour = m.secs / 3600, minute = (m.secs / 60) % 60, second = m.secs % 60;
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    const int weekdaySunday = weekdayOf(m.julian(), 1) - 1;
    QString out;
    for (const auto& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::Day: out += QString::number(m.date.day()); break;
        case DateToken::Day2: out += twoDigits(m.date.day()); break;
        case DateToken::DayAbbrev: out += utf8Text(kDayAbbrev[weekdaySunday]); break;
        case DateToken::DayName: out += utf8Text(kDayNames[weekdaySunday]); break;
        case DateToken::ShortDate: out += shortDateText(m); break;
        case DateToken::LongDate:
            out += utf8Text(kDayNames[weekdaySunday]) + QStringLiteral(", ") + QString::number(m.date.day()) + QStringLiteral(" de ")
                   + utf8Text(kMonthNames[m.date.month() - 1]) + QStringLiteral(" de ") + QString::number(m.date.year());
            break;
        case DateToken::Month: out += QString::number(m.date.month()); break;
        case DateToken::Month2: out += twoDigits(m.date.month()); break;
        case DateToken::MonthAbbrev: out += utf8Text(kMonthAbbrev[m.date.month() - 1]); break;
        case DateToken::MonthName: out += utf8Text(kMonthNames[m.date.month() - 1]); break;
        case DateToken::DayOfYear: out += QString::number(m.date.dayOfYear()); break;
        case DateToken::Year2: out += twoDigits(m.date.year() % 100); break;
        case DateToken::Year4: out += QString::number(m.date.year()).rightJustified(4, u'0'); break;
        case DateToken::Quarter: out += QString::number((m.date.month() - 1) / 3 + 1); break;
        case DateToken::Weekday: out += QString::number(weekdayOf(m.julian(), firstDay)); break;
        case DateToken::Week: out += QString::number(weekOfYear(m, firstDay, firstWeek)); break;
        case DateToken::Hour: out += QString::number(shownHour); break;
        case DateToken::Hour2: out += twoDigits(shownHour); break;
        case DateToken::Minute: out += QString::number(minute); break;
        case DateToken::Minute2: out += twoDigits(minute); break;
        case DateToken::Second: out += QString::number(second); break;
        case DateToken::Second2: out += twoDigits(second); break;
        case DateToken::AmPm: {
            const qsizetype slash = t.text.indexOf(u'/');
            out += hour < 12 ? t.text.left(slash) : t.text.mid(slash + 1);
            break;
        }
        case DateToken::GeneralDate: out += generalDateText(m); break;
        case DateToken::LongTime: out += timeText(m.secs); break;
        }
    }
    return out;
}

std::optional<QString> formatNamedDate(const Moment& m, QStringView name)
{
    const QString n = name.toString().toLower();
    if (n == u"general date")
        return generalDateText(m);
    if (n == u"long date")
        return renderDate(m, u"dddddd", 1, 1);
    if (n == u"medium date")
        return renderDate(m, u"dd-mmm-yy", 1, 1);
    if (n == u"short date")
        return shortDateText(m);
    if (n == u"long time")
        return timeText(m.secs);
    if (n == u"medium time")
        return renderDate(m, u"hh:nn AM/PM", 1, 1);
    if (n == u"short time")
        return renderDate(m, u"hh:nn", 1, 1);
    return std::nullopt;
}

bool isNamedNumberFormat(QStringView n)
{
    static const char* const names[] = {"general number", "currency", "fixed", "standard", "percent",
                                        "scientific", "yes/no", "true/false", "on/off"};
    for (const char* name : names)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isNamedDateFormat(QStringView n)
{
    static const char* const names[] = {"general date", "long date", "medium date", "short date",
                                        "long time", "medium time", "short time"};
    for (const char* name : names)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct PatternTraits {
    bool digits = false;  // '0' or '#'
    bool dates = false;   // date letters
    bool text = false;    // '@', '&', '<', '>'
};

PatternTraits traitsOf(QStringView p)
{
    PatternTraits t;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            i = end < 0 ? p.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'0' || c == u'#') {
            t.digits = true;
        } else if (c == u'@' || c == u'&' || c == u'<' || c == u'>') {
            t.text = true;
        } else if (isDateLetter(c)) {
            t.dates = true;
        }
    }
    return t;
}

// Text patterns: '@' a character or a blank, '&' a character or nothing,
// filled from the right ('!' fills from the left); '<' lower case, '>' upper.
QString formatText(const QString& value, QStringView pattern)
{
    QString section = splitSections(pattern).value(0);
    QString v = value;
    bool leftToRight = false;
    QList<QPair<QChar, QString>> items;  // placeholder or literal
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            items.append({QChar(), section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < section.size()) {
            items.append({QChar(), QString(section[++i])});
        } else if (c == u'<') {
            v = v.toLower();
        } else if (c == u'>') {
            v = v.toUpper();
        } else if (c == u'!') {
            leftToRight = true;
        } else if (c == u'@' || c == u'&') {
            items.append({c, QString()});
        } else {
            items.append({QChar(), QString(c)});
        }
    }
    int placeCount = 0;
    for (const auto& it : items)
        if (!it.first.isNull())
            ++placeCount;
    if (placeCount == 0)
        return v;
    QList<QString> fill(placeCount);
    if (leftToRight) {
        for (int s = 0; s < placeCount; ++s)
            fill[s] = s < v.size() ? QString(v[s]) : QString();
        if (v.size() > placeCount)
            fill[placeCount - 1] += v.mid(placeCount);
    } else {
        qsizetype ci = v.size() - 1;
        for (int s = placeCount - 1; s >= 0 && ci >= 0; --s, --ci)
            fill[s] = QString(v[ci]);
        if (ci >= 0)
            fill[0] = v.left(ci + 1) + fill[0];
    }
    QString out;
    int s = 0;
    for (const auto& it : items) {
        if (it.first.isNull()) {
            out += it.second;
        } else {
            const QString& f = fill[s++];
            out += f.isEmpty() && it.first == u'@' ? QStringLiteral(" ") : f;
        }
    }
    return out;
}

// ===========================================================================
// Calls
// ===========================================================================

inline QString quoted(const QString& s)
{
    return QStringLiteral("«") + s + QStringLiteral("»");
}

struct Call {
    sqlite3_context* ctx;
    const FunctionDef* def;
    int argc;
    sqlite3_value** argv;

    QString name() const { return QString::fromLatin1(def->name); }
    int type(int i) const { return sqlite3_value_type(argv[i]); }
    bool isNull(int i) const { return type(i) == SQLITE_NULL; }
    QString text(int i) const { return textOfValue(argv[i]); }

    double number(int i) const
    {
        switch (type(i)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(argv[i]));
        case SQLITE_FLOAT:
            return sqlite3_value_double(argv[i]);
        case SQLITE_NULL:
            fail(Failure::TypeMismatch, name() + QStringLiteral(" no admite un valor nulo en el argumento %1.").arg(i + 1));
        default: {
            const QString t = text(i);
            if (const auto v = parseNumberText(t))
                return *v;
            if (const auto m = parseMoment(t))
                return toSerial(*m);
            fail(Failure::TypeMismatch, name() + QStringLiteral(" esperaba un número y recibió %1.").arg(quoted(t)));
        }
        }
    }

    // A whole number the way the runtime converts one: halves to even.
    qint64 whole(int i, qint64 low = std::numeric_limits<int>::min(), qint64 high = std::numeric_limits<int>::max()) const
    {
        if (type(i) == SQLITE_INTEGER) {
            const qint64 v = sqlite3_value_int64(argv[i]);
            if (v < low || v > high)
                fail(Failure::Overflow, name() + QStringLiteral(": el valor %1 está fuera del intervalo permitido.").arg(v));
            return v;
        }
        const double r = std::nearbyint(number(i));
        if (!(r >= double(low) && r <= double(high)))
            fail(Failure::Overflow, name() + QStringLiteral(": el valor %1 está fuera del intervalo permitido.").arg(text(i)));
        return qint64(r);
    }

    Moment moment(int i) const
    {
        if (const auto m = momentFromValue(argv[i]))
            return *m;
        fail(Failure::TypeMismatch, name() + QStringLiteral(": %1 no es una fecha válida.").arg(quoted(text(i))));
    }

    QString interval(int i) const
    {
        const QString iv = text(i).trimmed().toLower();
        static const QStringList known = {QStringLiteral("yyyy"), QStringLiteral("q"), QStringLiteral("m"),
                                          QStringLiteral("y"),    QStringLiteral("d"), QStringLiteral("w"),
                                          QStringLiteral("ww"),   QStringLiteral("h"), QStringLiteral("n"),
                                          QStringLiteral("s")};
        if (!known.contains(iv))
            fail(Failure::InvalidArgument, name() + QStringLiteral(": el intervalo %1 no es válido.").arg(quoted(text(i))));
        return iv;
    }

    // First day of the week: 1 Sunday .. 7 Saturday; 0 is the system's, Monday.
    int firstDay(int i) const
    {
        if (i >= argc || isNull(i))
            return 1;
        const qint64 v = whole(i);
        if (v < 0 || v > 7)
            fail(Failure::InvalidArgument, name() + QStringLiteral(": el primer día de la semana debe ir de 0 a 7."));
        return v == 0 ? 2 : int(v);
    }

    // First week of the year: 1 the week of January 1, 2 the first with four
    // days, 3 the first full week; 0 is the system's, the one with four days.
    int firstWeek(int i) const
    {
        if (i >= argc || isNull(i))
            return 1;
        const qint64 v = whole(i);
        if (v < 0 || v > 3)
            fail(Failure::InvalidArgument, name() + QStringLiteral(": la primera semana del año debe ir de 0 a 3."));
        return v == 0 ? 2 : int(v);
    }

    void result(const QString& s) const
    {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void result(qint64 v) const { sqlite3_result_int64(ctx, v); }
    void result(int v) const { sqlite3_result_int64(ctx, v); }
    void result(double v) const { sqlite3_result_double(ctx, v); }
    void result(bool b) const { sqlite3_result_int(ctx, b ? -1 : 0); }
    void resultNull() const { sqlite3_result_null(ctx); }
    void resultArg(int i) const { sqlite3_result_value(ctx, argv[i]); }
    void result(const Moment& m) const { result(canonicalText(m)); }

    // The same kind of number that came in: whole numbers stay whole.
    void resultLike(int i, double v) const
    {
        if (type(i) == SQLITE_INTEGER && v == std::trunc(v) && std::fabs(v) < 9.2e18)
            result(qint64(v));
        else
            result(v);
    }
};

inline Moment checked(const Call& c, QDate d, int secs)
{
    if (!inRange(d))
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
    return Moment{d, secs};
}

// ---- conditions and nulls ---------------------------------------------------

bool truthOf(const Call& c, int i)
{
    switch (c.type(i)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(c.argv[i]) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(c.argv[i]) != 0.0;
    default: {
        const QString t = c.text(i).trimmed();
        if (const auto v = parseNumberText(t))
            return *v != 0.0;
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"verdadero", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"falso", Qt::CaseInsensitive) == 0)
            return false;
        fail(Failure::TypeMismatch, c.name() + QStringLiteral(": %1 no es un valor lógico.").arg(quoted(t)));
    }
    }
}

void fnIIf(Call& c)
{
    c.resultArg(truthOf(c, 0) ? 1 : 2);
}

// Switch(condition1, value1, condition2, value2, ...): the value beside the
// first true condition; null when none is.
void fnSwitch(Call& c)
{
    if (c.argc % 2 != 0)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": cada condición necesita su valor."));
    for (int i = 0; i < c.argc; i += 2) {
        if (truthOf(c, i)) {
            c.resultArg(i + 1);
            return;
        }
    }
    c.resultNull();
}

void fnNz(Call& c)
{
    if (!c.isNull(0))
        c.resultArg(0);
    else if (c.argc > 1)
        c.resultArg(1);
    else
        c.result(QString());
}

void fnIsNull(Call& c) { c.result(c.isNull(0)); }

void fnIsNumeric(Call& c)
{
    switch (c.type(0)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        c.result(true);
        break;
    case SQLITE_NULL:
        c.result(false);
        break;
    default:
        c.result(parseNumberText(c.text(0)).has_value());
    }
}

void fnIsDate(Call& c)
{
    const int t = c.type(0);
    c.result((t == SQLITE_TEXT || t == SQLITE_BLOB) && parseMoment(c.text(0)).has_value());
}

// ---- conversions ------------------------------------------------------------

void fnCInt(Call& c) { c.result(c.whole(0, -32768, 32767)); }
void fnCLng(Call& c) { c.result(c.whole(0)); }
void fnCDbl(Call& c) { c.result(c.number(0)); }
void fnCStr(Call& c) { c.result(c.text(0)); }
void fnCDate(Call& c) { c.result(c.moment(0)); }
void fnCBool(Call& c) { c.result(truthOf(c, 0)); }

void fnVal(Call& c)
{
    if (c.type(0) == SQLITE_INTEGER || c.type(0) == SQLITE_FLOAT)
        c.result(c.number(0));
    else
        c.result(valOf(c.text(0)));
}

// ---- arithmetic -------------------------------------------------------------

void fnInt(Call& c) { c.resultLike(0, std::floor(c.number(0))); }
void fnFix(Call& c) { c.resultLike(0, std::trunc(c.number(0))); }

void fnAbs(Call& c)
{
    if (c.type(0) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(c.argv[0]);
        if (v == std::numeric_limits<qint64>::min())
            fail(Failure::Overflow, c.name() + QStringLiteral(": el valor está fuera del intervalo permitido."));
        c.result(v < 0 ? -v : v);
        return;
    }
    c.result(std::fabs(c.number(0)));
}

void fnSgn(Call& c)
{
    const double v = c.number(0);
    c.result(v > 0 ? 1 : v < 0 ? -1 : 0);
}

void fnSqr(Call& c)
{
    const double v = c.number(0);
    if (v < 0)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": no hay raíz cuadrada de un número negativo."));
    c.result(std::sqrt(v));
}

void fnRound(Call& c)
{
    const qint64 places = c.argc > 1 ? c.whole(1) : 0;
    if (places < 0 || places > 22)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": el número de decimales debe ir de 0 a 22."));
    if (c.type(0) == SQLITE_INTEGER) {
        c.resultArg(0);
        return;
    }
    c.result(roundTo(c.number(0), int(places), Rounding::HalfEven));
}

// ---- text -------------------------------------------------------------------

qint64 countArg(const Call& c, int i, const char* what)
{
    const qint64 n = c.whole(i, std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2);
    if (n < 0)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": %1 no puede ser negativo.").arg(utf8Text(what)));
    return n;
}

qsizetype startArg(const Call& c, int i)
{
    const qint64 n = c.whole(i, std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2);
    if (n < 1)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la posición inicial debe ser 1 o mayor."));
    return qsizetype(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

void checkLength(const Call& c, qint64 n)
{
    sqlite3* db = sqlite3_context_db_handle(c.ctx);
    if (n > sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))
        fail(Failure::TooBig, c.name() + QStringLiteral(": el texto resultante es demasiado largo."));
}

void fnLen(Call& c) { c.result(qint64(c.text(0).size())); }

void fnLeft(Call& c)
{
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
    const QString s = c.text(0);
    const qsizetype start = startArg(c, 1);
    qint64 length = std::numeric_limits<int>::max();
    if (c.argc > 2)
        length = countArg(c, 2, "la longitud");
    if (start > s.size()) {
        c.result(QString());
        return;
    }
    c.result(s.mid(start - 1, qsizetype(std::min<qint64>(length, std::numeric_limits<int>::max()))));
}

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
    const int base = withStart ? 1 : 0;
    const QString haystack = c.text(base);
    const QString needle = c.text(base + 1);
    const Qt::CaseSensitivity cs = compareArg(c, 3, Qt::CaseInsensitive);
    if (start > haystack.size()) {
        c.result(qint64(0));
        return;
    }
    if (needle.isEmpty()) {
        c.result(qint64(start));
        return;
    }
    const qsizetype at = haystack.indexOf(needle, start - 1, cs);
    c.result(qint64(at < 0 ? 0 : at + 1));
}

void fnUCase(Call& c) { c.result(c.text(0).toUpper()); }
void fnLCase(Call& c) { c.result(c.text(0).toLower()); }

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
    if (code >= 0x80 && code < 0xA0)
        return QChar(kCp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

void fnChr(Call& c) { c.result(QString(charFromCode(c, c.whole(0)))); }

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
    c.result(qint64('?'));
}

// ---- dates ------------------------------------------------------------------

void fnNow(Call& c)
{
    const QDateTime now = currentDateTime();
    c.result(Moment{now.date(), now.time().msecsSinceStartOfDay() / 1000});
}

void fnDate(Call& c) { c.result(Moment{currentDateTime().date(), 0}); }
void fnTime(Call& c) { c.result(timeText(currentDateTime().time().msecsSinceStartOfDay() / 1000)); }

void fnYear(Call& c) { c.result(c.moment(0).date.year()); }
void fnMonth(Call& c) { c.result(c.moment(0).date.month()); }
void fnDay(Call& c) { c.result(c.moment(0).date.day()); }
void fnHour(Call& c) { c.result(c.moment(0).secs / 3600); }
void fnMinute(Call& c) { c.result((c.moment(0).secs / 60) % 60); }
void fnSecond(Call& c) { c.result(c.moment(0).secs % 60); }
void fnWeekday(Call& c) { c.result(weekdayOf(c.moment(0).julian(), c.firstDay(1))); }

void fnDateValue(Call& c) { c.result(Moment{c.moment(0).date, 0}); }
void fnTimeValue(Call& c) { c.result(timeText(c.moment(0).secs)); }

void fnDateSerial(Call& c)
{
    qint64 y = c.whole(0), m = c.whole(1), d = c.whole(2);
    if (y >= 0 && y < 100)
        y = expandTwoDigitYear(int(y));
    const qint64 months = y * 12 + (m - 1);
    const qint64 year = floorDiv(months, 12);
    const int month = int(months - year * 12) + 1;
    if (year < 100 || year > 9999)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
    const QDate first(int(year), month, 1);
    c.result(checked(c, first.addDays(d - 1), 0));
}

void fnDateAdd(Call& c)
{
    const QString iv = c.interval(0);
    const double n = c.number(1);
    const Moment m = c.moment(2);
    if (std::fabs(n) > 4.0e9)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
    const qint64 whole = qint64(std::trunc(n));
    if (iv == u"yyyy" || iv == u"q" || iv == u"m") {
        const qint64 months = iv == u"yyyy" ? whole * 12 : iv == u"q" ? whole * 3 : whole;
        if (std::llabs(months) > 12 * 10000)
            fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
        // Qt keeps the day and moves it back to the month's last day when needed.
        c.result(checked(c, m.date.addMonths(int(months)), m.secs));
    } else if (iv == u"d" || iv == u"y" || iv == u"w" || iv == u"ww") {
        const qint64 days = iv == u"ww" ? whole * 7 : whole;
        c.result(checked(c, m.date.addDays(days), m.secs));
    } else {
        const double unit = iv == u"h" ? 3600.0 : iv == u"n" ? 60.0 : 1.0;
        const qint64 total = m.absoluteSeconds() + std::llround(n * unit);
        const qint64 jd = floorDiv(total, 86400);
        c.result(checked(c, QDate::fromJulianDay(jd), int(total - jd * 86400)));
    }
}

void fnDateDiff(Call& c)
{
    const QString iv = c.interval(0);
    const Moment a = c.moment(1);
    const Moment b = c.moment(2);
    const int firstDay = c.firstDay(3);
    c.firstWeek(4);  // accepted for completeness; week counts depend on the first day only
    qint64 r = 0;
    if (iv == u"yyyy") {
        r = b.date.year() - a.date.year();
    } else if (iv == u"q") {
        r = (b.date.year() * 4 + (b.date.month() - 1) / 3) - (a.date.year() * 4 + (a.date.month() - 1) / 3);
    } else if (iv == u"m") {
        r = (b.date.year() * 12 + b.date.month()) - (a.date.year() * 12 + a.date.month());
    } else if (iv == u"d" || iv == u"y") {
        r = b.julian() - a.julian();
    } else if (iv == u"w") {
        r = (b.julian() - a.julian()) / 7;
    } else if (iv == u"ww") {
        r = (weekStart(b.julian(), firstDay) - weekStart(a.julian(), firstDay)) / 7;
    } else if (iv == u"h") {
        r = floorDiv(b.absoluteSeconds(), 3600) - floorDiv(a.absoluteSeconds(), 3600);
    } else if (iv == u"n") {
        r = floorDiv(b.absoluteSeconds(), 60) - floorDiv(a.absoluteSeconds(), 60);
    } else {
        r = b.absoluteSeconds() - a.absoluteSeconds();
    }
    c.result(r);
}

void fnDatePart(Call& c)
{
    const QString iv = c.interval(0);
    const Moment m = c.moment(1);
    const int firstDay = c.firstDay(2);
    const int firstWeek = c.firstWeek(3);
    int r = 0;
    if (iv == u"yyyy")
        r = m.date.year();
    else if (iv == u"q")
        r = (m.date.month() - 1) / 3 + 1;
    else if (iv == u"m")
        r = m.date.month();
    else if (iv == u"y")
        r = m.date.dayOfYear();
    else if (iv == u"d")
        r = m.date.day();
    else if (iv == u"w")
        r = weekdayOf(m.julian(), firstDay);
    else if (iv == u"ww")
        r = weekOfYear(m, firstDay, firstWeek);
    else if (iv == u"h")
        r = m.secs / 3600;
    else if (iv == u"n")
        r = (m.secs / 60) % 60;
    else
        r = m.secs % 60;
    c.result(r);
}

// ---- Format -------------------------------------------------------------------

// What Format() learns from its pattern, kept with the statement while the
// pattern stays the same (it nearly always is a constant).
struct CompiledFormat {
    QString pattern;
    bool namedNumber = false;
    bool namedDate = false;
    PatternTraits traits;
    QList<DateToken> dateTokens;
};

void deleteCompiledFormat(void* p)
{
    delete static_cast<CompiledFormat*>(p);
}

void fnFormat(Call& c)
{
    const QString pattern = c.argc > 1 ? c.text(1) : QString();
    if (pattern.isEmpty()) {
        c.result(c.text(0));
        return;
    }
    const int firstDay = c.firstDay(2);
    const int firstWeek = c.firstWeek(3);

    const auto* compiled = static_cast<const CompiledFormat*>(sqlite3_get_auxdata(c.ctx, 1));
    std::unique_ptr<CompiledFormat> fresh;
    if (!compiled || compiled->pattern != pattern) {
        fresh = std::make_unique<CompiledFormat>();
        fresh->pattern = pattern;
        fresh->namedNumber = isNamedNumberFormat(pattern);
        fresh->namedDate = !fresh->namedNumber && isNamedDateFormat(pattern);
        fresh->traits = traitsOf(pattern);
        if (!fresh->namedNumber && !fresh->namedDate && !fresh->traits.digits)
            fresh->dateTokens = parseDatePattern(pattern);
        compiled = fresh.get();
    }

    std::optional<double> number;
    std::optional<Moment> moment;
    QString text;
    if (c.type(0) == SQLITE_INTEGER || c.type(0) == SQLITE_FLOAT) {
        number = c.number(0);
    } else {
        text = c.text(0);
        if (compiled->dateTokens.isEmpty() || !(moment = parseMoment(text))) {
            number = parseNumberText(text);
            if (!number && !moment)
                moment = parseMoment(text);
        }
    }
    auto asMoment = [&]() -> std::optional<Moment> { return moment ? moment : number ? fromSerial(*number) : std::nullopt; };
    auto asNumber = [&]() -> std::optional<double> { return number ? number : moment ? std::optional<double>(toSerial(*moment)) : std::nullopt; };

    QString out;
    if (compiled->namedNumber) {
        const auto v = asNumber();
        out = v ? *formatNamedNumber(*v, pattern) : c.text(0);
    } else if (compiled->namedDate) {
        const auto m = asMoment();
        out = m ? *formatNamedDate(*m, pattern) : c.text(0);
    } else if (compiled->traits.text && !compiled->traits.digits) {
        out = formatText(c.text(0), pattern);
    } else {
        const bool dateFirst = !compiled->traits.digits && (moment.has_value() || compiled->traits.dates);
        std::optional<Moment> m = dateFirst ? asMoment() : std::nullopt;
        if (m) {
            out = renderDate(*m, compiled->dateTokens, firstDay, firstWeek);
        } else if (const auto v = asNumber()) {
            out = formatCustomNumber(*v, pattern);
        } else {
            out = c.text(0);
        }
    }
    c.result(out);
    if (fresh)
        sqlite3_set_auxdata(c.ctx, 1, fresh.release(), deleteCompiledFormat);
}

// ===========================================================================
// LIKE
// ===========================================================================

void decodeFolded(const unsigned char* p, int n, std::u32string& out)
{
    out.clear();
    Utf8Reader r(p, size_t(n));
    while (!r.atEnd())
        out.push_back(foldChar(r.next()));
}

bool likeMatch(const std::u32string& pat, const std::u32string& str, char32_t escape, bool hasEscape)
{
    size_t p = 0, s = 0;
    size_t starP = std::u32string::npos, starS = 0;
    while (s < str.size()) {
        if (p < pat.size()) {
            const char32_t c = pat[p];
            if (hasEscape && c == escape) {
                if (p + 1 < pat.size() && pat[p + 1] == str[s]) {
                    p += 2;
                    ++s;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++p;
                starS = s;
                continue;
            } else if (c == U'_' || c == str[s]) {
                ++p;
                ++s;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        p = starP;
        s = ++starS;
    }
    while (p < pat.size() && pat[p] == U'%')
        ++p;
    return p == pat.size();
}

// like(pattern, text [, escape]): SQLite passes the pattern first.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (patternBytes > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    bool hasEscape = false;
    if (argc == 3) {
        std::u32string e;
        decodeFolded(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), e);
        if (e.size() != 1) {
            const QByteArray msg = (QString::fromUtf8(kInvalidArgumentMessage)
                                    + QStringLiteral(": la expresión ESCAPE debe ser un solo carácter."))
                                       .toUtf8();
            sqlite3_result_error(ctx, msg.constData(), -1);
            return;
        }
        escape = e[0];
        hasEscape = true;
    }
    thread_local std::u32string pat, str;
    try {
        decodeFolded(pattern, patternBytes, pat);
        const unsigned char* text = sqlite3_value_text(argv[1]);
        decodeFolded(text, sqlite3_value_bytes(argv[1]), str);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(pat, str, escape, hasEscape) ? 1 : 0);
}

// ===========================================================================
// The dialect's patterns: * any run, ? one character, # one digit, [a-c] one
// of a set, [!a-c] one outside it; case ignored as LIKE ignores it. Queries
// reach this through the MATCH operator the dialect rewrite puts in place of
// LIKE before a pattern literal.
// ===========================================================================

struct PatternItem {
    enum class Kind : uint8_t { Char, One, Digit, Run, Set } kind = Kind::Char;
    bool negated = false;
    char32_t c = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive, folded

    bool matches(char32_t x) const
    {
        switch (kind) {
        case Kind::Char: return x == c;
        case Kind::One: return true;
        case Kind::Digit: return x >= U'0' && x <= U'9';
        case Kind::Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (x >= lo && x <= hi);
            return in != negated;
        }
        case Kind::Run: break;
        }
        return false;
    }
};

using DialectPattern = std::vector<PatternItem>;

std::optional<DialectPattern> compileDialectPattern(const std::u32string& p)
{
    DialectPattern out;
    for (size_t i = 0; i < p.size(); ++i) {
        PatternItem item;
        const char32_t c = p[i];
        if (c == U'*') {
            item.kind = PatternItem::Kind::Run;
        } else if (c == U'?') {
            item.kind = PatternItem::Kind::One;
        } else if (c == U'#') {
            item.kind = PatternItem::Kind::Digit;
        } else if (c == U'[') {
            size_t j = i + 1;
            item.kind = PatternItem::Kind::Set;
            if (j < p.size() && p[j] == U'!') {
                item.negated = true;
                ++j;
            }
            for (; j < p.size() && p[j] != U']'; ++j) {
                // A dash between two characters makes a range; first or last it is itself.
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    if (p[j] > p[j + 2])
                        return std::nullopt;
                    item.ranges.emplace_back(p[j], p[j + 2]);
                    j += 2;
                } else {
                    item.ranges.emplace_back(p[j], p[j]);
                }
            }
            if (j >= p.size())
                return std::nullopt;
            i = j;
            if (item.ranges.empty() && !item.negated)
                continue;  // "[]" stands for nothing
        } else {
            item.c = c;
        }
        out.push_back(std::move(item));
    }
    return out;
}

bool dialectMatch(const DialectPattern& pat, const std::u32string& str)
{
    constexpr size_t none = size_t(-1);
    size_t p = 0, s = 0, runP = none, runS = 0;
    while (s < str.size()) {
        if (p < pat.size() && pat[p].kind == PatternItem::Kind::Run) {
            runP = ++p;
            runS = s;
            continue;
        }
        if (p < pat.size() && pat[p].matches(str[s])) {
            ++p;
            ++s;
            continue;
        }
        if (runP == none)
            return false;
        p = runP;
        s = ++runS;
    }
    while (p < pat.size() && pat[p].kind == PatternItem::Kind::Run)
        ++p;
    return p == pat.size();
}

void deleteDialectPattern(void* p) { delete static_cast<DialectPattern*>(p); }

// match(pattern, text): SQLite passes the pattern first, as for LIKE.
void fnMatch(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    try {
        std::unique_ptr<DialectPattern> fresh;
        auto* compiled = static_cast<DialectPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) {
            std::u32string folded;
            decodeFolded(sqlite3_value_text(argv[0]), patternBytes, folded);
            auto made = compileDialectPattern(folded);
            if (!made) {
                const QByteArray msg = (QString::fromUtf8(kInvalidArgumentMessage)
                                        + QStringLiteral(": el patrón %1 no es válido.").arg(textOfValue(argv[0])))
                                           .toUtf8();
                sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
                return;
            }
            fresh = std::make_unique<DialectPattern>(std::move(*made));
            compiled = fresh.get();
        }
        thread_local std::u32string str;
        decodeFolded(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), str);
        sqlite3_result_int(ctx, dialectMatch(*compiled, str) ? 1 : 0);
        if (fresh)
            sqlite3_set_auxdata(ctx, 0, fresh.release(), deleteDialectPattern);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// ===========================================================================
// First() and Last(): the value of the first or last row of a group, null
// included, in the order the rows come.
// ===========================================================================

struct Kept {
    sqlite3_value* value;
    int seen;
};

template <bool Last>
void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, int(sizeof(Kept))));
    if (!kept) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (kept->seen && !Last)
        return;
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_value_free(kept->value);
    kept->value = copy;
    kept->seen = 1;
}

template void keepStep<false>(sqlite3_context*, int, sqlite3_value**);
template void keepStep<true>(sqlite3_context*, int, sqlite3_value**);

void keepFinal(sqlite3_context* ctx)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

// ===========================================================================
// MEDIANA(x): the median of a group's non-null values (the mean of the two
// middle ones for an even count), 0 for a group without values. Grouped
// medians in one read, where ordering every value in SQL would not do.
// ===========================================================================

void medianaStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto** valores = static_cast<std::vector<double>**>(sqlite3_aggregate_context(ctx, int(sizeof(void*))));
    if (!valores) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*valores)
        *valores = new std::vector<double>;
    const int tipo = sqlite3_value_numeric_type(argv[0]);
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT)
        (*valores)->push_back(sqlite3_value_double(argv[0]));
}

void medianaFinal(sqlite3_context* ctx)
{
    auto** valores = static_cast<std::vector<double>**>(sqlite3_aggregate_context(ctx, 0));
    std::vector<double>* v = valores ? *valores : nullptr;
    double r = 0.0;
    if (v && !v->empty()) {
        const size_t n = v->size();
        std::nth_element(v->begin(), v->begin() + n / 2, v->end());
        r = (*v)[n / 2];
        if (n % 2 == 0)
            r = (r + *std::max_element(v->begin(), v->begin() + n / 2)) / 2.0;
    }
    delete v;
    sqlite3_result_double(ctx, r);
}

// ===========================================================================
// Registration
// ===========================================================================

constexpr Nulls P = Nulls::Propagate;
constexpr Nulls H = Nulls::Handled;
constexpr Purity D = Purity::Deterministic;
constexpr Purity V = Purity::Volatile;

// Date() and Time() are registered for no arguments only, and the Trim
// family for one, so SQLite's own date('now', ...) and trim(x, chars) live on.
const FunctionDef kFunctions[] = {
    {"IIf", 3, 3, H, D, fnIIf, -1},
    {"Nz", 1, 2, H, D, fnNz, -1},
    {"IsNull", 1, 1, H, D, fnIsNull, -1},
    {"IsNumeric", 1, 1, H, D, fnIsNumeric, -1},
    {"IsDate", 1, 1, H, D, fnIsDate, -1},
    {"Format", 1, 4, P, D, fnFormat, -1},
    {"DateDiff", 3, 5, P, D, fnDateDiff, -1},
    {"DateAdd", 3, 3, P, D, fnDateAdd, -1},
    {"DatePart", 2, 4, P, D, fnDatePart, -1},
    {"Year", 1, 1, P, D, fnYear, -1},
    {"Month", 1, 1, P, D, fnMonth, -1},
    {"Day", 1, 1, P, D, fnDay, -1},
    {"Weekday", 1, 2, P, D, fnWeekday, -1},
    {"Hour", 1, 1, P, D, fnHour, -1},
    {"Minute", 1, 1, P, D, fnMinute, -1},
    {"Second", 1, 1, P, D, fnSecond, -1},
    {"DateSerial", 3, 3, P, D, fnDateSerial, -1},
    {"DateValue", 1, 1, P, D, fnDateValue, -1},
    {"TimeValue", 1, 1, P, D, fnTimeValue, -1},
    {"Now", 0, 0, P, V, fnNow, -1},
    {"Date", 0, 0, P, V, fnDate, 0},
    {"Time", 0, 0, P, V, fnTime, 0},
    {"Val", 1, 1, P, D, fnVal, -1},
    {"CInt", 1, 1, P, D, fnCInt, -1},
    {"CLng", 1, 1, P, D, fnCLng, -1},
    {"CDbl", 1, 1, P, D, fnCDbl, -1},
    {"CStr", 1, 1, P, D, fnCStr, -1},
    {"CDate", 1, 1, P, D, fnCDate, -1},
    {"CBool", 1, 1, P, D, fnCBool, -1},
    {"Int", 1, 1, P, D, fnInt, -1},
    {"Fix", 1, 1, P, D, fnFix, -1},
    {"Round", 1, 2, P, D, fnRound, -1},
    {"Abs", 1, 1, P, D, fnAbs, -1},
    {"Sgn", 1, 1, P, D, fnSgn, -1},
    {"Sqr", 1, 1, P, D, fnSqr, -1},
    {"Len", 1, 1, P, D, fnLen, -1},
    {"Left", 2, 2, P, D, fnLeft, -1},
    {"Right", 2, 2, P, D, fnRight, -1},
    {"Mid", 2, 3, P, D, fnMid, -1},
    {"InStr", 2, 4, P, D, fnInStr, -1},
    {"UCase", 1, 1, P, D, fnUCase, -1},
    {"LCase", 1, 1, P, D, fnLCase, -1},
    {"Trim", 1, 1, P, D, fnTrim, 1},
    {"LTrim", 1, 1, P, D, fnLTrim, 1},
    {"RTrim", 1, 1, P, D, fnRTrim, 1},
    {"Space", 1, 1, P, D, fnSpace, -1},
    {"String", 2, 2, P, D, fnString, -1},
    {"Replace", 3, 6, P, D, fnReplace, -1},
    {"StrComp", 2, 3, P, D, fnStrComp, -1},
    {"Chr", 1, 1, P, D, fnChr, -1},
    {"Asc", 1, 1, P, D, fnAsc, -1},
    {"Switch", 2, 126, H, D, fnSwitch, -1},
    // The text-returning forms written with "$".
    {"Left$", 2, 2, P, D, fnLeft, -1},
    {"Right$", 2, 2, P, D, fnRight, -1},
    {"Mid$", 2, 3, P, D, fnMid, -1},
    {"Format$", 1, 4, P, D, fnFormat, -1},
    {"UCase$", 1, 1, P, D, fnUCase, -1},
    {"LCase$", 1, 1, P, D, fnLCase, -1},
    {"Trim$", 1, 1, P, D, fnTrim, 1},
    {"LTrim$", 1, 1, P, D, fnLTrim, 1},
    {"RTrim$", 1, 1, P, D, fnRTrim, 1},
    {"Space$", 1, 1, P, D, fnSpace, -1},
    {"String$", 2, 2, P, D, fnString, -1},
    {"Chr$", 1, 1, P, D, fnChr, -1},
};

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* def = static_cast<const FunctionDef*>(sqlite3_user_data(ctx));
    try {
        if (argc < def->minArgs || argc > def->maxArgs) {
            const QString expected = def->minArgs == def->maxArgs
                                         ? QString::number(def->minArgs)
                                         : QStringLiteral("de %1 a %2").arg(def->minArgs).arg(def->maxArgs);
            fail(Failure::TypeMismatch, QStringLiteral("%1 necesita %2 argumentos y recibió %3.")
                                           .arg(QString::fromLatin1(def->name), expected)
                                           .arg(argc));
        }
        if (def->nulls == Nulls::Propagate) {
            for (int i = 0; i < argc; ++i)
                if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
                    sqlite3_result_null(ctx);
                    return;
                }
        }
        Call call{ctx, def, argc, argv};
        def->body(call);
    } catch (const SqlError& e) {
        const QByteArray msg = e.message.toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
        if (e.code != SQLITE_ERROR)
            sqlite3_result_error_code(ctx, e.code);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace sqlfn

using namespace sqlfn;

// ===========================================================================
// Public interface
// ===========================================================================

int compareTextNoCase(QStringView a, QStringView b)
{
    return compareKeys(Utf16Reader(a), Utf16Reader(b));
}

void setClockForTests(std::function<QDateTime()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex());
    clockOverride() = std::move(clock);
}

QString formatNumber(double value, QStringView pattern)
{
    if (pattern.isEmpty())
        return numberText(value);
    if (const auto named = formatNamedNumber(value, pattern))
        return *named;
    return formatCustomNumber(value, pattern);
}

QString formatDateTime(QDate date, QTime time, QStringView pattern)
{
    const Moment m{date, time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0};
    if (!date.isValid())
        return QString();
    if (pattern.isEmpty())
        return canonicalText(m);
    if (const auto named = formatNamedDate(m, pattern))
        return *named;
    return renderDate(m, pattern, 1, 1);
}

QVariant likePattern(const QString& pattern)
{
    // Each UTF-16 unit takes at most three UTF-8 bytes: count only when it may matter.
    if (pattern.size() * 3 > kLikePatternLimit && pattern.toUtf8().size() > kLikePatternLimit)
        return QVariant();
    return pattern;
}

bool registerSqlFunctions(sqlite3* h, QString* error)
{
    auto failed = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    if (!h)
        return failed(QStringLiteral("No hay conexión a la base de datos para registrar las funciones SQL."));
    buildKeyTable();
    sqlite3_limit(h, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kLikePatternLimit);

    int rc = sqlite3_create_collation_v2(h, kTextCollation, SQLITE_UTF8, nullptr, collateNoCaseEs, nullptr);
    if (rc != SQLITE_OK)
        return failed(QStringLiteral("No se pudo registrar la intercalación %1: %2")
                          .arg(QString::fromLatin1(kTextCollation), QString::fromUtf8(sqlite3_errmsg(h))));

    for (int nArg : {2, 3}) {
        rc = sqlite3_create_function_v2(h, "like", nArg, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike,
                                        nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failed(QStringLiteral("No se pudo registrar LIKE: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
    }

    rc = sqlite3_create_function_v2(h, "match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnMatch, nullptr,
                                    nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(QStringLiteral("No se pudo registrar MATCH: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
    for (const char* name : {"First", "Last"}) {
        const bool last = name[0] == 'L';
        rc = sqlite3_create_function_v2(h, name, 1, SQLITE_UTF8, nullptr, nullptr, last ? keepStep<true> : keepStep<false>,
                                        keepFinal, nullptr);
        if (rc != SQLITE_OK)
            return failed(QStringLiteral("No se pudo registrar la función %1: %2")
                              .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(h))));
    }

    rc = sqlite3_create_function_v2(h, "MEDIANA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, medianaStep,
                                    medianaFinal, nullptr);
    if (rc != SQLITE_OK)
        return failed(QStringLiteral("No se pudo registrar la función MEDIANA: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));

    for (const FunctionDef& def : kFunctions) {
        const int flags = SQLITE_UTF8 | (def.purity == Purity::Deterministic ? SQLITE_DETERMINISTIC : 0);
        rc = sqlite3_create_function_v2(h, def.name, def.sqliteArgs, flags, const_cast<FunctionDef*>(&def),
                                        dispatch, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failed(QStringLiteral("No se pudo registrar la función %1: %2")
                              .arg(QString::fromLatin1(def.name), QString::fromUtf8(sqlite3_errmsg(h))));
    }
    return true;
}

}  // namespace db
