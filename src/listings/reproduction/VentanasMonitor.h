#pragma once

#include <QDate>

#include <functional>
#include <optional>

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

// Which logger the index chart (70) is about, asked for the listing's first
// and last day: 0 for every logger, nothing when the farmer cancels (no
// chart then). The climate reports' device dialog, installed at start-up;
// without it every logger is drawn.
using EleccionDispositivoITH = std::function<std::optional<int>(QWidget* padre, const QDate& desde, const QDate& hasta)>;
EleccionDispositivoITH& ElegirDispositivoITH();

}  // namespace basListados::reproduccion::VentanasMonitor
