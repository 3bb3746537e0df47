#pragma once

#include "shell/Ribbon.h"

#include <vector>

// The command catalogue of the ribbon: every tab, group and control in build
// order (the order on screen), with its id, exact caption, kind and image
// file in `res`. The builders of Ribbon read nothing else.
namespace RibbonComandos {

struct DefControl {
    int id = 0;
    const char* caption = "";
    TipoControl tipo = TipoControl::Boton;
    const char* icono = nullptr;   // file in res; null: no image under this id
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

// The image file of an id ("" when none); 948 and 949 get their battery file
// from the caller (green at start-up).
QString archivoIcono(int id);
// Every id with an image, 1200 included.
std::vector<int> idsConIcono();

}  // namespace RibbonComandos
