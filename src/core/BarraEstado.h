#pragma once

#include <QString>

#include <functional>

// basDatos.stBar: a text in the status bar panel "Mensajes" of the main
// window, then one pass of the event loop so that it shows before the work
// that follows. The main window installs the panel; without one (tests,
// start-up, code with no screen) the text is only kept.
namespace basDatos {

void stBar(const QString& texto);

// The panel's setter; an empty function removes it.
void setPanelMensajes(std::function<void(const QString&)> panel);

// The text shown last.
QString textoMensajes();

// The status bar's other panels, by key: "Valor", the value of the page box
// the farmer last left with Enter or Tab (it belongs to that page), and
// "TotalAnimales", the animals on the farm. Set as "Mensajes" is, kept
// without a panel.
inline const QString kPanelValor = QStringLiteral("Valor");
inline const QString kPanelTotalAnimales = QStringLiteral("TotalAnimales");
void stBarPanel(const QString& clave, const QString& texto);
void setPanel(const QString& clave, std::function<void(const QString&)> panel);
QString textoPanel(const QString& clave);

}  // namespace basDatos
