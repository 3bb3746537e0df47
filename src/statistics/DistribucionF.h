#pragma once

#include <cstdint>

// The F (Fisher–Snedecor) distribution with gl1 and gl2 degrees of freedom,
// through the incomplete beta integral. Arguments are not checked; with
// gl1, gl2 >= 1 and x >= 0 every result is a probability.
namespace veskcalc::DistribucionF {

// P(F <= x).
double DistribucionFAcumulada(std::int32_t gl1, std::int32_t gl2, double x);

// P(F > x), formed directly (no cancellation in 1 - P for small tails).
double DistribucionFComplemento(std::int32_t gl1, std::int32_t gl2, double x);

}  // namespace veskcalc::DistribucionF
