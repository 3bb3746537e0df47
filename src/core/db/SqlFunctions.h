#pragma once

// SQL functions of a farm database connection.
//
// Queries throughout the program are written the way the farm files have
// always been queried: texts compare without regard to case, LIKE does the
// same, and the expression functions (IIf, Nz, Format, DateDiff, ...) behave
// as those queries expect. SQLite knows none of that, so every
// connection gets, before its first statement:
//   - the collation NOCASE_ES, used by every text column of the schema;
//   - a LIKE that ignores case (accented capitals included) but not accents;
//   - the expression functions, under their usual names (case-insensitive).
//
// Dates are stored as text: "yyyy-MM-dd" for a day, "yyyy-MM-dd HH:mm:ss" for
// a moment. Every date function reads both (and a 'T' separator, slashes,
// day-first "dd/MM/yyyy", month names, or a day serial number) and writes the
// first form when the time is midnight, the second otherwise. Time() and
// TimeValue() give the time alone, "HH:mm:ss", which reads back as a time.
// Numbers are written with "." for decimals and "," for thousands.
//
// Left(, Right( and IsNull( are keywords to SQLite's parser; the connection
// rewrites such calls (and the dialect's patterns, date literals and yes/no
// words) before preparing, see SqlDialect.h. Written quoted ("Left"(x, 2))
// they need no rewrite. match() holds the dialect's pattern matching, and
// Switch, First, Last and the "$" forms (Left$, Format$, ...) are here too.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>
#include <string>
#include <sqlite3.h>

namespace db {

inline constexpr const char* kTextCollation = "NOCASE_ES";

// Every error raised by these functions begins with one of these texts, so
// the database layer can give it the number callers expect.
inline constexpr const char* kTypeMismatchMessage = "No coinciden los tipos de datos";  // 13
inline constexpr const char* kOverflowMessage = "Desbordamiento";                       // 6
inline constexpr const char* kInvalidArgumentMessage = "Argumento no válido";           // 5

// The longest LIKE pattern a farm connection takes, in UTF-8 bytes; set on
// every connection so this figure and the engine cannot disagree.
inline constexpr int kLikePatternLimit = 50000;

// A pattern to bind to LIKE, or null when it is over the limit: a null
// pattern matches no row, where an over-long one fails the whole statement.
// Look-ups by a text typed by the user bind their patterns through this.
QVariant likePattern(const QString& pattern);

// Whether a function of a farm connection may give another value for the
// same arguments (the engine's random, changes and the like, the dialect's
// Now, Date and Time): a caller that reuses a computed value asks this.
// Case-insensitive.
bool isVolatileFunction(QStringView name);

// Registers the collation NOCASE_ES, the LIKE override and the farm dialect's functions on a connection.
bool registerSqlFunctions(sqlite3* h, QString* error = nullptr);

// The comparison NOCASE_ES uses, exposed for C++ callers (sorting lists the same way as the database).
int compareTextNoCase(QStringView a, QStringView b);
// The same over UTF-8 texts, as the engine hands them to the collation.
int compareUtf8NoCase(const unsigned char* a, int lenA, const unsigned char* b, int lenB);
// A UTF-8 text's place under NOCASE_ES worked out once, for sorting many
// texts: two keys compare as compareUtf8NoCase compares their texts.
struct NoCaseKey {
    std::string primary;       // each character's letter, as bytes that sort as the letters do
    std::u32string secondary;  // each character's accent, trailing zeros dropped
};
NoCaseKey noCaseKey(const unsigned char* text, int len);
int compareNoCaseKeys(const NoCaseKey& a, const NoCaseKey& b);

// Round(v, places)'s value for a number clear of a half, with up to six
// places, worked out without its digits; none when the digits must decide.
std::optional<double> roundClearOfHalf(double v, int places);

// The runtime's Round(v, places) and CInt/CLng for C++ code: a half goes to
// the even neighbour, decided on the value's 15 significant digits, exactly
// as the SQL Round() of a query (Round(2.5) = 2, Round(0.125, 2) = 0.12).
double redondeoPar(double v, int places = 0);

// A number as a Format pattern of that many places ("0", "0.00", "0.000")
// writes it, read back: a half as the figure reads goes away from zero
// (72.49999999999999 reads 72.5 and gives 73). Most figures lie clear of a
// half and need no digits.
double redondeoComoSeLee(double v, int places = 0);

// Now(), Date() and Time() read the clock through this; a null function
// restores the real clock.
void setClockForTests(std::function<QDateTime()> clock);

// The SQL Format() on a number or a moment, for C++ code that must write
// exactly what a query writes ("0.0#", "##0.00", "Standard", "dd-MMM-yyyy",
// "yyyy/mm/dd hh:mm:ss AM/PM", "Short Date", ...).
QString formatNumber(double value, QStringView pattern);
QString formatDateTime(QDate date, QTime time, QStringView pattern);

}  // namespace db
