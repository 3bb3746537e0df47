#pragma once

#include <QString>
#include <QVariant>

class DataGrid;
class QTableView;
class DataGridColumn;

// The grid helpers of the basFunciones module. The list fillers read the
// open farm on the grid windows' connection; failures go to the central
// handler under the procedure's name and "basFunciones", and a list whose
// rows could not be read is left as it was.
namespace basFunciones {

// Tablet devices get 12-point headings and cells and rows of 320 twips; on a
// computer the grid stays as it is. The caller passes the display mode of
// the run.
void ModificarDisenoGrid(DataGrid& grid, bool tableta);
// The same look for a read-only table that is not a DataGrid.
void ModificarDisenoGrid(QTableView& tabla, bool tableta);

// Gives column `col` a translated value list read from `tabla` (a table or a
// join): "SELECT * FROM tabla WHERE condicion [ORDER BY orden]", value from
// `campoValor`, text from `campoTexto`, after an optional leading item. Sets
// the column's width (twips) and the list's presentation (2 item order,
// 3 sorted, 4 check box). False when the rows could not be read.
bool CargarComboColumnaGrilla(DataGrid& grid, int col, const QString& tabla, const QString& campoValor,
                              const QString& campoTexto, int anchoTwips, const QString& condicion,
                              const QString& orden, const QString& textoInicial, const QVariant& valorInicial,
                              int presentacion);
// The same fill for a caller whose own procedure names the failure (the
// supplies windows' item list reports as theirs, not as this helper's).
bool CargarComboColumnaGrilla(DataGrid& grid, int col, const QString& tabla, const QString& campoValor,
                              const QString& campoTexto, int anchoTwips, const QString& condicion,
                              const QString& orden, const QString& textoInicial, const QVariant& valorInicial,
                              int presentacion, const QString& procedimiento, const QString& modulo);
// The active preventive treatments, sorted.
bool CargarComboGrillaPreventivas(DataGrid& grid, int col);
// The leading item, then the months 1..12 "Enero".."Diciembre".
void ConfigurarComboColumnaGrilla(DataGrid& grid, int col, const QString& textoInicial,
                                  const QVariant& valorInicial, int presentacion);
// Appends to column `posicionColumna` the value item of the last row of
// `tabla` in `orden` (insertion order when empty) — fields by position — and
// returns that row's value; null when the table is empty, and null with
// `leido` false when it could not be read.
QVariant CargarValueItemsColumnaGrilla(const QString& tabla, int posicionColumna, int indiceValor, int indiceTexto,
                                       DataGrid& grid, const QString& orden, bool* leido = nullptr);
// The shown text of the item that holds the cell's value; "" when the cell is
// empty or no item holds it.
QString fnObtenerTextoFromGridComboColumn(const DataGridColumn& columna);

}  // namespace basFunciones
