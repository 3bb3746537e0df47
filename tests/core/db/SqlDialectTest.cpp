// Queries written in the farm dialect run through the connection on a farm
// file made from the template: keyword functions, the dialect's patterns,
// date literals, yes/no words, Switch, First/Last, "$" functions and Val.
#include "core/db/SqlDialect.h"

#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoRecordset.h"

#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// One row of a table-driven check. It holds bare pointers, so a query built as a std::string has
// to outlive the list of cases that points into it.
struct Case {
    const char* sql;
    const char* expected;  // "NULL", the text of the first value, or "ERROR: " + the start of the message
    // Values bound in order to the query's "?" marks; the default leaves rows without marks short.
    QVariantList params = {};
};

// Each test gets its own copy of the template farm, so the rows one test updates or inserts can't
// change the counts another expects.
class SqlDialect : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template must be in the program folder before it can be copied. A failed ASSERT in
        // SetUp also keeps the test body from running on a missing connection.
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        m_path = testenv::newTempDir() + QStringLiteral("/finca.fin");
        ASSERT_TRUE(QFile::copy(AppPaths::templateFarmFile(), m_path));
        // QFile::copy hands the source's permissions to the copy, so a read-only template would
        // give a farm that the inserts below can't write.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_conn = db::Connection::open(m_path, ProgramSettings::farmDatabasePassword());
        // The tables are emptied first so that template rows can't enter the expected counts.
        // Orden fixes the order in which names() lists matches. Activo covers yes (-1), null and
        // no (0), and Pesajes holds a midnight, a time on that same day and the day after, which
        // tells an equal date from a range.
        m_conn->executeScript(QStringLiteral(
            "DELETE FROM MultifincaUltimo; DELETE FROM ListaActividades; DELETE FROM Pesajes;"
            "INSERT INTO MultifincaUltimo (NomCampo, Orden, Valor) VALUES ('dfpobt_1', 1, '10'), ('dfpobt_0', 2, '0'),"
            " ('DFreprodt_3', 3, '7'), ('xdfa', 4, ''), ('df*', 5, ''), ('a1b', 6, ''), ('abb', 7, ''),"
            " ('acb', 8, ''), ('adb', 9, ''), ('a[b', 10, ''), ('añb', 11, '');"
            "INSERT INTO ListaActividades (IDActividad, Activo, Descripcion) VALUES (1, -1, 'Cría'), (2, NULL, 'Leche'),"
            " (3, 0, 'Cerrada');"
            "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (7, '2024-01-31', 30), (7, '2024-01-31 10:00:00', 31),"
            " (7, '2024-02-01', 33);"));
    }

    // Reduces a query to one text: the first column of the first row, or the error's description.
    // Preparing is inside the try as well, so a pattern or date refused before the first row is
    // reported the same way as one that fails while running.
    QString run(const Case& c)
    {
        try {
            db::Statement st = m_conn->prepare(QString::fromUtf8(c.sql));
            st.bindAll(c.params);
            // next() also carries out statements that give no rows, so an UPDATE in a list of
            // cases takes effect here and reports "NO ROW".
            if (!st.next())
                return QStringLiteral("NO ROW");
            // The type is asked before the text, because sqlite3_column_text gives a null pointer
            // for a null; it also keeps a null apart from an empty text.
            if (sqlite3_column_type(st.raw(), 0) == SQLITE_NULL)
                return QStringLiteral("NULL");
            // SQLite writes a real with its decimal point and an integer without, so expecting
            // "30.0" rather than "30" checks the type too.
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.raw(), 0)));
        } catch (const db::Error& e) {
            return QStringLiteral("ERROR: ") + e.description;
        }
    }

    // Runs the cases in list order on one connection, so a later case may read what an earlier
    // UPDATE wrote. A wanted text that is just "ERROR: " accepts whatever error comes.
    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const QString got = run(c);
            const QString want = QString::fromUtf8(c.expected);
            if (want.startsWith(QLatin1String("ERROR: ")))
                EXPECT_TRUE(got.startsWith(want)) << c.sql << "\n  got: " << got.toStdString();
            else
                EXPECT_EQ(got.toStdString(), want.toStdString()) << c.sql;
        }
    }

    // The names of the MultifincaUltimo rows a condition keeps, in their order.
    static std::string names(const char* condition)
    {
        // The inner query sorts by Orden before group_concat joins the names, so the expected list
        // reads in the order of the inserted rows. The condition is pasted in as SQL, and the
        // caller must keep the returned string alive while a Case points to it.
        return std::string("SELECT group_concat(NomCampo, ',') FROM (SELECT NomCampo FROM MultifincaUltimo WHERE ")
               + condition + " ORDER BY Orden)";
    }

    QString m_path;
    // Shared because the DAO and ADO wrappers are built on this same connection.
    std::shared_ptr<db::Connection> m_conn;
};

}  // namespace

// LEFT, RIGHT and ISNULL are SQL keywords as well as functions here. Calls must run, while LEFT
// JOIN and the postfix ISNULL keep their SQL meaning: the join counts 3 because no activity has a
// weighing, so each one appears once.
TEST_F(SqlDialect, KeywordFunctionsRunUnquotedWhileJoinsAndPostfixStayTheirs)
{
    // Kept in a named variable because the first case points into its buffer. Of the two names
    // starting with dfpobt, the second condition drops dfpobt_0.
    const std::string prefix = names("Left(NomCampo,6) = 'dfpobt' AND right(NomCampo,2) <> '_0'");
    check({
        {prefix.c_str(), "dfpobt_1"},
        {"SELECT group_concat(Descripcion, ',') FROM (SELECT Descripcion FROM ListaActividades"
         " WHERE Activo<>0 OR IsNull(Activo)<>0 ORDER BY IDActividad)", "Cría,Leche"},
        {"SELECT isnull (NULL) + ISNULL(1) * 10", "-1"},
        {"SELECT LEFT ('abc', 2) || Right/**/('abc', 1)", "abc"},
        {"SELECT count(*) FROM ListaActividades a LEFT JOIN Pesajes p ON p.IDAnimal = a.IDActividad", "3"},
        {"SELECT count(*) FROM ListaActividades WHERE Activo ISNULL", "1"},
        {"SELECT Left$(NomCampo, 2) || Mid$ (NomCampo, 3, 4) || right$('xyz', 1) || Format$(2.5) FROM MultifincaUltimo"
         " WHERE Left$([NomCampo],4) <> 'dfdf' ORDER BY Orden", "dfpobtz2.5"},
        // Nothing inside a literal, a quoted name or a comment changes.
        {"SELECT 'Left(x) LIKE ''a*'' #2024-01-01# TRUE' -- Left( TRUE #1/1/2024#", "Left(x) LIKE 'a*' #2024-01-01# TRUE"},
        {"SELECT [Left(] FROM (SELECT 'ab' AS [Left(])", "ab"},
        {"SELECT \"True\" FROM (SELECT 5 AS \"True\")", "5"},
    });
}

// In a literal pattern * is a run of characters, ? one character, # one digit, and [ ] a set,
// negated by a leading !. Case is ignored, so 'df*' also keeps DFreprodt_3. A pattern with none of
// these keeps SQL's % and _ wildcards.
TEST_F(SqlDialect, PatternLiteralsMatchAsTheDialectWhileBoundPatternsStayLiteral)
{
    const struct {
        const char* condition;
        const char* expected;
    } patterns[] = {
        {"NomCampo LIKE 'df*'", "dfpobt_1,dfpobt_0,DFreprodt_3,df*"},
        {"NomCampo Like 'a?b'", "a1b,abb,acb,adb,a[b,añb"},
        {"NomCampo LIKE 'a#b'", "a1b"},
        {"NomCampo LIKE 'a[b-c]b'", "abb,acb"},
        {"NomCampo LIKE 'A[!B-C]B'", "a1b,adb,a[b,añb"},
        {"NomCampo LIKE 'a[[]b'", "a[b"},
        {"NomCampo LIKE 'df[*]'", "df*"},
        {"NomCampo LIKE '*_0'", "dfpobt_0"},
        {"NomCampo NOT LIKE '*#*' AND NomCampo LIKE '?*'", "xdfa,df*,abb,acb,adb,a[b,añb"},
        // Without the dialect's wildcards, or with ESCAPE, the pattern is SQL's.
        {"NomCampo LIKE 'dfpobt%'", "dfpobt_1,dfpobt_0"},
        {"NomCampo LIKE 'a_b' AND NomCampo <> 'a1b'", "abb,acb,adb,a[b,añb"},
        {"NomCampo LIKE 'df*%' ESCAPE '\\'", "df*"},
    };
    // All texts are stored before the next loop takes pointers to them: a vector that grows moves
    // its strings, which can leave earlier c_str() pointers dangling.
    std::vector<std::string> texts;
    std::vector<Case> cases;
    for (const auto& p : patterns)
        texts.push_back(names(p.condition));
    for (size_t i = 0; i < texts.size(); ++i)
        cases.push_back({texts[i].c_str(), patterns[i].expected});
    // A bound pattern isn't translated: 'df*' finds just the row with that very name, and 'a?b'
    // finds none.
    cases.push_back({"SELECT count(*) FROM MultifincaUltimo WHERE NomCampo LIKE ?", "1", {QStringLiteral("df*")}});
    cases.push_back({"SELECT count(*) FROM MultifincaUltimo WHERE NomCampo LIKE ?", "0", {QStringLiteral("a?b")}});
    // A set opened with [ and never closed is an error, not a literal bracket.
    cases.push_back({"SELECT count(*) FROM MultifincaUltimo WHERE NomCampo LIKE 'a[b'", "ERROR: Error del motor de base de datos (Argumento no válido"});
    // || binds tighter than LIKE, so the literal is just a part of the pattern here; the whole
    // pattern is null and so is the result.
    cases.push_back({"SELECT 'x' LIKE '*' || NULL", "NULL"});
    check(cases);
}

// Dates are stored as text, so a literal must become the same canonical text: #2024-01-31# equals
// the midnight row alone, and a midnight time is dropped. In slashed dates the month comes first
// unless it can't be one, as in #31/1/2024#. Two-digit years turn at 30: 29 is 2029, 30 is 1930.
// TRUE is -1, so -TRUE gives 1. The UPDATE stands after the counts because it would change them.
TEST_F(SqlDialect, DateLiteralsAndYesNoWordsReadAsStored)
{
    check({
        {"SELECT group_concat(Peso) FROM Pesajes WHERE Fecha = #2024-01-31#", "30.0"},
        {"SELECT count(*) FROM Pesajes WHERE Fecha BETWEEN #2024-01-31# AND #2024/02/01#", "3"},
        {"SELECT count(*) FROM Pesajes WHERE Fecha >= #1/31/2024 10:00:00 AM#", "2"},
        {"SELECT count(*) FROM Pesajes WHERE format(Fecha, 'yyyy-MM-dd') > Format(#2024-01-31#, 'yyyy-MM-dd')", "1"},
        {"SELECT #2024/01/31 10:05:00 PM#", "2024-01-31 22:05:00"},
        {"SELECT #12:30:00 AM#", "00:30:00"},
        {"SELECT #31/1/2024#", "2024-01-31"},
        {"SELECT #2024-01-31 00:00#", "2024-01-31"},
        {"SELECT #1/2/29#", "2029-01-02"},
        {"SELECT #1/2/30#", "1930-01-02"},
        {"SELECT #2024-02-30#", "ERROR: "},
        {"SELECT count(*) FROM ListaActividades WHERE Activo = TRUE", "1"},
        {"SELECT count(*) FROM ListaActividades WHERE Activo = false", "1"},
        {"SELECT -TRUE", "1"},
        {"UPDATE ListaActividades SET Activo = TRUE WHERE IDActividad = 2", "NO ROW"},
        {"SELECT Activo FROM ListaActividades WHERE IDActividad = 2", "-1"},
    });
}

// Switch returns the value beside the first true condition, passes over null ones and refuses an
// odd number of arguments. First and Last follow the order of the rows they are fed and keep a
// null found there. Val reads up to four hex digits as a signed 16-bit number, so &HFFFF is -1; a
// trailing & widens it to 65535.
TEST_F(SqlDialect, SwitchFirstLastAndValAsTheDialectGivesThem)
{
    check({
        {"SELECT Switch(1 > 2, 'a', NULL, 'b', 2 > 1, 'c')", "c"},
        {"SELECT Switch(Peso > 31, 'grande', Peso > 30, 'medio', TRUE, 'chico') FROM Pesajes ORDER BY Fecha", "chico"},
        {"SELECT Switch(0, 'a')", "NULL"},
        {"SELECT Switch(1, 'a', 0)", "ERROR: Error del motor de base de datos (Argumento no válido"},
        {"SELECT First(Peso) FROM (SELECT Peso FROM Pesajes ORDER BY Fecha DESC)", "33.0"},
        {"SELECT Last(Peso) FROM (SELECT Peso FROM Pesajes ORDER BY Fecha DESC)", "30.0"},
        {"SELECT First(Pesajes.Peso) FROM Pesajes WHERE Pesajes.Fecha = #2024-02-01# AND Pesajes.IDAnimal = 7;", "33.0"},
        {"SELECT First(Peso) FROM Pesajes WHERE 0", "NULL"},
        {"SELECT Last(x) FROM (SELECT 1 AS x UNION ALL SELECT NULL)", "NULL"},
        {"SELECT Val('&HFFFF')", "-1.0"},
        {"SELECT Val('&H8000')", "-32768.0"},
        {"SELECT Val('&HFF')", "255.0"},
        {"SELECT Val('&HFFFF&')", "65535.0"},
        {"SELECT Val('&H10000')", "65536.0"},
        {"SELECT Val('&HFFFFFFFF')", "-1.0"},
        {"SELECT Val('&O177777')", "-1.0"},
        // A null stays null inside a listing rather than stopping it.
        {"SELECT Val(NULL)", "NULL"},
        {"SELECT CInt(NULL)", "NULL"},
    });
}

TEST_F(SqlDialect, StatementsAsTheListingsWriteThem)
{
    // Each row but 'venta' fails one condition of the first query: 'compra' isn't income,
    // 'cerrada' belongs to an inactive activity and 'febrero' is out of the range. The milking has
    // a time, so the later UPDATE finds it only by comparing formatted days.
    m_conn->executeScript(QStringLiteral(
        "INSERT INTO Economia (Detalle, Fecha, IDActividad, Ingreso, Valor) VALUES ('venta', '2024-01-15', 1, -1, 100),"
        " ('compra', '2024-01-20', 1, 0, 40), ('cerrada', '2024-01-16', 3, -1, 5), ('febrero', '2024-02-01', 2, -1, 7);"
        "INSERT INTO ControlLechero (IDAnimal, Fecha, EsPrimero) VALUES (7, '2024-01-31 06:00:00', 0);"));
    check({
        {"SELECT Detalle, IDActividad, IDRubro, Valor, (SELECT Descripcion FROM ListaActividades AS LA WHERE"
         " LA.IDActividad=E.IDActividad) AS Actividad FROM Economia AS E WHERE IDActividad IN (SELECT IDActividad FROM"
         " ListaActividades WHERE Activo<>0 OR IsNull(Activo)<>0) AND Fecha BETWEEN #2024-01-01# AND #2024-01-31#"
         " AND Ingreso=TRUE",
         "venta"},
        {"SELECT DISTINCT Left$(NomCampo, len (NomCampo)-2 ) as Indicador FROM MultifincaUltimo"
         " WHERE Left$([NomCampo],4) <> 'dfdf';",
         "dfpobt"},
        {"SELECT SUM(Valor) FROM MultifincaUltimo WHERE left$(NomCampo,6) = 'dfpobt' and Mid$ (Nomcampo, 7, 1) = '_'"
         " AND right$(NomCampo,2) <> '_0' and valor<>''",
         "10"},
        {"UPDATE ControlLechero SET EsPrimero = -1, Modificado = #2024/01/31 10:05:00 PM# WHERE IDAnimal=7"
         " AND Format(Fecha, 'yyyy-MM-dd')=Format(#2024-01-31#, 'yyyy-MM-dd')",
         "NO ROW"},
        {"SELECT Modificado FROM ControlLechero WHERE EsPrimero = TRUE", "2024-01-31 22:05:00"},
    });
}

TEST_F(SqlDialect, BothRecordsetShapesGetTheRewrite)
{
    // Without the rewrite this would find no row: SQL's LIKE takes the * literally, and no name is
    // "xd*". With it, both wrappers reach xdfa.
    const QString fixed = QStringLiteral("SELECT Left(NomCampo, 2) AS P FROM MultifincaUltimo WHERE NomCampo LIKE 'xd*'");
    auto dao = std::make_shared<dao::Database>(m_conn);
    auto daoRows = dao->OpenRecordset(fixed);
    EXPECT_EQ(daoRows->value(QStringLiteral("P")).toString(), "xd");
    auto ado = std::make_shared<adodb::Connection>(m_conn);
    auto adoRows = ado->Execute(fixed);
    EXPECT_EQ(adoRows->value(QStringLiteral("P")).toString(), "xd");
}

TEST(SqlDialectRewrite, TouchesOnlyWhatItMustAndReturnsUntouchedTextAsIs)
{
    // A null out means the text must come back untouched. TRUE is written with brackets because
    // 1-TRUE would otherwise become 1--1, where SQL starts a comment. LIKE turns into MATCH only
    // when the literal is the whole pattern and no ESCAPE follows. A # pair that holds no date
    // stays as it is.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT * FROM a LEFT JOIN b ON a.x = b.x WHERE c LIKE 'p%'", nullptr},
        {"SELECT t.True, 1 AS False, True.x FROM t", nullptr},
        {"PRAGMA foreign_keys = TRUE", nullptr},
        {"SELECT \"Left\"(x, 2), [IsNull](y) /* Left(z) */", nullptr},
        {"SELECT Left(x,1), x isnull, IsNull(y)", "SELECT \"Left\"(x,1), x isnull, \"IsNull\"(y)"},
        {"SELECT a LIKE 'b*' || c, a LIKE 'b*'ESCAPE'!', a LIKE'b*'", "SELECT a LIKE 'b*' || c, a LIKE 'b*'ESCAPE'!', a MATCH'b*'"},
        {"SELECT 1-TRUE, #2024-1-5#, #no es fecha#", "SELECT 1-(-1), '2024-01-05', #no es fecha#"},
        {"SELECT 'it''s TRUE', \"a\"\"TRUE\", x -- TRUE", nullptr},
        {"SELECT 'TRUE", nullptr},
        {"SELECT TRUE /* Left(", "SELECT (-1) /* Left("},
        {"SELECT 1 /* Left( */, Left(x,1)", "SELECT 1 /* Left( */, \"Left\"(x,1)"},
    };
    for (const auto& c : cases) {
        const QByteArray in(c.in);
        const QByteArray out = db::rewriteDialect(in);
        if (!c.out) {
            // These are const char pointers, so addresses are compared: the same buffer must come
            // back, not an equal copy.
            EXPECT_EQ(out.constData(), in.constData()) << c.in << " became " << out.constData();
        } else {
            EXPECT_EQ(out.toStdString(), std::string(c.out)) << c.in;
        }
    }
}
