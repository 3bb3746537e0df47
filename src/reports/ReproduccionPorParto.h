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

// The reproduction report by calving number: one column per calving number
// from PartoDesde, all over the report interval of "Datos Partos"; rows 89
// to 150 of InformePorTiempo computed by FilasReproduccion, as the report by
// time computes them, and written as the page "Reproducción por parto".
namespace ReproduccionPorParto {

// Computes every calving-number column (the column loop of the reports by
// calving number: each column's "=k" replaces every calving-number criterion
// of Filtro, and the run leaves none). Throws db::Error; without a range of
// calving numbers the farmer is told so and nothing is computed.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body: the title, the row of calving numbers and the indicator
// rows. Lines without ends,
// appended to `pagina` as they are written: left at the width, the page
// keeps the lines before it.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ReproduccionPorParto
