// The run's twelve periods and the value texts, without a farm.

#include "multifarm/PeriodosMultifinca.h"
#include "multifarm/ValoresMultifinca.h"

#include <gtest/gtest.h>

namespace {

// Checks by table which dates bound the twelve periods of a run, and which texts and keyed rows
// come out of given figures. Each case holds a run date, one period number and its first and last
// day, both inclusive. Later tests go the other way, from a day to its period number, and then pin
// the rounding rules and the replacing of rows.
struct CasoPeriodo {
    QDate hoy;
    int numero;
    QDate inicio, fin;
};

TEST(PeriodosMultifinca, CadaCorridaTomaLosDoceMesesAnterioresAlSuyo)
{
    // Period 12 ends with the month before the run's. Earlier ends keep that day number, or the
    // month's last day if it is shorter, and a start follows the previous end. For 2026-12-16 the
    // ends are 30 November, 30 October and 30 September, so period 11 is 1 to 30 October and
    // period 12 begins on 31 October.
    const CasoPeriodo casos[] = {
        {{2026, 12, 16}, 12, {2026, 10, 31}, {2026, 11, 30}},
        {{2026, 12, 16}, 11, {2026, 10, 1}, {2026, 10, 30}},
        {{2026, 12, 16}, 10, {2026, 8, 31}, {2026, 9, 30}},
        {{2026, 12, 16}, 3, {2026, 1, 31}, {2026, 2, 28}},
        {{2026, 12, 16}, 1, {2025, 12, 1}, {2025, 12, 30}},
        {{2027, 1, 10}, 12, {2026, 12, 1}, {2026, 12, 31}},
        {{2027, 1, 10}, 2, {2026, 2, 1}, {2026, 2, 28}},
        {{2027, 1, 10}, 1, {2026, 1, 1}, {2026, 1, 31}},
        {{2027, 3, 5}, 12, {2027, 1, 29}, {2027, 2, 28}},
        {{2027, 3, 5}, 11, {2026, 12, 29}, {2027, 1, 28}},
        {{2027, 3, 5}, 1, {2026, 3, 1}, {2026, 3, 28}},
        {{2024, 5, 10}, 12, {2024, 3, 31}, {2024, 4, 30}},
        {{2024, 5, 10}, 11, {2024, 3, 1}, {2024, 3, 30}},
        {{2024, 3, 1}, 12, {2024, 1, 30}, {2024, 2, 29}},
        {{2024, 3, 31}, 12, {2024, 1, 30}, {2024, 2, 29}},
        {{2024, 3, 31}, 11, {2023, 12, 30}, {2024, 1, 29}},
    };
    for (const CasoPeriodo& c : casos) {
        const PeriodosMultifinca p(c.hoy);
        SCOPED_TRACE(c.hoy.toString(Qt::ISODate).toStdString() + " periodo " + std::to_string(c.numero));
        EXPECT_EQ(p[c.numero].numero, c.numero);
        EXPECT_EQ(p[c.numero].inicio, c.inicio);
        EXPECT_EQ(p[c.numero].fin, c.fin);
    }
    // Contiguous, each one starting the day after the one before.
    const PeriodosMultifinca p(QDate(2027, 3, 5));
    for (int n = 2; n <= 12; ++n)
        EXPECT_EQ(p[n].inicio, p[n - 1].fin.addDays(1)) << n;
}

TEST(PeriodosMultifinca, UnDiaCaeEnElPeriodoQueLoContiene)
{
    const PeriodosMultifinca p(QDate(2024, 5, 10));
    EXPECT_EQ(p.NumeroDe(QDate(2024, 3, 31)), 12);
    EXPECT_EQ(p.NumeroDe(QDate(2024, 3, 30)), 11);
    EXPECT_EQ(p.NumeroDe(QDate(2024, 4, 30)), 12);
    // Zero means no period: the run's own month, a day before period 1 and a null date.
    EXPECT_EQ(p.NumeroDe(QDate(2024, 5, 1)), 0);
    EXPECT_EQ(p.NumeroDe(QDate(2023, 5, 1)), 1);
    EXPECT_EQ(p.NumeroDe(QDate(2023, 4, 30)), 0);
    EXPECT_EQ(p.NumeroDe(QDate()), 0);
}

TEST(ValoresMultifinca, LosTextosDeLosValores)
{
    using V = ValoresMultifinca;
    EXPECT_EQ(V::Formato(5.0 / 4.0, 2), "1.25");
    // 0.125 and the halves below are exact in binary, so they are true ties, and they round away
    // from zero.
    EXPECT_EQ(V::Formato(1.0 / 8.0, 2), "0.13");
    EXPECT_EQ(V::Formato(45.0 * 100 / 60.0, 1), "75.0");
    EXPECT_EQ(V::Formato(102.5, 0), "103");
    EXPECT_EQ(V::Formato(30.5, 0), "31");
    EXPECT_EQ(V::Formato(30.2, 0), "30");
    EXPECT_EQ(V::Formato(4.5, 0), "5");
    EXPECT_EQ(V::Numero(10.0 / 3.0), "3.33333333333333");
    EXPECT_EQ(V::Numero(4.0 / 3.0), "1.33333333333333");
    EXPECT_EQ(V::Numero(2.5), "2.5");
    // Ties go to the even neighbour here, so 2.5 gives 2, where Formato would give 3.
    EXPECT_EQ(V::RedondeoPar(2.5), 2);
    EXPECT_EQ(V::RedondeoPar(3.5), 4);

    // One row per key: a key given again keeps its place with the new value.
    V v;
    v.Defecto("pobtTotAnimales");
    // Defecto fills the "_0" row and Poner the "_12" row, so the three calls leave two rows.
    v.Poner("pobtTotAnimales", 12, "3");
    v.Poner("pobtTotAnimales", 12, "4");
    ASSERT_EQ(v.filas().size(), 2u);
    EXPECT_EQ(v.valor("pobtTotAnimales_0"), "0");
    EXPECT_EQ(v.valor("pobtTotAnimales_12"), "4");
}

}  // namespace
