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

// The population report by calving number: one column per calving number
// (PartoDesde + j - 1), all over the report interval of "Datos Partos", with
// the 88 indicators of the population report by time computed inside each
// female's windows of that calving number; stored in rows 1 to 88 of
// InformePorTiempo and written as the page "Población de Animales por Parto".
namespace PoblacionPorParto {

inline constexpr int kFilas = 88;

// Computes every column (ColumnasPorParto's loop; the state as it leaves
// it). Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body: the title, the calving numbers' header row and the 88
// indicator rows in their sections. Lines without ends,
// appended to `pagina` as they are written: left at the width, the page
// keeps the lines before it.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// The whole computer: Calcular, the table stored in InformePorTiempo, the
// page body appended to `cuerpo`. Throws db::Error.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace PoblacionPorParto
