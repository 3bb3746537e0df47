#pragma once

class QWidget;

// The herd monitors' and the temperature-humidity chart's windows: the
// chart of a code drawn into its window, with "Listar Animales" for the
// monitors' animals.
namespace basListados::reproduccion::VentanasMonitor {

// Prepares the work table, draws the chart of `codigo` (49, 50, 51, 53, 70,
// 75) into a new window and shows it; says "No se encontraron datos para
// generar el gráfico" and opens nothing when there is nothing to draw.
// The window shown, or null.
QWidget* MostrarGrafico(int codigo);

}  // namespace basListados::reproduccion::VentanasMonitor
