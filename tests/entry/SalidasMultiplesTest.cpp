// One exit for a selection of animals, on a farm from the template: one row
// per animal (updated for one that left before), every open stay closed,
// the animals gone, groups left open, and nothing after a failure.
#include "entry/SalidasMultiples.h"

#include "core/db/Connection.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// Fixture on FincaTest's farm; c() asks for the connection on each call instead of keeping a
// reference.
class SalidasMultiplesTest : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }
    // The default condition 1 is true for every row, so contar(tabla) counts the whole table.
    qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1")) { return finca->contar(tabla, donde, {}); }
};

TEST_F(SalidasMultiplesTest, TresAnimalesUnoYaSalido)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, ValorSalida) VALUES "
                                   "(1, 'A', -1, -1, 0), (2, 'B', -1, 0, 50), (3, 'C', 0, -1, 0), (4, 'D', -1, -1, 0)"));
    // Factura, Peso, Valor and ActaDefuncion are filled here, and date and reason differ from
    // those of the new exit, so any leftover would show.
    finca->ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Factura, Peso, Valor, ActaDefuncion) "
                                   "VALUES (2, '2023-01-05', 2, 'F-9', 40, 300, 'A-1')"));
    // A has two open stays in two paddocks; D (not selected) one.
    finca->ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES "
                                   "(1, 1, '2024-01-01'), (0, 1, '2024-01-02'), (1, 3, '2024-01-01'), (1, 4, '2024-01-01')"));
    finca->ejecutar(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (1, 1, '2024-01-01')"));
    // The date, reason 1 and the destination apply to the whole selection; the null QVariant has
    // to arrive as SQL NULL in Destino.
    const auto r = SalidasMultiples::Registrar(c(), {1, 2, 3}, D("2024-03-01"), 1, QVariant());
    ASSERT_TRUE(r.escrito) << qPrintable(r.error);

    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales")), 3) << "B keeps its one row";
    // Nothing of B's earlier exit is carried over to her new one.
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 2 AND Factura IS NULL AND Peso IS NULL AND "
                                                                     "Valor IS NULL AND ActaDefuncion IS NULL")),
              1);
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDMotivoSalida = 1 AND Destino IS NULL AND "
                                                                     "substr(Fecha, 1, 10) = '2024-03-01' AND Modificado IS NOT NULL "
                                                                     "AND GuidAnimalSalida IS NOT NULL")),
              3);
    // ValorSalida started as 0 for A and C and as 50 for B, and has to be NULL for all three; D
    // keeps Presente = -1 and falls outside the count.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Presente = 0 AND MotivoSalida = 1 AND ValorSalida IS NULL "
                                                              "AND substr(FechaDeSalida, 1, 10) = '2024-03-01'")),
              3);
    // Of the four stays, A's two and C's one are closed.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("FechaSalida IS NULL")), 1) << "only D's stay stays open";
    EXPECT_EQ(contar(QStringLiteral("Grupos"), QStringLiteral("FechaSalida IS NULL")), 1) << "groups stay open";
}

TEST_F(SalidasMultiplesTest, UnFalloTrasElSegundoTramoNoDejaNadaYSinMotivoEsNulo)
{
    // The recursive query makes animals 1 to 5000 in one statement, enough for the callback below
    // to be called at least twice.
    finca->ejecutar(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
                                   "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) SELECT i, 'N' || i, -1, -1 FROM s"));
    QList<qint64> ids;
    for (int i = 1; i <= 5000; ++i)
        ids << i;
    int pasos = 0;
    // The callback returns true to go on: the first call gives 1 < 2, the second 2 < 2, which is
    // false and stops the write midway.
    const auto fallo = SalidasMultiples::Registrar(c(), ids, D("2024-03-01"), QVariant(), QVariant(),
                                                   [&](const QString&, int) { return ++pasos < 2; });
    EXPECT_FALSE(fallo.escrito);
    EXPECT_FALSE(fallo.error.isEmpty());
    // Zero and not a partial count: what was written before the stop is undone with the rest.
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales")), 0);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Presente = 0")), 0);
    EXPECT_EQ(finca->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    // The same selection goes through after the failure, this time with no callback, and the null
    // reason is stored as NULL and not as 0.
    ASSERT_TRUE(SalidasMultiples::Registrar(c(), ids, D("2024-03-01"), QVariant(), QVariant()).escrito);
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDMotivoSalida IS NULL AND Destino IS NULL")), 5000);
    // An empty selection writes nothing and is no failure.
    const auto vacio = SalidasMultiples::Registrar(c(), {}, D("2024-03-01"), 1, 1);
    // escrito alone cannot tell an empty selection from a failure; a caller has to look at error
    // as well.
    EXPECT_TRUE(vacio.error.isEmpty());
    EXPECT_FALSE(vacio.escrito);
}

}  // namespace
