/*
 * Registers the SQL functions, aggregates, operators and text collation on a SQLite connection,
 * and offers the same number and date formatting to C++ callers. The kFunctions table drives the
 * scalar functions: registerSqlFunctions passes each row to SQLite as user data, and dispatch gets
 * it back on a call, checks the arguments and runs the row's body. Errors inside a body travel as
 * exceptions as far as dispatch, which turns them into SQLite results. The replaceable clock is
 * shared by all threads and guarded by one mutex.
 */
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

#include "core/db/SqlFunctionsInternal.h"

namespace db {
namespace sqlfn {

// ===========================================================================
// Clock
// ===========================================================================

std::mutex& clockMutex()
{
    // A function-local static is built on first use, so the clock also works if something asks for
    // the time during static initialisation.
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
    // The lock is held while the replacement clock runs, so that clock must not call
    // currentDateTime or setClockForTests; the mutex is not recursive.
    std::lock_guard<std::mutex> lock(clockMutex());
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentDateTime();
}

// ===========================================================================
// Registration
// ===========================================================================

constexpr Nulls P = Nulls::Propagate;
// With Handled the body receives NULL arguments and decides for itself, as a function like IsNull
// must. With Propagate dispatch returns NULL and the body does not run.
constexpr Nulls H = Nulls::Handled;
constexpr Purity D = Purity::Deterministic;
// Volatile rows are registered without the deterministic flag, and isVolatileFunction reports them
// by name.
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
    // The pointer leads into the static table, so it stays valid for as long as any connection can
    // call.
    const auto* def = static_cast<const FunctionDef*>(sqlite3_user_data(ctx));
    try {
        // Rows with -1 in their last column accept any argument count as far as SQLite is
        // concerned, so the real limits are enforced here. DateDiff with two arguments fails with
        // "de 3 a 5" in its message. This check comes before the NULL test, so a wrong count is an
        // error even when an argument is NULL.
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
        // SQLite copies the message, so the local buffer may go. The order matters:
        // sqlite3_result_error sets the code to SQLITE_ERROR, and a more specific code has to be
        // set after it. Nothing may be thrown past this function, since its caller is C code.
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

void setClockForTests(std::function<QDateTime()> clock)
{
    // An empty function brings back the system clock, because currentDateTime tests for one before
    // calling it.
    std::lock_guard<std::mutex> lock(clockMutex());
    clockOverride() = std::move(clock);
}

namespace {

// The places of a pattern of fixed decimals ("0", "0.0", "0.000"), none for
// any other.
std::optional<int> fixedPlaces(QStringView pattern)
{
    if (pattern.isEmpty() || pattern.front() != u'0')
        return std::nullopt;
    if (pattern.size() == 1)
        return 0;
    // "0." is turned away as well; the general path handles it and writes the point.
    if (pattern.size() < 3 || pattern[1] != u'.')
        return std::nullopt;
    for (qsizetype i = 2; i < pattern.size(); ++i)
        if (pattern[i] != u'0')
            return std::nullopt;
    return int(pattern.size() - 2);
}

}  // namespace

QString formatNumber(double value, QStringView pattern)
{
    if (pattern.isEmpty())
        return numberText(value);
    // What formatCustomNumber writes for such a pattern, from the rounded
    // places at once: a listing formats a figure per animal this way.
    if (const std::optional<int> places = fixedPlaces(pattern)) {
        // This shortcut has to give the same text as formatCustomNumber, so it uses the same
        // rounding and the same sign rule. With "0.00", 0.5 has an empty whole part and prints
        // 0.50, and -0.004 rounds to zero and loses its minus. Skipping the named formats is no
        // loss, as none of them starts with '0'.
        const Fixed f = toFixed(std::fabs(value), *places, Rounding::HalfAwayFromZero);
        const bool zero = f.whole.empty() && f.fraction.find_first_not_of('0') == std::string::npos;
        std::string t = value < 0 && !zero ? "-" : "";
        t += f.whole.empty() ? "0" : f.whole;
        if (*places > 0)
            t += '.' + f.fraction;
        return QString::fromLatin1(t.data(), qsizetype(t.size()));
    }
    if (const auto named = formatNamedNumber(value, pattern))
        return *named;
    return formatCustomNumber(value, pattern);
}

QString formatDateTime(QDate date, QTime time, QStringView pattern)
{
    // An invalid time counts as midnight and fractions of a second are dropped. An invalid date
    // gives an empty string, whatever the time is.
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

bool isVolatileFunction(QStringView name)
{
    // SQLite's own functions whose result can change between calls with the same arguments; they
    // are not in kFunctions and have to be listed by hand.
    static constexpr const char* kEngine[] = {"random", "randomblob", "changes", "total_changes", "last_insert_rowid"};
    for (const char* f : kEngine)
        if (name.compare(QLatin1StringView(f), Qt::CaseInsensitive) == 0)
            return true;
    // Only the name is compared, so "date" is reported as volatile even where the query uses
    // SQLite's own date with arguments.
    for (const FunctionDef& def : kFunctions)
        if (def.purity == Purity::Volatile && name.compare(QLatin1StringView(def.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool registerSqlFunctions(sqlite3* h, QString* error)
{
    // Every failure leaves through here, and the caller may pass no error string. Registration
    // stops at the first failure, and what was registered before it stays on the connection.
    auto failed = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    if (!h)
        return failed(QStringLiteral("No hay conexión a la base de datos para registrar las funciones SQL."));
    buildKeyTable();
    // The limit belongs to the connection, so it is set for each one. It has to be the same
    // constant likePattern checks against.
    sqlite3_limit(h, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kLikePatternLimit);

    int rc = sqlite3_create_collation_v2(h, kTextCollation, SQLITE_UTF8, nullptr, collateNoCaseEs, nullptr);
    if (rc != SQLITE_OK)
        return failed(QStringLiteral("No se pudo registrar la intercalación %1: %2")
                          .arg(QString::fromLatin1(kTextCollation), QString::fromUtf8(sqlite3_errmsg(h))));

    // SQLite runs the LIKE operator through the function of this name: two arguments for the plain
    // form, three when ESCAPE is given. Both have to be replaced, or the two forms would compare
    // by different rules.
    for (int nArg : {2, 3}) {
        rc = sqlite3_create_function_v2(h, "like", nArg, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLike,
                                        nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failed(QStringLiteral("No se pudo registrar LIKE: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
    }

    // The MATCH operator is likewise carried out by calling this function.
    rc = sqlite3_create_function_v2(h, "match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnMatch, nullptr,
                                    nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(QStringLiteral("No se pudo registrar MATCH: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
    for (const char* name : {"First", "Last"}) {
        const bool last = name[0] == 'L';
        // These are aggregates, so the scalar callback is null and a step and a final callback are
        // given. Both share keepFinal and differ in the step. They carry no deterministic flag, as
        // their result depends on the order in which rows arrive.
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
        // The flag lets SQLite compute a call with constant arguments once and reuse the result,
        // which would freeze a function such as Now.
        const int flags = SQLITE_UTF8 | (def.purity == Purity::Deterministic ? SQLITE_DETERMINISTIC : 0);
        // SQLite takes user data as a plain void pointer, hence the const_cast; dispatch reads it
        // back as const and does not change the row.
        rc = sqlite3_create_function_v2(h, def.name, def.sqliteArgs, flags, const_cast<FunctionDef*>(&def),
                                        dispatch, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failed(QStringLiteral("No se pudo registrar la función %1: %2")
                              .arg(QString::fromLatin1(def.name), QString::fromUtf8(sqlite3_errmsg(h))));
    }
    return true;
}

}  // namespace db
