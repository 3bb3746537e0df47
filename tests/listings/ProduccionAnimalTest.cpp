/*
 * Checks the daily weight gains and milk totals computed for each animal against figures worked
 * out by hand. The tests store calvings, weighings, milk recordings and dry-offs in a test farm,
 * then pass its connection to GananciasDiarias or ProduccionesLecheras and look results up by
 * animal id. Results are compared as formatted text, so rounding and thousands separators are
 * under test too. Rows must be stored before the call, since the result is held in a constant and
 * later inserts need a fresh call.
 */
#include "FincaListados.h"

#include "listings/columns/ProduccionAnimal.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

class ProduccionAnimal : public FincaListadosTest {};

TEST_F(ProduccionAnimal, GananciaEntreLasDosUltimasPesadas)
{
    const qint32 a = animal("a"), b = animal("b"), c = animal("c"), d = animal("d");
    pesaje(a, QDate(2024, 1, 1), 20);
    pesaje(a, QDate(2024, 3, 1), 30.4);
    pesaje(a, QDate(2024, 4, 30), 36.5);  // read as 36: 5.6 kg in 60 days
    pesaje(b, QDate(2024, 1, 1), 30);
    pesaje(c, QDate(2024, 1, 1), 10);
    pesaje(c, QDate(2024, 1, 3), 13);     // 1,500 g a day
    pesaje(d, QDate(2024, 1, 1), 10);
    pesaje(d, QDate(2024, 1, 1), 11);     // two on one day
    const qint32 e = animal("e");
    pesaje(e, QDate(2024, 1, 1), 33.7);
    pesaje(e, QDate(2024, 1, 9), 35);     // 162.5 g a day, held just below its half
    const qint32 m = animal("m");
    pesaje(m, QDate(2024, 1, 1), 40);
    pesaje(m, QDate(2024, 1, 1), 30);     // entered last, but the lighter comes first
    pesaje(m, QDate(2024, 1, 11), 50);    // 10 kg in 10 days from the heavier
    const auto g = GananciasDiarias(*finca->conexion());
    EXPECT_EQ(g.value(m), "1,000");
    // In binary, 35 - 33.7 falls a hair short of 1.3, so plain rounding of the grams would give
    // 162.
    EXPECT_EQ(g.value(e), "163");
    EXPECT_EQ(g.value(a), "93");
    // One weighing gives no interval to measure, yet the animal still has an entry.
    EXPECT_EQ(g.value(b), "-");
    EXPECT_EQ(g.value(c), "1,500");
    // Zero days between the two weighings leave nothing to divide by, so the text is empty.
    EXPECT_EQ(g.value(d), "");
    EXPECT_FALSE(g.contains(animal("f")));
}

TEST_F(ProduccionAnimal, UnaSolaPesadaEnLaFincaDaCero)
{
    const qint32 a = animal("a");
    pesaje(a, QDate(2024, 1, 1), 20);
    // Animal b above also has a single weighing but gets "-"; there the farm holds other animals'
    // weighings.
    EXPECT_EQ(GananciasDiarias(*finca->conexion()).value(a), "0");
}

TEST_F(ProduccionAnimal, LecheDeLaUltimaLactanciaHastaElCorte)
{
    const qint32 vaca = animal("vaca"), toro = animal("toro", false);
    const QDate d0(2023, 1, 10);
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, 1)", {vaca, d0.addDays(-5)});
    // The 99 litres of day 400 lie past the cut-off at day 320 and must not count.
    for (const auto& [dias, litros] : {std::pair{0, 10.0}, {300, 10.0}, {310, 20.0}, {400, 99.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                        {vaca, d0.addDays(dias), litros});
    const auto l = ProduccionesLecheras(*finca->conexion(), d0.addDays(320));
    ASSERT_TRUE(l.contains(vaca));
    // The first recording counts once, then each interval adds its days times the mean of its two
    // ends: 10 + 300 × 10 + 10 × 15 = 3160. The ten days after the last recording add nothing.
    EXPECT_EQ(l[vaca].total, "3160");
    EXPECT_EQ(l[vaca].promedio, "9.84");
    // The 305 days run from the first recording, so the second interval gives only 5 of its 10
    // days: 10 + 3000 + 5 × 15.
    EXPECT_EQ(l[vaca].total305, "3085");
    // Days 0 to 320 with both ends counted; the five days since calving are left out.
    EXPECT_EQ(l[vaca].dias, "321");
    EXPECT_FALSE(l.contains(toro));
    // A cut-off on the calving day: the lactation began on or after it.
    EXPECT_FALSE(ProduccionesLecheras(*finca->conexion(), d0.addDays(-5)).contains(vaca));
    // Dried off before the cut-off: the lactation ends there.
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {vaca, d0.addDays(9)});
    const auto s = ProduccionesLecheras(*finca->conexion(), d0.addDays(320));
    EXPECT_EQ(s[vaca].dias, "10");
    // Only the day 0 recording precedes the dry-off, so no interval is added to its 10 litres.
    EXPECT_EQ(s[vaca].total, "10");
}

// A day's recordings walk as the lactation's read by date returns them
// (through the index by animal, date and litres): by their time of day, and
// those of one moment by their litres, whatever order they were keyed in.
TEST_F(ProduccionAnimal, LosControlesDeUnDiaComoLosLeeLaFinca)
{
    const std::vector<std::pair<const char*, double>> comoLosLee{
        {"2024-01-20", 5.0},       {"2024-03-01", 10.0},       {"2024-03-01", 20.0},
        {"2024-04-01 07:00", 2.0}, {"2024-04-01 18:00", 30.0}, {"2024-06-01", 8.0}};
    const qint32 enOrden = animal("en orden"), alReves = animal("al reves");
    for (const qint32 vaca : {enOrden, alReves})
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-10', 1)", {vaca});
    for (const auto& [d, l] : comoLosLee)
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {enOrden, d, l});
    // Swaps the two recordings of March 1 and the two of April 1, leaving the days themselves in
    // order.
    for (const size_t i : {0, 2, 1, 4, 3, 5})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                        {alReves, comoLosLee[i].first, comoLosLee[i].second});
    QList<double> leidos;
    db::Statement st = finca->conexion()->prepare("SELECT Litros FROM ControlLechero WHERE IDAnimal = ? "
                                                  "AND Fecha >= '2024-01-10' AND Fecha < '2024-07-02' ORDER BY Fecha");
    st.bind(1, alReves);
    while (st.next())
        leidos << st.real(0);
    // Confirms the order of the read itself first, because ORDER BY Fecha alone does not settle
    // the tie on March 1.
    ASSERT_EQ(leidos, (QList<double>{5, 10, 20, 2, 30, 8}));

    const auto l = ProduccionesLecheras(*finca->conexion(), QDate(2024, 6, 30));
    ASSERT_TRUE(l.contains(enOrden) && l.contains(alReves));
    // 5 + 41 × 7.5 + 31 × 11 + 61 × 19 = 1812.5, rounded up. Pairs within one day span zero days,
    // but their order decides which litres border the neighbouring intervals.
    EXPECT_EQ(l[alReves].total.toStdString(), "1813");  // keyed order: 1443
    for (const auto& [a, b] : {std::pair{l[alReves].total, l[enOrden].total}, {l[alReves].promedio, l[enOrden].promedio},
                               {l[alReves].total305, l[enOrden].total305}, {l[alReves].dias, l[enOrden].dias}})
        EXPECT_EQ(a.toStdString(), b.toStdString());
}

TEST_F(ProduccionAnimal, DosRegistrosDiezDiasAparteConCorteA20Dias)
{
    const qint32 vaca = animal("vaca");
    const QDate d0(2024, 2, 1);
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, 1)", {vaca, d0.addDays(-3)});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, 2), (?, ?, 4)",
                    {vaca, d0, vaca, d0.addDays(10)});
    const auto l = ProduccionesLecheras(*finca->conexion(), d0.addDays(20));
    // 2 for the first day plus 10 days at a mean of 3.
    EXPECT_EQ(l[vaca].total, "32");
    EXPECT_EQ(l[vaca].dias, "21");
    // 32 litres over all 21 days, not just the 11 up to the last recording.
    EXPECT_EQ(l[vaca].promedio, "1.52");
    EXPECT_EQ(l[vaca].total305, "32");
}

}  // namespace
