#pragma once

#include <QPalette>
#include <QString>

#include <array>

class Ribbon;

// The thirteen visual styles of the "Estilos" menu, by command id. Each is
// drawn by Qt's Fusion style with a palette and a ribbon style sheet of ours;
// the library, settings name and theme columns say which family and colour a
// style stands for. The style lasts for the run: every start applies 2900.
namespace EstilosVisuales {

struct Estilo {
    int id;
    const char* nombre;        // entry of the "Estilos" menu
    const char* biblioteca;    // style family ("" for System)
    const char* ajustes;       // colour variant ("" for System)
    int tema;                  // theme number
    int botonAplicacion;       // application button style (0 or 1)
};

constexpr int kEstiloInicial = 2900;   // "VisualStudio 2015 Blue"
constexpr int kEstiloSistema = 2898;   // "System"

const std::array<Estilo, 13>& tabla();
const Estilo* buscar(int id);

// The style last applied (command id); 0 before the first.
int g_EstiloActual();

// SetStyle: makes `id` the current style and applies it to the application
// and the ribbon. "System" sets theme 1 and application button 0 and leaves
// the tool tips and program icon as they were; an id outside 2890-2902 is
// remembered and applies nothing.
void SetStyle(int id, Ribbon* ribbon);

// The theme now in force, and what it implies.
int temaActual();
int estiloTooltip();        // 8 under theme 12, 5 under any other; unchanged by System
bool marcoPropio();         // frame drawn by the ribbon: off for themes 12 and 16
bool iconoPrograma();       // the program icon was given (themes 12, 16, 17, 18)

// What a style draws with; System gives the platform's own palette and an
// empty sheet.
QPalette paleta(int id);
QString hojaRibbon(int id);

// Forgets the run's choices (tests).
void reiniciar();

}  // namespace EstilosVisuales
