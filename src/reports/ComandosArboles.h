#pragma once

#include "core/Progreso.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
struct ParametrosInforme;

namespace db {
class Connection;
}

// The ribbon's analysis-tree commands.
namespace ComandosArboles {

// A tree: computes its rows of the period in FechasListados, stores them and
// writes its page to `ruta`; throws db::Error.
using Arbol = std::function<void(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                 const QString& ruta, const Progreso& progreso)>;

// What every tree asks first: "Intervalo de Análisis", the farm file, then
// the filter dialog when "Ver Filtro" is ticked (else Filtro recreated
// empty). The farm file, or null when a dialog was cancelled or a step
// failed (an opening failure reported under `procedimiento`). Without the
// filter, VerFiltro becomes false, or stays as it was with `dejarVerFiltro`.
std::shared_ptr<db::Connection> IntervaloYFiltro(QWidget* principal, const QString& procedimiento, ParametrosInforme& e,
                                                 bool dejarVerFiltro = false);

// The run of every tree: "Intervalo de Análisis", then the filter dialog when
// "Ver Filtro" is ticked (else Filtro recreated empty), the tree, and its
// page in a new report window. A cancelled dialog opens no window and
// touches neither Filtro nor the page; a failed tree is reported under
// `procedimiento` (the command's handler) and opens no window. Without the
// filter VerFiltro stays as it was. The progress window closes and the
// pointer returns on every way out.
void EjecutarArbol(QWidget* principal, const QString& procedimiento, const Arbol& arbol);

// 1011, the milk production tree.
void mnuProduccionPorProductividad_Click(QWidget* principal);

// 1112, the meat production tree.
void mnuProduccionDeCarne_Click(QWidget* principal);

// 822, the population-dynamics diagram.
void GenerarInformePoblacionPorProductividad(QWidget* principal);

// 936, the reproduction tree.
void mnuReproduccionPorProductividad_Click(QWidget* principal);

}  // namespace ComandosArboles
