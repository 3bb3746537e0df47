// One animal's valuation history: the points of its curve and its values.

#include "support/FincaPrueba.h"

#include "animals/FichaAnimal.h"
#include "economy/HistorialValor.h"

#include <gtest/gtest.h>

namespace {

using namespace HistorialValor;

TEST(HistorialValor, TresCierresDanDiezPuntosSobreLaRecta)
{
    // The 59 days between the first and last closing are cut into nine steps, which puts the
    // points at days 0, 7, 14, 20, 27, 33, 40, 46, 53 and 59. Each value lies on the line between
    // its two nearest closings: day 7 gives 100 + 30 * 7 / 28 = 107.5, and day 33, five days into
    // March, gives 130 + 30 * 5 / 31 = 134.8387.
    const QList<Cierre> cierres{{QDate(2023, 1, 31), 100}, {QDate(2023, 2, 28), 130}, {QDate(2023, 3, 31), 160}};
    const auto puntos = Puntos(QDate(2023, 1, 1), cierres);
    const struct {
        const char* edad;
        double valor;
    } esperados[] = {{"0a 0m 30d", 100},     {"0a 1m 6d", 107.5},    {"0a 1m 13d", 115},     {"0a 1m 19d", 121.4286},
                     {"0a 1m 26d", 128.9286}, {"0a 2m 2d", 134.8387}, {"0a 2m 9d", 141.6129}, {"0a 2m 15d", 147.4194},
                     {"0a 2m 22d", 154.1935}, {"0a 2m 28d", 160}};
    ASSERT_EQ(puntos.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(puntos[i].edad, QString::fromLatin1(esperados[i].edad));
        // The expected values are written to four decimals, hence the tolerance.
        EXPECT_NEAR(puntos[i].valor, esperados[i].valor, 1e-4);
    }
    // One closing, one point; two five days apart, one a day.
    ASSERT_EQ(Puntos(QDate(2023, 1, 1), {cierres[0]}).size(), 1);
    const auto cinco = Puntos(QDate(2023, 1, 1), {{QDate(2023, 1, 1), 10}, {QDate(2023, 1, 6), 20}});
    ASSERT_EQ(cinco.size(), 6);
    EXPECT_DOUBLE_EQ(cinco.first().valor, 10);
    EXPECT_DOUBLE_EQ(cinco.last().valor, 20);
    EXPECT_TRUE(Puntos(QDate(2023, 1, 1), {}).isEmpty());
    // Without a birth date there is no age to place a point at.
    EXPECT_TRUE(Puntos(QDate(), cierres).isEmpty());
}

TEST(HistorialValor, LaEdadEnTexto)
{
    // The texts fit a year of 365 days and a month of a twelfth of it, with fractions of a day
    // cut. For 1000 days, two years leave 270, and eight months leave 26 and a fraction.
    const struct {
        int dias;
        const char* texto;
    } casos[] = {{0, "0a 0m 0d"}, {30, "0a 0m 30d"}, {364, "0a 11m 29d"}, {365, "1a 0m 0d"}, {400, "1a 1m 4d"}, {1000, "2a 8m 26d"}};
    for (const auto& c : casos)
        EXPECT_EQ(FichaAnimal::TextoEdad(c.dias), QString::fromLatin1(c.texto)) << c.dias;
}

TEST(HistorialValor, LosCierresYLosValoresDelAnimal)
{
    fincaprueba::FincaAbierta f;
    f.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento, ValorIngreso, ValorSalida) VALUES"
                              " (1, 'C1', -1, -1, '2023-01-01', 200, NULL), (2, 'X1', -1, 0, '2023-01-01', -1, 0)"));
    // February goes in before January to prove that the closings come back in date order, and X1's
    // row that they are those of one animal.
    f.ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor) VALUES"
                              " (1, 2023, 2, 130), (1, 2023, 1, 100), (2, 2023, 1, 5)"));
    const auto cierres = Cierres(*f.conexion(), 1);
    ASSERT_EQ(cierres.size(), 2);
    // A closing stores only year and month; its date is the last day of that month.
    EXPECT_EQ(cierres[0].fecha, QDate(2023, 1, 31));
    EXPECT_EQ(cierres[1].fecha, QDate(2023, 2, 28));
    const auto presente = ValoresAnimal(*f.conexion(), 1);
    EXPECT_EQ(presente.entrada, QStringLiteral("200"));
    // No exit value at all means the animal is still present. X1 has left, so its exit value
    // exists but is an empty text, because the stored amount is 0; its entry of -1 is shown empty
    // too.
    EXPECT_FALSE(presente.salida.has_value());
    const auto salida = ValoresAnimal(*f.conexion(), 2);
    EXPECT_TRUE(salida.entrada.isEmpty());
    ASSERT_TRUE(salida.salida.has_value());
    EXPECT_TRUE(salida.salida->isEmpty());
    // Both titles must sort by the same key, since a month alone does not place a closing in time.
    EXPECT_EQ(OrdenPorTitulo(QStringLiteral("Mes")), OrdenPorTitulo(QStringLiteral("Año")));
}

}  // namespace
