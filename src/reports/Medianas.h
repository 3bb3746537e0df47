#pragma once

#include <vector>

namespace db {
class Connection;
}

// Medians of report indicators. In memory: the values gathered and
// basFunciones::fncMedianaCollection. In SQL, grouped in one read: the
// aggregate MEDIANA(x) of every farm connection. The work tables tempmediana
// and tempmediana1 keep their routines for the computers that fill them.
namespace Medianas {

// The median (mean of the two middle values for an even count); 0 for none.
double Mediana(std::vector<double> valores);

// tempmediana: emptied, one value added, every value read (ordered). The
// tables exist in a farm only after a computer made them: CrearTemporales.
void CrearTemporales(db::Connection& c);
void BorrarTemporal(db::Connection& c);
void BorrarTemporal1(db::Connection& c);
void IngresarDatoMediana(db::Connection& c, double valor);
// The median of tempmediana (tempmediana1), read in one ordered pass.
double MedianaTemporal(db::Connection& c);
double MedianaTemporal1(db::Connection& c);

}  // namespace Medianas
