#pragma once

#include "shell/Ribbon.h"

#include <vector>

class frmPrincipal;

// What a handler of the command table gets: the main window (the parent of
// the windows it opens), the command's id and its route's argument.
struct ContextoComando {
    frmPrincipal* principal = nullptr;
    int id = 0;
    int argumento = 0;
};
using ManejadorComando = void (*)(const ContextoComando&);

// Where one command id goes. Every id of the ribbon has exactly one route;
// the ranges 2890-2902 (styles), 3000-3999 (window list) and 32883-32886
// (font heights) are handled as ranges and have no row.
struct RutaComando {
    int id = 0;
    // The handler the command reaches, by its name in the program
    // ("mnuArAbrir_Click", "mnuLiPobla_Click", ...). Empty: the id runs nothing
    // (the tab-row popups, 802, split buttons and popups that only open
    // their lists, 934, 948, 949, 1412).
    const char* accion = "";
    int argumento = 0;       // listing code, listing kind, drone kind, family or report number; 0 none
    int tipoReporte = 0;     // report type handed to the report engine before the handler; 0 unchanged
    int codigoListado = 0;   // current listing code set before the handler; 0 unchanged
    int asociacion = -1;     // iAsociacion of the breed-registry window; -1 unchanged
    bool limpiaDesdeAnimal = false;  // clears the "opened from the animal window" flag (801, 803)
    bool requiereFinca = true;       // refused, with a message, while no farm is open
    // In this version: the command runs its handler. Any other routed id
    // answers that the function is not available yet.
    bool vivo = false;
    // What the command runs once the main window binds the table
    // (CommandDispatcher::instalarManejadores); null on a live row: the
    // dispatcher's own action (calculator, display mode).
    ManejadorComando manejador = nullptr;
};

// The command table: every tab, group and control of the ribbon in build
// order (the order on screen), one row per command with its id, exact
// caption, kind, image file in `res`, route, live flag and handler. The
// ribbon builds from it, the dispatcher takes its routes and handlers from
// it; a command placed in a second spot repeats only its id there.
namespace RibbonComandos {

struct DefControl {
    int id = 0;
    const char* caption = "";
    TipoControl tipo = TipoControl::Boton;
    const char* icono = nullptr;   // file in res; null: no image under this id
    RutaComando ruta = {0, "", 0, 0, 0, -1, false, false};   // runs nothing unless given
    std::vector<DefControl> items = {};
    bool separador = false;
};

struct DefGrupo {
    int id = 0;
    const char* caption = "";
    bool opcion = false;           // the group option flag (layout only)
    std::vector<DefControl> controles;
};

struct DefTab {
    int id = 0;
    const char* caption = "";
    std::vector<DefGrupo> grupos;
};

constexpr int kIdBotonAplicacion = 1200;   // image of the "Archivo" button
constexpr int kIdVentanas = 0;
constexpr int kIdOpciones = 1;
constexpr int kIdBateriaCuellera = 948;
constexpr int kIdBateriaChaleco = 949;
// The display-mode items of "Opciones Pantalla" (1451); "Tablet" takes an id
// no other control uses.
constexpr int kIdComputador = 1452;
constexpr int kIdTablet = 1450;
inline const char* const kMarcadorVentanas = "mnuVentanas";

const std::vector<DefControl>& menuArchivo();
// "Ventanas" and "Opciones" (with "Estilos" and "Fuente" inside).
const std::vector<DefControl>& filaPestanas();
// The thirteen tabs, in position order.
const std::vector<DefTab>& tabs();

// Every control of the table, each list right after its holder: the tab
// row, the application menu, then the tabs.
std::vector<const DefControl*> todos();
// Commands the dispatcher routes that no ribbon control carries.
const std::vector<DefControl>& sinBoton();

// The image file of an id ("" when none); 948 and 949 get their battery file
// from the caller (green at start-up).
QString archivoIcono(int id);
// Every id with an image, 1200 included.
std::vector<int> idsConIcono();

}  // namespace RibbonComandos
