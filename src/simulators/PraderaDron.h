#pragma once

// What a drone chart hands to the simulator page it opens next: a forage
// yield per square metre for the carrying-capacity pages and the kilograms
// of CO2 per square metre for the CO2 capture pages. 0 is nothing pending;
// the first recalculation of a matching page takes the value and sets it
// back to 0, whether the page has the boxes or not.
namespace PraderaDron {

double& AforoPendiente();
double& KgCO2Mt2Pendiente();

}  // namespace PraderaDron
