#pragma once

#include "core/ui/IHTMLDocument.h"

// The page events of the simulator pages: Enter or Tab released in an
// input shows its value in the status bar and recomputes the page; a click
// on a figure or caption with an id opens its factors, a save button
// opens the paddock-and-date picker that stores the page as an analysis
// (the stall-fed ration pages still answer that saving is not there yet),
// a check box or an input without id
// does nothing, and any other click recomputes a page that has its kind.
// Only the documents of simulator pages are bound: other pages keep their
// own clicks.
namespace EventosSimulador {

// Binds the main window's receiver and the factor window's recalculation.
void Instalar();

// The document shows a simulator page: bound now and whenever it is
// followed again.
void Seguir(const HTMLDocumentPtr& pagina);

// True while the document is a followed simulator page.
bool Sigue(const HTMLDocumentPtr& pagina);

// The events object every simulator page is bound to.
IHTMLDocumentEvents& Eventos();

}  // namespace EventosSimulador
