#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/TablaIndicadores.h"

#include <QString>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The analysis trees of one period (Inicial to Final of FechasListados)
// over the animals the report filter keeps. Each reads its sources once,
// computes column 1 of its rows in memory, stores exactly those cells of
// InformePorTiempo and writes its page. The selection tables (Incluidos,
// TempParto, IncluidosDinamicos) are left as the run built them.
namespace ArbolesAnalisis {

// Milk: rows 151 (average adult-female inventory), 152 (average females in
// milk), 153 (% in milk, one decimal), 154 (average days in production),
// 155 (mean litres per recording), 157 (155 × female-days in milk), 156 (157
// ÷ (Final − Inicial); 0 for a one-day period) and 163 (median litres of the
// recordings 135 to 164 days after the last calving before them).
//
// Days count from the day before Inicial, so a female present all period
// counts D = Final − Inicial + 1 days. A lactation runs from its first
// milking (not before the female's entry) to the first drying-off up to her
// next calving, else that calving; with no later calving to the first
// drying-off, else her exit, else today.
inline constexpr int kFilasLeche[] = {151, 152, 153, 154, 155, 156, 157, 163};

// The figures; the state's period becomes the interval's. Throws db::Error.
TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                               const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// CalcularLeche, the cells stored and the page written to `ruta`. Throws
// db::Error.
void ArbolProduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, const QString& ruta,
                     const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ArbolesAnalisis
