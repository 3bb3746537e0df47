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

// "Personalizado por tiempo": one column per period, headed by its end date
// ("ene-31-2024"); the state's column dates are recomputed. Appended to
// `pagina` line by line: a failure leaves the lines before it. Throws
// db::Error.
void PorTiempo(db::Connection& c, ParametrosInforme& estado, QStringList& pagina);

// "Personalizado categórico": one column per category value, the first 50
// (none when the work table does not exist), appended as PorTiempo's.
// Throws db::Error.
void Categorico(db::Connection& c, QStringList& pagina);

// The computers of the report engine (10, 1) and (10, 2): the page body
// appended to `cuerpo`. A failure goes to the central handler under
// "ImprimirPersonalizadoPorTiempo" (both) and stops the run where it stood,
// already reported (a silent db::Error); the dispatcher closes the page
// with the lines written before the failure.
void ImprimirPersonalizadoPorTiempo(db::Connection& c, ParametrosInforme& estado, QStringList& cuerpo);
void ImprimirPersonalizadoCategorico(db::Connection& c, QStringList& cuerpo);

}  // namespace PaginaPersonalizada
