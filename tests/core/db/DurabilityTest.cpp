// A writer killed in the middle of its work leaves a sound file that holds
// every transaction it saw committed.
#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;

TEST(Durability, KilledWriterLosesNothingCommitted)
{
    const QString path = newPath();
    db::Connection::create(path, farmKey())
        ->executeScript(QStringLiteral("CREATE TABLE Lotes (Lote INTEGER, Fila INTEGER, Dato BLOB)"));
    constexpr int kRowsPerBatch = 40;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            auto c = db::Connection::open(path, farmKey());
            for (qint32 batch = 0;; ++batch) {
                db::Transaction tx(c);
                for (int row = 0; row < kRowsPerBatch; ++row)
                    c->execute(QStringLiteral("INSERT INTO Lotes VALUES (?, ?, randomblob(1500))"), {batch, row});
                tx.commit();
                // Told only after the commit returned.
                if (write(fds[1], &batch, sizeof batch) != sizeof batch)
                    _exit(2);
            }
        } catch (...) {
            _exit(1);
        }
    }
    close(fds[1]);
    std::set<qint32> committed;
    qint32 batch = 0;
    while (committed.size() < 25 && read(fds[0], &batch, sizeof batch) == sizeof batch)
        committed.insert(batch);
    usleep(3000);  // let it get well into the next transaction
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    while (read(fds[0], &batch, sizeof batch) == sizeof batch)
        committed.insert(batch);
    close(fds[0]);
    ASSERT_GE(committed.size(), 25u);

    auto c = openFarm(path);
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    for (qint32 b : committed)
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Lotes WHERE Lote = ?"), {b}).toLongLong(), kRowsPerBatch)
            << "batch " << b;
    // No half transaction either.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM (SELECT Lote FROM Lotes GROUP BY Lote HAVING count(*) <> ?)"),
                        {kRowsPerBatch})
                  .toLongLong(),
              0);
}

namespace {

// The syncs this process asked for, whoever asked (the engine or the
// connection), seen on the way to the C library's own: of the write-ahead
// log by the test's own thread (the one that commits), and of the farm file
// itself (a copy of the log into it) by that thread or by another.
std::atomic<int> g_logSyncs{0};
std::atomic<int> g_fileSyncs{0};
std::atomic<int> g_fileSyncsAside{0};

void countSync(int fd)
{
    char link[PATH_MAX] = {};
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
    const std::string_view name(link, n > 0 ? size_t(n) : 0);
    const bool committer = gettid() == getpid();
    if (name.ends_with("-wal") && committer)
        ++g_logSyncs;
    else if (name.ends_with(".fin"))
        ++(committer ? g_fileSyncs : g_fileSyncsAside);
}

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd)
{
    countSync(fd);
    static const auto f = real<int (*)(int)>("fsync");
    return f(fd);
}

extern "C" int fdatasync(int fd)
{
    countSync(fd);
    static const auto f = real<int (*)(int)>("fdatasync");
    return f(fd);
}

// A commit that carries farm rows waits for the log to reach the disk,
// whatever kind of transaction wraps it; one of work tables alone does not.
TEST(Durability, FarmRowsReachTheDiskInsideWorkTableTransactions)
{
    using db::Durability;
    struct Caso {
        const char* nombre;
        Durability outer;
        std::optional<Durability> inner;  // a nested transaction: farm rows, or a work table's
        bool synced;
    };
    const Caso casos[] = {
        {"work tables alone", Durability::WorkTables, std::nullopt, false},
        {"farm rows inside work tables", Durability::WorkTables, Durability::Farm, true},
        {"work tables inside a farm transaction", Durability::Farm, Durability::WorkTables, true},
        {"a farm transaction", Durability::Farm, std::nullopt, true},
    };
    const QString path = makeFarm();
    auto c = openFarm(path);
    c->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER)"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const int before = g_logSyncs;
        {
            db::Transaction t(c, k.outer);
            c->execute(QStringLiteral("INSERT INTO Personalizado VALUES (1)"));
            if (k.inner) {
                db::Transaction nested(c, *k.inner);
                c->execute(*k.inner == Durability::Farm
                               ? QStringLiteral("UPDATE Animales SET Peso = Peso + 1 WHERE Nombre = 'Aurora'")
                               : QStringLiteral("INSERT INTO Personalizado VALUES (2)"));
                nested.commit();
            }
            t.commit();
        }
        EXPECT_EQ(g_logSyncs > before, k.synced);
    }
}

namespace {

// A listing's copy long enough to take the log past the engine's checkpoint
// length (1,000 pages).
void workCopy(const std::shared_ptr<db::Connection>& c, int rows)
{
    db::Transaction t(c, db::Durability::WorkTables);
    c->execute(QStringLiteral("DELETE FROM Personalizado"));
    c->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                              " INSERT INTO Personalizado SELECT i, randomblob(3000) FROM n"),
               {rows});
    t.commit();
}

// The rows the farm file holds by itself, without its log.
int rowsInFileAlone(const QString& path)
{
    const QString alone = dbtest::newPath();
    if (!QFile::copy(path, alone))
        return -1;
    return dbtest::openFarm(alone)->scalar(QStringLiteral("SELECT count(*) FROM Personalizado")).toInt();
}

}  // namespace

// A commit that leaves the log long hands its copy into the file to another
// thread: the commit itself copies and syncs nothing more, the file alone
// holds the rows once the copy is over, and the close waits for it and
// leaves the file whole and no log behind, as before.
TEST(Durability, LongLogIsCopiedIntoTheFileOnAnotherThread)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    c->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER, Dato BLOB)"));
    const int log = g_logSyncs, file = g_fileSyncs, aside = g_fileSyncsAside;
    workCopy(c, 1500);
    EXPECT_EQ(g_logSyncs, log) << "the work commit waited for the log";
    EXPECT_EQ(g_fileSyncs, file) << "the commit copied the log into the file itself";
    c->waitForLogCopy();
    EXPECT_GT(g_fileSyncsAside, aside);
    EXPECT_EQ(rowsInFileAlone(path), 1500);

    // Farm rows after it wait for their log as ever.
    c->execute(QStringLiteral("UPDATE Animales SET Peso = 61 WHERE Nombre = 'Aurora'"));
    EXPECT_GT(g_logSyncs, log);

    workCopy(c, 1200);
    c->close();  // while the copy runs
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))) << "a handle on the file outlived the close";
    EXPECT_EQ(rowsInFileAlone(path), 1200);
    auto again = openFarm(path);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT Peso FROM Animales WHERE Nombre = 'Aurora'")).toDouble(), 61.0);
}

// A copy long enough by itself to take the log past a few checkpoint
// lengths (a whole history's listing) leaves the log to the other thread
// too: neither it nor the short commits after it wait for the file. Once
// the copy is over the log starts again, and the next such copy does not
// make it longer.
TEST(Durability, OneLongCommitLeavesItsCopyToTheOtherThread)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    c->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER, Dato BLOB)"));
    const qint64 page = c->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 frame = page + 24;
    const int rows = int(6000 * 4096 / page);  // some 6,000 pages: past four lengths of 1,000
    const int file = g_fileSyncs;
    workCopy(c, rows);
    for (int i = 0; i < 3; ++i) {
        db::Transaction t(c, db::Durability::WorkTables);
        c->execute(QStringLiteral("INSERT INTO Personalizado VALUES (?, NULL)"), {-i});
        t.commit();
    }
    EXPECT_EQ(g_fileSyncs, file) << "a commit copied the log into the file itself";
    c->waitForLogCopy();

    c->checkpoint();
    const int start = g_fileSyncs;
    workCopy(c, rows);
    EXPECT_EQ(g_fileSyncs, start) << "the long commit copied the log into the file itself";
    c->waitForLogCopy();
    EXPECT_EQ(rowsInFileAlone(path), rows);
    const qint64 once = QFileInfo(path + QStringLiteral("-wal")).size();
    EXPECT_GT(once, 4 * 1000 * frame);
    workCopy(c, rows);
    EXPECT_EQ(g_fileSyncs, start);
    EXPECT_LT(QFileInfo(path + QStringLiteral("-wal")).size(), once + 1000 * frame) << "the log did not start again";
    c->close();
    auto d = openFarm(path);
    EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Personalizado")).toInt(), rows);
}

// When the second handle cannot copy into this connection's file (the file
// gone from its name, another farm put in its place), nothing is lost and
// nothing reported: the rows stay in the log, the other file is not touched,
// and the connection copies its log itself at the next long commit.
TEST(Durability, LogCopyThatCannotReachTheFileLeavesItToTheConnection)
{
    struct Caso {
        const char* nombre;
        bool otraFinca;
    };
    const Caso casos[] = {{"file gone", false}, {"another farm in its place", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString path = makeFarm();
        const QString aparte = path + QStringLiteral(".aparte");
        auto c = openFarm(path);
        c->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER, Dato BLOB)"));
        ASSERT_TRUE(QFile::rename(path, aparte));
        // Read by its bytes: a handle opened on it here would read our log.
        const auto bytes = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QByteArray otra;
        if (k.otraFinca) {
            ASSERT_TRUE(QFile::copy(makeFarm(), path));
            otra = bytes();
        }
        EXPECT_NO_THROW(workCopy(c, 1500));
        c->waitForLogCopy();
        if (k.otraFinca) {
            EXPECT_EQ(bytes(), otra) << "our log went into another file";
            QFile::remove(path);
        }
        ASSERT_TRUE(QFile::rename(aparte, path));

        const int file = g_fileSyncs;
        c->execute(QStringLiteral("UPDATE Animales SET Peso = 62 WHERE Nombre = 'Aurora'"));
        EXPECT_GT(g_fileSyncs, file) << "the log was left uncopied";
        EXPECT_EQ(rowsInFileAlone(path), 1500);
        const int again = g_fileSyncs;
        workCopy(c, 1400);
        EXPECT_GT(g_fileSyncs, again);
        c->close();

        auto d = openFarm(path);
        EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Personalizado")).toInt(), 1400);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT Peso FROM Animales WHERE Nombre = 'Aurora'")).toDouble(), 62.0);
    }
}

// Commits back to back, each a few pages: the copy on the other handle
// cannot catch up with them, and the log must not grow past a few of its
// checkpoint lengths (the file keeps the longest the log ever was).
TEST(Durability, LogStaysBoundedUnderCommitsBackToBack)
{
    const QString path = makeFarm();
    auto c = openFarm(path);
    c->execute(QStringLiteral("CREATE TABLE Lotes (Fila INTEGER, Dato BLOB)"));
    constexpr qint64 checkpointPages = 1000;  // the engine's checkpoint length
    const qint64 frame = c->scalar(QStringLiteral("PRAGMA page_size")).toLongLong() + 24;
    constexpr int kCommits = 3000;  // about twelve thousand pages in all
    qint64 longest = 0;
    for (int i = 0; i < kCommits; ++i) {
        c->execute(QStringLiteral("INSERT INTO Lotes VALUES (?, randomblob(12000))"), {i});
        longest = std::max(longest, QFileInfo(path + QStringLiteral("-wal")).size());
    }
    EXPECT_LT(longest, 5 * checkpointPages * frame) << "the log reached " << longest / (1024 * 1024) << " MB";
    c->close();
    EXPECT_EQ(openFarm(path)->scalar(QStringLiteral("SELECT count(*) FROM Lotes")).toInt(), kCommits);
}

// A process that ends without closing its farm, while the log's copy runs
// on its own thread: every run ends cleanly, the farm is closed on the way
// out (no log left beside it) and holds what was committed. The process is
// this test binary started afresh, so the exit runs its handlers in the
// order a program's own exit does.
TEST(Durability, ExitWithoutClosingClosesTheFarmFirst)
{
    if (const QByteArray farm = qgetenv("VESK_SALIDA_SIN_CERRAR"); !farm.isEmpty()) {
        auto* c = new std::shared_ptr<db::Connection>(openFarm(QString::fromLocal8Bit(farm)));
        (*c)->execute(QStringLiteral("CREATE TABLE Personalizado (Animal INTEGER, Dato BLOB)"));
        workCopy(*c, 1500);  // starts the copy of the log on its own thread
        std::exit(0);
    }
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        const QString path = makeFarm();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const QByteArray farm = QFile::encodeName(path);
            ::setenv("VESK_SALIDA_SIN_CERRAR", farm.constData(), 1);
            char filtro[] = "--gtest_filter=Durability.ExitWithoutClosingClosesTheFarmFirst";
            char* argv[] = {const_cast<char*>("test_db_durability"), filtro, nullptr};
            ::execv("/proc/self/exe", argv);
            _exit(4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))) << "the farm was not closed at exit";
        EXPECT_EQ(rowsInFileAlone(path), 1500);
    }
}
