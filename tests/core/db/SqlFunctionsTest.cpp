/*
 * Evaluates SQL expressions on a keyed SQLite file with the dialect's functions registered, and
 * compares the text of the result or the start of the error with tables of expected values. The
 * helpers eval and check carry most tests; the collation tests also hold the engine's order
 * against the C++ comparison and the sort keys. The rounding tests feed one generated set of
 * values to two ways of reaching a result and count the differences. The functions read a
 * replaceable clock that lives outside the fixture, so it is put back after each test. In the
 * set-up, the key comes before the registration, and the registration before the first table,
 * whose column needs the collation.
 */
#include "core/db/SqlFunctions.h"
#include "core/db/SqlFunctionsInternal.h"

#include "support/TestEnv.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// The expression is placed straight after SELECT, so it may bring its own FROM and WHERE, as the
// counts on a table do.
struct Case {
    const char* expr;
    const char* expected;  // "NULL", the text of the value, or "ERROR: " + the start of the message
};

// A keyed farm-like file with the functions registered, as the database layer opens it.
class SqlFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray path = (testenv::newTempDir() + "/funciones.db").toUtf8();
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        static const char key[] = "clave-de-prueba";
        // The key has to be given before anything reads or writes the file. The length leaves out
        // the literal's closing zero, which sizeof counts.
        ASSERT_EQ(sqlite3_key(m_db, key, int(sizeof key - 1)), SQLITE_OK);
        QString error;
        ASSERT_TRUE(db::registerSqlFunctions(m_db, &error)) << error.toStdString();
        // This must follow the registration: SQLite refuses a column whose collation it doesn't
        // know.
        exec("CREATE TABLE palabras(id INTEGER PRIMARY KEY, w TEXT COLLATE NOCASE_ES)");
    }

    void TearDown() override
    {
        // The clock isn't part of the fixture; a fixed time left in place would reach the tests
        // that run later.
        db::setClockForTests(nullptr);
        // sqlite3_close refuses while statements are still open, which is why the helpers finalize
        // theirs before returning.
        sqlite3_close(m_db);
    }

    // The ASSERT leaves only this helper: a failing statement marks the test as failed, but the
    // caller goes on with its next line.
    void exec(const char* sql)
    {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    }

    // Gives the first column of the first row as text, "NULL" for a null, or the engine's message
    // after "ERROR: ". Errors can come up at either stage, while preparing or while stepping.
    QString eval(const QString& expr)
    {
        const QByteArray sql = ("SELECT " + expr).toUtf8();
        sqlite3_stmt* st = nullptr;
        // A failed prepare leaves the statement null, so there is nothing to finalize on this way
        // out.
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return "ERROR: " + QString::fromUtf8(sqlite3_errmsg(m_db));
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            out = "ERROR: " + QString::fromUtf8(sqlite3_errmsg(m_db));
        // Finalizing comes last because the column's text belongs to the statement; by now it has
        // been copied into a QString.
        sqlite3_finalize(st);
        return out;
    }

    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const QString got = eval(QString::fromUtf8(c.expr));
            const QString want = QString::fromUtf8(c.expected);
            // Only the start of a message is compared, so a function may add detail after the
            // fixed phrase.
            if (want.startsWith("ERROR: "))
                EXPECT_TRUE(got.startsWith(want)) << c.expr << "\n  got: " << got.toStdString();
            else
                EXPECT_EQ(got.toStdString(), want.toStdString()) << c.expr;
        }
    }

    // -1, 0 or 1 as the database orders two texts under NOCASE_ES.
    int sqlCompare(const QString& a, const QString& b)
    {
        // One COLLATE on the right operand is enough to set the collation for the whole
        // comparison. The first two WHEN branches give -1 and 0, and whatever is left is 1.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db,
                           "SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE_ES THEN -1 "
                           "WHEN ?1 = ?2 COLLATE NOCASE_ES THEN 0 ELSE 1 END",
                           -1, &st, nullptr);
        // An empty text still has a non-null data pointer, so it is bound as '' and not as NULL.
        // With a NULL both comparisons would be null and the CASE would wrongly fall to 1.
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        sqlite3_bind_text(st, 1, ua.constData(), int(ua.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, ub.constData(), int(ub.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        const int r = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return r;
    }

    sqlite3* m_db = nullptr;
};

// Brings a comparison result down to -1, 0 or 1, the values that sqlCompare gives, so the two can
// be tested for equality.
int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Base letters decide first and accents only break ties: 'Álamo' comes before 'Alba' because a
// precedes b in third place, while 'el' precedes 'él' with equal letters. Ñ is a letter of its own
// between n and o, not an accented n. A trailing blank counts.
TEST_F(SqlFunctionsTest, CollationIgnoresCaseButNotAccents)
{
    check({
        {"'AÑO' = 'año' COLLATE NOCASE_ES", "1"},
        {"'ÁUREA' = 'áurea' COLLATE NOCASE_ES", "1"},
        {"'Ñandú' = 'ÑANDÚ' COLLATE NOCASE_ES", "1"},
        {"'a' = 'á' COLLATE NOCASE_ES", "0"},
        {"'ano' = 'año' COLLATE NOCASE_ES", "0"},
        {"'abc' = 'abc ' COLLATE NOCASE_ES", "0"},
        {"'el' < 'él' COLLATE NOCASE_ES", "1"},
        {"'Ala' < 'Álamo' COLLATE NOCASE_ES", "1"},
        {"'Álamo' < 'Alba' COLLATE NOCASE_ES", "1"},
        {"'nube' < 'Ñandú' COLLATE NOCASE_ES", "1"},
        {"'Ñandú' < 'oso' COLLATE NOCASE_ES", "1"},
    });
}

TEST_F(SqlFunctionsTest, CollationOrdersSpanishWordsAndKeepsIndexesUnique)
{
    // año and Año are equal for the collation, so the second sort key, the id given by this
    // insertion order, is what puts año first.
    exec("INSERT INTO palabras(w) VALUES ('Zafiro'),('nube'),('Ñandú'),('oso'),('año'),('Áurea'),('Año'),('ano')");
    QStringList order;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT w FROM palabras ORDER BY w, id", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        order << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    EXPECT_EQ(order.join(",").toStdString(), "ano,año,Año,Áurea,nube,Ñandú,oso,Zafiro");

    // An index on the column treats capitals and small letters as one key.
    exec("CREATE TABLE clave(w TEXT COLLATE NOCASE_ES UNIQUE)");
    // 'año' and 'ano' can both enter a unique column because the tilde tells them apart; 'AÑO'
    // differs from the first by case alone and must be rejected.
    exec("INSERT INTO clave VALUES ('año'), ('ano'), ('áurea')");
    EXPECT_NE(sqlite3_exec(m_db, "INSERT INTO clave VALUES ('AÑO')", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(eval("count(*) FROM clave WHERE w = 'ÁUREA'").toStdString(), "1");
    EXPECT_EQ(eval("count(*) FROM clave WHERE w = 'aurea'").toStdString(), "0");
}

// An index finds its keys by relying on the order being consistent. The test checks that the
// engine and compareTextNoCase agree on each pair, then that swapping a pair flips the sign, and
// that a <= b and b <= c imply a <= c.
TEST_F(SqlFunctionsTest, CollationIsATotalPreorderAgreeingWithCompareTextNoCase)
{
    const QStringList words = {"", "a", "A", "á", "Á", "à", "ab", "AB", "áb", "abc", "año", "AÑO", "ano", "anz",
                               "ao", "n", "ñ", "Ñ", "o", "z", "Zafiro", "zafiro ", "1", "10", "9", "-", "_",
                               "Straße", "STRASSE", "ç", "Ç", "c", "ü", "u", "ű", "日本", "a\u0301", "é", "ê", "e"};
    const int n = int(words.size());
    // The results are kept in a table so that the triple loop further down reads them instead of
    // comparing texts again.
    std::vector<std::vector<int>> cmp(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            cmp[i][j] = sign(db::compareTextNoCase(words[i], words[j]));
            ASSERT_EQ(cmp[i][j], sqlCompare(words[i], words[j]))
                << words[i].toStdString() << " vs " << words[j].toStdString();
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // With i equal to j this also demands that a text equals itself, since only 0 is its
            // own negative.
            ASSERT_EQ(cmp[i][j], -cmp[j][i]) << words[i].toStdString() << " / " << words[j].toStdString();
            for (int k = 0; k < n; ++k)
                if (cmp[i][j] <= 0 && cmp[j][k] <= 0) {
                    ASSERT_LE(cmp[i][k], 0) << words[i].toStdString() << " " << words[j].toStdString() << " "
                                            << words[k].toStdString();
                }
        }
}

// The keys worked out once per text order texts as the collation does,
// malformed UTF-8 and accents past the first difference included.
TEST_F(SqlFunctionsTest, CollationKeysOrderAsTheCollation)
{
    // Some literals are split, as in "\xC3\xA1" "b", because a hex escape takes in all the hex
    // digits after it and would swallow the b. The last two carry an explicit length to keep their
    // zero bytes. Others are cut or invalid UTF-8 sequences, such as a lone \xC3 or an encoded
    // surrogate.
    const std::vector<QByteArray> texts = {
        "", "a", "A", "\xC3\xA1", "\xC3\x81", "ab", "aB", "\xC3\xA1" "b", "a\xC3\xA1", "\xC3\xA1" "a", "aa", "a\xC3\xA0",
        "a\xC3\xA1" "a", "aa\xC3\xA1", "a\xCC\x81", "a\xC3\xA1\xC3\xA1", "\xC3\xA1\xC3\xA1" "a", "a\xC3\xA9" "b\xC3\xAD",
        "a\xC3\xA9" "bi", "ae" "b\xC3\xAD", "a\xC3\xB1o", "A\xC3\x91O", "ano", "anz", "ao", "\xC3\xB1", "o", "Zafiro", "zafiro ",
        "1", "10", "9", "Stra\xC3\x9F" "e", "STRASSE", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x90\x91", "\xC3", "\xC3(", "\xE2\x82",
        "\xFF", "a\xFF", "\xED\xB0\x80", "\xC3\xBF", "y", "z", "\xE7\xBE\x80", "\xE7\xBE\x80" "a", "\xE7\xBF\xBF", QByteArray("a\0b", 3), QByteArray("a\0", 2)};
    // The same comparison as sqlCompare, but on raw bytes: going through QString would replace the
    // malformed sequences before the engine saw them.
    auto engine = [&](const QByteArray& a, const QByteArray& b) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db,
                           "SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE_ES THEN -1 "
                           "WHEN ?1 = ?2 COLLATE NOCASE_ES THEN 0 ELSE 1 END",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        const int r = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return r;
    };
    // Each key is built once per text and then used against all the others, which is how a sort
    // would profit from them.
    std::vector<db::NoCaseKey> keys;
    for (const QByteArray& t : texts)
        keys.push_back(db::noCaseKey(reinterpret_cast<const unsigned char*>(t.constData()), int(t.size())));
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = 0; j < texts.size(); ++j)
            ASSERT_EQ(db::compareNoCaseKeys(keys[i], keys[j]), engine(texts[i], texts[j]))
                << texts[i].toHex().toStdString() << " vs " << texts[j].toHex().toStdString();
}

// The _ stands for one character, not one byte: 'ñu' matches '_U' though ñ takes two bytes in
// UTF-8. '%ab_' against 'abcabd' needs a second try, because the first "ab" leaves text over after
// one more character. GLOB keeps telling capitals from small letters.
TEST_F(SqlFunctionsTest, LikeIgnoresCaseButNotAccents)
{
    check({
        {"'AÑO' LIKE 'año'", "1"},
        {"'año' LIKE 'AÑO'", "1"},
        {"'año' LIKE 'ano'", "0"},
        {"'Áurea' LIKE 'áu%'", "1"},
        {"'Áurea' LIKE 'au%'", "0"},
        {"'ÑANDÚ' LIKE '%dú'", "1"},
        {"'dfpobtVacas' LIKE 'DF%'", "1"},
        {"'abc' LIKE 'a_c'", "1"},
        {"'ac' LIKE 'a_c'", "0"},
        {"'ñu' LIKE '_U'", "1"},
        {"'abcabd' LIKE '%ab_'", "1"},
        {"'abcabd' LIKE '%abc'", "0"},
        {"'x' LIKE '%%%'", "1"},
        {"'' LIKE '%'", "1"},
        {"'' LIKE '_'", "0"},
        {"'10%' LIKE '10!%' ESCAPE '!'", "1"},
        {"'100' LIKE '10!%' ESCAPE '!'", "0"},
        {"'a_b' LIKE 'A!_B' ESCAPE '!'", "1"},
        {"'axb' LIKE 'a!_b' ESCAPE '!'", "0"},
        {"'AÑO' NOT LIKE 'año'", "0"},
        {"NULL LIKE 'a'", "NULL"},
        {"'a' LIKE NULL", "NULL"},
        {"'a' LIKE 'a' ESCAPE 'ab'", "ERROR: Argumento no válido"},
        {"'ABC' GLOB 'a*'", "0"},
        {"'abc' GLOB 'a*'", "1"},
    });
    // The same rule on a stored column: case is ignored, so both ñandú rows match, and nandu
    // without its tilde doesn't.
    exec("INSERT INTO palabras(w) VALUES ('Ñandú'), ('ñandú grande'), ('nandu')");
    EXPECT_EQ(eval("count(*) FROM palabras WHERE w LIKE 'ÑAND%'").toStdString(), "2");
}

// DateDiff counts the boundaries crossed, not the time elapsed: one day from January 31 to
// February 1 is already a month, while January 1 to December 31 is no year. 'w' counts full
// seven-day spans and 'ww' the week starts passed, Sunday unless the fourth argument says
// otherwise; with 2, Monday to the following Sunday gives 0. Going backwards gives negatives.
TEST_F(SqlFunctionsTest, DateDiffCountsBoundaries)
{
    check({
        {"DateDiff('m', '2024-01-31', '2024-02-01')", "1"},
        {"DateDiff('M', '2024-01-15', '2023-11-20')", "-2"},
        {"DateDiff('yyyy', '2023-12-31', '2024-01-01')", "1"},
        {"DateDiff('yyyy', '2024-01-01', '2024-12-31')", "0"},
        {"DateDiff('q', '2024-03-31', '2024-04-01')", "1"},
        {"DateDiff('d', '2024-01-01 23:59:00', '2024-01-02 00:01:00')", "1"},
        {"DateDiff('d', '2024-02-28', '2024-03-01')", "2"},
        {"DateDiff('d', '2023-02-28', '2023-03-01')", "1"},
        {"DateDiff('d', '2024-03-01', '2024-02-28')", "-2"},
        {"DateDiff('y', '2024-01-01', '2025-01-01')", "366"},
        {"DateDiff('w', '2024-03-03', '2024-03-09')", "0"},
        {"DateDiff('w', '2024-03-03', '2024-03-10')", "1"},
        {"DateDiff('ww', '2024-03-02', '2024-03-03')", "1"},
        {"DateDiff('ww', '2024-03-03', '2024-03-09')", "0"},
        {"DateDiff('ww', '2024-03-04', '2024-03-10', 2)", "0"},
        {"DateDiff('h', '2024-01-01 10:59:59', '2024-01-01 11:00:00')", "1"},
        {"DateDiff('n', '2024-01-01 10:00:59', '2024-01-01 10:01:00')", "1"},
        {"DateDiff('s', '2024-01-01', '2024-01-02')", "86400"},
        {"DateDiff('d', '2024/01/01', '15/01/2024')", "14"},
        {"DateDiff('d', '2024-01-01T12:00:00', '2024-01-03')", "2"},
        {"DateDiff('d', NULL, '2024-01-01')", "NULL"},
        {"DateDiff('x', '2024-01-01', '2024-01-02')", "ERROR: Argumento no válido"},
        {"DateDiff('d', 'abc', '2024-01-02')", "ERROR: No coinciden los tipos de datos"},
        {"DateDiff('d', '2024-02-30', '2024-03-01')", "ERROR: No coinciden los tipos de datos"},
        {"DateDiff('d')", "ERROR: No coinciden los tipos de datos"},
    });
}

// Month, quarter and year steps keep the day if it exists and otherwise take the month's last one:
// January 31 plus a month is February 29 in 2024 and February 28 in 2023. A fractional count is
// cut, so 1.9 days add one. A result at midnight is written without its time, as 23:30 plus 30
// minutes shows. A year beyond four digits is an error.
TEST_F(SqlFunctionsTest, DateAddClampsToMonthEndAndWritesCanonicalText)
{
    check({
        {"DateAdd('m', 1, '2024-01-31')", "2024-02-29"},
        {"DateAdd('m', 1, '2023-01-31')", "2023-02-28"},
        {"DateAdd('yyyy', 1, '2024-02-29')", "2025-02-28"},
        {"DateAdd('q', 1, '2024-11-30')", "2025-02-28"},
        {"DateAdd('M', -3, '2024-05-31 08:00:00')", "2024-02-29 08:00:00"},
        {"DateAdd('d', 1, '2024-02-28')", "2024-02-29"},
        {"DateAdd('d', -1, '2024-03-01')", "2024-02-29"},
        {"DateAdd('d', 1.9, '2024-01-01')", "2024-01-02"},
        {"DateAdd('w', 3, '2024-01-01')", "2024-01-04"},
        {"DateAdd('ww', 2, '2024-12-25')", "2025-01-08"},
        {"DateAdd('h', 1, '2024-01-01 23:30:00')", "2024-01-02 00:30:00"},
        {"DateAdd('n', 30, '2024-01-01 23:30:00')", "2024-01-02"},
        {"DateAdd('s', -1, '2024-01-01')", "2023-12-31 23:59:59"},
        {"DateAdd('d', 1, '2024/01/15 03:04:05 PM')", "2024-01-16 15:04:05"},
        {"DateAdd('yyyy', 9000, '2024-01-01')", "ERROR: Argumento no válido"},
        {"DateAdd('d', 1, NULL)", "NULL"},
    });
}

// By default week 1 is the one holding January 1 and weeks start on Sunday, so January 7, 2024 is
// in week 2. With 2, 2 weeks start on Monday and belong to the year that has most of their days,
// which puts December 30, 2024 in week 1. DateSerial rolls over where DateAdd clamps: February 30
// becomes March 1 and day 0 the last of the previous month. Numbers count days from 1899-12-30,
// with the fraction as the time.
TEST_F(SqlFunctionsTest, DatePartsAndConversions)
{
    check({
        {"DatePart('yyyy', '2024-06-15')", "2024"},
        {"DatePart('q', '2024-06-15')", "2"},
        {"DatePart('m', '2024-06-15')", "6"},
        {"DatePart('y', '2024-03-01')", "61"},
        {"DatePart('d', '2024-06-15')", "15"},
        {"DatePart('w', '2024-03-03')", "1"},
        {"DatePart('w', '2024-03-04', 2)", "1"},
        {"DatePart('ww', '2024-01-06')", "1"},
        {"DatePart('ww', '2024-01-07')", "2"},
        {"DatePart('ww', '2024-12-31')", "53"},
        {"DatePart('ww', '2024-12-30', 2, 2)", "1"},
        {"DatePart('ww', '2021-01-01', 2, 2)", "53"},
        {"DatePart('h', '2024-01-01 13:45:10')", "13"},
        {"DatePart('n', '2024-01-01 13:45:10')", "45"},
        {"DatePart('s', '2024-01-01 13:45:10')", "10"},
        {"Year('2024-06-15 10:00:00')", "2024"},
        {"Month('2024-06-15')", "6"},
        {"Day('2024-06-15')", "15"},
        {"Weekday('2024-03-03')", "1"},
        {"Weekday('2024-03-09')", "7"},
        {"Weekday('2024-03-04', 2)", "1"},
        {"Hour('2024-01-01 07:08:09')", "7"},
        {"Minute('2024-01-01 07:08:09')", "8"},
        {"Second('2024-01-01 07:08:09')", "9"},
        {"DateSerial(2024, 2, 30)", "2024-03-01"},
        {"DateSerial(2024, 13, 1)", "2025-01-01"},
        {"DateSerial(2024, 3, 0)", "2024-02-29"},
        {"DateSerial(2024, 0, 1)", "2023-12-01"},
        {"DateSerial(24, 1, 1)", "2024-01-01"},
        {"DateSerial(95, 1, 1)", "1995-01-01"},
        {"DateValue('2024-01-15 10:30:00')", "2024-01-15"},
        {"TimeValue('2024-01-15 10:30:00')", "10:30:00"},
        {"TimeValue('3:04 PM')", "15:04:00"},
        {"CDate('15/01/2024')", "2024-01-15"},
        {"CDate('2024/01/15 12:00:00 AM')", "2024-01-15"},
        {"CDate('15-ene-2024')", "2024-01-15"},
        {"CDate('2024-ENE-15')", "2024-01-15"},
        {"CDate('2024-01-15T08:30:00')", "2024-01-15 08:30:00"},
        {"CDate(0)", "1899-12-30"},
        {"CDate(45292)", "2024-01-01"},
        {"CDate(45292.5)", "2024-01-01 12:00:00"},
        {"CDate('29/02/2023')", "ERROR: No coinciden los tipos de datos"},
        {"CDate('')", "ERROR: No coinciden los tipos de datos"},
        {"CDate(NULL)", "NULL"},
        {"IsDate('2024-02-29')", "-1"},
        {"IsDate('2023-02-29')", "0"},
        {"IsDate('abc')", "0"},
        {"IsDate(NULL)", "0"},
    });
}

// The letter m depends on its place: after hours it means minutes, elsewhere the month, so one
// pattern gives both 01 and 03 in its two mm. The letter n is minutes in either place. AM/PM
// switches hh to twelve hours, where 14 is 02 and 0 is 12. Month and day names come out in
// Spanish, and text in double quotes is copied.
TEST_F(SqlFunctionsTest, FormatWritesDatesWithThePatterns)
{
    check({
        {"Format('2024-01-05', 'yyyy-MM-dd')", "2024-01-05"},
        {"Format('2024-01-05 14:03:09', 'yyyy-MM-dd')", "2024-01-05"},
        {"Format('2024/1/5', 'yyyy-MM-dd')", "2024-01-05"},
        {"Format('2024-01-05 14:03:09', 'yyyy/mm/dd hh:mm:ss AM/PM')", "2024/01/05 02:03:09 PM"},
        {"Format('2024-01-05 00:03:09', 'yyyy/mm/dd hh:mm:ss  AM/PM')", "2024/01/05 12:03:09  AM"},
        {"Format('2024-01-05', 'dd/mm/yyyy')", "05/01/2024"},
        {"Format('2024-01-05', 'dd-MMM-yyyy')", "05-ene-2024"},
        {"Format('2024-01-05', 'yyyy-MMM-dd')", "2024-ene-05"},
        {"Format('2024-09-05', 'mmm')", "sep"},
        {"Format('2024-01-05', 'mmmm')", "enero"},
        {"Format('2024-01-05', 'mm')", "01"},
        {"Format('2024-01-05', 'm/d/yy')", "1/5/24"},
        {"Format('2024-08-05', 'MMM d \"del\" YYYY')", "ago 5 del 2024"},
        {"Format('2024-01-05', 'dddd dd')", "viernes 05"},
        {"Format('2024-01-03', 'ddd')", "mié"},
        {"Format('2024-01-05', 'q')", "1"},
        {"Format('2024-01-05 14:03:00', 'hh:nn')", "14:03"},
        {"Format('2024-01-05', 'Short Date')", "05/01/2024"},
        {"Format('2024-01-05', 'Long Date')", "viernes, 5 de enero de 2024"},
        {"Format('2024-01-05 14:03:00', 'General Date')", "05/01/2024 14:03:00"},
        {"Format('2024-01-05 14:03:00', 'Short Time')", "14:03"},
        {"Format(45292, 'yyyy-mm-dd')", "2024-01-01"},
        {"Format(NULL, 'yyyy-mm-dd')", "NULL"},
    });
}

// Halves go away from zero, judged on the decimal digits: 2.675 gives 2.68 although the stored
// double is slightly less. A negative that rounds to zero loses its sign. The pattern's point
// stays even with no decimals after it, so 5 under '##0.##' is "5.". Sections split by ; serve
// positive, negative and zero values. A text that reads as a number or a date is converted first;
// another text passes through unchanged.
TEST_F(SqlFunctionsTest, FormatWritesNumbersWithPointAndCommas)
{
    check({
        {"Format(3.14159, '0.00')", "3.14"},
        {"Format(2.675, '0.00')", "2.68"},
        {"Format(-2.675, '0.00')", "-2.68"},
        {"Format(2.665, '0.00')", "2.67"},
        {"Format(-0.001, '0.00')", "0.00"},
        {"Format(1234567.891, '#,##0.00')", "1,234,567.89"},
        {"Format(2.5, '#,##0')", "3"},
        {"Format(1.5, '0.0#')", "1.5"},
        {"Format(1.256, '0.0#')", "1.26"},
        {"Format(1, '0.0#')", "1.0"},
        {"Format(350, '##0.00')", "350.00"},
        {"Format(0.15, '##0.00')", "0.15"},
        {"Format(-0.15, '##0.00')", "-0.15"},
        {"Format(5, '##0.##')", "5."},
        // The averages of the chart lists keep the point of their pattern.
        {"Format(3, '##.##')", "3."},
        {"Format(0.5, '##.##')", ".5"},
        {"Format(36.375, '##.##')", "36.38"},
        {"Format(1234.4, '#.')", "1234."},
        {"Format(0, '#.')", "."},
        {"Format(123, '00000')", "00123"},
        {"Format(1234.5, 'Standard')", "1,234.50"},
        {"Format(1234.5, 'Fixed')", "1234.50"},
        {"Format(0.256, 'Percent')", "25.60%"},
        {"Format(1234.5, 'Currency')", "$1,234.50"},
        {"Format(1234.5, 'sTANDARD')", "1,234.50"},
        {"Format(1234.5, 'general number')", "1234.5"},
        {"Format(-1234.5, 'Currency')", "-$1,234.50"},
        {"Format(1234, '0.00E+00')", "1.23E+03"},
        {"Format(-5, '0;(0)')", "(5)"},
        {"Format(0, '0;(0);\"cero\"')", "cero"},
        {"Format('12.5', '0.00')", "12.50"},
        {"Format('2024-01-01', '0')", "45292"},
        {"Format('abc', '0.00')", "abc"},
        {"Format(1, 'Yes/No')", "Sí"},
        {"Format('hola', '>')", "HOLA"},
        {"Format(1234.5)", "1234.5"},
    });
}

// Here halves go to the even neighbour, unlike in Format: 2.5 gives 2 and 3.5 gives 4. CInt checks
// its range after rounding, so 32767.4 fits and 32767.5 overflows. Int goes down and Fix towards
// zero, -8 against -7 for -7.5. Val and CDbl return reals, so that dividing '3' by 2 gives 1.5 and
// not an integer division. A comma only groups thousands, which makes '12,5' not numeric.
TEST_F(SqlFunctionsTest, NumbersRoundHalfToEvenAndConvertTexts)
{
    check({
        {"Round(2.5)", "2.0"},
        {"Round(3.5)", "4.0"},
        {"Round(-2.5)", "-2.0"},
        {"Round(0.125, 2)", "0.12"},
        {"Round(0.135, 2)", "0.14"},
        {"Round(123.456, 1)", "123.5"},
        {"Round(7)", "7"},
        {"Round(2.5, -1)", "ERROR: Argumento no válido"},
        {"CInt(2.5)", "2"},
        {"CInt(3.5)", "4"},
        {"CInt(-2.5)", "-2"},
        {"CInt('12.5')", "12"},
        {"CInt(32767.4)", "32767"},
        {"CInt(32767.5)", "ERROR: Desbordamiento"},
        {"CInt('abc')", "ERROR: No coinciden los tipos de datos"},
        {"CLng('  42 ')", "42"},
        {"CLng(2147483648)", "ERROR: Desbordamiento"},
        {"CDbl('3') / 2", "1.5"},
        {"CDbl('1,234.5')", "1234.5"},
        {"CStr(2.0)", "2"},
        {"CStr(0.1)", "0.1"},
        {"CStr(0.00000015)", "1.5E-07"},
        {"Int(-7.5)", "-8.0"},
        {"Fix(-7.5)", "-7.0"},
        {"Int(7)", "7"},
        {"Int('-7.5')", "-8.0"},
        {"Val('  12 34abc')", "1234.0"},
        {"Val('3.5e2x')", "350.0"},
        {"Val('-1.5')", "-1.5"},
        {"Val('1,234')", "1.0"},
        {"Val('&HFF')", "255.0"},
        {"Val('abc')", "0.0"},
        {"Val('3') / 2", "1.5"},
        {"Abs(-3)", "3"},
        {"Abs(-2.5)", "2.5"},
        {"Sgn(-0.1)", "-1"},
        {"Sqr(16)", "4.0"},
        {"Sqr(-1)", "ERROR: Argumento no válido"},
        {"IsNumeric(' -3 ')", "-1"},
        {"IsNumeric('1,234')", "-1"},
        {"IsNumeric('12,5')", "0"},
        {"IsNumeric('abc')", "0"},
        {"IsNumeric(NULL)", "0"},
        {"CBool(5)", "-1"},
        {"CBool('falso')", "0"},
    });
}

// Halves and their neighbours, thousandths, long fractions and values of
// every size, either sign: what rounding to a few places meets.
std::vector<double> valoresDeRedondeo()
{
    // The set is built the same way in each call, so a difference found once can be found again.
    std::vector<double> valores;
    for (int k = -4000; k <= 4000; ++k) {
        // Eighths are exact in binary, so they include true halves at 0, 1 and 2 places; 0.125 is
        // one at two places. The nextafter neighbours lie one step to each side, where a shortcut
        // could take the wrong direction.
        const double v = k / 8.0;
        valores.insert(valores.end(), {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300), k / 1000.0,
                                       k * 0.015, k * 1234.5678901, k * 24999.9999995});
    }
    // A fixed start gives the same sequence in each run; the unsigned multiplication wraps by
    // definition.
    std::uint64_t semilla = 7;
    for (int i = 0; i < 20000; ++i) {
        semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, as many as a double holds exactly, and dividing by 2 to the
        // 53rd gives a number from 0 up to but not including 1.
        const double u = double(semilla >> 11) / 9007199254740992.0;
        // The exponent runs from -4 to 8, so small and large sizes are equally frequent, and the
        // sign alternates.
        valores.push_back((i % 2 ? -1 : 1) * std::pow(10.0, 12.0 * u - 4.0));
    }
    // Edges that the series above may miss: both zeros, values around 1e8, infinities and the
    // smallest double. NaN is left out because SQLite turns a bound NaN into NULL, and the test of
    // Round demands a real; the pattern test adds it for itself.
    for (double v : {0.0, -0.0, 1e8, 1e8 - 0.5, 1e7 + 0.5, 5e-7, -5e-7, 1e300, 2.675, 1.0005, 0.0005, 99999999.9995,
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::denorm_min()})
        valores.push_back(v);
    return valores;
}

// Round reaches most results without the value's digits: the results must
// be those of the digits, bit for bit (the sign of zero too), and away from
// a half those of the engine's own round.
TEST_F(SqlFunctionsTest, RoundClearOfAHalfGivesWhatItsDigitsGive)
{
    // Rounding looks at 15 significant digits: 2.675 at two places is an exact half in them and
    // goes to the even 2.68, while 1.005 goes to the even 1.0. A null stays null with or without
    // the number of places.
    check({
        {"Round(3.4999999999999996)", "4.0"},  // its 15 digits are a half: to even
        {"Round(2.4999999999999996)", "2.0"},
        {"Round(-0.4)", "0.0"},
        {"Round(-0.6)", "-1.0"},
        {"Round(-1234.5678, 2)", "-1234.57"},
        {"Round(2.675, 2)", "2.68"},
        {"Round(1.005, 2)", "1.0"},
        {"Round(1e20)", "1.0e+20"},
        {"Round(99999999.7)", "100000000.0"},
        {"Round('2.5')", "2.0"},
        {"Round('7.26', 1)", "7.3"},
        {"Round(NULL)", "NULL"},
        {"Round(NULL, 2)", "NULL"},
    });

    const std::vector<double> valores = valoresDeRedondeo();

    // A second, plain connection is needed because the registration replaces round on m_db.
    sqlite3* motor = nullptr;  // the engine with its own round
    ASSERT_EQ(sqlite3_open(":memory:", &motor), SQLITE_OK);
    sqlite3_stmt* nuestro = nullptr;
    sqlite3_stmt* suyo = nullptr;
    // Both statements are prepared once and reset after each value, which keeps this many calls
    // affordable.
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT Round(?1, ?2)", -1, &nuestro, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(motor, "SELECT round(?1, ?2)", -1, &suyo, nullptr), SQLITE_OK);
    int distintos = 0, comparadosConMotor = 0;
    for (int lugares = 0; lugares <= 7; ++lugares) {
        for (double v : valores) {
            sqlite3_bind_double(nuestro, 1, v);
            sqlite3_bind_int(nuestro, 2, lugares);
            ASSERT_EQ(sqlite3_step(nuestro), SQLITE_ROW);
            ASSERT_EQ(sqlite3_column_type(nuestro, 0), SQLITE_FLOAT) << v;
            // Read before the reset, after which the row is gone.
            const double r = sqlite3_column_double(nuestro, 0);
            sqlite3_reset(nuestro);
            const double digitos = db::sqlfn::roundTo(v, lugares, db::sqlfn::Rounding::HalfEven);
            // The bytes are compared because 0.0 == -0.0 would hide a wrong sign of zero. All
            // differences are counted, but only the first ten are printed.
            if (std::memcmp(&r, &digitos, sizeof r) != 0 && ++distintos <= 10)
                ADD_FAILURE() << "Round(" << v << ", " << lugares << ") = " << r << ", sus cifras dan " << digitos;
            // t is the value with its rounding place moved to the units, so its fraction shows how
            // near a half it is. The engine rounds halves away from zero and Round to even, so
            // values within 0.001 of a half are skipped: 2.675 at two places gives 267.5 and isn't
            // compared. Large values and infinities drop out through the 1e8 limit.
            const double t = std::fabs(v) * std::pow(10.0, lugares);
            if (t < 1e8 && std::fabs(t - std::floor(t) - 0.5) > 1e-3) {
                sqlite3_bind_double(suyo, 1, v);
                sqlite3_bind_int(suyo, 2, lugares);
                ASSERT_EQ(sqlite3_step(suyo), SQLITE_ROW);
                // The engine reads its digits back, now and then one unit
                // in the last place off the nearest double.
                const double e = sqlite3_column_double(suyo, 0);
                // The margin is just over 2 to the -52nd, relative to the result, which allows one
                // unit in the last place. For a result of zero it leaves no room at all.
                EXPECT_LE(std::fabs(r - e), std::fabs(e) * 2.3e-16) << "round(" << v << ", " << lugares << ")";
                sqlite3_reset(suyo);
                ++comparadosConMotor;
            }
        }
    }
    EXPECT_EQ(distintos, 0);
    // Guards the filter above: if it skipped nearly everything, the comparison would pass without
    // having shown anything.
    EXPECT_GT(comparadosConMotor, 100000);
    // Both statements go before the second connection is closed, which would otherwise refuse.
    sqlite3_finalize(nuestro);
    sqlite3_finalize(suyo);
    sqlite3_close(motor);
}

// C++ code that rounds as a query does reaches the same values.
TEST(SqlNumbers, ElRedondeoDeCMasMasEsElDeLaConsulta)
{
    // The same halves as in the SQL cases, compared exactly: 0.125 at two places is 0.12 and 0.135
    // is 0.14, each with an even last digit.
    const struct {
        double v;
        int lugares;
        double esperado;
    } casos[] = {{2.5, 0, 2.0}, {3.5, 0, 4.0}, {-2.5, 0, -2.0}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
                 {2.675, 2, 2.68}, {1.005, 2, 1.0}, {3.4999999999999996, 0, 4.0}, {-1234.5678, 2, -1234.57}};
    for (const auto& c : casos)
        EXPECT_EQ(db::redondeoPar(c.v, c.lugares), c.esperado) << c.v << " a " << c.lugares;

    // As a Format pattern writes it: a half as the figure reads goes away
    // from zero; past 15 digits only the first 15 figures stay.
    const struct {
        // 72.49999999999999 reads as 72.5 in 15 digits and so becomes 73. 1.005 gives 1.01 here
        // and 1.0 in the table above, which is the difference between the two functions.
        double v;
        int lugares;
        double esperado;
    } patrones[] = {{2.5, 0, 3.0}, {-2.5, 0, -3.0}, {72.49999999999999, 0, 73.0}, {0.125, 2, 0.13},
                    {1.005, 2, 1.01}, {32.1125 - 1e-15, 3, 32.113}, {1.4, 0, 1.0},
                    {12345678901234567890.5, 2, 12345678901234600000.0}};
    for (const auto& c : patrones)
        EXPECT_EQ(db::redondeoComoSeLee(c.v, c.lugares), c.esperado) << c.v << " a " << c.lugares;
}

// A number's places for Format come from one whole number away from a
// half: they must be those of its 15 digits, sign and zero included.
TEST(SqlNumbers, FixedPlacesAreThoseOfTheDigits)
{
    int distintos = 0;
    // Both rounding modes are run, since they part ways precisely at the halves that the value set
    // is full of.
    for (const auto modo : {db::sqlfn::Rounding::HalfAwayFromZero, db::sqlfn::Rounding::HalfEven})
        for (int lugares = 0; lugares <= 7; ++lugares)
            for (double v : valoresDeRedondeo()) {
                const db::sqlfn::Fixed r = db::sqlfn::toFixed(v, lugares, modo);
                const db::sqlfn::Fixed e = db::sqlfn::toFixedOnDigits(v, lugares, modo);
                // Sign, whole part and fraction are compared one by one, so a lost minus on a
                // result of zero counts as a difference.
                if ((r.negative != e.negative || r.whole != e.whole || r.fraction != e.fraction) && ++distintos <= 10)
                    ADD_FAILURE() << v << " a " << lugares << ": " << (r.negative ? "-" : "") << r.whole << "."
                                  << r.fraction << ", sus cifras dan " << (e.negative ? "-" : "") << e.whole << "."
                                  << e.fraction;
            }
    EXPECT_EQ(distintos, 0);
}

// A pattern of fixed decimals is written straight from its places: the
// text must be the one the pattern's section gives, sign of zero included.
TEST(SqlNumbers, FixedDecimalPatternsWriteWhatTheirSectionWrites)
{
    std::vector<double> valores = valoresDeRedondeo();
    // formatNumber takes a double directly, so a NaN can reach it here without passing through
    // SQLite.
    valores.push_back(std::numeric_limits<double>::quiet_NaN());
    int distintos = 0;
    // The patterns run from no decimals to eight, one place more than the other rounding tests
    // try.
    for (const char16_t* patron : {u"0", u"0.0", u"0.00", u"0.000", u"0.000000", u"0.00000000"})
        for (double v : valores) {
            const QString r = db::formatNumber(v, patron);
            const QString e = db::sqlfn::formatCustomNumber(v, patron);
            if (r != e && ++distintos <= 10)
                ADD_FAILURE() << v << " con " << QString::fromUtf16(patron).toStdString() << ": " << r.toStdString()
                              << ", su sección da " << e.toStdString();
        }
    EXPECT_EQ(distintos, 0);
}

// Positions start at 1: Mid past the end gives an empty text, but position 0 or a negative length
// is an error. InStr ignores case unless its last argument is 0, while Replace heeds it unless
// that is 1. Replace from position 3 also drops what came before, so 'abcabc' gives "cac". Left
// and Right stand in quotes because these expressions go straight to SQLite, where both are
// keywords. Chr and Asc use one-byte codes, with the euro sign at 128.
TEST_F(SqlFunctionsTest, TextFunctionsCountFromOne)
{
    check({
        {"Mid('{ABC-123}', 2, 36)", "ABC-123}"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('ñandú', 2)", "andú"},
        {"Mid('abc', 5)", ""},
        {"Mid('abc', 4)", ""},
        {"Mid('abc', 3, 5)", "c"},
        {"Mid('abc', 2, 0)", ""},
        {"Mid(12345, 2, 3)", "234"},
        {"Mid('abc', 0)", "ERROR: Argumento no válido"},
        {"Mid('abc', 1, -1)", "ERROR: Argumento no válido"},
        {"\"Left\"('dfpobt_x', 6)", "dfpobt"},
        {"\"Left\"('ab', 5)", "ab"},
        {"\"Left\"('ab', -1)", "ERROR: Argumento no válido"},
        {"\"Right\"('dfprodt_0', 2)", "_0"},
        {"\"Right\"('ab', 0)", ""},
        {"Len('ñandú')", "5"},
        {"Len(123)", "3"},
        {"InStr('Ñandú', 'NDÚ')", "3"},
        {"InStr('año', 'ano')", "0"},
        {"InStr('abc', 'x')", "0"},
        {"InStr(3, 'abcabc', 'b')", "5"},
        {"InStr(1, 'ABC', 'b', 0)", "0"},
        {"InStr('abc', '')", "1"},
        {"InStr(5, 'abc', 'a')", "0"},
        {"InStr(0, 'abc', 'a')", "ERROR: Argumento no válido"},
        {"UCase('ñandú')", "ÑANDÚ"},
        {"LCase('ÁUREA')", "áurea"},
        {"Trim('  a b  ')", "a b"},
        {"LTrim(' a ') || '|'", "a |"},
        {"RTrim(' a ') || '|'", " a|"},
        {"trim('xxaxx', 'x')", "a"},
        {"Space(3) || '|'", "   |"},
        {"String(3, 'ab')", "aaa"},
        {"String(2, 42)", "**"},
        {"Replace('aXbxc', 'x', '-')", "aXb-c"},
        {"Replace('aXbxc', 'x', '-', 1, -1, 1)", "a-b-c"},
        {"Replace('abcabc', 'b', '', 3)", "cac"},
        {"Replace('aaa', 'a', 'b', 1, 2)", "bba"},
        {"StrComp('abc', 'ABC')", "0"},
        {"StrComp('abc', 'ABC', 0)", "1"},
        {"StrComp('a', 'b')", "-1"},
        {"Chr(241)", "ñ"},
        {"Chr(128)", "€"},
        {"Chr(256)", "ERROR: Argumento no válido"},
        {"Asc('ñ')", "241"},
        {"Asc('€')", "128"},
        {"Asc('')", "ERROR: Argumento no válido"},
        {"Trim(NULL)", "NULL"},
        {"Mid(NULL, 2, 36)", "NULL"},
    });
}

// A null condition counts as false, and a text is converted to a number first: '0' is false and
// 'abc' a type mismatch. The chosen value keeps its own type, as the typeof cases show. Nz without
// a substitute gives a text for a null. IsNull returns -1 or 0, so NOT works on it.
TEST_F(SqlFunctionsTest, IIfAndNzHandleNulls)
{
    check({
        {"IIf(1, 'a', 'b')", "a"},
        {"IIf(0, 'a', 'b')", "b"},
        {"IIf(NULL, 'a', 'b')", "b"},
        {"IIf(-1, 2, 'x')", "2"},
        {"IIf(0.5, 'a', 'b')", "a"},
        {"IIf('0', 'a', 'b')", "b"},
        {"typeof(IIf(1, 2, 'x'))", "integer"},
        {"typeof(IIf(0, 2, 2.5))", "real"},
        {"IIf(1, NULL, 'b')", "NULL"},
        {"IIf('abc', 1, 2)", "ERROR: No coinciden los tipos de datos"},
        {"IIf(1, 2)", "ERROR: No coinciden los tipos de datos"},
        {"iif(isnull_check, 1, 2) FROM (SELECT NULL AS isnull_check)", "2"},
        {"Nz(NULL, 0)", "0"},
        {"Nz(NULL, 'x')", "x"},
        {"Nz(5, 0)", "5"},
        {"typeof(Nz(NULL))", "text"},
        {"\"IsNull\"(NULL)", "-1"},
        {"\"IsNull\"('')", "0"},
        {"NOT \"IsNull\"(1)", "1"},
    });
}

TEST_F(SqlFunctionsTest, NowAndDateReadTheSettableClock)
{
    // With the clock fixed on a leap day, the 59 of the DateDiff case is exact: 31 days of January
    // plus 28 up to February 29.
    db::setClockForTests([] { return QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)); });
    check({
        {"Now()", "2024-02-29 13:14:15"},
        {"Date()", "2024-02-29"},
        {"Time()", "13:14:15"},
        {"DateDiff('d', '2024-01-01', Date())", "59"},
        {"date('2024-01-01', '+1 day')", "2024-01-02"},  // SQLite's own date() still answers
    });
    // At midnight Now() writes the date alone, the same canonical form that DateAdd gives.
    db::setClockForTests([] { return QDateTime(QDate(2024, 3, 1), QTime(0, 0)); });
    EXPECT_EQ(eval("Now()").toStdString(), "2024-03-01");

    // A null function brings back the real clock.
    db::setClockForTests(nullptr);
    const QString today = eval("Date()");
    // The value was read before this check, so midnight may have passed in between; yesterday's
    // date is accepted for that reason.
    EXPECT_TRUE(today == QDate::currentDate().toString("yyyy-MM-dd")
                || today == QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"))
        << today.toStdString();
}

// The code alone doesn't tell an overflow from a bad argument, as both can be SQLITE_ERROR, so the
// start of the message has to separate them.
TEST_F(SqlFunctionsTest, ErrorsCarryACodeAndAPrefixTheDatabaseLayerCanMap)
{
    struct {
        const char* sql;
        int code;
        const char* prefix;
    } cases[] = {
        {"SELECT CDate('abc')", SQLITE_MISMATCH, db::kTypeMismatchMessage},
        {"SELECT DateDiff('d')", SQLITE_MISMATCH, db::kTypeMismatchMessage},
        {"SELECT CInt(40000)", SQLITE_ERROR, db::kOverflowMessage},
        {"SELECT Mid('abc', 0)", SQLITE_ERROR, db::kInvalidArgumentMessage},
        {"SELECT Space(2000000000)", SQLITE_TOOBIG, db::kInvalidArgumentMessage},
    };
    for (const auto& c : cases) {
        sqlite3_stmt* st = nullptr;
        // Preparing must succeed even for DateDiff with one argument: a wrong number of arguments
        // is reported when the function runs, with its own code and message.
        ASSERT_EQ(sqlite3_prepare_v2(m_db, c.sql, -1, &st, nullptr), SQLITE_OK) << c.sql;
        EXPECT_EQ(sqlite3_step(st), c.code) << c.sql;
        // The message is read before the statement is finalized, while it still belongs to the
        // failed step.
        EXPECT_TRUE(QString::fromUtf8(sqlite3_errmsg(m_db)).startsWith(QString::fromUtf8(c.prefix)))
            << c.sql << ": " << sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
    }
}

TEST_F(SqlFunctionsTest, CppHelpersMatchTheSqlFunctions)
{
    // The same pattern through C++ and through SQL must give one text, so a figure looks alike
    // whichever side writes it.
    EXPECT_EQ(db::formatNumber(1234.5, u"#,##0.00").toStdString(), eval("Format(1234.5, '#,##0.00')").toStdString());
    EXPECT_EQ(db::formatDateTime(QDate(2024, 1, 5), QTime(14, 3, 9), u"yyyy/mm/dd hh:mm:ss AM/PM").toStdString(),
              "2024/01/05 02:03:09 PM");
    // A pattern without time letters works with a null QTime.
    EXPECT_EQ(db::formatDateTime(QDate(2024, 1, 5), QTime(), u"dd-MMM-yyyy").toStdString(), "05-ene-2024");

    QString error;
    // Without a database the registration returns false and fills in the error text.
    EXPECT_FALSE(db::registerSqlFunctions(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace

// A value computed once may stand for later calls only when the function
// cannot change it: the engine's and the dialect's changing ones say so,
// whatever their case.
TEST(SqlFunctionsVolatiles, ChangingFunctionsAreKnown)
{
    // The names come in mixed case on purpose. date is here because, called without arguments, it
    // reads the clock.
    for (const char* f : {"random", "RandomBlob", "changes", "total_changes", "last_insert_rowid", "Now", "date", "TIME"})
        EXPECT_TRUE(db::isVolatileFunction(QString::fromLatin1(f))) << f;
    // An empty or unknown name is answered with false, so false alone doesn't prove that the
    // function exists.
    for (const char* f : {"IIf", "Nz", "julianday", "Format", "DateAdd", "abs", "", "nowhere"})
        EXPECT_FALSE(db::isVolatileFunction(QString::fromLatin1(f))) << f;
}
