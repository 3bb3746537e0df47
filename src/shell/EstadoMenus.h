#pragma once

#include <QString>

class Ribbon;

// The two menu states of the ribbon. "Inicial": no farm open, only the file
// commands that work from outside a farm (open, new, convert, restore,
// compact, exit), the tab-row popups and a few tools are usable. "Normal": a
// farm is open, everything but 405, 410, 413 and 1463 is usable.
//
// The state text is compared exactly; any other text changes nothing and
// answers false. The ribbon remembers the state applied last, and a rebuild
// applies it again.
namespace EstadoMenus {

inline const QString kInicial = QStringLiteral("Inicial");
inline const QString kNormal = QStringLiteral("Normal");

bool AplicarEstado(Ribbon& ribbon, const QString& estado);

// The switches the states are made of. A tab, group or control id that is
// not on the ribbon is no error: nothing happens.
// The first control with the id anywhere (lists of split buttons and popups included).
void HabilitarControl(Ribbon& ribbon, int id, bool habilitar);
// In each group of the first tab with that id, the first control with the id.
void HabilitarControlTab(Ribbon& ribbon, int idTab, int id, bool habilitar);
// Every control of every group of the first tab with that id.
void HabilitarTab(Ribbon& ribbon, int idTab, bool habilitar);
// In every tab, every control of the first group with that id.
void HabilitarGrupo(Ribbon& ribbon, int idGrupo, bool habilitar);

}  // namespace EstadoMenus

// The name the main window calls, as in the rest of the program.
inline bool AplicarEstado(Ribbon& ribbon, const QString& estado)
{
    return EstadoMenus::AplicarEstado(ribbon, estado);
}
