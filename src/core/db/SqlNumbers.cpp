/*
 * Converts numbers to and from text and rounds them as the decimals a user reads, not as binary
 * doubles. Rounding takes one of two routes: a value clear of a half is settled by one
 * multiplication, and any other is split into 15 digits by decompose and rounded as text by
 * toFixedOnDigits; the two must agree wherever the short one answers. Reading is either strict,
 * where parseNumberText takes the whole text or none of it, or lenient, where valOf takes what
 * leads. The SQL bodies build on these, read their arguments through Call and report bad ones by
 * throwing through fail. The functions in namespace db give C++ callers the same rounding, and no
 * state is kept between calls.
 */
#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

Digits decompose(double v)
{
    Digits d;
    v = std::fabs(v);
    // Zero, infinity and NaN all come back with no digits, so callers must test for an empty
    // string before reading a first digit.
    if (v == 0.0 || !std::isfinite(v))
        return d;
    char buf[64];
    // Precision 14 in scientific form means one digit before the point and 14 after. 2.675 prints
    // as 2.67500000000000e+00 and ends up as digits 2675 with exponent 1, that is 0.2675 x 10^1.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);
    const auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    // The printed exponent counts from a point after the first digit, while Digits puts the point
    // before it, hence the extra one.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

namespace {

// Indexed by places, so the table's length and the six-place limit must change together. Powers of
// ten this small are exact in a double.
constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};

// |v| x 10^places rounded to a whole number, for a value with up to six
// places whose 15 digits round the same way: below 1e8 once scaled, the 15
// digits and the binary value differ by less than 1e-7 in the last place
// kept, so a value farther than 1e-6 from a half rounds the same either
// way. None for any other value.
std::optional<double> scaledClearOfHalf(double v, int places)
{
    if (places < 0 || places > 6)
        return std::nullopt;
    const double t = std::fabs(v) * kScale[places];
    // Written as a negated "less than" so that NaN, which fails every comparison, is turned away
    // too.
    if (!(t < 1e8))
        return std::nullopt;
    const double whole = std::floor(t);
    const double rest = t - whole;
    if (std::fabs(rest - 0.5) < 1e-6)
        return std::nullopt;
    // No rounding mode is needed: away from a half, half-even and half-away-from-zero give the
    // same answer.
    return rest > 0.5 ? whole + 1.0 : whole;
}

}  // namespace

Fixed toFixed(double v, int places, Rounding mode)
{
    // A value clear of a half takes its places from one whole number: the
    // fifteen digits' conversion cost most of a listing's formatted figure.
    const std::optional<double> n = scaledClearOfHalf(v, places);
    if (!n)
        return toFixedOnDigits(v, places, mode);
    Fixed out;
    const auto p = size_t(places);
    if (*n == 0.0) {
        out.fraction.assign(p, '0');  // as the digits give it: no sign on zero
        return out;
    }
    // The scaled number is at most 1e8, nine digits, so the buffer has ample room.
    char buf[24];
    const auto len = size_t(std::to_chars(buf, buf + sizeof buf, static_cast<long long>(*n)).ptr - buf);
    // The last p digits are the fraction. With two places 12.34 becomes 1234 and splits into 12
    // and 34; 0.05 becomes 5, which is padded to 05 with whole left empty.
    if (len > p) {
        out.whole.assign(buf, len - p);
        out.fraction.assign(buf + len - p, p);
    } else {
        out.fraction.assign(p - len, '0');
        out.fraction.append(buf, len);
    }
    out.negative = v < 0;
    return out;
}

// Rounds by editing the decimal digits, so what counts as a half is what the 15 digits show, not
// the binary value. places must be zero or more, since it sizes the strings.
Fixed toFixedOnDigits(double v, int places, Rounding mode)
{
    Fixed out;
    Digits d = decompose(v);
    // How many leading digits survive: 2.675 to two places has exponent 1 and keeps 3. Below zero,
    // the first digit lies beyond the one that decides, as with 0.004 to one place, and the result
    // is zero.
    const int keep = d.exponent + places;
    if (keep < 0) {
        d.digits.clear();
    } else if (size_t(keep) < d.digits.size()) {
        const char next = d.digits[size_t(keep)];
        bool up = next > '5';
        if (next == '5') {
            // A 5 is an exact half only when nothing follows it. Half-even then looks at the digit
            // before: 2.675 goes up to 2.68 because 7 is odd, 0.125 stays at 0.12 because 2 is
            // even.
            const bool moreAfter = d.digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
            // With keep at 0 there is no digit before the 5; the one before counts as an even
            // zero, so 0.05 to one place gives 0.0 under half-even and 0.1 under the other mode.
            if (mode == Rounding::HalfAwayFromZero || moreAfter)
                up = true;
            else
                up = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
        }
        d.digits.resize(size_t(keep));
        if (up) {
            // The carry runs left through the nines. 9.995 to two places, half away from zero,
            // keeps 999, which turns to 000; a 1 goes in front and the exponent rises to 2, giving
            // 10.00.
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
    // Reached also when rounding has removed every digit; returning before the sign is set keeps
    // -0.001 to two places from reading as -0.00.
    if (d.digits.empty()) {
        out.fraction.assign(size_t(places), '0');
        return out;
    }
    if (d.exponent > 0) {
        out.whole = d.digits.substr(0, std::min(d.digits.size(), size_t(d.exponent)));
        // Trailing zeros were stripped from the digits, so those left of the point are put back
        // here: 1200 is stored as 12 with exponent 4.
        out.whole.append(size_t(d.exponent) - out.whole.size(), '0');
        out.fraction = size_t(d.exponent) < d.digits.size() ? d.digits.substr(size_t(d.exponent)) : std::string();
    } else {
        out.fraction = std::string(size_t(-d.exponent), '0') + d.digits;
    }
    // Only ever lengthens: the digits were already cut to the places asked for.
    out.fraction.resize(size_t(places), '0');
    out.negative = v < 0;
    return out;
}

// from_chars reads "." as the decimal point whatever the locale.
double parseDecimal(const std::string& s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Reading the rounded text back gives the double nearest to that decimal, with no error left over
// from scaling. It always goes through the digits, so callers try roundClearOfHalf first for
// speed.
double roundTo(double v, int places, Rounding mode)
{
    const Fixed f = toFixedOnDigits(v, places, mode);
    std::string s = f.whole.empty() ? "0" : f.whole;
    if (!f.fraction.empty())
        s += "." + f.fraction;
    const double r = parseDecimal(s);
    return f.negative ? -r : r;
}

std::optional<double> roundClearOfHalf(double v, int places)
{
    const std::optional<double> n = scaledClearOfHalf(v, places);
    if (!n)
        return std::nullopt;
    if (*n == 0.0)
        return 0.0;  // as the digits give it: no sign on zero
    // One division of two exact numbers: the nearest double, as the text read back.
    const double r = *n / kScale[places];
    return v < 0 ? -r : r;
}

// A number as the farm's texts write it: up to 15 significant digits, no
// trailing zeros, "." for decimals, E notation only for very large or small.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // Whole numbers below 1e15 print exactly as integers, and negative zero comes out as plain 0.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    const Digits d = decompose(v);
    const int sciExp = d.exponent - 1;
    std::string s = v < 0 ? "-" : "";
    // 0.00001234 is still written out in full, while 0.000001234 becomes 1.234E-06 and 1e15
    // becomes 1E+15.
    if (sciExp >= -5 && sciExp < 15) {
        if (d.exponent <= 0) {
            s += "0." + std::string(size_t(-d.exponent), '0') + d.digits;
        } else {
            std::string w = d.digits.substr(0, std::min(d.digits.size(), size_t(d.exponent)));
            // Needed for values that are whole only to 15 digits: 120.00000000000001 leaves digits
            // 12 with exponent 3 and must read 120.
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
    // from_chars takes no leading "+", so the sign is held apart and applied at the end.
    if (s[0] == u'+' || s[0] == u'-') {
        negative = s[0] == u'-';
        ++i;
    }
    // groupRun is -1 until the first comma, then counts the digits since the latest one. 1,234.5
    // passes; 1234,5 fails at the comma and 1,23 fails after the loop.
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
        // An exponent mark without digits spoils the whole text here, whereas valOf ignores the
        // mark and keeps the number before it.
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
    // An exponent too large for a double, as in 1e999, makes the text no number at all instead of
    // infinity.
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
            // Stopping at this bound keeps v * base + d within 64 bits even for base 16 with digit
            // 15.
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
        // Looks ahead with its own index, so the exponent joins the number only once a digit is
        // found: 1.5D2 gives 150, and 12e gives 12.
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
        // Written from the 64-bit integer, because a double would lose digits past 2^53.
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QString();
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// ---- conversions ------------------------------------------------------------

void fnCInt(Call& c) { c.result(c.whole(0, -32768, 32767)); }
// whole's default bounds are the 32-bit range: 2147483648 fails with Overflow, and 2.5 gives 2.
void fnCLng(Call& c) { c.result(c.whole(0)); }
void fnCDbl(Call& c) { c.result(c.number(0)); }
// Numbers pass through numberText, so 0.30000000000000004 reads 0.3.
void fnCStr(Call& c) { c.result(c.text(0)); }
void fnCDate(Call& c) { c.result(c.moment(0)); }
// Call writes a true result as -1, not 1.
void fnCBool(Call& c) { c.result(truthOf(c, 0)); }

void fnVal(Call& c)
{
    // A value that is already a number skips the text step, which would cut it to 15 digits.
    if (c.type(0) == SQLITE_INTEGER || c.type(0) == SQLITE_FLOAT)
        c.result(c.number(0));
    else
        c.result(valOf(c.text(0)));
}

// ---- arithmetic -------------------------------------------------------------

void fnInt(Call& c) { c.resultLike(0, std::floor(c.number(0))); }
// Fix drops the fraction where Int goes down: -2.5 gives -2 here and -3 there.
void fnFix(Call& c) { c.resultLike(0, std::trunc(c.number(0))); }

void fnAbs(Call& c)
{
    if (c.type(0) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(c.argv[0]);
        // The lowest 64-bit integer has no positive counterpart, so negating it would overflow.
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
    // A whole number has no decimals to round, and handing back the argument itself keeps all 64
    // bits.
    if (c.type(0) == SQLITE_INTEGER) {
        c.resultArg(0);
        return;
    }
    const double v = c.number(0);
    // Most values lie far from a half: no digits needed.
    if (const auto r = roundClearOfHalf(v, int(places)))
        c.result(*r);
    else
        c.result(roundTo(v, int(places), Rounding::HalfEven));
}

}  // namespace db::sqlfn

namespace db {

std::optional<double> roundClearOfHalf(double v, int places) { return sqlfn::roundClearOfHalf(v, places); }

// Takes the same two steps as fnRound, so a figure worked out in C++ matches the query's. places
// must not be negative.
double redondeoPar(double v, int places)
{
    if (const auto r = sqlfn::roundClearOfHalf(v, places))
        return *r;
    return sqlfn::roundTo(v, places, sqlfn::Rounding::HalfEven);
}

double redondeoComoSeLee(double v, int places)
{
    // Past 15 digits the pattern keeps the value's first 15 figures only.
    if (std::fabs(v) < 1e15)
        if (const auto r = sqlfn::roundClearOfHalf(v, places))
            return *r;
    const QString patron = places > 0 ? QStringLiteral("0.") + QString(places, u'0') : QStringLiteral("0");
    return formatNumber(v, patron).toDouble();
}

}  // namespace db
