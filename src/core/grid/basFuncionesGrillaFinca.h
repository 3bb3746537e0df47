#pragma once

#include "core/CListaGenerica.h"
#include "core/CListaPreventiva.h"

#include <QString>

class DataGrid;
class QTableView;

// Grid helpers of the basFunciones and basDatos modules that read the
// program's display mode, ask the user or add list entries to the farm.
namespace basFunciones {

// Tablet devices (ModoPantalla::g_TipoDispositivo) get 12-point headings and
// cells and rows of 320 twips; on a computer the grid stays as it is.
void ModificarDisenoGrid(DataGrid& grid);
void ModificarDisenoGrid(QTableView& tabla);

// The current row's cell of column `col` (its proposed value while the cell
// is being checked): true, after rewriting it as "dd-MMM-yyyy", when it
// holds a date not after today. Otherwise shows "El valor capturado no es
// una fecha. Formato de fecha día/mes/año." or "La fecha no puede ser mayor
// a hoy" and answers false.
bool ValidarFechaCompletaGrid(DataGrid& grid, int col);

}  // namespace basFunciones

namespace basDatos {

// A treatment typed in a grid's list cell that has no entry: asks, as
// CrearPreventiva does, whether it is an event (Yes: a ListaPreventiva row
// of the text as typed, even when one reads the same) or a supply (No: that
// row and the supply item `crearInsumo` finds or adds, in one transaction). Then adds the entry to the column's list and puts its
// number in the cell: the treatment when `listaTratamiento`, else the supply
// item (the newest one after Yes). Cancel records nothing. Answers the box's
// answer.
int CrearEventoInsumoGrillaCnFinca(DataGrid& grid, const QString& texto, int col, bool listaTratamiento,
                                   const CreadorInsumo& crearInsumo);

// Asks "¿Está seguro que desea crear <palabras> <texto>?" (Yes/No). Yes
// finds or adds the entry in generic list `codigoLista` (ComoEscrito: adds
// it as typed, even when an entry reads the same), adds it to the
// column's list (the row of `tabla` whose `campoClave` is its number) and
// puts its number in the cell. Answers true when the entry was made.
bool CrearListaNueva(int codigoLista, const QString& palabras, const QString& texto, DataGrid& grid, int col,
                     const QString& tabla, const QString& campoClave,
                     CListaGenerica::Alta alta = CListaGenerica::Alta::PorTexto);

}  // namespace basDatos
