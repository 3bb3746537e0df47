#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

struct VariablesVentanaEntrada;

// The columns the entry grid shows without storing them: offspring names
// of a birth, the previous milking of a milk recording, the production and
// body condition at drying-off, the mastitis total, the weaned animal's
// weight and its dam's state at weaning, the days since the last weighing
// and the daily gain. Computed anew for every cell the grid draws; nothing
// is written. The milk look-ups leave their date in vars.FechaOrdeno and
// their litres in EstadoEntrada::numLitrosControl.
namespace ReglasEntradaCalculadas {

// A field of the row being drawn, by name (null when empty or absent).
using CampoFila = std::function<QVariant(const QString& campo)>;

// The value of column `col` of tab `tab`; nullopt leaves the cell empty.
std::optional<QVariant> ValorColumna(const QString& tab, int col, const CampoFila& campo, VariablesVentanaEntrada& vars);
// The same by the column's name ("Cria2", "Ganancia"), for grids with a
// layout of their own under the tab's key. With `diasSinPeso` the days
// since the last weighing are shown before the row's weight is typed (the
// chute's weighing grid); the gain always waits for the weight. A failed
// read is told at `paso`, the step of the window's own fetch.
std::optional<QVariant> ValorCampo(const QString& tab, const QString& columna, const CampoFila& campo,
                                   VariablesVentanaEntrada& vars, bool diasSinPeso = false, int paso = 0);

// The tabs whose unbound columns are computed here.
bool CalculaColumnas(const QString& tab);

}  // namespace ReglasEntradaCalculadas
