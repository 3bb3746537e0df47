#pragma once

#include <QStringList>

class TablaIndicadores;
struct ParametrosInforme;

// The milk pages: one indicator table each, written from the computed
// table (values by row number; a cell never set is an empty cell), one
// markup fragment a line. The page surface finds the header rows by the ids
// "Desde" and "Hasta", the lines by "Fila"k, the chart cells by the name
// "LecheMes", and a cell's column by its position in its row. Each writer
// appends to `pagina` as it goes: left at its width, the page keeps its
// title and the table's opening.
namespace PaginaLeche {

// "Producción de Leche por tiempo": rows 151 to 173 of columns 1..n under
// the period dates (the oldest column first).
void PorTiempo(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// "Producción de Leche por parto": the same body under one header row
// ("Desde") of calving numbers PartoDesde, PartoDesde + 1, ...
void PorParto(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// "Venta de Leche por Tiempo": the milk-market rows 175 to 198 under the
// period dates; rows 199 and 200 are not shown.
void MercadoLeche(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

}  // namespace PaginaLeche
