#pragma once

#include "capture/DisenosCaptura.h"

// The milk-recording and drying-off capture grids, under the entry tabs
// "Leche" and "Secado".
namespace DisenosCaptura {

// "Registrar Control Lechero": female, chip, date, litres, days in milk;
// days since, date and litres of the latest recording (computed).
const Diseno& ControlLechero();
// "Registrar Secado": female, chip, date, hidden days in milk; the last
// production and the condition score, typed.
const Diseno& Secado();

} // namespace DisenosCaptura
