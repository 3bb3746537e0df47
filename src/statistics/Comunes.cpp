/*
 * Builds arc cosine, π and powers on <cmath>, passing operands and results through the Aritmetica
 * checks with the function's name.
 */
#include "statistics/Comunes.h"

#include <cmath>

#include "statistics/Aritmetica.h"

namespace veskcalc::Comunes {

using namespace Aritmetica;

double ArcoCoseno(double x)
{
    const double s = RaizCuadrada(Comprobar(1.0 - Comprobar(x * x, "ArcoCoseno"), "ArcoCoseno"),
                                  "ArcoCoseno");
    double t;
    // At x = ±1 the root is zero and -x / s has no value, so a huge t takes its place: x = -1
    // gives π/2 + atan(1e70) = π.
    if (s < 1e-70) {
        const double signo = (-x > 0.0) ? 1.0 : ((-x < 0.0) ? -1.0 : 0.0);
        t = signo * 1e70;
    } else {
        t = Dividir(-x, s, "ArcoCoseno");
    }
    return Comprobar(2.0 * std::atan(1.0) + std::atan(t), "ArcoCoseno");
}

double Pi()
{
    return ArcoCoseno(-1.0);
}

double Potencia(double x, double y)
{
    Comprobar(x, "Potencia");
    Comprobar(y, "Potencia");
    if (x < 0.0 && y != std::trunc(y))
        FallaArgumentoNoValido("Potencia");
    if (x == 0.0 && y < 0.0)
        FallaDivisionPorCero("Potencia");
    return Comprobar(std::pow(x, y), "Potencia");
}

}  // namespace veskcalc::Comunes
