#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <memory>

// Who writes the rows of a chute capture grid: the owner of the layout's
// table, as the entry tab over that table saves it (the rows are entry rows,
// checked by the same rules: an animal and a date up to today). The one
// choice of the chute's own: the weighing takes any weight the scale reads
// above 0 (CPesaje::Filas::Tope::SinTope), since a scale's reading is saved
// unchanged.
namespace PropietariosCaptura {

// The owner of the rows of `tabla`; null for a table without one.
std::shared_ptr<PropietarioFilas> De(const QString& tabla);

}  // namespace PropietariosCaptura
