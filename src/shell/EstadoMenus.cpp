/*
 * Switches ribbon controls on and off to match one of two named states. AplicarEstado compares the
 * state text, runs the matching fixed list of switches and then records the text on the ribbon.
 * Both lists are built from the four helpers, which look controls up by control, tab or group id.
 * A list touches only what it names, so other controls keep the flag they had, and a later line in
 * a list overrides an earlier one.
 */
#include "shell/EstadoMenus.h"

#include "shell/Ribbon.h"

namespace EstadoMenus {

void HabilitarControl(Ribbon& ribbon, int id, bool habilitar)
{
    if (RibbonControl* c = ribbon.control(id))
        c->setHabilitado(habilitar);
}

void HabilitarControlTab(Ribbon& ribbon, int idTab, int id, bool habilitar)
{
    RibbonTab* tab = ribbon.tab(idTab);
    if (!tab)
        return;
    for (RibbonGrupo* g : tab->grupos()) {
        for (RibbonControl* c : g->controles()) {
            if (c->id() == id) {
                c->setHabilitado(habilitar);
                // Leaves only this group's loop. The next group is still searched, so an id
                // present in two groups of the tab is switched in both.
                break;
            }
        }
    }
}

void HabilitarTab(Ribbon& ribbon, int idTab, bool habilitar)
{
    RibbonTab* tab = ribbon.tab(idTab);
    if (!tab)
        return;
    for (RibbonGrupo* g : tab->grupos())
        for (RibbonControl* c : g->controles())
            c->setHabilitado(habilitar);
}

void HabilitarGrupo(Ribbon& ribbon, int idGrupo, bool habilitar)
{
    for (RibbonTab* tab : ribbon.tabs()) {
        for (RibbonGrupo* g : tab->grupos()) {
            if (g->id() != idGrupo)
                continue;
            for (RibbonControl* c : g->controles())
                c->setHabilitado(habilitar);
            break;
        }
    }
}

namespace {

void aplicarInicial(Ribbon& r)
{
    // Application menu: only what works on a farm file from outside.
    HabilitarControl(r, 403, false);
    HabilitarControl(r, 401, false);
    HabilitarControl(r, 411, false);
    HabilitarControl(r, 405, true);
    HabilitarControl(r, 406, false);
    HabilitarControl(r, 407, false);
    HabilitarControl(r, 413, true);
    HabilitarControl(r, 409, false);
    HabilitarControl(r, 410, true);

    // Both ends are included, so twelve tabs go off whole. Tab 120 is outside the range and is
    // handled below by single controls and groups.
    for (int tab = 101; tab <= 112; ++tab)
        HabilitarTab(r, tab, false);

    for (int id : {1448, 1449, 1446, 1447, 1463})
        HabilitarControlTab(r, 120, id, false);
    for (int grupo : {180, 181, 182, 183})
        HabilitarGrupo(r, grupo, false);
    HabilitarControlTab(r, 120, 1480, false);
    // Must stay after the group loop: if 1433 sits in one of the groups 180 to 183, the loop has
    // just turned it off.
    HabilitarControlTab(r, 120, 1433, true);
}

void aplicarNormal(Ribbon& r)
{
    // These nine ids mirror the nine in aplicarInicial, each with the opposite value: 403 goes
    // from off to on, 405 from on to off. An id added to one list needs its counterpart in the
    // other, or it keeps a stale flag after a change of state.
    HabilitarControl(r, 403, true);
    HabilitarControl(r, 401, true);
    HabilitarControl(r, 411, true);
    HabilitarControl(r, 405, false);
    HabilitarControl(r, 406, true);
    HabilitarControl(r, 407, true);
    HabilitarControl(r, 413, false);
    HabilitarControl(r, 409, true);
    HabilitarControl(r, 410, false);

    static const int kGrupos[] = {
        132, 177, 136, 137, 202, 193, 203, 191,  // Inicio
        135, 134,                                // Ambiente
        189, 140, 142, 141, 143, 204, 205, 144,  // Insumos
        195, 196, 188, 198,                      // Nutrición
        145, 201, 146, 147,                      // Potreros
        148, 149, 150, 151, 153,                 // Población
        154, 155, 156, 157, 159,                 // Reproducción
        160, 161, 162, 163, 165,                 // Producción Leche
        166, 167, 168, 169, 171,                 // Producción Carne
        172, 173,                                // Producción Lana
        174, 175, 176,                           // Salud
        180, 181,                                // Herramientas
    };
    for (int grupo : kGrupos)
        HabilitarGrupo(r, grupo, true);

    HabilitarTab(r, 102, true);

    HabilitarControlTab(r, 101, 508, true);
    HabilitarControlTab(r, 101, 509, true);
    HabilitarControlTab(r, 102, 504, true);
    HabilitarControlTab(r, 106, 826, true);
    HabilitarControlTab(r, 107, 942, true);
    HabilitarControlTab(r, 108, 1015, true);
    HabilitarControlTab(r, 109, 1116, true);
    for (int id : {1306, 1309, 1313, 1317, 1319, 1325, 1327, 1338, 1316})
        HabilitarControlTab(r, 112, id, true);
    for (int id : {1480, 1433, 1430, 1448, 1449, 1446, 1447})
        HabilitarControlTab(r, 120, id, true);
}

}  // namespace

bool AplicarEstado(Ribbon& ribbon, const QString& estado)
{
    if (estado == kInicial)
        aplicarInicial(ribbon);
    else if (estado == kNormal)
        aplicarNormal(ribbon);
    else
        return false;
    // Reached only for a known state, so an unknown text cannot replace the one the ribbon
    // remembers.
    ribbon.setEstadoMenus(estado);
    return true;
}

}  // namespace EstadoMenus
