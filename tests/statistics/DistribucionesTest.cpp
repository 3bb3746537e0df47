// The special functions behind the F ratio's probability, checked against
// Boost.Math over grids of arguments, against closed forms and printed F
// tables, and in the cases where they must fail instead of answering.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <functional>
#include <iomanip>
#include <string>
#include <vector>

#include "statistics/BetaF.h"
#include "statistics/Comunes.h"
#include "statistics/DistribucionF.h"
#include "statistics/Error.h"
#include "statistics/FuncionesGamma.h"

using namespace veskcalc;
using veskcalc::BetaF::BetaIncompleta;
using veskcalc::DistribucionF::DistribucionFAcumulada;
using veskcalc::DistribucionF::DistribucionFComplemento;
using veskcalc::FuncionesGamma::Gamma;

namespace {

// LogGamma returns the logarithm of |Γ(x)| and hands back the sign of Γ(x) through a reference.
// This wrapper makes the sign optional, so that the case tables can call it as a plain expression.
double logGamma(double x, double* signo = nullptr)
{
    double s = 0.0;
    const double r = FuncionesGamma::LogGamma(x, s);
    if (signo)
        *signo = s;
    return r;
}

// |a - b| <= tol·max(1, |b|): absolute for values near one, relative beyond.
::testing::AssertionResult cerca(double obtenido, double esperado, double tol)
{
    // With tol 1e-12, an expected 13198.9 allows an error of about 1.3e-8, while an expected 0.02
    // still allows 1e-12. Small probabilities are therefore held to an absolute error, not to a
    // number of digits.
    const double escala = std::max(1.0, std::fabs(esperado));
    // A NaN makes this comparison false and so ends as a failure.
    if (std::fabs(obtenido - esperado) <= tol * escala)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "obtenido " << std::setprecision(17) << obtenido << ", esperado " << esperado
           << ", diferencia " << (obtenido - esperado);
}

::testing::AssertionResult cercaRelativo(double obtenido, double esperado, double tol)
{
    // Purely relative, for results of any magnitude: against 6.2e-38 an absolute tolerance would
    // accept zero. An expected value of 0 would let only an exact 0 pass.
    if (std::fabs(obtenido - esperado) <= tol * std::fabs(esperado))
        return ::testing::AssertionSuccess();
    // Seventeen significant digits are enough to tell any two doubles apart.
    return ::testing::AssertionFailure()
           << "obtenido " << std::setprecision(17) << obtenido << ", esperado " << esperado
           << ", error relativo " << (obtenido - esperado) / esperado;
}

constexpr double kTol = 1e-12;

}  // namespace

TEST(FuncionesGamma, GammaAgreesWithBoostOverGrid)
{
    // The negative arguments are all non-integers, since Γ has poles at zero and the negative
    // integers. Results run from below 1e-250 to above 1e300, which is why the comparison is
    // relative.
    const std::vector<double> xs = {1e-10, 0.001, 0.1,  0.5,   1.0,    1.5,    2.0,   2.5,   3.7,
                                    7.25,  10.0,  20.5, 33.0,  33.5,   50.0,   100.3, 143.0, 150.0,
                                    170.5, -0.5,  -1.5, -2.7,  -10.3,  -32.9,  -33.5, -40.2, -100.6,
                                    -150.5};
    for (double x : xs) {
        SCOPED_TRACE("x = " + std::to_string(x));
        EXPECT_TRUE(cercaRelativo(Gamma(x), boost::math::tgamma(x), kTol));
    }
}

TEST(FuncionesGamma, LogGammaAndSignAgreeWithBoostOverGrid)
{
    // ln Γ(x) is 0 at x = 1 and x = 2, where a relative error has no meaning, so this grid uses
    // the mixed tolerance.
    const std::vector<double> xs = {0.001, 0.5,   1.0,    1.5,    2.0,   2.5,   3.0,   5.5,
                                    10.0,  12.9,  13.0,   15.5,   100.0, 999.5, 1000.0, 2000.0,
                                    1e5,   1e7,   -0.5,   -2.5,   -10.3, -33.9, -34.5, -50.25,
                                    -200.7};
    for (double x : xs) {
        SCOPED_TRACE("x = " + std::to_string(x));
        double signo = 0.0;
        int signoBoost = 0;
        const double esperado = boost::math::lgamma(x, &signoBoost);
        EXPECT_TRUE(cerca(logGamma(x, &signo), esperado, kTol));
        // For negative x, Γ(x) is negative when floor(x) is odd: -2.5 has floor -3 and sign -1,
        // while -33.9 has floor -34 and sign +1. The grid covers both.
        EXPECT_EQ(signo, signoBoost);
    }
}

TEST(BetaF, IncompleteBetaAgreesWithBoostOverGrid)
{
    const std::vector<double> params = {0.5, 1.0, 2.5, 5.0, 10.0, 30.0, 100.0};
    const std::vector<double> xs = {0.001, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.999};
    for (double a : params)
        for (double b : params)
            for (double x : xs) {
                SCOPED_TRACE("a = " + std::to_string(a) + ", b = " + std::to_string(b) +
                             ", x = " + std::to_string(x));
                // Results lie between 0 and 1, so the tolerance is absolute here.
                EXPECT_TRUE(cerca(BetaIncompleta(a, b, x), boost::math::ibeta(a, b, x), kTol));
            }
    // Beyond the direct gamma factor (a + b > 171.6): the logarithm branch.
    struct Caso { double a, b, x; };
    // Γ(a + b) no longer fits in a double at these sizes, although the result itself is an
    // ordinary probability. Working with logarithms avoids the overflow.
    for (const Caso& c : {Caso{200, 300, 0.41}, Caso{150, 60, 0.7}, Caso{500, 400, 0.55},
                          Caso{90, 95, 0.5}}) {
        SCOPED_TRACE("a = " + std::to_string(c.a) + ", b = " + std::to_string(c.b));
        EXPECT_TRUE(cerca(BetaIncompleta(c.a, c.b, c.x), boost::math::ibeta(c.a, c.b, c.x), kTol));
    }
}

TEST(DistribucionF, DistributionAndComplementAgreeWithBoostOverGrid)
{
    struct Grados { int d1, d2; };
    const std::vector<Grados> grados = {{1, 1},   {1, 4},   {2, 9},    {3, 20},  {4, 30},
                                        {5, 10},  {10, 100}, {1, 500}, {30, 1000}, {2, 2}};
    const std::vector<double> xs = {0.01, 0.2, 0.5, 1.0, 2.5, 7.7, 30.0, 250.0};
    for (const Grados& g : grados) {
        // The first parameter is the numerator's degrees of freedom. Unequal pairs such as (1, 4)
        // would expose a swap; (1, 1) and (2, 2) could not.
        const boost::math::fisher_f f(g.d1, g.d2);
        for (double x : xs) {
            SCOPED_TRACE("F(" + std::to_string(g.d1) + ", " + std::to_string(g.d2) + ") en " +
                         std::to_string(x));
            EXPECT_TRUE(cerca(DistribucionFAcumulada(g.d1, g.d2, x), boost::math::cdf(f, x), kTol));
            // The complement is checked against Boost's own upper tail and not against 1 - cdf, so
            // each function has its own reference.
            EXPECT_TRUE(cerca(DistribucionFComplemento(g.d1, g.d2, x),
                              boost::math::cdf(boost::math::complement(f, x)), kTol));
        }
    }
}

// Values printed for these routines, each reached through a different
// branch; printed to 14 significant digits.
TEST(FuncionesEspeciales, PrintedReferenceValues)
{
    // Wrapping each call in a function lets routines with different parameters share one table,
    // and delays the call until the loop has set its trace.
    struct Caso {
        const char* nombre;
        std::function<double()> calcular;
        double esperado;
    };
    // Some entries check one another: Γ(0.5) is √π and Γ(-0.5) is -2√π, and the two tails of F(1,
    // 4) at 13.5 add up to 1. That upper tail, 0.0213, is the P of the analysis of {2, 4, 6} and
    // {8, 10, 12}.
    const std::vector<Caso> casos = {
        {"Gamma(5)", [] { return Gamma(5); }, 24.0},
        {"Gamma(0.5)", [] { return Gamma(0.5); }, 1.7724538509055},
        {"Gamma(-0.5)", [] { return Gamma(-0.5); }, -3.5449077018110},
        {"Gamma(34)", [] { return Gamma(34); }, 8.6833176188119e36},
        {"Gamma(-33.5)", [] { return Gamma(-33.5); }, 6.2276090425358e-38},
        {"GammaStirling(150)", [] { return FuncionesGamma::GammaStirling(150); }, 3.8089226376306e260},
        {"LogGamma(10)", [] { return logGamma(10); }, 12.801827480081},
        {"LogGamma(2000)", [] { return logGamma(2000); }, 13198.923448054},
        {"LogGamma(0.5)", [] { return logGamma(0.5); }, 0.57236494292470},
        {"LogGamma(-34.5)", [] { return logGamma(-34.5); }, -89.210200379969},
        {"FAcumulada(1,4,13.5)", [] { return DistribucionFAcumulada(1, 4, 13.5); }, 0.97868835887124},
        {"FComplemento(1,4,13.5)", [] { return DistribucionFComplemento(1, 4, 13.5); }, 0.021311641128757},
        {"FAcumulada(3,20,2.5)", [] { return DistribucionFAcumulada(3, 20, 2.5); }, 0.91115624806231},
        {"FComplemento(3,20,2.5)", [] { return DistribucionFComplemento(3, 20, 2.5); }, 0.088843751937689},
        {"BetaIncompleta(10,10,0.3)", [] { return BetaIncompleta(10, 10, 0.3); }, 0.032553356881301},
        {"BetaIncompleta(200,300,0.41)", [] { return BetaIncompleta(200, 300, 0.41); }, 0.67762816477212},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rounding to 14 significant digits can shift a printed value by up to 5e-14 of itself, so
        // a tolerance much below 1e-13 would reject correct results.
        EXPECT_TRUE(cercaRelativo(c.calcular(), c.esperado, 1e-13));
    }

    double signo = 0.0;
    EXPECT_EQ(logGamma(1.0, &signo), 0.0);
    EXPECT_EQ(signo, 1.0);
    // Only the sign matters in this call; the value is already in the table. floor(-34.5) is -35,
    // which is odd, so the sign is -1.
    logGamma(-34.5, &signo);
    EXPECT_EQ(signo, -1.0);
    EXPECT_NEAR(BetaIncompleta(2, 3, 0.4), 0.5248, 1e-15);  // P(Bin(4, 0.4) >= 2)
    // With a = b the distribution is symmetric about 0.5, so half of it lies below.
    EXPECT_DOUBLE_EQ(BetaIncompleta(0.5, 0.5, 0.5), 0.5);
    // An F of 0 is valid input: nothing lies below it and everything above, and both answers must
    // be exact.
    EXPECT_EQ(DistribucionFAcumulada(5, 10, 0.0), 0.0);
    EXPECT_EQ(DistribucionFComplemento(5, 10, 0.0), 1.0);
    EXPECT_EQ(Comunes::Pi(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(Comunes::ArcoCoseno(0.0), 3.141592653589793 / 2);
    EXPECT_EQ(Comunes::ArcoCoseno(1.0), 0.0);
}

TEST(FuncionesEspeciales, ClosedForms)
{
    // Upper tail of F(2, ν): (ν / (ν + 2x))^(ν/2).
    for (int nu : {1, 4, 9, 20, 60})
        for (double x : {0.5, 3.0, 10.0}) {
            SCOPED_TRACE("nu = " + std::to_string(nu) + ", x = " + std::to_string(x));
            // For ν = 4 and x = 3 this is (4 / 10)^2 = 0.16. x and 2.0 are doubles, which keeps
            // both divisions from being integer ones.
            EXPECT_TRUE(cerca(DistribucionFComplemento(2, nu, x), std::pow(nu / (nu + 2 * x), nu / 2.0), kTol));
        }

    // Whole a and b: I_x(a, b) = P(Binomial(a + b - 1, x) >= a); and the
    // reflection I_x(a, b) = 1 - I_{1-x}(b, a).
    for (int a : {1, 2, 5, 12})
        for (int b : {1, 3, 7, 20})
            for (double x : {0.05, 0.35, 0.6, 0.92}) {
                SCOPED_TRACE("a = " + std::to_string(a) + ", b = " + std::to_string(b) +
                             ", x = " + std::to_string(x));
                const int n = a + b - 1;
                // The reference sum is kept in long double so that, where that type is wider than
                // double, its own rounding stays well below kTol.
                long double cola = 0.0L;
                for (int j = a; j <= n; ++j) {
                    long double comb = 1.0L;
                    // Builds C(n, j) one factor at a time. After step i the product is C(n - j +
                    // i, i), so each division comes out whole: for n = 4 and j = 2 it goes 3 / 1 =
                    // 3, then 3 · 4 / 2 = 6.
                    for (int i = 1; i <= j; ++i)
                        comb = comb * (n - j + i) / i;
                    cola += comb * std::pow(static_cast<long double>(x), j) *
                            std::pow(1.0L - x, n - j);
                }
                // For a = 1, b = 3 and x = 0.35 both sides are 1 - 0.65^3 = 0.725375.
                EXPECT_TRUE(cerca(BetaIncompleta(a, b, x), static_cast<double>(cola), kTol));
                EXPECT_TRUE(cerca(BetaIncompleta(a, b, x), 1.0 - BetaIncompleta(b, a, 1.0 - x), kTol));
            }

    // Γ(x + 1) = x Γ(x).
    for (double x : {0.3, 1.7, 4.2, 12.5, 40.1, 120.9})
        EXPECT_TRUE(cercaRelativo(Gamma(x + 1), x * Gamma(x), kTol)) << "x = " << x;
}

// Critical values of printed F tables: the value where the upper tail is α,
// rounded as the table prints it.
TEST(DistribucionF, PublishedCriticalValues)
{
    struct Caso { double alfa; int d1, d2; double impreso; };
    const std::vector<Caso> casos = {
        {0.05, 1, 4, 7.71}, {0.01, 1, 4, 21.20}, {0.05, 2, 9, 4.26},
        {0.05, 3, 20, 3.10}, {0.05, 4, 30, 2.69},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("F " + std::to_string(c.alfa) + " (" + std::to_string(c.d1) + ", " +
                     std::to_string(c.d2) + ")");
        // Bisection on the upper tail, which falls as x grows. bajo stays where the tail is above
        // α and alto where it is not; 1000 is far enough out for each pair listed, and a new case
        // must keep it so.
        double bajo = 0.0, alto = 1000.0;
        // 200 halvings are more than a double can resolve. Once the ends are neighbouring values
        // the midpoint equals one of them and further steps change nothing.
        for (int i = 0; i < 200; ++i) {
            // The conditional in the next statement chooses which variable is assigned, so exactly
            // one end moves to the midpoint.
            const double medio = (bajo + alto) / 2;
            (DistribucionFComplemento(c.d1, c.d2, medio) > c.alfa ? bajo : alto) = medio;
        }
        // The root is rounded the way the table prints it: about 21.198 becomes 2120 / 100, the
        // same double as the literal 21.20.
        EXPECT_EQ(std::round(bajo * 100) / 100, c.impreso);
    }
}

TEST(FuncionesEspeciales, FailuresInsteadOfSpecialValues)
{
    struct Caso {
        const char* nombre;
        std::function<double()> calcular;
        CodigoError codigo;
    };
    // The codes depend on the function as well as on the argument: at the pole -40 Gamma reports a
    // division by zero, but LogGamma an invalid argument, though at -3 both report the division.
    // Gamma(172) is 171!, about 1.2e309, beyond the range of a double.
    const std::vector<Caso> casos = {
        {"Gamma(0)", [] { return Gamma(0); }, CodigoError::DivisionPorCero},
        {"Gamma(-2)", [] { return Gamma(-2); }, CodigoError::DivisionPorCero},
        {"Gamma(-40)", [] { return Gamma(-40); }, CodigoError::DivisionPorCero},
        {"Gamma(172)", [] { return Gamma(172); }, CodigoError::Desbordamiento},
        {"Gamma(-172.5)", [] { return Gamma(-172.5); }, CodigoError::Desbordamiento},
        {"Gamma(NaN)", [] { return Gamma(std::nan("")); }, CodigoError::ArgumentoNoValido},
        {"LogGamma(0)", [] { return logGamma(0); }, CodigoError::DivisionPorCero},
        {"LogGamma(-3)", [] { return logGamma(-3); }, CodigoError::DivisionPorCero},
        {"LogGamma(-40)", [] { return logGamma(-40); }, CodigoError::ArgumentoNoValido},
        {"LogGamma(-3e9)", [] { return logGamma(-3e9); }, CodigoError::Desbordamiento},
        {"LogGamma(3e305)", [] { return logGamma(3e305); }, CodigoError::Desbordamiento},
        {"ArcoCoseno(1.5)", [] { return Comunes::ArcoCoseno(1.5); }, CodigoError::ArgumentoNoValido},
        {"Potencia(-8, 1/3)", [] { return Comunes::Potencia(-8, 1.0 / 3); }, CodigoError::ArgumentoNoValido},
        {"Potencia(10, 400)", [] { return Comunes::Potencia(10, 400); }, CodigoError::Desbordamiento},
        {"Potencia(0, -1)", [] { return Comunes::Potencia(0, -1); }, CodigoError::DivisionPorCero},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            const double r = c.calcular();
            // This failure does not end the test, so the remaining cases still run. An exception
            // of a type other than Error is not caught here and would end it.
            ADD_FAILURE() << "no falló; devolvió " << r;
        } catch (const Error& e) {
            EXPECT_EQ(e.codigo(), c.codigo) << e.what();
        }
    }
    // Underflow is not a failure: it gives zero.
    EXPECT_EQ(Comunes::Potencia(10, -400), 0.0);
    // A negative base is accepted when the exponent is whole; the table above has the refusal for
    // 1.0 / 3.
    EXPECT_EQ(Comunes::Potencia(-2, 3), -8.0);
}
