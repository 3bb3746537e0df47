#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <memory>

// Who writes the rows of a chute capture grid: the owner of the layout's
// table, as the entry tab over that table saves it (the rows are entry rows,
// checked by the same rules), with the chute's own choice where the chute
// takes a row the entry tab refuses (the weighing: any weight the scale reads).
namespace PropietariosCaptura {

// The owner of the rows of `tabla`; null for a table without one.
std::shared_ptr<PropietarioFilas> De(const QString& tabla);

}  // namespace PropietariosCaptura
