#include "simulators/PraderaDron.h"

namespace PraderaDron {

double& AforoPendiente()
{
    static double v = 0;
    return v;
}

double& KgCO2Mt2Pendiente()
{
    static double v = 0;
    return v;
}

namespace {

Pradera& Registro()
{
    static Pradera p;
    return p;
}

}  // namespace

const Pradera& PraderaPendiente() { return Registro(); }

void EntregarPradera(const Pradera& pradera) { Registro() = pradera; }

void LimpiarPradera() { Registro() = Pradera(); }

}  // namespace PraderaDron
