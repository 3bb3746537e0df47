#pragma once

#include "core/Progreso.h"
#include "reports/ProduccionLeche.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The milk report by calving number: the milk indicators of the report by
// time (rows 151 to 174 of InformePorTiempo), one column per calving number
// over the window of "Datos Partos", and its page.
namespace ProduccionLechePorParto {

// By calving number: NumeroPeriodos columns over FechaInicialInforme to
// FechaFinalInforme through the calving-number column loop (column k for
// calving number PartoDesde + k − 1 alone; Filtro keeps no calving criterion
// after the run; a range of no calving number or of more than 12 is told to
// the farmer and stops the run). FechasListados holds the window. Throws
// db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, ProduccionLeche::Medidas* medidas = nullptr);

// The computer of the report engine: the table computed, stored and written
// as its page into `cuerpo`.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, ProduccionLeche::Medidas* medidas = nullptr);

}  // namespace ProduccionLechePorParto
