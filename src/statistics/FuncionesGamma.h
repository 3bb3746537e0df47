#pragma once

// The gamma function and its logarithm (rational approximations on [2, 3],
// Stirling's series for large arguments, reflection for large negative
// ones). Poles, overflows and arguments out of range fail with a
// veskcalc::Error instead of answering a special value.
namespace veskcalc::FuncionesGamma {

// Γ(x). Fails at 0 and the negative integers, and beyond about ±171.6.
double Gamma(double x);

// ln |Γ(x)|; `signo` receives the sign of Γ(x) (1 or -1).
double LogGamma(double x, double& signo);

// Γ(x) by Stirling's formula, meant for 33 < x < 171.6.
double GammaStirling(double x);

}  // namespace veskcalc::FuncionesGamma
