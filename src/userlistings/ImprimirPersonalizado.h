#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The page of the farmer's own listing (and of listing 110): the common
// head, the title, the line of grouping and ordering columns, the sections
// (group headings over a sortable data table that restarts after a page
// break at the rows-per-page setting) and the totals table. Data and names
// are escaped; only column names Personalizado has group or sort.
namespace personalizado {

// The page's HTML for `filasPorPagina` rows a page (at least 1). The totals
// rows are a step of their own (17): `dejada` is set when the handler said
// to leave there, and the page ends at the totals' head. Any other failure
// goes to the caller's trap, `parcial` then holding the page as far as it
// got.
QString PaginaPersonalizada(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden,
                            int filasPorPagina, bool* dejada = nullptr, std::optional<QString>* parcial = nullptr);

// Writes it over the listing page, rows a page from FilasPorListado, whole
// or as far as a leave at its totals let it (`dejada`); false with `error`
// set when the file could not be written (the old page then stays).
bool Imprimir(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden, QString* error = nullptr,
              bool* dejada = nullptr, std::optional<QString>* parcial = nullptr);

// The page for a listing window, on the open farm, every failure the
// handler's under "Imprimir": true when the window is to show it, whole or
// as far as written when the farmer left or went on past a failure at the
// handler; false when the file could not be written.
bool EscribirParaVentana(const QStringList& agrupamiento, const QStringList& orden);

// The bracketed columns of `tabla` that are not grouping columns, joined by
// ", "; empty when there is none.
QString ObtenerCamposSinAgrupamiento(db::Connection& c, const QString& tabla, const QStringList& agrupamiento);
// Every column of `tabla`, in order.
QStringList ObtenerArregloCampos(db::Connection& c, const QString& tabla);

}  // namespace personalizado
