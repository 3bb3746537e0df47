#pragma once

#include "core/ui/IHTMLDocument.h"
#include "simulators/AnalisisSimulador.h"

#include <QDate>
#include <QString>

// The road of a page's "Guardar": the paddock-and-date picker, preset from
// the analysis the page was saved as, then the save of the pending kind;
// and the reopening of a saved analysis in its page.
namespace GuardarAnalisis {

// The analysis kind the open picker stores: the button's type.
QString& m_sTipoAnalisis();

// A save button clicked: false for a button that keeps no analysis.
bool MostrarVentanaPotreroAnalisis(const HTMLDocumentPtr& pagina, const QString& idBoton);

// The picker accepted: stores the page as the pending kind, shows the
// message, recomputes the page on success.
bool fPotreroDron_Aceptar(const HTMLDocumentPtr& pagina, const QDate& fecha, qint32 idPotrero);

// Shows the page of the saved analysis, waits for it, fills it in one go
// and recomputes it. Nothing for a number that is not stored.
void AbrirAnalisis(AnalisisSimulador::Familia familia, qint32 id);

}  // namespace GuardarAnalisis
