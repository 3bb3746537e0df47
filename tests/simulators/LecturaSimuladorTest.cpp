// How the simulator pages read and write numbers: the leading and the strict
// reading, and the patterns the chains write with.

#include "simulators/LecturaSimulador.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LecturaSimulador;
using namespace Qt::StringLiterals;

namespace {

// Checks both directions of the simulators' number handling, from typed text to a double and from
// a double to the text shown in a box, and the same for dates. Each test passes literals to the
// free functions of LecturaSimulador and compares the result with a fixed value. No state is
// shared, so the tests can run in any order.
TEST(LecturaSimulador, NumeroInicialComoLoLeeLaPagina)
{
    // Blanks within the number are skipped and reading stops at the first character that cannot
    // continue it: "1 2" gives 12, "3,5" gives 3, and "2E" gives 2. D works as an exponent like E,
    // and &H1F is 1 * 16 + 15 = 31.
    const struct {
        const char* texto;
        double numero;
    } casos[] = {
        {"1 2", 12},     {"3,5", 3},     {"1.5E2", 150}, {".5", 0.5},    {"&H1F", 31},  {"&O17", 15},
        {"abc", 0},      {"", 0},        {"-2", -2},     {"12.5kg", 12.5}, {"1D3", 1000}, {"\t4\n2", 42},
        {"1,234.", 1},   {"2E", 2},      {"00", 0},      {".", 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(NumeroInicial(QString::fromUtf8(c.texto)), c.numero) << c.texto;
}

TEST(LecturaSimulador, NumeroEstrictoPideElTextoEntero)
{
    // Here commas before the point count as thousands separators, whereas the leading reading
    // stops at them.
    EXPECT_EQ(NumeroEstricto(u"1,234.5"), 1234.5);
    EXPECT_EQ(NumeroEstricto(u" 12 "), 12);
    EXPECT_EQ(NumeroEstricto(u"-3.5E1"), -35);
    // Bad or blank text gives an empty optional, not 0, so a caller can tell it from a typed zero.
    for (const char16_t* malo : {u"12abc", u"", u"  ", u".", u"1.2,3", u"abc"})
        EXPECT_FALSE(NumeroEstricto(malo).has_value()) << QString::fromUtf16(malo).toStdString();
}

TEST(LecturaSimulador, PatronesDeLosArboles)
{
    // A # drops a zero digit, a 0 forces it, and the point stays even with no decimals after it: 3
    // under #0.## is "3.". Halves round away from zero, -12.5 to -13, and 1.005 gives 1.01
    // although its double lies slightly below.
    const struct {
        double valor;
        const char16_t* patron;
        const char* texto;
    } casos[] = {
        {0, u"##", ""},
        {12.5, u"##", "13"},
        {0, u"##.", "."},
        {12.4, u"##.", "12."},
        {82.19178, u"##.", "82."},
        {0.25, u"#.0", ".3"},
        {12.34, u"#.0", "12.3"},
        {0, u"#.0", ".0"},
        {0.5, u"##.00", ".50"},
        {1234.5, u"##.00", "1234.50"},
        {365.0 / 282, u"##.00", "1.29"},
        {3, u"#0.##", "3."},
        {2.5, u"#0.##", "2.5"},
        {0, u"#0.##", "0."},
        {3.14159, u"##.##", "3.14"},
        {0, u"##.##", "."},
        {1234.5, u"##,###.", "1,235."},
        {89790, u"##,###.", "89,790."},
        {0, u"##,###.", "."},
        {1234567.891, u"##,###,###0.##", "1,234,567.89"},
        {0.4567, u"##,##0.##", "0.46"},
        {2, u"##,##0.##", "2."},
        {0, u"##,##0.###", "0."},
        {1234.5678, u"##,##0.###", "1,234.568"},
        {-12.5, u"##", "-13"},
        {1.005, u"#0.##", "1.01"},
        {999.995, u"##,##0.##", "1,000."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Patron(c.valor, c.patron), QString::fromUtf8(c.texto))
            << c.valor << " " << QString::fromUtf16(c.patron).toStdString();
}

TEST(LecturaSimulador, UnValorQueNoEsNumeroSeEscribeVacio)
{
    const double infinito = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Patron(infinito, u"##.00"), QString());
    EXPECT_EQ(Patron(std::nan(""), u"##"), QString());
    EXPECT_EQ(TextoPlano(-infinito), QString());
    EXPECT_EQ(TextoEntero(infinito), QString());
}

TEST(LecturaSimulador, TextosPlanosYEnteros)
{
    EXPECT_EQ(TextoPlano(0.5), u"0.5");
    EXPECT_EQ(TextoPlano(10), u"10");
    EXPECT_EQ(TextoPlano(1.2749999999999999), u"1.275");
    EXPECT_EQ(TextoPlano(-2371.5), u"-2371.5");
    EXPECT_EQ(TextoPlano(1e20), u"100000000000000000000");
    // Halves go to the even neighbour here, 2.5 to 2 and 3.5 to 4, unlike Patron.
    EXPECT_EQ(TextoEntero(2.5), u"2");
    EXPECT_EQ(TextoEntero(3.5), u"4");
    EXPECT_EQ(TextoEntero(40000), u"40000");
}

TEST(LecturaSimulador, FechasDeLaPaginaSinCeroDelDia)
{
    EXPECT_EQ(TextoFecha(QDate(2024, 3, 5)), u"5-mar-2024");
    EXPECT_EQ(TextoFecha(QDate(2025, 12, 16)), u"16-dic-2025");
    EXPECT_EQ(LeerFecha(u"5-mar-2024"_s), QDate(2024, 3, 5));
    EXPECT_EQ(LeerFecha(u"01/03/2025"_s), QDate(2025, 3, 1));
    // An impossible day gives an invalid date instead of rolling over into March.
    EXPECT_FALSE(LeerFecha(u"31/02/2025"_s).isValid());
    EXPECT_FALSE(LeerFecha(QString()).isValid());
}

}  // namespace
