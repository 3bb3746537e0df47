// The gate on a connection's writes, on a real file whose write lock another
// connection holds (as the day's check of an open farm does): a held write
// waits for the word and goes in once the lock is let go and the gate
// opens, a refused one is refused at once with the gate's reason, and
// reads and the connection's own temporary tables never wait.
#include "DbTestUtil.h"

#include "core/db/WriteGate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace dbtest;

namespace {

constexpr int kTodaUnaVida = 600000;  // a wait that, taken, would fail the test by its timeout

const QString kRetenida = QStringLiteral("Se está verificando.");

qint64 notas(db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM Notas")).toLongLong();
}

struct Escritura {
    bool hecha = false;
    std::optional<db::Error> error;
};

// A note written on a connection of its own thread, under `gate`.
std::thread escribir(const QString& path, const std::shared_ptr<db::WriteGate>& gate, Escritura& fin)
{
    return std::thread([path, gate, &fin] {
        db::OpenOptions sinEspera;
        sinEspera.busyTimeoutMs = 0;
        auto c = db::Connection::open(path, farmKey(), sinEspera);
        c->setWriteGate(gate, kTodaUnaVida);
        try {
            c->execute(QStringLiteral("INSERT INTO Notas VALUES ('tras la palabra', '2024-03-01')"));
            fin.hecha = true;
        } catch (const db::Error& e) {
            fin.error = e;
        }
    });
}

// Until the write is waiting for the word (it cannot go in before).
void esperarQueEspere(const db::WriteGate& gate)
{
    while (gate.waiting() == 0)
        std::this_thread::yield();
}

class WriteGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = makeFarm();
        holder = openFarm(path);
        holder->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void TearDown() override
    {
        if (holder->isOpen())
            holder->close();  // its transaction ends undone
    }
    void soltar()
    {
        holder->executeScript(QStringLiteral("ROLLBACK"));
        holder->close();
    }

    QString path;
    std::shared_ptr<db::Connection> holder;
};

// A write that meets the lock while the gate is held waits for the word;
// the holder lets the lock go, the gate opens and the row goes in.
TEST_F(WriteGateTest, HeldWriteWaitsAndGoesInOnceOpen)
{
    const auto gate = std::make_shared<db::WriteGate>(kRetenida);
    Escritura fin;
    std::thread t = escribir(path, gate, fin);
    esperarQueEspere(*gate);
    EXPECT_EQ(notas(*holder), 2);
    soltar();
    gate->open();
    t.join();
    EXPECT_TRUE(fin.hecha);
    EXPECT_FALSE(fin.error);
    EXPECT_EQ(notas(*openFarm(path)), 3);
}

// A write waiting when the gate refuses hears the reason; nothing went in.
TEST_F(WriteGateTest, WaitingWriteHearsTheRefusal)
{
    const auto gate = std::make_shared<db::WriteGate>(kRetenida);
    Escritura fin;
    std::thread t = escribir(path, gate, fin);
    esperarQueEspere(*gate);
    gate->refuse(QStringLiteral("Está dañada."));
    t.join();
    EXPECT_FALSE(fin.hecha);
    ASSERT_TRUE(fin.error);
    EXPECT_EQ(fin.error->number, db::err::kLocked);
    EXPECT_EQ(fin.error->description, QStringLiteral("Está dañada."));
    soltar();
    EXPECT_EQ(notas(*openFarm(path)), 2);
}

// Refused, every write is refused at once (a wait would run to the test's
// timeout) with the reason, a transaction's BEGIN as well; reads and the
// connection's temporary tables go on. Held with no time left, a write hears
// the held reason; without the gate, the engine's own "locked" comes back.
TEST_F(WriteGateTest, RefusedWritesAreRefusedAtOnceReadsGoOn)
{
    db::OpenOptions largo;
    largo.busyTimeoutMs = kTodaUnaVida;
    auto c = db::Connection::open(path, farmKey(), largo);
    const auto gate = std::make_shared<db::WriteGate>(kRetenida);
    gate->refuse(QStringLiteral("Está dañada."));
    c->setWriteGate(gate, kTodaUnaVida);
    for (const QString& sql : {QStringLiteral("INSERT INTO Notas VALUES ('no', '2024-03-02')"),
                               QStringLiteral("UPDATE Animales SET Peso = 1"), QStringLiteral("BEGIN IMMEDIATE")}) {
        try {
            c->execute(sql);
            ADD_FAILURE() << "written: " << sql.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kLocked) << sql.toStdString();
            EXPECT_EQ(e.description, QStringLiteral("Está dañada.")) << sql.toStdString();
        }
    }
    EXPECT_THROW({ db::Transaction t(c); }, db::Error);
    EXPECT_EQ(c->transactionDepth(), 0);
    EXPECT_EQ(notas(*c), 2);
    c->executeScript(QStringLiteral("CREATE TEMP TABLE Vistos (id INTEGER); INSERT INTO Vistos VALUES (1);"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM temp.Vistos")).toInt(), 1);

    const auto sinTiempo = std::make_shared<db::WriteGate>(kRetenida);
    c->setWriteGate(sinTiempo, 0);
    try {
        c->execute(QStringLiteral("DELETE FROM Notas"));
        ADD_FAILURE() << "deleted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description, kRetenida);
    }

    db::OpenOptions sinEspera;
    sinEspera.busyTimeoutMs = 0;
    auto sinPuerta = db::Connection::open(path, farmKey(), sinEspera);
    sinPuerta->setWriteGate(gate, kTodaUnaVida);
    sinPuerta->setWriteGate(nullptr);
    try {
        sinPuerta->execute(QStringLiteral("DELETE FROM Notas"));
        ADD_FAILURE() << "deleted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kLocked);
        EXPECT_NE(e.description, QStringLiteral("Está dañada."));
    }
    soltar();
    EXPECT_EQ(notas(*openFarm(path)), 2);
}

// With a waiter, a held write leaves the engine and waits in the waiter, on
// its own thread: the connection reads meanwhile, the lock is let go and
// the gate opens from there, and the write goes in, once. A waiter that
// gives up refuses the write with the held reason. A write inside a
// transaction of its own waits inside the engine as before, unseen.
TEST_F(WriteGateTest, AWaiterWaitsOutsideTheEngine)
{
    auto c = openFarm(path);
    const auto gate = std::make_shared<db::WriteGate>(kRetenida);
    std::shared_ptr<db::WriteGate> actual = gate;
    int llamadas = 0;
    bool rendirse = true;
    gate->setWaiter([&](const std::function<bool()>& unPoco) {
        ++llamadas;
        EXPECT_EQ(notas(*c), 2);
        EXPECT_TRUE(unPoco());
        if (rendirse)
            return;
        soltar();
        actual->open();
        EXPECT_FALSE(unPoco());
    });
    c->setWriteGate(gate, kTodaUnaVida);
    try {
        c->execute(QStringLiteral("INSERT INTO Notas VALUES ('rendida', '2024-03-04')"));
        ADD_FAILURE() << "written";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kLocked);
        EXPECT_EQ(e.description, kRetenida);
    }
    EXPECT_EQ(llamadas, 1);

    c->executeScript(QStringLiteral("BEGIN"));
    std::thread palabra([&] {
        esperarQueEspere(*gate);
        gate->refuse(QStringLiteral("Está dañada."));
    });
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO Notas VALUES ('dentro', '2024-03-04')")), db::Error);
    palabra.join();
    c->executeScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(llamadas, 1);

    const auto otra = std::make_shared<db::WriteGate>(kRetenida);
    otra->setWaiter(gate->waiter());
    actual = otra;
    c->setWriteGate(otra, kTodaUnaVida);
    rendirse = false;
    {
        db::Transaction t(c);  // its BEGIN meets the lock
        c->execute(QStringLiteral("INSERT INTO Notas VALUES ('tras la espera', '2024-03-04')"));
        t.commit();
    }
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(notas(*c), 3);
}

// Once open, the gate's connection writes as any other, and a later word
// changes nothing.
TEST_F(WriteGateTest, OpenGateWritesAsBefore)
{
    soltar();
    auto c = openFarm(path);
    const auto gate = std::make_shared<db::WriteGate>(kRetenida);
    gate->open();
    gate->refuse(QStringLiteral("tarde"));
    EXPECT_EQ(gate->state(), db::WriteGate::State::Open);
    EXPECT_TRUE(gate->reason().isEmpty());
    c->setWriteGate(gate, kTodaUnaVida);
    c->execute(QStringLiteral("INSERT INTO Notas VALUES ('sí', '2024-03-03')"));
    EXPECT_EQ(notas(*c), 3);
}

}  // namespace
