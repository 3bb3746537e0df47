/*
 * Maps an F value onto the incomplete beta integral, with one function for each tail.
 */
#include "statistics/DistribucionF.h"

#include "statistics/Aritmetica.h"
#include "statistics/BetaF.h"

namespace veskcalc::DistribucionF {

using namespace Aritmetica;

double DistribucionFAcumulada(std::int32_t gl1, std::int32_t gl2, double x)
{
    constexpr const char* aqui = "DistribucionFAcumulada";
    double w = Comprobar(gl1 * x, aqui);
    // gl1 = 2, gl2 = 4 and x = 2 give w = 4 / (4 + 4) = 0.5.
    w = Dividir(w, Comprobar(gl2 + w, aqui), aqui);
    return BetaF::BetaIncompleta(gl1 / 2.0, gl2 / 2.0, w);
}

double DistribucionFComplemento(std::int32_t gl1, std::int32_t gl2, double x)
{
    constexpr const char* aqui = "DistribucionFComplemento";
    const double w = Dividir(static_cast<double>(gl2), Comprobar(gl2 + gl1 * x, aqui), aqui);
    // This w is one minus the other function's, so the two parameters swap places as well.
    return BetaF::BetaIncompleta(gl2 / 2.0, gl1 / 2.0, w);
}

}  // namespace veskcalc::DistribucionF
