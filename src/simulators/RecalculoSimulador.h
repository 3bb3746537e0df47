#pragma once

#include "core/ui/IHTMLDocument.h"
#include "simulators/PaginaModelo.h"

#include <QString>

// The recalculation of the shown simulator page: the kind's ids read from
// the page in one go into a page model, the chain computed there, the
// changed texts written back in one go, then the element `factor` names
// looked up. A request made while a run is under way (a key queued while
// the browser answers) is not nested: it runs once after it.
namespace RecalculoSimulador {

// A check that stops the run (a date that is no date) shows its box on
// every run, a click in the page as much as a key in a box.

// On the followed page (PaginaSeguida).
HTMLElementPtr RecalcularArbol(const QString& factor, const QString& variable);
HTMLElementPtr RecalcularArbol(const HTMLDocumentPtr& pagina, const QString& factor, const QString& variable);

// The page's texts of those ids in one read, and the model's changed texts
// written back in one go (the analysis save and its reopening).
PaginaModelo LeerPagina(const HTMLDocumentPtr& pagina, const QStringList& ids);
void EscribirPagina(const HTMLDocumentPtr& pagina, const PaginaModelo& modelo);

// The page's kind: the value of its element named TipoArbol; "" without.
QString TipoDe(const HTMLDocumentPtr& pagina);

// How many recalculations have written their page so far, so a measure can
// tell when a key's recalculation is over.
int Corridas();

}  // namespace RecalculoSimulador
