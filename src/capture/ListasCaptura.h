#pragma once

#include "capture/DisenosCaptura.h"
#include "entry/ListasEntrada.h"

namespace db {
class Connection;
}

// What the drop-downs of the capture grids offer, read once when a window
// opens: females without an exit date, animals on the farm that are not
// straws (all or those not weaned), a list table by field positions, the
// findings of one body part, or the fixed "EstimarPor" list ("Control"
// sorts above "Servicio"). Failures raise db::Error.
namespace ListasCaptura {

ListasEntrada::Items Items(db::Connection& c, const DisenosCaptura::Columna& columna);

} // namespace ListasCaptura
