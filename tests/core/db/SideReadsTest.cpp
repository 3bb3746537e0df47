#include "core/db/SideReads.h"

#include "DbTestUtil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <set>

namespace {

// The weighings as a listing would read them: count, weights summed, the
// latest date.
QString pesajes(db::Connection& c)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT count(*), total(Peso), max(Fecha) FROM Pesajes"));
    EXPECT_TRUE(st.next());
    return QStringLiteral("%1|%2|%3")
        .arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString());
}

// Where each read ran: on the connection itself or on a handle beside it.
struct Lectura {
    db::Connection* en = nullptr;
    QString filas;
};

db::SideReads::Read leer(Lectura& l)
{
    return [&l](db::Connection& h) {
        l.en = &h;
        l.filas = pesajes(h);
    };
}

}  // namespace

using db::SideReads;

// Reads go beside the connection only inside its own outer transaction of
// work tables, where nobody can commit and it holds no farm row uncommitted;
// either way each read gives the rows the connection gives.
TEST(SideReads, ReadTheConnectionsRowsOnlyWhereNoFarmRowIsPending)
{
    struct Caso {
        const char* nombre;
        std::optional<db::Durability> fuera, dentro;
        bool farmRow;  // a weighing written inside, not committed
        bool beside;
    };
    const Caso casos[] = {
        {"no transaction", std::nullopt, std::nullopt, false, false},
        {"work tables", db::Durability::WorkTables, std::nullopt, false, true},
        {"work tables in work tables", db::Durability::WorkTables, db::Durability::WorkTables, false, true},
        {"farm rows pending", db::Durability::Farm, std::nullopt, true, false},
        {"farm rows nested in work tables", db::Durability::WorkTables, db::Durability::Farm, true, false},
    };
    const QString path = dbtest::makeFarm();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto c = dbtest::openFarm(path);
        const QString antes = pesajes(*c);
        std::optional<db::Transaction> fuera, dentro;
        if (k.fuera)
            fuera.emplace(c, *k.fuera);
        if (k.dentro)
            dentro.emplace(c, *k.dentro);
        if (k.farmRow)
            c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (3, '2025-05-05', 7)"));
        c->execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Trabajo (x)"));
        const QString esperadas = pesajes(*c);
        EXPECT_EQ(esperadas != antes, k.farmRow);

        Lectura a, b;
        // The hook sees each handle beside before its read, none otherwise.
        std::mutex m;
        std::set<db::Connection*> abiertas;  // a freed handle's address may come again
        int aperturas = 0;
        SideReads::setOnOpen([&](db::Connection& h) {
            const std::lock_guard<std::mutex> g(m);
            abiertas.insert(&h);
            ++aperturas;
        });
        {
            SideReads r(*c);
            EXPECT_EQ(r.sideBySide(), k.beside);
            r.start(leer(a));
            r.start(leer(b));
            r.wait();
        }
        SideReads::setOnOpen(nullptr);
        for (const Lectura* l : {&a, &b}) {
            EXPECT_EQ(l->filas.toStdString(), esperadas.toStdString());
            EXPECT_EQ(l->en != c.get(), k.beside);
            EXPECT_EQ(abiertas.count(l->en), k.beside ? 1u : 0u);
        }
        EXPECT_EQ(aperturas, k.beside ? 2 : 0);
    }
}

// A read whose handle fails runs again on the connection: a handle that
// cannot open (the file moved away under the open connection) or a read
// the handle cannot make (the connection's temporary table). An error on
// the connection too is the plain read's.
TEST(SideReads, FailureBesideRunsAgainOnTheConnection)
{
    const QString path = dbtest::makeFarm();
    auto c = dbtest::openFarm(path);
    db::Transaction t(c, db::Durability::WorkTables);
    c->execute(QStringLiteral("CREATE TEMP TABLE Trabajo AS SELECT * FROM Pesajes WHERE IDAnimal = 1"));
    const QString esperadas = pesajes(*c);

    {
        // Only a temporary table of the connection answers this.
        QString leida;
        db::Connection* en = nullptr;
        SideReads r(*c);
        ASSERT_TRUE(r.sideBySide());
        r.start([&](db::Connection& h) {
            en = &h;
            leida = h.scalar(QStringLiteral("SELECT group_concat(Peso) FROM temp.Trabajo")).toString();
        });
        r.wait();
        EXPECT_EQ(en, c.get());
        EXPECT_EQ(leida.toStdString(), "50.0,55.5");
    }
    {
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".movida")));
        Lectura l;
        SideReads r(*c);
        r.start(leer(l));
        r.wait();
        EXPECT_EQ(l.en, c.get());
        EXPECT_EQ(l.filas.toStdString(), esperadas.toStdString());
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".movida"), path));
    }
    int plain = 0;
    try {
        c->scalar(QStringLiteral("SELECT count(*) FROM NoHay"));
    } catch (const db::Error& e) {
        plain = e.number;
    }
    ASSERT_NE(plain, 0);
    SideReads r(*c);
    int runs = 0;
    r.start([&](db::Connection& h) {
        ++runs;
        h.scalar(QStringLiteral("SELECT count(*) FROM NoHay"));
    });
    EXPECT_DB_ERROR(r.wait(), plain);
    EXPECT_EQ(runs, 2);
}
