#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <memory>

// Who writes the rows of a chute capture grid: the owner of the layout's
// table, as the entry tab over that table saves it (the rows are entry rows,
// checked by the same rules), with the chute's own choices where the chute
// takes a row the entry tab refuses: the date is the window's
// (FilasEvento::Fecha::DeLaVentana), and the weighing takes any weight the
// scale reads (CPesaje::Filas::Tope::SinTope).
namespace PropietariosCaptura {

// The owner of the rows of `tabla`; null for a table without one.
std::shared_ptr<PropietarioFilas> De(const QString& tabla);

}  // namespace PropietariosCaptura
