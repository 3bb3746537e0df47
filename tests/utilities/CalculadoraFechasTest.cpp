/*
 * Checks the date calculator's arithmetic and its reading of typed text by calling its functions
 * directly, with no window. The sums and differences need no farm and take today's date as an
 * argument, so their results do not depend on the clock. Only the initial gestation days need an
 * open farm, which the fixture at the end provides.
 */
#include "support/FincaPrueba.h"

#include "utilities/CalculadoraFechas.h"

#include <gtest/gtest.h>

using namespace CalculadoraFechas;
using fincaprueba::D;

namespace {

// One calculation: `dias` is the text as typed, and `suma` chooses Sumar or Restar.
struct Caso {
    const char* nombre;
    QDate fecha;
    QString dias;
    bool suma;
    QDate esperada;
};

TEST(CalculadoraFechas, SumaYRestaDias)
{
    const QDate hoy = D("2024-06-10");
    // The fractions show that the time of day counts before it is dropped: 1 March plus 1.5 days
    // is noon on 2 March, but minus 1.5 days is noon on 28 February, two dates back in a leap
    // year.
    const std::vector<Caso> casos = {
        {"parto con 150 dias", D("2024-03-01"), QStringLiteral("150"), true, D("2024-07-29")},
        {"servicio con 150 dias", D("2024-07-29"), QStringLiteral("150"), false, D("2024-03-01")},
        {"sumar cero", D("2024-03-01"), QStringLiteral("0"), true, D("2024-03-01")},
        {"restar cero", D("2024-03-01"), QStringLiteral("0"), false, D("2024-03-01")},
        {"negativo en sumar retrocede", D("2024-03-01"), QStringLiteral("-5"), true, D("2024-02-25")},
        {"negativo en restar avanza", D("2024-03-01"), QStringLiteral("-5"), false, D("2024-03-06")},
        {"decimales: la fecha de fecha mas n dias", D("2024-03-01"), QStringLiteral("1,5"), true, D("2024-03-02")},
        {"decimales hacia atras", D("2024-03-01"), QStringLiteral("1.5"), false, D("2024-02-28")},
        {"vacio da hoy", D("2024-03-01"), QString(), true, hoy},
        {"letras dan hoy", D("2024-03-01"), QStringLiteral("abc"), false, hoy},
    };
    for (const Caso& c : casos) {
        const QDate r = c.suma ? Sumar(c.fecha, c.dias, hoy) : Restar(c.fecha, c.dias, hoy);
        EXPECT_EQ(r, c.esperada) << c.nombre;
    }
}

TEST(CalculadoraFechas, DiferenciaSinSigno)
{
    // From 1 March to 29 July is 31 + 30 + 31 + 30 + 28 = 150 days, whichever date comes first.
    EXPECT_EQ(Diferencia(D("2024-03-01"), D("2024-07-29")), 150);
    EXPECT_EQ(Diferencia(D("2024-07-29"), D("2024-03-01")), 150);
    EXPECT_EQ(Diferencia(D("2024-03-01"), D("2024-03-01")), 0);
}

TEST(CalculadoraFechas, TextosQueSeConservanAlSalir)
{
    EXPECT_TRUE(TextoValido(QStringLiteral("12")));
    EXPECT_TRUE(TextoValido(QStringLiteral("-3,5")));
    EXPECT_FALSE(TextoValido(QStringLiteral("12a")));
    EXPECT_FALSE(TextoValido(QString()));
}

class GestacionDeLaFinca : public fincaprueba::FincaTest {};

TEST_F(GestacionDeLaFinca, LaDeLaFincaOCientoCincuenta)
{
    sinParametro(QStringLiteral("DiasGestacion"));
    EXPECT_EQ(DiasGestacionInicial(finca->conexion().get()), QStringLiteral("150"));
    parametro(QStringLiteral("DiasGestacion"), QStringLiteral("147"));
    EXPECT_EQ(DiasGestacionInicial(finca->conexion().get()), QStringLiteral("147"));
    // A row with an empty value gives the empty value.
    parametro(QStringLiteral("DiasGestacion"), QStringLiteral(""));
    // A null QString equals an empty one, so either passes; what matters is that 150 does not
    // replace a stored empty value.
    EXPECT_EQ(DiasGestacionInicial(finca->conexion().get()), QString());
    EXPECT_EQ(DiasGestacionInicial(nullptr), QStringLiteral("150"));
}

}  // namespace
