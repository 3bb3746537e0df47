#pragma once

#include "core/ControlErrores.h"

// Connects the central error handler to the open farm: the probe answers
// "a farm is open" while the global DAO database is open, and the writer
// inserts the RegistroErrores row on it. When the farm cannot take the row
// (no table, a read-only or full file) the writer answers false and the
// handler falls back to ErrCrit.txt. Installed once at start-up.
namespace RegistroErroresFinca {

void instalarRegistroErrores();

// The writer alone (tests and callers with their own probe).
bool EscribirRegistro(const ControlErrores::RegistroError& r);

}  // namespace RegistroErroresFinca
