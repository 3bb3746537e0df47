#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>
#include <QStringList>

// The herd CO2 balance sheets of a meat, milk or dual-purpose flock on their
// page model: the pasture's CO2 a year, the animals the area carries, the
// herd's methane, nitrous oxide and supplement CO2, the yearly total net of
// the trees, and that total per kilo of meat and per litre of milk.
//
// One chain of fourteen steps serves the three sheets; what a sheet puts in
// (the daily intake, its products, the protein that leaves with them, the
// supplement) is a row of its slot table. Each step writes its result
// before the next reads it back as shown, so a later step works with the
// rounded text.
namespace HuellaCO2 {

inline constexpr const char* kDobleProposito = "ArbolCO2DobleProposito";
inline constexpr const char* kLeche = "ArbolCO2Leche";
inline constexpr const char* kCarne = "ArbolCO2Carne";

// The ids the sheet reads or writes (its boxes and the hidden drone figure);
// empty for another kind.
QStringList Ids(const QString& tipo);

// False, and nothing done, for another kind. A pending drone figure of kg
// CO2 per m² (PraderaDron) is taken first and then cleared.
bool Calcular(const QString& tipo, PaginaModelo& pagina);

}  // namespace HuellaCO2
