#pragma once

// Program-wide state of the entry grids, shared by every entry window (all
// on the GUI thread). The exits-window mode and the "opened from the animal
// record" flag live in records/basAnimales.h.
namespace basEntrada {

// A value was just picked from a grid drop-down: the next cell check of that
// grid skips once and clears it; entering a list cell and every tab change
// clear it too.
inline bool ComboSeleccionado = false;

// Row counter the cell-edit handling reads; every activation of the
// event-entry window resets it.
inline int ContadorFilas = 0;

}  // namespace basEntrada
