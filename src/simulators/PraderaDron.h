#pragma once

#include <QString>

// What a drone chart hands to the simulator page it opens next: a forage
// yield per square metre for the carrying-capacity pages and the kilograms
// of CO2 per square metre for the CO2 capture pages. 0 is nothing pending;
// the first recalculation of a matching page takes the value and sets it
// back to 0, whether the page has the boxes or not.
namespace PraderaDron {

double& AforoPendiente();
double& KgCO2Mt2Pendiente();

// An analysed pasture for the first feed row of a ration or mineral page:
// pending while `alimento` is not empty. A hand-over sets every field (those
// it does not carry stay 0), and the page that takes it clears it whole, so
// no value of an older hand-over reaches a later page.
struct Pradera {
    QString alimento;
    double materiaSeca = 0, proteina = 0, proteinaPasante = 0, fdn = 0, fda = 0, energia = 0;
    // By name, never by position: the charts list them in another order.
    double calcio = 0, fosforo = 0, magnesio = 0, potasio = 0, azufre = 0;
    double cobre = 0, hierro = 0, zinc = 0, manganeso = 0, boro = 0;
};

// A pasture analysed on a drone chart: "Pradera", dry matter 18 % (a cut
// pasture, the photo gives none), bypass protein 20 %, the fibres to two
// decimals as the chart shows them, no minerals.
Pradera Analizada(double proteina, double energia, double fdn, double fda);

const Pradera& PraderaPendiente();
void EntregarPradera(const Pradera& pradera);
void LimpiarPradera();

}  // namespace PraderaDron
