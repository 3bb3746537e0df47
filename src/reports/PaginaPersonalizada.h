#pragma once

#include <QStringList>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The pages of the user-defined reports, from the values the user-defined
// report engine left in InformePorTiempoPersonalizado (rows in `Número`
// order; a row whose filter, variable or operation no longer exists is left
// out) and, by category, the values of CategoriasPersonalizado. The page
// events find a value's listing by the row's `idfiltro`, the cell's `idmes`
// (its position in the "Desde" header row) and that header's text, so the
// markup is fixed. Names and categories are escaped.
namespace PaginaPersonalizada {

// Both writers put each failing statement to the central handler under
// "ImprimirPersonalizadoPorTiempo" (module "basInformes"): a retry runs the
// statement again, going on runs the next one, leaving ends the writer with
// the lines it appended so far and throws a db::Error the handler passes
// over in silence (the dispatcher closes the page).

// "Personalizado por tiempo": one column per period, headed by its end date
// ("ene-31-2024"); the state's column dates are recomputed. No column is a
// division by zero for the width; a column past 12 has no date to store or
// show and no value read.
void PorTiempo(db::Connection& c, ParametrosInforme& estado, QStringList& pagina);

// "Personalizado categórico": one column per category value, the first 50.
void Categorico(db::Connection& c, QStringList& pagina);

// The computers of the report engine (10, 1) and (10, 2): the page body
// appended to `cuerpo`.
void ImprimirPersonalizadoPorTiempo(db::Connection& c, ParametrosInforme& estado, QStringList& cuerpo);
void ImprimirPersonalizadoCategorico(db::Connection& c, QStringList& cuerpo);

}  // namespace PaginaPersonalizada
