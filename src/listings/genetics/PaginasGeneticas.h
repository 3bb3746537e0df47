#pragma once

#include "listings/pages/LibroListado.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The pages of the genetic evaluation listings: adjusted weights (36),
// relative value of females (37), heritability of weight (67), of 305-day
// milk (68) and of prolificacy (71), and the custom analysis of variance
// (69). Each reads Personalizado, Totales and the result tables as the
// pipeline left them and returns the whole page (UTF-8, lines ending in
// CR LF, data escaped); the writers put it in Informe.htm.
namespace basListados::inline genetica {

// The dates the page heads show: the last change of a table's definition.
struct FechasPagina {
    QDate animales;  // Animales (36, 67, 68, 69, 71)
    QDate partos;    // Partos (37)
};

QString PaginaPesosAjustados(db::Connection& c, const FechasPagina& f);        // 36
QString PaginaValorRelativo(db::Connection& c, const FechasPagina& f);         // 37
QString PaginaPesosHeredabilidad(db::Connection& c, const FechasPagina& f);    // 67
QString PaginaLecheHeredabilidad(db::Connection& c, const FechasPagina& f);    // 68
QString PaginaProlificidadHeredabilidad(db::Connection& c, const FechasPagina& f);  // 71
// 69: the page of the analysis ANOVA holds; the analysis itself runs first
// in PersonalizadoAnova.
QString PaginaAnova(db::Connection& c, const FechasPagina& f);
// The same analysis for the workbook: the level results and the analysis
// of variance as two tables of values, with the page's headings.
QList<TablaLibro> TablasAnova(db::Connection& c);

// The writers of codes 36, 37, 67, 68, 69 and 71 (ListPesosAjustados,
// ListValorRelativoVaca, ListPesosHeredabilidad,
// LactanciasTerminadasHeredabilidad, PersonalizadoAnova,
// ListProlificidadHeredabilidad): the page into RutaInforme(); false after
// a failure, told to the user, with the old page left.
bool EscribirListadoGenetico(int codigo);

// 69's writer: the criteria wizard when the filter is to be seen (a
// cancelled one leaves every row), the analysis of the chosen columns, then
// the page.
bool PersonalizadoAnova();

// Whether this area lays out the page of a code: each row of the genetic
// family (Familia::Genetica) has its page here, and no other row.
bool TienePaginaGenetica(int codigo);

// Registers the writers above with the listing road: for the codes of the
// genetic family's rows, each row's builder as it names it, and 69's.
void RegistrarEscritoresGeneticos();

}  // namespace basListados::genetica
