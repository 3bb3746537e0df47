#pragma once

// The regularized incomplete beta integral I_x(a, b), by a power series
// near zero and by two continued fractions elsewhere (the Cephes incbet
// method with this component's own constants). Arguments are not checked:
// a, b <= 0 or x outside [0, 1] give a number or fail in a later step.
namespace veskcalc::BetaF {

// Largest a + b for which Γ(a + b) is formed directly.
inline constexpr double kMaxGamma = 171.624376956303;
// Rescaling bounds of the continued fractions.
inline constexpr double kGrande = 4.5035996273705e15;
inline constexpr double kGrandeInv = 2.22044604925031e-16;

double BetaIncompleta(double a, double b, double x);

// Power series of I_x(a, b), for b·x <= 1 and x <= 0.95.
double SerieBeta(double a, double b, double x, double maxGamma);

// Continued fraction expansions of the integral (x and x / (1 - x)); each
// stops after 300 rounds with its last approximation.
double FraccionContinuaBeta1(double a, double b, double x, double grande, double grandeInv);
double FraccionContinuaBeta2(double a, double b, double x, double grande, double grandeInv);

}  // namespace veskcalc::BetaF
