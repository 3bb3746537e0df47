#pragma once

// Small numeric helpers of the special functions.
namespace veskcalc::Comunes {

// Arc cosine in radians from the arc tangent; |x| > 1 fails.
double ArcoCoseno(double x);

// π as ArcoCoseno(-1).
double Pi();

// x to the power y. A negative base with a fractional exponent, zero to a
// negative power and an overflow fail.
double Potencia(double x, double y);

}  // namespace veskcalc::Comunes
