#pragma once

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// Work-table steps of the field and economic listings, between the copy of
// the source view and the page.
namespace basListados::inline camino {

// The running balance of the income, expense and supply listings: Saldo of
// each row of Personalizado becomes the sum of `columna` (read as a number,
// "$1,234" included) over the rows up to it, in stored order. One read and
// one transaction. False after a failure (reported).
bool AcumularSaldos(const std::shared_ptr<db::Connection>& c, const QString& columna);

// Rebuilds a work table without one column (SQLite has no DROP COLUMN
// here): create, copy, drop, rename in one transaction. A table without the
// column, or no table, is a failure as the statement's would be. Failures
// go to the central handler under `procedimiento` of basListados; false
// when the handler said to leave (true when it said to go on).
bool QuitarColumna(const std::shared_ptr<db::Connection>& c, const QString& tabla, const QString& columna,
                   const QString& procedimiento);

// Whether the labours' copy left its rows' labours beside Personalizado
// (LaboresDeFilas) instead of in an idlabor column of the work tables.
bool hayLaboresDeFilas(db::Connection& c);

// Keeps in Personalizado the rows of the chosen labours ("'3', '7'", by
// idlabor, its column or, without one, the cell the temporary table
// LaboresDeFilas holds for each row's key: the labours' copy keeps the
// view's rows there under the keys Personalizado gives them, each with its
// labour's cell (celda) as the copy would have written it); an empty list
// keeps every row. False after a failure (reported).
bool FiltrarPorLabor(const std::shared_ptr<db::Connection>& c, const QString& labores);

// Drops LaboresDeFilas, once the labours have narrowed the rows, with
// Personalizado's keys numbered again 1..n in their order where rows were
// left out, as a copy numbers them; nothing without the table. False after
// a failure (reported).
bool QuitarLaboresDeFilas(const std::shared_ptr<db::Connection>& c);

}  // namespace basListados::camino
