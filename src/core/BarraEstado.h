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

}  // namespace basDatos
