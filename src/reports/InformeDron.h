#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The drone analyses report by time: the climate area's averages per
// interval stored in rows 1 to 16 of InformePorTiempo and written as the
// page "Dron por tiempo", 17 rows (energy twice: as stored and in Mcal).
namespace InformeDron {

// The paddock the report reads; 0 every paddock. The paddock dialog sets it
// before the report runs.
qint32& PotreroElegido();

// Computes columns 1..NumeroPeriodos (the oldest first) and fills the
// state's column dates. Each of its four reads is one statement of the
// report's trap ("DronPorTiempo"): retried alone, or gone on past with its
// rows 0; left, the run ends (AvisoInforme::Abandonar).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, qint32 potrero);

// The page body: the heading, the date rows "Desde" and "Hasta", and the
// rows "Fila1".."Fila17". Lines without ends.
QStringList ImprimirDronPorTiempo(const TablaIndicadores& tabla, const ParametrosInforme& estado);

// The whole computer: Calcular, the table stored (one statement of the
// trap, gone on past as not stored), the page appended.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {});

}  // namespace InformeDron
