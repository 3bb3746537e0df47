#pragma once

#include "core/VariablesGlobales.h"

#include <QString>

// Display mode, computer or tablet. Read once at start-up from the per-user
// value TipoDispositivo; tablet mode enlarges the fonts of lists and grids and
// ticks "Tablet" on the ribbon. A switch is stored for the next start and ends
// the program; there is no change of mode within a run.
namespace ModoPantalla {

// kComputador, kTablet and g_TipoDispositivo, the mode of this run that the
// start-up sets, live in core/VariablesGlobales.h so grids and windows of
// every area can read it.

// Only the exact text "Tablet" gives tablet mode.
int tipoDesdeTexto(const QString& valor);
// Reads TipoDispositivo (SOFTWARE\DAMUR\Veskarol V2023) and gives the mode.
int LeerTipoDispositivo();

inline const QString kPreguntaCambio = QStringLiteral(
    "Este cambio se reflejará cuando inicie de nuevo el aplicativo. Se cerrará Veskarol. ¿Está seguro de "
    "continuar?");

// SeleccionarPantallaTablet / SeleccionarPantallaComputador: ask, then store
// "Tablet" or "Computador" for the next start. True when the user agreed and
// the program must now close (even if the store failed: the next start then
// keeps the old mode); false on Cancel, with nothing changed.
bool SeleccionarPantallaTablet();
bool SeleccionarPantallaComputador();

}  // namespace ModoPantalla
