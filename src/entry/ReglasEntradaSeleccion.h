#pragma once

class FilaEntrada;
struct VariablesVentanaEntrada;

// The checks run when a value is picked from a drop-down of the entry grid,
// before the cell is committed: the choice is compared with the animal's
// stored records at once. A refusal shows its message and leaves
// EstadoEntrada::bCancelar set, so the cell update that follows drops the
// pick; every pick sets basEntrada::ComboSeleccionado so that this update
// skips the cell check once. Some choices fill dependent cells, lock or
// unlock columns, open the birth-detail or abortion dialog, or re-bind the
// grid (the row being typed is dropped).
//
// Covers the window's own tabs (Palpaciones, Partos, Destetes, Ordeno,
// Leche, Secado, Peso, Lana; Mastitis and the rest accept any pick). The
// tabs served by a grid behaviour are handed over by the window itself.
namespace ReglasEntradaSeleccion {

void ComboSelect(FilaEntrada& fila, VariablesVentanaEntrada& vars, int columna);

}  // namespace ReglasEntradaSeleccion
