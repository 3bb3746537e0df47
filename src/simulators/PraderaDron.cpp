/*
 * Holds what a drone chart leaves for the simulator page opened next, in function-local statics
 * shared by the whole program. Analizada() only builds a record; nothing is pending until
 * EntregarPradera() stores it.
 */
#include "simulators/PraderaDron.h"

#include "drones/basDrones.h"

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

// PraderaPendiente() gives out this very object, so its fields must be read before
// LimpiarPradera() empties them.
Pradera& Registro()
{
    static Pradera p;
    return p;
}

}  // namespace

Pradera Analizada(double proteina, double energia, double fdn, double fda)
{
    // The fibres go through "###.##" and back: a half as the figure reads
    // goes up.
    const auto dosDecimales = [](double x) { return basDrones::RedondearDosDecimales(x); };
    Pradera p;
    p.alimento = QStringLiteral("Pradera");
    p.materiaSeca = 18;
    p.proteina = proteina;
    p.proteinaPasante = 20;
    p.fdn = dosDecimales(fdn);
    p.fda = dosDecimales(fda);
    p.energia = energia;
    return p;
}

const Pradera& PraderaPendiente() { return Registro(); }

void EntregarPradera(const Pradera& pradera) { Registro() = pradera; }

void LimpiarPradera() { Registro() = Pradera(); }

}  // namespace PraderaDron
