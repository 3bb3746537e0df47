#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The meat report by calving number: one column per calving number
// (PartoDesde + k - 1) over the interval of "Datos Partos", each counting
// the dams inside their windows of that calving number; the same rows,
// written as the page "Producción por parto".
namespace ProduccionCarnePorParto {

// Without a range of calving numbers from "Datos Partos" the farmer is told
// so and nothing is written (ColumnasPorParto). Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body: the title, the calving number of each column, the meat
// rows; n + 3 lines shorter than the page by time. Lines without ends,
// appended to `pagina` as the page by time's.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ProduccionCarnePorParto
