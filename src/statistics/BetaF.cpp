/*
 * Computes the regularized incomplete beta integral. BetaIncompleta settles the end points, then
 * picks the power series or one of two continued fractions, swapping a and b when x lies in the
 * upper part of the range. Both fractions only fill in a Fraccion and share the loop in evaluar.
 * The gamma factor is applied directly while it fits a double and through logarithms otherwise.
 */
#include "statistics/BetaF.h"

#include <cmath>

#include "statistics/Aritmetica.h"
#include "statistics/Comunes.h"
#include "statistics/FuncionesGamma.h"

namespace veskcalc::BetaF {

using namespace Aritmetica;
using Comunes::Potencia;
using FuncionesGamma::Gamma;

namespace {

constexpr double kEpsilon = 5e-16;
constexpr double kUmbral = 1.5e-15;          // 3 ε
constexpr double kUnoMenosEpsilon = 0.9999999999999994;
constexpr int kMaxIteraciones = 300;

// ln(1e300) and ln(1e-300): outside them a power or an exponential leaves
// the range of a double.
const double kMaxLog = std::log(1e300);
const double kMinLog = std::log(1e-300);

double logGamma(double x)
{
    double signo = 1.0;
    return FuncionesGamma::LogGamma(x, signo);
}

// Coefficients of one continued fraction; the two expansions share the
// recurrence and differ in z, the starting values and two steps.
struct Fraccion {
    // Each round uses two quotients built from these: z·k1·k2 / (k3·k4), taken as negative, and
    // z·k5·k6 / (k7·k8). The two steps are +1 or -1, the other coefficients advancing alike in
    // both expansions.
    double z;
    double k1, k2, k3, k4, k5, k6, k7, k8;
    double pasoK2, pasoK6;
};

// Takes f by value because the coefficients advance in place. With a = b = 1 and x = 0.25 in the
// first expansion, round one gives p = 1, q = 0.75 and r = 1.3333; round two gives 0.85 / 0.6375,
// the same value, and the loop ends.
double evaluar(Fraccion f, double grande, double grandeInv, const char* aqui)
{
    double pkm2 = 0.0, qkm2 = 1.0, pkm1 = 1.0, qkm1 = 1.0;
    double ans = 1.0, r = 1.0;
    for (int n = 0; n < kMaxIteraciones; ++n) {
        double xk = -Dividir(Comprobar(f.z * f.k1 * f.k2, aqui), Comprobar(f.k3 * f.k4, aqui), aqui);
        double pk = Comprobar(pkm1 + pkm2 * xk, aqui);
        double qk = Comprobar(qkm1 + qkm2 * xk, aqui);
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;

        xk = Dividir(Comprobar(f.z * f.k5 * f.k6, aqui), Comprobar(f.k7 * f.k8, aqui), aqui);
        pk = Comprobar(pkm1 + pkm2 * xk, aqui);
        qk = Comprobar(qkm1 + qkm2 * xk, aqui);
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;

        // A zero denominator keeps the previous approximation for this round.
        if (qk != 0.0)
            r = pk / qk;
        double t;
        if (r != 0.0) {
            t = std::fabs(Dividir(ans - r, r, aqui));
            ans = r;
        } else {
            // No relative change can be formed from a zero r, so 1 keeps the loop going.
            t = 1.0;
        }
        if (t < kUmbral)
            return ans;

        f.k1 += 1.0;
        f.k2 += f.pasoK2;
        f.k3 += 2.0;
        f.k4 += 2.0;
        f.k5 += 1.0;
        f.k6 += f.pasoK6;
        f.k7 += 2.0;
        f.k8 += 2.0;

        // Numerators and denominators grow or shrink together over the rounds. Multiplying all
        // four by one factor leaves their ratio unchanged and keeps them within the range of a
        // double.
        if (std::fabs(qk) + std::fabs(pk) > grande) {
            pkm2 *= grandeInv;
            pkm1 *= grandeInv;
            qkm2 *= grandeInv;
            qkm1 *= grandeInv;
        }
        if (std::fabs(qk) < grandeInv || std::fabs(pk) < grandeInv) {
            pkm2 = Comprobar(pkm2 * grande, aqui);
            pkm1 = Comprobar(pkm1 * grande, aqui);
            qkm2 = Comprobar(qkm2 * grande, aqui);
            qkm1 = Comprobar(qkm1 * grande, aqui);
        }
    }
    return ans;
}

}  // namespace

double FraccionContinuaBeta1(double a, double b, double x, double grande, double grandeInv)
{
    const Fraccion f{x, a, a + b, a, a + 1.0, 1.0, b - 1.0, a + 1.0, a + 2.0, +1.0, -1.0};
    return evaluar(f, grande, grandeInv, "FraccionContinuaBeta1");
}

double FraccionContinuaBeta2(double a, double b, double x, double grande, double grandeInv)
{
    constexpr const char* aqui = "FraccionContinuaBeta2";
    const double z = Dividir(x, 1.0 - x, aqui);
    const Fraccion f{z, a, b - 1.0, a, a + 1.0, 1.0, a + b, a + 1.0, a + 2.0, -1.0, +1.0};
    return evaluar(f, grande, grandeInv, aqui);
}

// For a = b = 2 and x = 0.25 the sum is 0.5 - 0.08333 = 0.41667, the next term being 0. Times the
// gamma factor 6 and x² = 0.0625 this gives 0.15625.
double SerieBeta(double a, double b, double x, double maxGamma)
{
    constexpr const char* aqui = "SerieBeta";
    const double ai = Dividir(1.0, a, aqui);
    double u = Comprobar((1.0 - b) * x, aqui);
    double v = Dividir(u, a + 1.0, aqui);
    const double t1 = v;
    double t = u;
    double n = 2.0;
    double s = 0.0;
    const double z = kEpsilon * ai;
    while (std::fabs(v) > z) {
        u = Dividir(Comprobar((n - b) * x, aqui), n, aqui);
        t = Comprobar(t * u, aqui);
        v = Dividir(t, a + n, aqui);
        s = Comprobar(s + v, aqui);
        n = n + 1.0;
    }
    // The two leading terms are added last, so the small later ones are summed among themselves
    // before they meet the larger values.
    s = Comprobar(s + t1, aqui);
    s = Comprobar(s + ai, aqui);

    u = Comprobar(a * Logaritmo(x, aqui), aqui);
    if (a + b < maxGamma && std::fabs(u) < kMaxLog) {
        const double factor = Dividir(Gamma(a + b), Comprobar(Gamma(b) * Gamma(a), aqui), aqui);
        return Comprobar(Comprobar(factor * s, aqui) * Potencia(x, a), aqui);
    }
    // Same product in logarithms, for arguments whose gamma or power would leave the range of a
    // double; a result under 1e-300 becomes 0.
    const double lt = Comprobar(logGamma(a + b) - logGamma(a) - logGamma(b) + u + Logaritmo(s, aqui), aqui);
    return lt < kMinLog ? 0.0 : Exponencial(lt, aqui);
}

double BetaIncompleta(double a, double b, double x)
{
    constexpr const char* aqui = "BetaIncompleta";
    // The end points leave first because the logarithms of x and 1 - x further down need arguments
    // above 0.
    if (x == 0.0)
        return 0.0;
    if (x == 1.0)
        return 1.0;
    if (Comprobar(b * x, aqui) <= 1.0 && x <= 0.95)
        return SerieBeta(a, b, x, kMaxGamma);

    double w = 1.0 - x;
    bool invertido = false;
    double aa, bb, xc, xx;
    // Above a / (a + b) it computes 1 - I(1 - x; b, a), where the expansions converge faster. For
    // a = 2, b = 3, x = 0.8 the swapped series gives 0.0272 and the result is 0.9728.
    if (x > Dividir(a, a + b, aqui)) {
        invertido = true;
        aa = b;
        bb = a;
        xc = x;
        xx = w;
    } else {
        aa = a;
        bb = b;
        xc = w;
        xx = x;
    }

    double t;
    if (invertido && Comprobar(bb * xx, aqui) <= 1.0 && xx <= 0.95) {
        t = SerieBeta(aa, bb, xx, kMaxGamma);
    } else {
        // The sign tells on which side of (aa - 1) / (aa + bb - 2) xx lies, and so which fraction
        // suits it. The second is divided by xc because the common factor below carries one power
        // of xc too many for it.
        double y = Comprobar(xx * (aa + bb - 2.0) - (aa - 1.0), aqui);
        if (y < 0.0)
            w = FraccionContinuaBeta1(aa, bb, xx, kGrande, kGrandeInv);
        else
            w = Dividir(FraccionContinuaBeta2(aa, bb, xx, kGrande, kGrandeInv), xc, aqui);

        y = Comprobar(aa * Logaritmo(xx, aqui), aqui);
        t = Comprobar(bb * Logaritmo(xc, aqui), aqui);
        if (aa + bb < kMaxGamma && std::fabs(y) < kMaxLog && std::fabs(t) < kMaxLog) {
            t = Potencia(xc, bb);
            t = Comprobar(t * Potencia(xx, aa), aqui);
            t = Dividir(t, aa, aqui);
            t = Comprobar(t * w, aqui);
            t = Dividir(Comprobar(t * Gamma(aa + bb), aqui),
                        Comprobar(Gamma(aa) * Gamma(bb), aqui), aqui);
        } else {
            y = Comprobar(y + t + logGamma(aa + bb) - logGamma(aa) - logGamma(bb), aqui);
            y = Comprobar(y + Logaritmo(Dividir(w, aa, aqui), aqui), aqui);
            t = y < kMinLog ? 0.0 : Exponencial(y, aqui);
        }
    }

    // Undoes the swap. A t too small to matter returns a constant just under 1, so this path does
    // not reach 1 itself.
    if (invertido)
        return t <= kEpsilon ? kUnoMenosEpsilon : 1.0 - t;
    return t;
}

}  // namespace veskcalc::BetaF
