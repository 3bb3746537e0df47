// A set of keys reaches a statement through a temporary table, however many.
#include "DbTestUtil.h"

#include "core/db/KeyTable.h"

#include <gtest/gtest.h>

namespace {

// Fills named key sets with db::fillKeyTable and reads them back through the table name it
// returns, by joins, subqueries and counts. Each test opens its own farm file and uses the set
// "seleccion", so a second fill replaces the first. The helper below gives consecutive keys:
// desde(1000, 4999) runs from 1000 to 5998.
QList<qint64> desde(qint64 primero, int cuantos)
{
    QList<qint64> r;
    for (int i = 0; i < cuantos; ++i)
        r << primero + i;
    return r;
}

TEST(KeyTable, FarMoreKeysThanParametersReachTheStatement)
{
    auto c = db::Connection::open(dbtest::makeFarm(), dbtest::farmKey());
    {
        db::Transaction t(c);
        auto st = c->prepare(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-03-01', 1)"));
        // Writes 6,000 weighings, for animals 100 to 6099, so every key from 1000 to 5998 finds
        // exactly one row.
        for (qint64 id = 100; id < 6100; ++id) {
            st.bind(1, id);
            st.run();
            // SQLite refuses new bindings on a statement that has run and was not reset.
            st.reset();
        }
        t.commit();
    }
    // 5,000 keys, one of them twice and one with no row.
    QList<qint64> claves = desde(1000, 4999);
    // The list now has 5,001 entries but 5,000 distinct keys, since 1500 was already in the run.
    // 900000 has no weighing and drops out of the join, which leaves 4,999.
    claves << 1500 << 900000;
    const QString tabla = db::fillKeyTable(*c, QStringLiteral("seleccion"), claves);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 5000);
    const QString sql = QStringLiteral("SELECT COUNT(*), MIN(p.IDAnimal), MAX(p.IDAnimal) FROM Pesajes p JOIN %1 s ON s.id = p.IDAnimal").arg(tabla);
    auto st = c->prepare(sql);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 4999);  // the repeated key doubles no row
    EXPECT_EQ(st.value(1).toLongLong(), 1000);
    EXPECT_EQ(st.value(2).toLongLong(), 5998);

    // A new set replaces the old one under the same name.
    db::fillKeyTable(*c, QStringLiteral("seleccion"), {1, 2});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(id) FROM %1").arg(tabla)).toString(), QStringLiteral("1,2"));
    db::fillKeyTable(*c, QStringLiteral("seleccion"), {});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 0);
}

TEST(KeyTable, FollowsTheCallersTransaction)
{
    auto c = db::Connection::open(dbtest::makeFarm(), dbtest::farmKey());
    // Filled outside the transaction, so there is a set for the rollback to bring back.
    const QString tabla = db::fillKeyTable(*c, QStringLiteral("seleccion"), {1, 2, 3});
    {
        db::Transaction t(c);
        db::fillKeyTable(*c, QStringLiteral("seleccion"), {7});
        // Filling neither ended the caller's transaction nor left a level of its own open.
        EXPECT_EQ(c->transactionDepth(), 1);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(id) FROM %1").arg(tabla)).toString(), QStringLiteral("7"));
        t.rollback();
    }
    // Rolled back with the caller's work: the previous set is back.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(id) FROM %1").arg(tabla)).toString(), QStringLiteral("1,2,3"));
    EXPECT_EQ(c->transactionDepth(), 0);
}

TEST(KeyTable, WorksOnAFileOpenedReadOnly)
{
    const QString ruta = dbtest::makeFarm();
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    auto c = db::Connection::open(ruta, dbtest::farmKey(), lectura);
    // SQLite keeps temporary tables in a database of their own, so filling one writes nothing to
    // the read-only file.
    const QString tabla = db::fillKeyTable(*c, QStringLiteral("seleccion"), {1, 3});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(Nombre) FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)").arg(tabla))
                  .toString(),
              QStringLiteral("Aurora,Canela"));
}

}  // namespace
