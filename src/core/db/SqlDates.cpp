/*
 * Converts between SQL values and moments, and builds the date functions on top of that. Input
 * arrives as a serial number (fromSerial) or as text (parseMoment, which hands the pieces to
 * parseDatePart and parseTimePart); momentFromValue picks between them by the value's SQLite type.
 * From there the functions work on Julian days and whole seconds, so steps across months, years
 * and midnight are plain integer arithmetic. The parsers report bad input with an empty optional,
 * while the fn functions raise errors through the Call.
 */
#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ---------------------------------------------------------------------------
// Moments: a calendar day and the seconds into it. Serial numbers count days
// from 1899-12-30, the fraction being the time of day.
// ---------------------------------------------------------------------------

const qint64 kSerialZero = QDate(1899, 12, 30).toJulianDay();

bool inRange(QDate d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

// Before day zero the fraction is subtracted, because the digits after the point hold the time of
// day whatever the sign: 1899-12-29 06:00 is day -1 and gives -1.25, not -0.75. fromSerial undoes
// exactly this.
double toSerial(const Moment& m)
{
    const qint64 days = m.julian() - kSerialZero;
    const double fraction = m.secs / 86400.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

std::optional<Moment> fromSerial(double serial)
{
    // The limit comes before the casts below, which would be undefined for NaN or huge values. It
    // lies a little above the serial of the last day of 9999; inRange makes the exact cut.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return std::nullopt;
    double whole = std::trunc(serial);
    qint64 secs = std::llround(std::fabs(serial - whole) * 86400.0);
    // Rounding to whole seconds can fill up the day. 1.999999 leaves 86399.91 seconds, which
    // rounds to 86400 and must become day 2 at midnight; a negative serial moves one day further
    // from zero instead.
    if (secs >= 86400) {
        secs -= 86400;
        whole += serial < 0 ? -1 : 1;
    }
    Moment m{QDate::fromJulianDay(kSerialZero + qint64(whole)), int(secs)};
    if (!inRange(m.date))
        return std::nullopt;
    return m;
}

// Midnight is written as the date alone, so a moment at 00:00:00 and a plain date give the same
// text. The year is padded to four digits, which keeps the text in date order for the years
// inRange allows.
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

// Gives 1 to 12, or 0 for an unknown word, which parseDatePart then refuses. Full names and
// three-letter forms match in Spanish and English, with trailing periods dropped: "Sept." becomes
// "sept" and gives 9. Other shortenings such as "janu" do not match.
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

// Expects 0 to 99, which the callers check first: 29 becomes 2029 and 30 becomes 1930.
// SqlDialect.cpp has the same cut in fullYear, so change both together.
int expandTwoDigitYear(int y)
{
    return y < 30 ? 2000 + y : 1900 + y;
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The caller must make sure that pos + count stays within s, as nothing is checked here. Gives -1
// as soon as a character is not an ASCII digit, so a real result is never negative.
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
        // Everything after the last digit is taken as the marker. For "3:05 p. m." the tail loses
        // its spaces and periods and becomes "pm"; a tail that is neither empty nor a marker
        // refuses the whole time.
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
                // Fractions of a second must be digits but are then dropped, not rounded:
                // "10:30:15.9" counts as 10:30:15.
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
        // The remainder turns hour 12 into 0 before the afternoon's 12 is added: 12 am gives 0, 12
        // pm gives 12 and 3 pm gives 15.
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
    // Runs one step past the end so that the last field is closed like the others. Spaces and
    // periods may follow another separator, which lets "15 mar. 2024" split into three fields; a
    // dash or slash may not.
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
        // A numeric month has at most two digits. Anything number() refuses is looked up as a
        // name.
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
    // QDate turns a day the month does not have, such as 31 February, into an invalid date, which
    // inRange refuses.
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
        // Walks back from the colon over the hour's digits. "5/3/2024 9:30" splits into "5/3/2024"
        // and "9:30"; a colon with no digit before it is refused.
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
    // A time without a date keeps day zero, so its serial is the bare fraction: "06:00" is 0.25.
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
    // Julian day 0 was a Monday, hence the 1 added to make Sunday 0. For Wednesday 2024-01-31 this
    // gives 3; with weeks starting on Monday (2) the shift is (3 - 1 + 7) % 7 = 2 days, back to 29
    // January. Adding 7 keeps the remainder from going negative.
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
        // The week holding January 1 has 7 - (jan1 - ws) days in the new year, so a difference of
        // at most 3 leaves four or more. 2023-01-01 was a Sunday: with Monday weeks the difference
        // is 6, and week 1 starts on 2 January.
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
    // Days before week 1 count in the previous year's last week. 2023-01-01 with Monday weeks and
    // rule 2 is measured from 3 January 2022 and gives week 52.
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
    // C++ division cuts towards zero; this steps down once more when the signs differ and
    // something is left over, so -1 / 12 gives -1 and not 0.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// ---- dates ------------------------------------------------------------------

void fnNow(Call& c)
{
    // The clock is read once, so date and time belong together even around midnight.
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
    // Months are counted from year 0 so that any month number carries into the year: 2024 with
    // month 14 is 24301 months, which gives 2025 and month 2.
    const qint64 months = y * 12 + (m - 1);
    const qint64 year = floorDiv(months, 12);
    const int month = int(months - year * 12) + 1;
    // Tested before the cast to int and before a QDate is built from the year.
    if (year < 100 || year > 9999)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
    const QDate first(int(year), month, 1);
    // Days count on from the first of the month, so day 0 of March 2024 is 29 February.
    c.result(checked(c, first.addDays(d - 1), 0));
}

void fnDateAdd(Call& c)
{
    const QString iv = c.interval(0);
    const double n = c.number(1);
    const Moment m = c.moment(2);
    // Bounds the count before it is cast to an integer and multiplied below.
    if (std::fabs(n) > 4.0e9)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": la fecha resultante está fuera del intervalo de años 100 a 9999."));
    // Calendar units drop a fraction of the count. The time units further down use n itself, so
    // 1.5 hours add 5400 seconds.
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
        // Relies on absoluteSeconds counting from Julian day 0. Flooring keeps the rest between 0
        // and 86399, so one hour before 00:30 lands on the previous day at 23:30.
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
    // Except for "w", the difference counts the unit boundaries passed, not the time elapsed: 31
    // December to 1 January is one year, and 10:59 to 11:01 is one hour.
    if (iv == u"yyyy") {
        r = b.date.year() - a.date.year();
    } else if (iv == u"q") {
        r = (b.date.year() * 4 + (b.date.month() - 1) / 3) - (a.date.year() * 4 + (a.date.month() - 1) / 3);
    } else if (iv == u"m") {
        r = (b.date.year() * 12 + b.date.month()) - (a.date.year() * 12 + a.date.month());
    } else if (iv == u"d" || iv == u"y") {
        r = b.julian() - a.julian();
    } else if (iv == u"w") {
        // Whole spans of seven days, whereas "ww" counts week starts. From a Saturday to the next
        // Monday, with Monday weeks, "w" gives 0 and "ww" gives 1.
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

}  // namespace db::sqlfn
