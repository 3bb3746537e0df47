#pragma once

#include "listings/pipeline/TotalesListado.h"
#include "userlistings/IPasoCalculado.h"

#include <QString>

#include <memory>
#include <optional>

namespace personalizado {

// The computed-column pass of user-defined listing tables. Rows are walked
// in table order and cells left to right, so a cell reads its row as the
// walk left it; every family of computed names present in the table loads
// its inputs once for the table's animals, and each row is written once,
// the whole table in one transaction.
//
// Blank cells become "-"; the unfinished markers ("Cal", "Cal.", "Calc",
// "Calc.", "Calcular") are logged once per cell and kept; other stored
// values are formatted by their column's exact name; "Calculado" cells get
// the value of their column's name, "-" when the name is unknown or the
// computation finds nothing. The occurrence counter and the margin-by-age
// table start empty, so building a listing again gives the same figures.
class PasoCalculado : public IPasoCalculado {
public:
    void Calcular(db::Connection& c, const QString& tabla) override;
    // What filling `tabla` with the rows of `filas` and then Calcular leave,
    // with each row written once, finished: `tabla` empty, `filas` a select
    // of its columns (two or more) but those named in `esperan` (never the
    // first), which hold "Calculado" in every row; every value one the
    // table keeps as it is given (Null or a text, for TEXT columns). Rows
    // numbered 1… in the select's order.
    void CalcularFilas(db::Connection& c, const QString& tabla, const QString& filas, const QStringList& esperan = {});

    // The totals' cells of the rows the last Calcular wrote, as a read of the
    // whole table would give them, so the totals need not read it again;
    // none when it wrote no row, when the table keeps a text in another form
    // than it was written (a column of numeric affinity) or was not read in
    // its rows' order.
    std::unique_ptr<basListados::TotalesDeLectura> TomarTotales() { return std::move(m_totales); }

private:
    // The rows read from the table itself, or from `desde` (and `esperan`).
    void calcular(db::Connection& c, const QString& tabla, const QString* desde, const QStringList& esperan);
    std::unique_ptr<basListados::TotalesDeLectura> m_totales;
};

// What the pass writes in a stored cell of the column: "-" for a blank, else
// the column's display form or the value as stored; nullopt for a cell it
// computes or logs ("Calculado" and the markers).
std::optional<QString> CeldaGuardada(const QString& nombre, const std::optional<QString>& valor);

}  // namespace personalizado
