/*
 * Computes Γ and ln |Γ|, choosing the method by the size of the argument. Moderate arguments are
 * moved by the recurrence Γ(x + 1) = x Γ(x) into [2, 3), where a quotient of polynomials finishes
 * the work. Large ones go to Stirling's series, and large negative ones are reflected onto their
 * absolute value. The functions keep no state between calls.
 */
#include "statistics/FuncionesGamma.h"

#include <cmath>
#include <cstddef>

#include "statistics/Aritmetica.h"
#include "statistics/Comunes.h"

namespace veskcalc::FuncionesGamma {

using namespace Aritmetica;

namespace {

// Coefficient tables of the Cephes gamma routines (S. L. Moshier), rounded
// to 15 significant digits, highest power first.

// Γ(x + 2) = P(x) / Q(x) on 0 <= x <= 1.
constexpr double kP[] = {
    1.60119522476752e-4, 1.19135147006586e-3, 1.04213797561762e-2, 4.76367800457137e-2,
    2.07448227648436e-1, 4.94214826801497e-1, 1.00000000000000e0,
};
constexpr double kQ[] = {
    -2.31581873324120e-5, 5.39605580493303e-4, -4.45641913851797e-3, 1.18139785222060e-2,
    3.58236398605499e-2,  -2.34591795718243e-1, 7.14304917030273e-2,  1.00000000000000e0,
};

// Stirling's series for Γ, valid for 33 <= x <= 172.
constexpr double kStir[] = {
    7.87311395793094e-4, -2.29549961613378e-4, -2.68132617805781e-3,
    3.47222221605459e-3, 8.33333333333482e-2,
};

// ln Γ: Stirling's series (A) and ln Γ(x + 2) = x B(x) / C(x) on [0, 1);
// C is monic, its leading 1 left out.
constexpr double kA[] = {
    8.11614167470508e-4, -5.95061904284301e-4, 7.93650340457717e-4,
    -2.77777777730100e-3, 8.33333333333332e-2,
};
constexpr double kB[] = {
    -1.37825152569121e3, -3.88016315134638e4, -3.31612992738871e5,
    -1.16237097492762e6, -1.72173700820840e6, -8.53555664245765e5,
};
constexpr double kC[] = {
    -3.51815701436523e2, -1.70642106651881e4, -2.20528590553854e5,
    -1.13933444367983e6, -2.53252307177583e6, -2.01889141433533e6,
};

constexpr double kMaxStirling = 143.01608;  // above it x^(x-0.5) would overflow first
constexpr double kRaizDosPi = 2.506628274631;
constexpr double kLogPi = 1.1447298858494;
constexpr double kLogRaizDosPi = 0.918938533204673;
constexpr double kEuler = 0.577215664901533;

// Horner's rule, highest power first.
template <std::size_t N>
double polinomio(double x, const double (&c)[N], const char* donde)
{
    // For the table {1, 2, 3} and x = 2, r goes 1, 4, 11.
    double r = c[0];
    for (std::size_t i = 1; i < N; ++i)
        r = Comprobar(r * x + c[i], donde);
    return r;
}

// The same for a monic polynomial whose leading 1 is not in the table.
template <std::size_t N>
double polinomioMonico(double x, const double (&c)[N], const char* donde)
{
    double r = Comprobar(x + c[0], donde);
    for (std::size_t i = 1; i < N; ++i)
        r = Comprobar(r * x + c[i], donde);
    return r;
}

bool esPar(std::int32_t i) { return (i % 2) == 0; }

}  // namespace

double GammaStirling(double x)
{
    constexpr const char* aqui = "GammaStirling";
    double w = Dividir(1.0, x, aqui);
    w = Comprobar(1.0 + w * polinomio(w, kStir, aqui), aqui);
    double y = Exponencial(x, aqui);
    if (x > kMaxStirling) {
        // The power is split into two equal factors with the division by e^x between them. At x =
        // 150 the whole power, about 2e325, exceeds a double, while v ≈ 4.6e162 and y ≈ 1.4e65
        // lead to about 1.5e260.
        const double v = Comunes::Potencia(x, 0.5 * x - 0.25);
        y = Comprobar(v * Dividir(v, y, aqui), aqui);
    } else {
        y = Dividir(Comunes::Potencia(x, x - 0.5), y, aqui);
    }
    return Comprobar(Comprobar(kRaizDosPi * y, aqui) * w, aqui);
}

double Gamma(double x)
{
    constexpr const char* aqui = "Gamma";
    Comprobar(x, aqui);
    const double q = std::fabs(x);
    double signo = 1.0;

    if (q > 33.0) {
        double z;
        if (x >= 0.0) {
            z = GammaStirling(x);
        } else {
            const double pi = Comunes::Pi();
            double p = std::floor(q);
            // Γ changes sign at each pole, so the parity must be taken from the floor, before p is
            // rounded up. For x = -34.75, p = 34 is even and the sign is -1.
            if (esPar(AEntero32(p, aqui)))
                signo = -1.0;
            z = q - p;
            // Measuring from the nearest integer keeps the sine's argument small: 0.75 becomes
            // -0.25, and the absolute value below drops the sign.
            if (z > 0.5) {
                p = p + 1.0;
                z = q - p;
            }
            z = std::fabs(Comprobar(q * std::sin(pi * z), aqui));
            z = Dividir(pi, Comprobar(GammaStirling(q) * z, aqui), aqui);
        }
        return signo * z;
    }

    double z = 1.0;
    // For x = 5 the factors 4, 3 and 2 give z = 24, and x stops at 2.
    while (x >= 3.0) {
        x = x - 1.0;
        z = Comprobar(z * x, aqui);
    }
    // Near zero (and near the poles, after the shift) the recurrence would
    // divide by almost nothing; Γ(x) ≈ 1 / (x (1 + γx)) takes over there.
    auto pequeno = [&] { return Dividir(z, Comprobar(x * (1.0 + kEuler * x), aqui), aqui); };
    // Climbing from a negative integer lands exactly on 0, where pequeno() in the next loop
    // divides by zero; that is how the pole fails.
    while (x < 0.0) {
        if (x > -1e-9)
            return pequeno();
        z = Dividir(z, x, aqui);
        x = x + 1.0;
    }
    while (x < 2.0) {
        if (x < 1e-9)
            return pequeno();
        z = Dividir(z, x, aqui);
        x = x + 1.0;
    }

    // Γ(2) = 1, so z is already the answer.
    if (x == 2.0)
        return z;
    x = x - 2.0;
    return Dividir(Comprobar(z * polinomio(x, kP, aqui), aqui), polinomio(x, kQ, aqui), aqui);
}

double LogGamma(double x, double& signo)
{
    constexpr const char* aqui = "LogGamma";
    Comprobar(x, aqui);
    signo = 1.0;

    if (x < -34.0) {
        const double q = -x;
        // q is above 34, so the inner call goes to Stirling's series without recursing again, and
        // its sign, 1, is not needed.
        double signoPropio = 1.0;
        const double w = LogGamma(q, signoPropio);
        double p = std::floor(q);
        signo = esPar(AEntero32(p, aqui)) ? -1.0 : 1.0;
        double z = q - p;
        // Unlike in Gamma(), z is taken as p - q and stays positive, as the logarithm below needs.
        if (z > 0.5) {
            p = p + 1.0;
            z = p - q;
        }
        z = Comprobar(q * std::sin(Comunes::Pi() * z), aqui);
        return Comprobar(kLogPi - Logaritmo(z, aqui) - w, aqui);
    }

    if (x < 13.0) {
        double z = 1.0;
        double p = 0.0;
        double u = x;
        while (u >= 3.0) {
            p = p - 1.0;
            // u is recomputed from x and p, so the rounding of repeated steps does not pile up. x
            // = 4.5 ends with u = 2.5, p = -2 and z = 3.5 · 2.5 = 8.75.
            u = x + p;
            z = Comprobar(z * u, aqui);
        }
        while (u < 2.0) {
            z = Dividir(z, u, aqui);
            p = p + 1.0;
            u = x + p;
        }
        if (z < 0.0) {
            signo = -1.0;
            z = -z;
        } else {
            signo = 1.0;
        }
        if (u == 2.0)
            return Logaritmo(z, aqui);
        // The two extra units bring x into [0, 1), the range of kB and kC: 4.5 - 4 = 0.5.
        p = p - 2.0;
        x = x + p;
        const double cociente =
            Dividir(Comprobar(x * polinomio(x, kB, aqui), aqui), polinomioMonico(x, kC, aqui), aqui);
        return Comprobar(Logaritmo(z, aqui) + cociente, aqui);
    }

    double q = Comprobar(Comprobar((x - 0.5) * Logaritmo(x, aqui), aqui) - x + kLogRaizDosPi, aqui);
    // The next term, about 1 / (12x), is below 1e-9 here and is lost beside q, which exceeds
    // 1.7e9.
    if (x > 1e8)
        return q;
    const double p = Dividir(1.0, Comprobar(x * x, aqui), aqui);
    if (x >= 1000.0)
        q = q + Dividir((0.000793650793650794 * p - 0.00277777777777778) * p + 0.0833333333333333, x, aqui);
    else
        q = q + Dividir(polinomio(p, kA, aqui), x, aqui);
    return Comprobar(q, aqui);
}

}  // namespace veskcalc::FuncionesGamma
