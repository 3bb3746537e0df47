#pragma once

#include "core/ui/ChartControl.h"
#include "core/ui/IHTMLDocument.h"

#include <QString>
#include <optional>

// The charts of report pages: a report row ("Fila<n>") over its columns, an
// economic row over its months, one column of a block of rows under a chart
// button, and a mineral page's balance row. They only read the page; the
// window that shows them is the caller's.
namespace pagina {

struct GraficoPagina {
    QString titulo;  // the window's caption
    ContenidoGrafico contenido;
    qint32 tipo = 0;  // the chart window's m_Tipo: 6 switches its click behaviour off
};

// Whether a text of a report cell reads as a number, with "." as the
// decimal point and "," grouping thousands, as the page writers print them;
// a figure followed by its unit ("45 %") is none.
std::optional<double> NumeroCelda(const QString& texto);

// An attribute of a page element; the name is matched case-blind, as the
// browser lowers attribute names when it parses the page.
QString ObtenerAtributo(const HTMLElementPtr& elemento, const QString& nombre);

// When the page lacks what a chart reads, nothing is drawn and `falta` says
// what was missing, for the error log.
std::optional<GraficoPagina> GraficoInforme(const IHTMLDocument& pagina, const QString& fila, QString* falta = nullptr);
std::optional<GraficoPagina> GraficoInformeEconomia(const IHTMLDocument& pagina, const QString& fila,
                                                    QString* falta = nullptr);
// `columna` is what follows the kind in the button cell's id; its leading
// number is the column. A kind that is none of the eight gives an empty
// chart, as the button would.
GraficoPagina GraficoVertical(const IHTMLDocument& pagina, const QString& tipo, const QString& columna);
std::optional<GraficoPagina> GraficoHorizontal(const IHTMLDocument& pagina, const QString& tipo,
                                               QString* falta = nullptr);

// The month a weight chart's row label stands for: "Nacimiento" 0,
// "3 meses" 3; -1 for a label that names no month.
int MesDeEtiqueta(const QString& etiqueta);

}  // namespace pagina
