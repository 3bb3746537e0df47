#pragma once

#include "core/ui/IHTMLDocument.h"
#include "reports/pagina/DespachoPagina.h"

class frmGraficas;
struct ContenidoGrafico;

namespace pagina {
struct GraficoPagina;
}

// The page events of the listing, report and tree pages the main window
// follows: clicks go to the dispatcher with the program's actions, key-ups
// in inputs show their value and recompute, the medians page's completion
// is told. Simulator pages keep their own events.
namespace pagina {

IHTMLDocumentEvents& Eventos();

// What the clicks do. Starts as AccionesPrograma(); the main window fills in
// what other areas own (the factors window, the recomputation).
AccionesPagina& Acciones();

// The record of a listing row's animal, the listing and report charts in
// new chart windows, one error-log line for a page that lacks what a branch
// reads, and "not available yet" for what is still to come.
AccionesPagina AccionesPrograma();

// A new bar-chart window over the content, captioned, shown.
frmGraficas* MostrarGraficoBarras(const ContenidoGrafico& contenido, const QString& titulo);

// A new chart window over a report chart, captioned, shown.
frmGraficas* MostrarGrafico(const GraficoPagina& grafico);

// The medians page of the multi-farm portal, as the setting gives its host.
QString DireccionMedianas();

}  // namespace pagina
