// The engine layer: opening keyed files, the error numbers callers test,
// typed values and transactions, over real keyed files.
#include "DbTestUtil.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlCipherCheck.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;
using namespace Qt::StringLiterals;

TEST(DbEngine, KeyedFileOpensWithTheKeyAndIsNotPlainSqlite)
{
    ASSERT_FALSE(db::cipherVersion().isEmpty());
    const QString path = makeFarm();
    auto c = openFarm(path);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Animales")).toLongLong(), 3);
    EXPECT_FALSE(c->scalar(QStringLiteral("PRAGMA cipher_version")).toString().isEmpty());
    EXPECT_EQ(c->path(), path);
    c->close();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_FALSE(all.startsWith("SQLite format 3"));
    EXPECT_FALSE(all.contains("Aurora"));  // rows are not readable on disk
}

// The cipher keeps no page size in the file; a new file has 4 KiB pages, an
// older one of 1 KiB pages still opens, and the wrong key stays 3031.
TEST(DbEngine, NewFilesHaveFourKibPagesAndOlderOnesStillOpen)
{
    const QString path = makeFarm();
    db::OpenOptions pages;
    pages.pageSize = db::kOldFarmPageSize;
    try {
        db::Connection::open(path, farmKey(), pages);
        ADD_FAILURE() << "a new file opened with 1 KiB pages";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kBadPassword);
    }
    pages.pageSize = db::kFarmPageSize;
    auto c = db::Connection::open(path, farmKey(), pages);
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA page_size")).toInt(), 4096);
    EXPECT_EQ(c->pageSize(), db::kFarmPageSize);
    c->close();

    const QString old = newPath(QStringLiteral("antigua.fin"));
    pages.pageSize = db::kOldFarmPageSize;
    {
        auto o = db::Connection::create(old, farmKey(), pages);
        o->executeScript(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"));
    }
    auto o = db::Connection::open(old, farmKey());
    EXPECT_EQ(o->pageSize(), db::kOldFarmPageSize);
    EXPECT_EQ(o->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    o->close();
    try {
        db::Connection::open(old, farmKey() + QStringLiteral("x"));
        ADD_FAILURE() << "opened with a wrong key";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kBadPassword);
    }
}

// An engine error about the file names the file, whoever raises it.
TEST(DbEngine, FileErrorsNameTheirFile)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    for (const int code : {SQLITE_CORRUPT, SQLITE_IOERR, SQLITE_NOTADB}) {
        const db::Error e = db::errorFromHandle(c->handle(), code, db::StatementKind::Query);
        EXPECT_TRUE(e.description.contains(path)) << e.description.toStdString();
    }
    EXPECT_FALSE(db::makeError(db::err::kCorrupt).description.contains(QStringLiteral("''")));
}

TEST(DbEngine, OpeningFailuresGiveTheirNumberAndASpanishMessage)
{
    const QString farm = makeFarm();
    const QString plain = newPath(QStringLiteral("plano.db"));
    {
        sqlite3* h = nullptr;
        sqlite3_open(plain.toUtf8().constData(), &h);
        sqlite3_exec(h, "CREATE TABLE t (a); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    const QString text = newPath(QStringLiteral("texto.fin"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString empty = newPath(QStringLiteral("vacio.fin"));
    QFile(empty).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QString path;
        QString key;
        long number;
        const char* phrase;
    } cases[] = {
        {"missing file", newPath(QStringLiteral("no-existe.fin")), farmKey(), db::err::kFileNotFound, "No se encuentra"},
        {"wrong key", farm, QStringLiteral("otra-clave"), db::err::kBadPassword, "contraseña"},
        {"plain SQLite file", plain, farmKey(), db::err::kUnrecognizedFormat, "formato"},
        {"not a database", text, farmKey(), db::err::kBadPassword, "contraseña"},
        {"a folder", testenv::newTempDir(), farmKey(), db::err::kFileNotFound, "No se encuentra"},
        {"empty file", empty, farmKey(), db::err::kUnrecognizedFormat, "formato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            db::Connection::open(c.path, c.key);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.phrase))) << e.description.toStdString();
        }
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "an empty file is not written into";
}

TEST(DbEngine, FileHeldExclusivelyByAnotherProcessIsInUse)
{
    const QString path = makeFarm();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        char ok = 'n';
        try {
            db::OpenOptions o;
            o.mode = db::OpenMode::Exclusive;
            auto c = db::Connection::open(path, farmKey(), o);
            ok = 'y';
            (void)!write(ready[1], &ok, 1);
            char x;
            (void)!read(release[0], &x, 1);  // hold until the parent is done
        } catch (...) {
            (void)!write(ready[1], &ok, 1);
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    db::OpenOptions o;
    o.busyTimeoutMs = 100;
    EXPECT_DB_ERROR(db::Connection::open(path, farmKey(), o), db::err::kOpenedExclusively);
    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_NO_THROW(db::Connection::open(path, farmKey(), o));  // free again
}

// Each statement fails as the callers expect to see it.
TEST(DbEngine, EngineErrorsMapOntoTheNumbersCallersTest)
{
    auto c = openFarm(makeFarm());
    c->execute(QStringLiteral("CREATE VIEW vw_Hembras AS SELECT * FROM Animales WHERE Sexo = -1"));
    struct Case {
        const char* sql;
        QVariantList params;
        long number;
    } cases[] = {
        {"SELECT * FROM NoExiste", {}, db::err::kInputTableNotFound},
        {"INSERT INTO NoExiste (a) VALUES (1)", {}, db::err::kInputTableNotFound},
        {"DROP TABLE NoExiste", {}, db::err::kDropMissingTable},
        {"CREATE INDEX ix_x ON NoExiste (a)", {}, db::err::kTableNotFound},
        {"CREATE TABLE Animales (a INTEGER)", {}, db::err::kTableExists},
        {"CREATE VIEW vw_Hembras AS SELECT 1", {}, db::err::kObjectExists},
        {"INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'Otra')", {}, db::err::kDuplicateKey},
        {"UPDATE Animales SET GuidAnimal = '{A1}' WHERE IDAnimal = 2", {}, db::err::kDuplicateKey},
        {"INSERT INTO Animales (Nombre) VALUES (?)", {QVariant()}, db::err::kRequiredField},
        {"SELECT NoColumna FROM Animales", {}, db::err::kTooFewParameters},
        {"INSERT INTO Animales (NoColumna) VALUES (1)", {}, db::err::kTooFewParameters},
        {"SELEC * FROM Animales", {}, db::err::kSyntax},
        {"INSERT INTO Animales VALUES (", {}, db::err::kInsertSyntax},
        {"SELECT 1; DROP TABLE Animales", {}, db::err::kTextAfterStatement},
        {"UPDATE Animales SET Nombre = ? WHERE IDAnimal = ?", {QStringLiteral("x")}, db::err::kTooFewParameters},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_DB_ERROR(c->execute(QString::fromUtf8(k.sql), k.params), k.number);
    }
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Animales")).toLongLong(), 3);  // nothing ran twice
}

// Engine codes that a test cannot provoke cheaply, straight through the table.
TEST(DbEngine, EngineCodesWithoutAStatementMapToo)
{
    struct Case {
        int code;
        const char* message;
        db::StatementKind kind;
        long number;
    } cases[] = {
        {SQLITE_FULL, "database or disk is full", db::StatementKind::Insert, db::err::kDiskError},
        {SQLITE_IOERR_WRITE, "disk I/O error", db::StatementKind::Update, db::err::kDiskError},
        {SQLITE_BUSY, "database is locked", db::StatementKind::Update, db::err::kLocked},
        {SQLITE_READONLY, "attempt to write a readonly database", db::StatementKind::Insert, db::err::kReadOnly},
        {SQLITE_CORRUPT, "database disk image is malformed", db::StatementKind::Query, db::err::kCorrupt},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", db::StatementKind::Insert, db::err::kRelatedRecord},
        {SQLITE_MISMATCH, "datatype mismatch", db::StatementKind::Insert, db::err::kTypeMismatch},
        {SQLITE_NOTADB, "file is not a database", db::StatementKind::Query, db::err::kBadPassword},
        {SQLITE_ERROR, "no such table: main.Partos", db::StatementKind::Alter, db::err::kTableNotFound},
        {SQLITE_ERROR, "no such table: Partos", db::StatementKind::DropTable, db::err::kDropMissingTable},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        const db::Error e = db::errorFromSqlite(k.code, QString::fromUtf8(k.message), k.kind, QStringLiteral("x"));
        EXPECT_EQ(e.number, k.number);
        EXPECT_FALSE(e.description.isEmpty());
        EXPECT_EQ(e.sqliteCode, k.code);
    }
    // A full disk says so, apart from a disk that failed.
    const db::Error lleno = db::errorFromSqlite(SQLITE_FULL, QStringLiteral("database or disk is full"),
                                                db::StatementKind::Insert, QStringLiteral("Norte.fin"));
    EXPECT_EQ(lleno.description,
              QStringLiteral("No queda espacio libre en el disco de la base de datos 'Norte.fin': la operación no se "
                             "completó."));
    EXPECT_FALSE(db::errorFromSqlite(SQLITE_IOERR_WRITE, QStringLiteral("disk I/O error"), db::StatementKind::Update)
                     .description.contains(QStringLiteral("espacio libre")));
    const db::Error table = db::errorFromSqlite(SQLITE_ERROR, QStringLiteral("no such table: Partos"),
                                                db::StatementKind::Query);
    EXPECT_TRUE(table.description.contains(u"'Partos'")) << table.description.toStdString();
    const db::Error ado = db::asAdoError(table);
    EXPECT_EQ(ado.number, db::err::kAdoFailure);
    EXPECT_EQ(ado.nativeNumber, db::err::kInputTableNotFound);
}

TEST(DbEngine, ValuesRoundTripWithOneCanonicalDateText)
{
    auto c = openFarm(makeFarm());
    c->executeScript(QStringLiteral("CREATE TABLE Tipos (F DATETIME, B BOOLEAN, I INTEGER, R REAL, M CURRENCY, T TEXT, X BLOB)"));
    struct Case {
        const char* name;
        int column;  // 0 F, 1 B, 2 I, 3 R, 4 M, 5 T, 6 X
        QVariant in;
        QVariant stored;  // the value as SQLite keeps it
        QVariant out;
    } cases[] = {
        {"date", 0, QDate(2024, 2, 29), QStringLiteral("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"date and time", 0, QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9)), QStringLiteral("2024-03-01 13:05:09"),
         QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9))},
        {"midnight", 0, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("2024-03-01"),
         QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"true", 1, true, qlonglong(-1), true},
        {"false", 1, false, qlonglong(0), false},
        {"true into an integer", 2, true, qlonglong(-1), qlonglong(-1)},
        {"integer", 2, 1234567890123LL, 1234567890123LL, 1234567890123LL},
        {"real", 3, 2.5, 2.5, 2.5},
        {"currency", 4, 10, qlonglong(10), 10.0},
        {"text", 5, QStringLiteral("Año ñandú"), QStringLiteral("Año ñandú"), QStringLiteral("Año ñandú")},
        {"blob", 6, QByteArray("\x00\x01\x02", 3), QByteArray("\x00\x01\x02", 3), QByteArray("\x00\x01\x02", 3)},
        {"null", 0, QVariant(), QVariant(), QVariant()},
    };
    const char* cols[] = {"F", "B", "I", "R", "M", "T", "X"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->execute(QStringLiteral("DELETE FROM Tipos"));
        const QString col = QString::fromLatin1(cols[k.column]);
        c->execute(QStringLiteral("INSERT INTO Tipos (%1) VALUES (?)").arg(col), {k.in});
        db::Statement raw = c->prepare(QStringLiteral("SELECT %1 + 0, %1 FROM Tipos").arg(col));
        ASSERT_TRUE(raw.next());
        const QVariant stored = db::readValue(raw.raw(), 1, db::ColumnType::Unknown);
        EXPECT_EQ(stored, k.stored);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT %1 FROM Tipos").arg(col)), k.out);
    }
    // Dates compare as dates: a day bound finds a time on that day.
    c->execute(QStringLiteral("DELETE FROM Tipos"));
    c->execute(QStringLiteral("INSERT INTO Tipos (F) VALUES (?)"), {QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9))});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Tipos WHERE F >= ? AND F < ?"),
                        {QDate(2024, 3, 1), QDate(2024, 3, 2)})
                  .toLongLong(),
              1);
}

// A bound text is stored as its UTF-8, a bound day or moment as Qt's own
// format writes it, whatever way the binding takes to get there: null and
// empty texts, the edges of ASCII and of the short buffer, surrogates,
// years outside four digits, moments at midnight with milliseconds.
TEST(DbEngine, BoundTextsAndDaysStoreTheBytesOfTheirText)
{
    auto c = openFarm(makeFarm());
    const auto guardado = [&](const QVariant& v) {
        return c->scalar(QStringLiteral("SELECT typeof(?1) || ':' || hex(?1)"), {v}).toString().toStdString();
    };
    const auto texto = [](const QByteArray& b) { return "text:" + b.toHex().toUpper().toStdString(); };
    const QString textos[] = {
        QString(), QStringLiteral(""), QStringLiteral("Aurora"), QString(64, u'x'), QString(65, u'x'),
        QString(63, u'x') + QChar(0xF1), QStringLiteral("Año ñandú"), QString(QChar(0x7F)), QString(QChar(0x80)),
        QString::fromUtf16(u"a\0b", 3), QString(QChar(0xD800)), QString::fromUtf16(u"\U0001F411"),
        QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
    };
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(guardado(t), texto(t.toUtf8()));
    }
    for (const QDate& d : {QDate(2024, 2, 29), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1),
                           QDate(-1, 6, 15)}) {
        SCOPED_TRACE(d.toString().toStdString());
        EXPECT_EQ(guardado(d), texto(d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8()));
        EXPECT_EQ(guardado(QDateTime(d, QTime(0, 0, 0, 500))), guardado(d));
        const QDateTime m(d, QTime(23, 5, 9));
        EXPECT_EQ(guardado(m), texto(m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()));
    }
    EXPECT_EQ(guardado(QDate()), "null:");
    EXPECT_EQ(guardado(QDateTime()), "null:");
}

// Stored date texts read as Qt's format parser reads them, the fast forms
// included: valid, impossible and near-miss texts alike.
TEST(DbEngine, DateTextsReadAsTheFormatParserReadsThem)
{
    const char* textos[] = {
        "2024-02-29", "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-32", "0000-01-01", "2024-1-05",
        "2024-01-0a", "2024/01/05", " 2024-01-05 ", "2024-03-01 13:05:09", "2024-03-01T13:05:09",
        "2024-03-01 24:00:00", "2024-03-01 23:60:00", "2024-03-01 23:59:60", "2024-03-01x13:05:09",
        "2024-03-01 13:05", "2024-03-01 13:05:09.250", "２０２４-01-05",
    };
    const QString formas[] = {
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        const QString s = QString::fromUtf8(t).trimmed();
        QDateTime esperado;
        for (const QString& f : formas) {
            if (f.size() != s.size())
                continue;
            esperado = f.size() == 10 ? QDateTime(QDate::fromString(s, f), QTime(0, 0)) : QDateTime::fromString(s, f);
            if (esperado.isValid())
                break;
        }
        const QDateTime leido = db::parseDateTime(QString::fromUtf8(t));
        EXPECT_EQ(leido.isValid(), esperado.isValid());
        if (esperado.isValid()) {
            EXPECT_EQ(leido, esperado);
        }
    }
}

// The whole-table reads' own reading of "yyyy-mm-dd" gives the day QDate
// would, impossible dates (year 0, month 13, 29 February of a common
// year) invalid alike, over every month and day of the centuries around now.
TEST(DbEngine, IsoDayTextsReadAsQDateBuildsThem)
{
    char t[11];
    for (const int anio : {0, 1, 4, 99, 100, 399, 400, 1582, 1899, 1900, 9999})
        for (int a = anio; a <= anio + (anio == 1899 ? 300 : 0); ++a)
            for (int mes = 0; mes <= 13; ++mes)
                for (int dia = 0; dia <= 32; ++dia) {
                    std::snprintf(t, sizeof t, "%04d-%02d-%02d", a, mes, dia);
                    const std::optional<QDate> leido = db::diaIso(t, 10);
                    ASSERT_TRUE(leido.has_value()) << t;
                    ASSERT_EQ(*leido, QDate(a, mes, dia)) << t;
                    ASSERT_EQ(leido->isValid(), QDate(a, mes, dia).isValid()) << t;
                }
    // A character next to the digits is no digit; a time after the day is ignored.
    for (const char* otro : {"2024-01-0a", "2024-0/-05", ":024-01-05", "2024-01-5 ", "2024/01/05", "2024-01-0"})
        EXPECT_FALSE(db::diaIso(otro, int(std::strlen(otro))).has_value()) << otro;
    EXPECT_EQ(db::diaIso("2024-01-05 13:00", 16), QDate(2024, 1, 5));
}

TEST(DbEngine, WorkAfterCommitRunsOnlyOnceTheOuterTransactionCommits)
{
    auto c = openFarm(makeFarm());
    QStringList ran;
    c->afterCommit([&] { ran << QStringLiteral("now"); });
    EXPECT_EQ(ran, QStringList{QStringLiteral("now")});
    {
        db::Transaction outer(c);
        {
            db::Transaction kept(c);
            c->afterCommit([&] {
                // The file is free again: a write here is its own transaction.
                EXPECT_EQ(c->transactionDepth(), 0);
                ran << QStringLiteral("kept");
            });
            kept.commit();
        }
        {
            db::Transaction undone(c);
            c->afterCommit([&] { ran << QStringLiteral("undone"); });
            undone.rollback();
        }
        EXPECT_EQ(ran.size(), 1);
        outer.commit();
    }
    EXPECT_EQ(ran, (QStringList{QStringLiteral("now"), QStringLiteral("kept")}));
    {
        db::Transaction dropped(c);
        c->afterCommit([&] { ran << QStringLiteral("dropped"); });
    }
    db::Transaction(c).commit();
    EXPECT_EQ(ran.size(), 2);
}

TEST(DbEngine, TransactionsRollBackUnlessCommitted)
{
    auto c = openFarm(makeFarm());
    const QString insert = QStringLiteral("INSERT INTO Notas (Texto) VALUES (?)");
    const QString count = QStringLiteral("SELECT count(*) FROM Notas");
    {
        db::Transaction tx(c);
        c->execute(insert, {QStringLiteral("perdida")});
    }
    EXPECT_EQ(c->scalar(count).toLongLong(), 2);
    {
        db::Transaction outer(c);
        c->execute(insert, {QStringLiteral("queda")});
        {
            db::Transaction inner(c);
            c->execute(insert, {QStringLiteral("se deshace")});
            inner.rollback();
        }
        {
            db::Transaction inner(c);
            c->execute(insert, {QStringLiteral("también queda")});
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(c->scalar(count).toLongLong(), 4);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Notas WHERE Texto = 'se deshace'")).toLongLong(), 0);
    // A failing statement inside a save leaves nothing of the save.
    try {
        db::Transaction tx(c);
        c->execute(QStringLiteral("INSERT INTO Animales (Nombre) VALUES ('Dora')"));
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'Duplicada')"));
        tx.commit();
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kDuplicateKey);
    }
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Animales")).toLongLong(), 3);
    EXPECT_EQ(c->transactionDepth(), 0);
}

TEST(DbEngine, KeyChangeAndCloseInvalidateAsExpected)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    c->changeKey(QStringLiteral("nueva-clave"));
    c->close();
    EXPECT_DB_ERROR(c->execute(QStringLiteral("SELECT 1")), db::err::kInvalidObject);
    EXPECT_DB_ERROR(openFarm(path), db::err::kBadPassword);
    auto again = db::Connection::open(path, QStringLiteral("nueva-clave"));
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Animales")).toLongLong(), 3);
    const qint64 before = again->scalar(QStringLiteral("SELECT max(IDAnimal) FROM Animales")).toLongLong();
    again->execute(QStringLiteral("INSERT INTO Animales (Nombre) VALUES (?)"), {QStringLiteral("Elsa")});
    EXPECT_EQ(again->lastInsertRowId(), before + 1);
    EXPECT_EQ(again->changes(), 1);
}

namespace {
// recurse(n): runs the very statement that called it, n levels deep.
void recurse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* c = static_cast<db::Connection*>(sqlite3_user_data(ctx));
    const int n = sqlite3_value_int(argv[0]);
    if (n <= 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const QVariant inner = c->scalar(QStringLiteral("SELECT recurse(?)"), {n - 1});
    sqlite3_result_int(ctx, inner.toInt() + 1);
}
}  // namespace

// Statements run by text stay prepared between calls; what a caller sees must
// not change: schema changes, errors, left-over bindings, half-read results
// and a statement running inside itself.
TEST(DbEngine, RepeatedStatementsBehaveAsFreshOnes)
{
    auto c = openFarm(makeFarm());
    const QString insert = QStringLiteral("INSERT INTO Notas (Texto) VALUES (?)");
    c->execute(insert, {QStringLiteral("u1")});

    // A failed run gives the statement back ready for the next one.
    EXPECT_DB_ERROR(c->execute(insert, {}), db::err::kTooFewParameters);
    c->execute(QStringLiteral("CREATE UNIQUE INDEX ix_Notas_Texto ON Notas (Texto)"));
    EXPECT_DB_ERROR(c->execute(insert, {QStringLiteral("u1")}), db::err::kDuplicateKey);
    c->execute(insert, {QStringLiteral("u2")});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Notas WHERE Texto IN ('u1', 'u2')")).toLongLong(), 2);

    // The table made again with other columns: the same text follows it.
    c->execute(QStringLiteral("DROP TABLE Notas"));
    c->execute(QStringLiteral("CREATE TABLE Notas (Id INTEGER PRIMARY KEY, Otro TEXT, Texto TEXT)"));
    c->execute(insert, {QStringLiteral("tres")});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Texto FROM Notas")).toString(), QStringLiteral("tres"));

    // A result read only to its first row holds no read transaction: another
    // connection's write is seen and the log can be emptied.
    c->execute(insert, {QStringLiteral("cuatro")});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Texto FROM Notas ORDER BY Id")).toString(), QStringLiteral("tres"));
    auto other = openFarm(c->path());
    other->execute(insert, {QStringLiteral("cinco")});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Notas")).toLongLong(), 3);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(c->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);

    ASSERT_EQ(sqlite3_create_function(c->handle(), "recurse", 1, SQLITE_UTF8, c.get(), recurse, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT recurse(?)"), {3}).toInt(), 3);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT recurse(?)"), {2}).toInt(), 2);
}

// The typed reads agree with value() on what each column holds, a null
// included, and the UTF-8 view keeps a non-ASCII text whole. An empty text
// reads empty, not as a null.
TEST(DbEngine, TypedReadsAgreeWithValue)
{
    auto c = openFarm(makeFarm());
    c->executeScript(QStringLiteral("CREATE TABLE t (n INTEGER, r REAL, s TEXT);"
                                    "INSERT INTO t VALUES (7, 2.5, 'Ñandú'), (NULL, NULL, NULL), (-1, 0, '')"));
    db::Statement st = c->prepare(QStringLiteral("SELECT n, r, s FROM t ORDER BY rowid"));
    int filas = 0;
    while (st.next()) {
        ++filas;
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(st.isNull(col), st.value(col).isNull()) << filas << ' ' << col;
        EXPECT_EQ(st.int64(0), st.value(0).toLongLong());
        EXPECT_DOUBLE_EQ(st.real(1), st.value(1).toDouble());
        EXPECT_EQ(st.text(2), st.value(2).toString());
        EXPECT_EQ(QString::fromUtf8(st.utf8(2)), st.value(2).toString());
        EXPECT_EQ(st.text(2).isNull(), st.isNull(2)) << filas;
        EXPECT_EQ(st.utf8(2).data() == nullptr, st.isNull(2)) << filas;
    }
    EXPECT_EQ(filas, 3);
}

TEST(DbEngine, LargerCacheHoldsWhileItLivesAndGivesTheSizeBack)
{
    auto c = openFarm(makeFarm());
    const QString size = QStringLiteral("PRAGMA cache_size");
    const qint64 work = -db::LargerCache::kWorkKiB;
    // The size before (negative in KiB, positive in 4 KiB pages) and during.
    const struct {
        qint64 before, during;
    } cases[] = {
        {-64 * 1024, work},  // the connection's own size
        {2000, work},        // pages: 8,000 KiB
        {-512 * 1024, -512 * 1024},
        {100000, 100000},    // pages: 400,000 KiB
        {-db::LargerCache::kWorkKiB, work},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before);
        c->execute(QStringLiteral("PRAGMA cache_size = %1").arg(k.before));
        {
            db::LargerCache cache(*c);
            EXPECT_EQ(cache.raised(), k.during != k.before);
            EXPECT_EQ(c->scalar(size).toLongLong(), k.during);
        }
        EXPECT_EQ(c->scalar(size).toLongLong(), k.before);
    }

    // Work that throws still gives the size back.
    c->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    try {
        db::LargerCache cache(*c);
        c->execute(QStringLiteral("SELECT * FROM NoHay"));
        ADD_FAILURE();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(c->scalar(size).toLongLong(), -65536);

    // A file closed meanwhile has no cache to give back: nothing throws.
    EXPECT_NO_THROW({
        db::LargerCache cache(*c);
        c->close();
    });
}

// What a delete leaves in the file, read as plain bytes: an unkeyed file
// with the engine's overwrite of freed content, as farm files have it.
TEST(DbEngine, WorkTablesDropWithoutTheOverwriteAndFarmRowsKeepIt)
{
    const QString path = newPath();
    auto c = db::Connection::openUnencrypted(path);
    const QString setting = QStringLiteral("PRAGMA main.secure_delete");
    ASSERT_EQ(c->scalar(setting).toInt(), 1);
    auto inFile = [&](const QByteArray& text) {
        c->checkpoint();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
    };
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                                        " INSERT INTO %1 SELECT '%2' || i FROM n");
    c->execute(QStringLiteral("CREATE TABLE Animales (Nombre TEXT)"));
    c->execute(fill.arg(QStringLiteral("Animales"), QStringLiteral("OvejaBorrada")));
    c->execute(QStringLiteral("CREATE TABLE Personalizado (Nombre TEXT)"));
    c->execute(fill.arg(QStringLiteral("Personalizado"), QStringLiteral("CopiaDeListado")));
    ASSERT_TRUE(inFile("OvejaBorrada1999"));
    ASSERT_TRUE(inFile("CopiaDeListado1999"));

    {
        db::Transaction t(c);
        db::dropWorkTable(*c, QStringLiteral("Personalizado"));
        db::dropWorkTable(*c, QStringLiteral("NoEsta"));  // absent: nothing to do
        t.commit();
    }
    EXPECT_FALSE(c->hasTable(QStringLiteral("Personalizado")));
    EXPECT_TRUE(inFile("CopiaDeListado1999"));
    EXPECT_EQ(c->scalar(setting).toInt(), 1);

    // The farm's own rows still go with their bytes.
    c->execute(QStringLiteral("DELETE FROM Animales"));
    EXPECT_FALSE(inFile("OvejaBorrada1999"));

    // A drop that fails gives the setting back too.
    c->execute(QStringLiteral("CREATE VIEW UnaVista AS SELECT 1"));
    EXPECT_THROW(db::dropWorkTable(*c, QStringLiteral("UnaVista")), db::Error);
    EXPECT_EQ(c->scalar(setting).toInt(), 1);
    EXPECT_TRUE(c->hasView(QStringLiteral("UnaVista")));

    // Tables made anew together: the one emptied in place and the one
    // dropped keep their old bytes, and a create that fails after them
    // gives the setting back.
    const QString personalizado = QStringLiteral("CREATE TABLE Personalizado (Nombre TEXT)");
    c->execute(personalizado);
    c->execute(fill.arg(QStringLiteral("Personalizado"), QStringLiteral("CopiaVaciada")));
    c->execute(QStringLiteral("CREATE TABLE Totales (Nombre TEXT, Otra TEXT)"));
    c->execute(fill.arg(QStringLiteral("Totales (Nombre)"), QStringLiteral("TotalDejado")));
    db::remakeWorkTables(*c, {{u"Personalizado"_s, personalizado}, {u"Totales"_s, u"CREATE TABLE Totales (Nombre TEXT)"_s}});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Personalizado")).toInt(), 0);
    EXPECT_EQ(c->columnNames(QStringLiteral("Totales")), QStringList{QStringLiteral("Nombre")});
    EXPECT_TRUE(inFile("CopiaVaciada1999"));
    EXPECT_TRUE(inFile("TotalDejado1999"));
    EXPECT_EQ(c->scalar(setting).toInt(), 1);
    EXPECT_THROW(db::remakeWorkTables(*c, {{u"Personalizado"_s, personalizado}, {u"Totales"_s, u"CREATE TABLE Totales (,)"_s}}),
                 db::Error);
    EXPECT_EQ(c->scalar(setting).toInt(), 1);
    EXPECT_TRUE(c->hasTable(QStringLiteral("Totales")));
}

// The safety level each commit runs at: 2 waits for the disk, 1 does not.
TEST(DbEngine, WorkTableTransactionsSkipTheDiskWaitOnlyInTheLog)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    auto nivel = [&] { return c->scalar(QStringLiteral("PRAGMA main.synchronous")).toInt(); };
    ASSERT_EQ(nivel(), 2);
    using db::Durability;
    {
        db::Transaction t(c, Durability::WorkTables);
        EXPECT_EQ(nivel(), 1);
        c->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER)"));
        {
            db::Transaction farm(c);  // farm rows inside: the outer commit must wait
            c->execute(QStringLiteral("UPDATE Animales SET Peso = 60 WHERE Nombre = 'Aurora'"));
            farm.commit();
        }
        t.commit();
    }
    EXPECT_EQ(nivel(), 2);
    {
        db::Transaction t(c, Durability::WorkTables);
        c->execute(QStringLiteral("INSERT INTO Personalizado VALUES (1)"));
    }  // rolled back
    EXPECT_EQ(nivel(), 2);
    {
        db::Transaction t(c);
        db::Transaction trabajo(c, Durability::WorkTables);  // inside a farm one: waits as the outer
        EXPECT_EQ(nivel(), 2);
        trabajo.commit();
        t.commit();
    }
    EXPECT_EQ(nivel(), 2);

    // A begin that fails gives the level back.
    db::OpenOptions sinEspera;
    sinEspera.busyTimeoutMs = 0;
    auto otra = db::Connection::open(path, farmKey(), sinEspera);
    {
        db::Transaction bloqueo(otra);
        otra->execute(QStringLiteral("INSERT INTO Notas VALUES ('tres', '2024-01-03')"));
        c->execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        EXPECT_THROW(db::Transaction(c, Durability::WorkTables), db::Error);
        EXPECT_EQ(nivel(), 2);
    }
    otra->close();
    c->close();

    // What both committed is there on the next open.
    auto de_nuevo = openFarm(path);
    EXPECT_EQ(de_nuevo->scalar(QStringLiteral("SELECT Peso FROM Animales WHERE Nombre = 'Aurora'")).toDouble(), 60.0);
    EXPECT_TRUE(de_nuevo->hasTable(QStringLiteral("Personalizado")));
    EXPECT_EQ(de_nuevo->scalar(QStringLiteral("SELECT count(*) FROM Personalizado")).toInt(), 0);

    // A rollback journal keeps every commit waiting.
    de_nuevo->close();
    db::OpenOptions diario;
    diario.journal = db::Journal::Rollback;
    auto r = db::Connection::open(path, farmKey(), diario);
    db::Transaction t(r, Durability::WorkTables);
    EXPECT_EQ(r->scalar(QStringLiteral("PRAGMA main.synchronous")).toInt(), 2);
}

namespace {

// A kind of schema object and the question that looks for it.
struct Clase {
    const char* tipo;  // as the catalogue names it
    bool (db::Connection::*pregunta)(const QString&) const;
    const char* crear;   // %1 the name
    const char* soltar;
};

// Each name's answer beside the catalogue's rows of that type and name.
void compararConCatalogo(db::Connection& c, const Clase& k, const QStringList& nombres, const char* momento)
{
    for (const QString& n : nombres) {
        const bool catalogo = c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"
                                                      " COLLATE NOCASE"),
                                       {QString::fromLatin1(k.tipo), n}).toLongLong() > 0;
        EXPECT_EQ((c.*k.pregunta)(n), catalogo) << momento << ": " << n.toStdString();
    }
}

// The schema changed under the question: by this connection, in a
// transaction and a savepoint undone, and by another connection.
// `nombres` holds Nueva, Deshecha, Guardada and DeOtra.
void seguirCambios(const std::shared_ptr<db::Connection>& c, db::Connection& otra, const Clase& k,
                   const QStringList& nombres)
{
    const auto hay = [&](const char* n) { return ((*c).*k.pregunta)(QString::fromLatin1(n)); };
    const auto crear = [&](db::Connection& x, const char* n) {
        x.execute(QString::fromLatin1(k.crear).arg(QLatin1String(n)));
    };
    const auto soltar = [&](db::Connection& x, const char* n) {
        x.execute(QString::fromLatin1(k.soltar).arg(QLatin1String(n)));
    };
    crear(*c, "Nueva");
    EXPECT_TRUE(((*c).*k.pregunta)(u"nueva"_s));
    {
        db::Transaction t(c);
        crear(*c, "Deshecha");
        soltar(*c, "Nueva");
        EXPECT_TRUE(hay("Deshecha"));
        EXPECT_FALSE(hay("Nueva"));
        {
            db::Transaction dentro(c);
            crear(*c, "Guardada");
            dentro.rollback();
        }
        EXPECT_FALSE(hay("Guardada"));
        compararConCatalogo(*c, k, nombres, "dentro de la transacción");
    }
    EXPECT_FALSE(hay("Deshecha"));
    EXPECT_TRUE(hay("Nueva"));
    compararConCatalogo(*c, k, nombres, "tras deshacer");

    // Another connection's changes are seen at the next question.
    crear(otra, "DeOtra");
    EXPECT_TRUE(hay("DeOtra"));
    soltar(otra, "Nueva");
    EXPECT_FALSE(hay("Nueva"));
    compararConCatalogo(*c, k, nombres, "tras la otra conexión");
}

const Clase kTablas{"table", &db::Connection::hasTable, "CREATE TABLE %1 (a)", "DROP TABLE %1"};
const Clase kVistas{"view", &db::Connection::hasView, "CREATE VIEW %1 AS SELECT 1", "DROP VIEW %1"};

}  // namespace

// hasTable answers from the engine's parsed schema: it must say what the
// catalogue says for every kind of name and after every kind of change,
// including a change undone and one made by another connection.
TEST(DbEngine, TableQuestionAgreesWithTheCatalogue)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    auto otra = openFarm(path);
    c->executeScript(QStringLiteral("CREATE VIEW Vista AS SELECT 1 AS x; CREATE TEMP TABLE SoloTemp (a);"
                                    "CREATE TABLE \"Año\" (a); CREATE TABLE \"Con espacio\" (a);"
                                    "CREATE INDEX ix_Notas ON Notas (Fecha); ANALYZE"));
    const QStringList nombres = {
        u"Animales"_s, u"ANIMALES"_s, u"animales"_s, u"Año"_s, u"AÑO"_s, u"año"_s, u"Con espacio"_s, u"Vista"_s,
        u"SoloTemp"_s, u"ix_Notas"_s, u"NoEsta"_s, u""_s, u" Animales"_s, u"sqlite_master"_s,
        u"sqlite_schema"_s, u"SQLITE_MASTER"_s, u"sqlite_temp_master"_s, u"sqlite_sequence"_s,
        u"sqlite_stat1"_s, u"main.Animales"_s, QStringLiteral("Ani") + QChar(0) + u"males"_s,
        u"Nueva"_s, u"Deshecha"_s, u"Guardada"_s, u"DeOtra"_s};
    compararConCatalogo(*c, kTablas, nombres, "al abrir");
    EXPECT_TRUE(c->hasTable(u"ANIMALES"_s));
    EXPECT_FALSE(c->hasTable(u"Vista"_s));
    EXPECT_FALSE(c->hasTable(u"SoloTemp"_s));
    EXPECT_FALSE(c->hasTable(u"AÑO"_s));  // NOCASE folds ASCII letters only
    seguirCambios(c, *otra, kTablas, nombres);
}

// hasView reads the parsed schema too: the same agreement, with views over
// views, a view whose table is gone and a temporary view of the same name.
TEST(DbEngine, ViewQuestionAgreesWithTheCatalogue)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    auto otra = openFarm(path);
    c->executeScript(QStringLiteral("CREATE TABLE Base (a); CREATE VIEW Vista AS SELECT 1 AS x;"
                                    "CREATE VIEW SobreVista AS SELECT x FROM Vista; CREATE VIEW Huerfana AS SELECT a FROM Base;"
                                    "DROP TABLE Base; CREATE VIEW \"Año\" AS SELECT 2; CREATE TEMP VIEW SoloTemp AS SELECT 3;"
                                    "CREATE TEMP VIEW Animales AS SELECT 4"));
    const QStringList nombres = {
        u"Vista"_s, u"VISTA"_s, u"SobreVista"_s, u"Huerfana"_s, u"Año"_s, u"AÑO"_s, u"SoloTemp"_s, u"Animales"_s,
        u"Base"_s, u"NoEsta"_s, u""_s, u" Vista"_s, u"main.Vista"_s, u"sqlite_master"_s,
        QStringLiteral("Vis") + QChar(0) + u"ta"_s, u"Nueva"_s, u"Deshecha"_s, u"Guardada"_s, u"DeOtra"_s};
    compararConCatalogo(*c, kVistas, nombres, "al abrir");
    EXPECT_TRUE(c->hasView(u"vista"_s));
    EXPECT_TRUE(c->hasView(u"Huerfana"_s));
    EXPECT_FALSE(c->hasView(u"Animales"_s));
    EXPECT_FALSE(c->hasView(u"SoloTemp"_s));
    EXPECT_FALSE(c->hasView(u"AÑO"_s));
    seguirCambios(c, *otra, kVistas, nombres);
    // The table a view reads comes back from another connection.
    otra->execute(u"CREATE TABLE Base (a)"_s);
    compararConCatalogo(*c, kVistas, nombres, "con su tabla de nuevo");
}

// hasIndex answers for main alone, with names quoted as they must be, and
// sees an index another connection made or dropped.
TEST(DbEngine, IndexQuestionSeesMainAndOtherConnections)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    auto otra = openFarm(path);
    c->executeScript(QStringLiteral("CREATE TABLE Base (a, b); CREATE INDEX ix_Base_a ON Base (a);"
                                    "CREATE INDEX \"ix Raro'\" ON Base (b); CREATE TEMP TABLE T (a);"
                                    "CREATE INDEX temp.ix_Temp ON T (a)"));
    EXPECT_TRUE(c->hasIndex(u"ix_Base_a"_s));
    EXPECT_TRUE(c->hasIndex(u"ix Raro'"_s));
    EXPECT_FALSE(c->hasIndex(u"ix_Temp"_s));
    EXPECT_FALSE(c->hasIndex(u"Base"_s));
    EXPECT_FALSE(c->hasIndex(u"NoEsta"_s));
    otra->executeScript(u"DROP INDEX ix_Base_a; CREATE INDEX ix_Base_b ON Base (b)"_s);
    EXPECT_FALSE(c->hasIndex(u"ix_Base_a"_s));
    EXPECT_TRUE(c->hasIndex(u"ix_Base_b"_s));
}

namespace {

const QString kPersonalizado = QStringLiteral("CREATE TABLE Personalizado (\"Animal\" TEXT (255), \"Peso\" REAL)");

// Files where emptying Personalizado and dropping it could part.
struct CasoRehacer {
    const char* nombre;
    QString antes;  // what stands in the file before
    QString create;
    bool vaciada = false;  // emptied in place: the file's schema stays as it was
};

std::vector<CasoRehacer> casosRehacer()
{
    const QString tabla = kPersonalizado;
    const QString conId =
        QStringLiteral("CREATE TABLE Personalizado (Id INTEGER PRIMARY KEY AUTOINCREMENT, \"Animal\" TEXT (255), \"Peso\" REAL)");
    const QString filas = QStringLiteral("INSERT INTO Personalizado (Animal, Peso) VALUES ('a', 1), ('b', 2), ('c', 3);");
    return {
        {"absent", {}, tabla},
        {"as made", tabla + u';' + filas, tabla, true},
        {"other columns", QStringLiteral("CREATE TABLE Personalizado (\"Animal\" TEXT (255), \"Peso\" REAL, x);") + filas, tabla},
        {"other spelling", QString(tabla).replace(QStringLiteral("Personalizado"), QStringLiteral("personalizado")) + u';' + filas,
         tabla},
        {"with an index", tabla + QStringLiteral(";CREATE INDEX ixPeso ON Personalizado (Peso);") + filas, tabla},
        {"with a trigger",
         tabla + QStringLiteral(";CREATE TABLE Borrados (n);CREATE TRIGGER tBorra AFTER DELETE ON Personalizado"
                                " BEGIN INSERT INTO Borrados VALUES (old.Animal); END;") + filas,
         tabla},
        {"with statistics", tabla + u';' + filas + QStringLiteral("ANALYZE;"), tabla},
        {"beside a temporary one", tabla + u';' + filas + QStringLiteral("CREATE TEMP TABLE Personalizado (x);"), tabla},
        {"with a counter", conId + u';' + filas, conId},
        {"a view of the name", QStringLiteral("CREATE VIEW Personalizado AS SELECT 1 AS Animal, 2 AS Peso;"), tabla},
    };
}

// The catalogue, the rows of `tablas` and their keys, counters, statistics
// and what triggers wrote.
QStringList leerRehecha(db::Connection& c, const QStringList& tablas)
{
    QStringList visto;
    QStringList consultas{u"SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY type, name"_s,
                          u"SELECT type, name, tbl_name, sql FROM sqlite_temp_master ORDER BY type, name"_s};
    for (const QString& t : tablas)
        consultas << u"SELECT rowid, * FROM main.%1 ORDER BY rowid"_s.arg(t);
    for (const QString& q : consultas) {
        db::Statement st = c.prepare(q);
        while (st.next()) {
            QStringList celdas;
            for (int i = 0; i < st.columnCount(); ++i)
                celdas << st.value(i).toString() + u':' + QString::number(int(st.value(i).typeId()));
            visto << celdas.join(u'|');
        }
    }
    for (const char* t : {"sqlite_sequence", "sqlite_stat1", "Borrados"})
        if (c.hasTable(QString::fromLatin1(t))) {
            db::Statement st = c.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(t)));
            while (st.next())
                visto << QString::fromLatin1(t) + u':' + st.value(0).toString() + u'|' + st.value(1).toString();
        }
    return visto;
}

}  // namespace

// A work table made anew: each case runs on two copies of one farm, one
// through remakeWorkTable and one through the drop and the create, and
// both files must then read the same.
TEST(DbEngine, RemakingAWorkTableReadsAsDroppingAndCreatingIt)
{
    for (const CasoRehacer& k : casosRehacer()) {
        SCOPED_TRACE(k.nombre);
        QStringList vistos[2];
        for (int forma = 0; forma < 2; ++forma) {
            auto c = openFarm(makeFarm());
            if (!k.antes.isEmpty())
                c->executeScript(k.antes);
            // A statement kept prepared from before must read the table as it is after.
            const QString cuenta = QStringLiteral("SELECT count(*) FROM main.sqlite_master");
            c->scalar(cuenta);
            const QString version = QStringLiteral("PRAGMA main.schema_version");
            const qint64 antes = c->scalar(version).toLongLong();
            const auto rehacer = [&] {
                db::Transaction t(c, db::Durability::WorkTables);
                if (forma == 0) {
                    db::remakeWorkTable(*c, QStringLiteral("Personalizado"), k.create);
                } else {
                    db::dropWorkTable(*c, QStringLiteral("Personalizado"));
                    c->execute(k.create);
                }
                c->execute(QStringLiteral("INSERT INTO main.Personalizado (Animal, Peso) VALUES ('d', 4), ('e', 5)"));
                t.commit();
            };
            try {
                rehacer();
            } catch (const db::Error& e) {
                vistos[forma] << QStringLiteral("error %1").arg(e.number);
            }
            vistos[forma] << leerRehecha(*c, {u"Personalizado"_s}) << c->scalar(cuenta).toString();
            if (forma == 0 && !vistos[0].first().startsWith(u"error")) {
                EXPECT_EQ(c->scalar(version).toLongLong() == antes, k.vaciada);
            }
        }
        EXPECT_EQ(vistos[0], vistos[1]);
    }
}

// Two work tables made anew from one read of the catalogue read as each
// dropped and created: every case of Personalizado beside a Totales that
// stays or must go, each named first in turn, so no table takes the
// other's verdict.
TEST(DbEngine, RemakingWorkTablesTogetherReadsAsDroppingAndCreatingEach)
{
    const QString totales = QStringLiteral("CREATE TABLE Totales (\"Animal\" TEXT (255), \"Peso\" REAL)");
    struct Companera {
        const char* nombre;
        QString antes;
        bool vaciada;
        bool primera;  // named before Personalizado
    };
    const Companera companeras[] = {
        {"Totales as made, first", totales + QStringLiteral(";INSERT INTO Totales VALUES ('t', 9);"), true, true},
        {"Totales with an index, second",
         totales + QStringLiteral(";CREATE INDEX ixTotales ON Totales (Peso);INSERT INTO Totales VALUES ('t', 9);"),
         false, false},
    };
    for (const CasoRehacer& k : casosRehacer())
        for (const Companera& o : companeras) {
            SCOPED_TRACE(std::string(k.nombre) + " / " + o.nombre);
            QStringList vistos[2];
            for (int forma = 0; forma < 2; ++forma) {
                auto c = openFarm(makeFarm());
                c->executeScript(o.antes + k.antes);
                const QString version = QStringLiteral("PRAGMA main.schema_version");
                const qint64 antes = c->scalar(version).toLongLong();
                QList<db::WorkTable> tablas{{u"Personalizado"_s, k.create}, {u"Totales"_s, totales}};
                if (o.primera)
                    std::swap(tablas[0], tablas[1]);
                try {
                    db::Transaction t(c, db::Durability::WorkTables);
                    if (forma == 0) {
                        db::remakeWorkTables(*c, tablas);
                    } else {
                        for (const db::WorkTable& w : tablas) {
                            db::dropWorkTable(*c, w.table);
                            c->execute(w.create);
                        }
                    }
                    c->execute(QStringLiteral("INSERT INTO main.Personalizado (Animal, Peso) VALUES ('d', 4)"));
                    c->execute(QStringLiteral("INSERT INTO main.Totales (Animal, Peso) VALUES ('u', 8)"));
                    t.commit();
                } catch (const db::Error& e) {
                    vistos[forma] << QStringLiteral("error %1").arg(e.number);
                }
                vistos[forma] << leerRehecha(*c, {u"Personalizado"_s, u"Totales"_s});
                if (forma == 0 && !vistos[0].first().startsWith(u"error")) {
                    EXPECT_EQ(c->scalar(version).toLongLong() == antes, k.vaciada && o.vaciada);
                }
            }
            EXPECT_EQ(vistos[0], vistos[1]);
        }
}

// The emptying in place trusts only what the file says at that moment: a
// table another connection made again, or gave an index, since the last
// run is made anew; and the emptying is undone with the rest of a
// transaction that fails, the failure reported.
TEST(DbEngine, RemakingAWorkTableSeesOtherConnectionsAndRollsBack)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    const QString create = QStringLiteral("CREATE TABLE Personalizado (\"Animal\" TEXT (255))");
    auto correr = [&](const QString& filas) {
        db::Transaction t(c, db::Durability::WorkTables);
        db::remakeWorkTable(*c, QStringLiteral("Personalizado"), create);
        c->execute(QStringLiteral("INSERT INTO Personalizado VALUES %1").arg(filas));
        t.commit();
    };
    auto filas = [&] {
        return c->scalar(QStringLiteral("SELECT group_concat(rowid || Animal, ',') FROM Personalizado")).toString();
    };
    correr(QStringLiteral("('a'), ('b')"));
    correr(QStringLiteral("('c'), ('d')"));
    EXPECT_EQ(filas(), QStringLiteral("1c,2d"));

    auto otra = openFarm(path);
    otra->executeScript(QStringLiteral("DROP TABLE Personalizado; CREATE TABLE Personalizado (\"Animal\" TEXT (255), x);"
                                       "INSERT INTO Personalizado VALUES ('z', 1)"));
    correr(QStringLiteral("('e')"));
    EXPECT_EQ(filas(), QStringLiteral("1e"));
    EXPECT_EQ(c->columnNames(QStringLiteral("Personalizado")), QStringList{QStringLiteral("Animal")});

    otra->execute(QStringLiteral("CREATE INDEX ixAnimal ON Personalizado (Animal)"));
    correr(QStringLiteral("('f')"));
    EXPECT_EQ(filas(), QStringLiteral("1f"));
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'Personalizado'")).toInt(), 1);

    // A read running elsewhere on the connection makes a drop fail: so it
    // does here, the rows kept.
    {
        db::Statement lectura = c->prepare(QStringLiteral("SELECT Nombre FROM Animales"));
        ASSERT_TRUE(lectura.next());
        EXPECT_THROW(correr(QStringLiteral("('x')")), db::Error);
        EXPECT_TRUE(lectura.next());
    }
    EXPECT_EQ(filas(), QStringLiteral("1f"));

    // The second row breaks the insert: the rows emptied come back.
    EXPECT_THROW(correr(QStringLiteral("('g'), (1, 2)")), db::Error);
    EXPECT_EQ(filas(), QStringLiteral("1f"));
    EXPECT_EQ(c->transactionDepth(), 0);
}
