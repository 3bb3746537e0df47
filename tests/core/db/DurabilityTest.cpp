// A writer killed in the middle of its work leaves a sound file that holds
// every transaction it saw committed.
#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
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
