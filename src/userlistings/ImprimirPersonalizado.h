#pragma once

#include <QString>
#include <QStringList>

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
// to leave there.
QString PaginaPersonalizada(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden,
                            int filasPorPagina, bool* dejada = nullptr);

// Writes it whole over the listing page, rows a page from FilasPorListado;
// false with `error` set after a failure (the old page then stays), or with
// `dejada` set when the handler, told already, said to leave.
bool Imprimir(db::Connection& c, const QStringList& agrupamiento, const QStringList& orden, QString* error = nullptr,
              bool* dejada = nullptr);

// The bracketed columns of `tabla` that are not grouping columns, joined by
// ", "; empty when there is none.
QString ObtenerCamposSinAgrupamiento(db::Connection& c, const QString& tabla, const QStringList& agrupamiento);
// Every column of `tabla`, in order.
QStringList ObtenerArregloCampos(db::Connection& c, const QString& tabla);

}  // namespace personalizado
