#pragma once

// What the families of SQL functions share: their errors, the call each
// function body reads its arguments from, and what one family lends another.
// SqlFunctions.cpp registers them all.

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

namespace db::sqlfn {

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
// The same always worked out on the 15 digits (toFixed's own for a value
// near a half).
Fixed toFixedOnDigits(double v, int places, Rounding mode);
// The value rounded on its 15 significant digits (Round's rule), and the
// same reached directly for a value clear of a half with up to six places
// (none when it is not).
double roundTo(double v, int places, Rounding mode);
std::optional<double> roundClearOfHalf(double v, int places);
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

}  // namespace db::sqlfn
