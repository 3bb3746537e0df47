// A writer killed in the middle of its work leaves a sound file that holds
// every transaction it saw committed.
#include "DbTestUtil.h"

#include <gtest/gtest.h>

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

// The syncs of the write-ahead log this process asked for, whoever asked
// (the engine or the connection): seen on the way to the C library's own.
std::atomic<int> g_logSyncs{0};

void countIfLog(int fd)
{
    char link[PATH_MAX] = {};
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
    if (n > 4 && std::string_view(link, size_t(n)).ends_with("-wal"))
        ++g_logSyncs;
}

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd)
{
    countIfLog(fd);
    static const auto f = real<int (*)(int)>("fsync");
    return f(fd);
}

extern "C" int fdatasync(int fd)
{
    countIfLog(fd);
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
