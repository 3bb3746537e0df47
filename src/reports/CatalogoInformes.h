#pragma once

#include "core/Progreso.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// Every report the engine writes, by name. The number pair (tipo, subtipo)
// that the criteria wizard passes (kind, chapter) and the engine's older
// callers use is a column of its row in the catalogue.
enum class Informe {
    PoblacionPorTiempo,             // (1, 1)
    ReproduccionPorTiempo,          // (1, 2)
    LechePorTiempo,                 // (1, 3)
    CarnePorTiempo,                 // (1, 4)
    CelosPorTiempo,                 // (1, 5) heats, services and conceptions
    PoblacionPorProductividad,      // (2, 1)
    ReproduccionPorProductividad,   // (2, 2)
    ProduccionPorProductividad,     // (2, 3)
    PoblacionPorPartoAsistente,     // (3, 1) the wizard's, after its data step
    ReproduccionPorPartoAsistente,  // (3, 2)
    CarnePorPartoAsistente,         // (3, 3)
    PoblacionPorPureza,             // (5, 1)
    ReproduccionPorPureza,          // (5, 2)
    LechePorPureza,                 // (5, 3)
    CarnePorPureza,                 // (5, 4)
    MercadoLeche,                   // (6, 1)
    PoblacionPorParto,              // (7, 1) the ribbon's, after "Datos Partos"
    ReproduccionPorParto,           // (7, 2)
    LechePorParto,                  // (7, 3)
    CarnePorParto,                  // (7, 4)
    PersonalizadoPorTiempo,         // (10, 1)
    PersonalizadoCategorico,        // (10, 2)
    // The air's readings by hour of day, installed by the climate area.
    TemperaturaPorTiempo,           // (8, 1)
    HumedadPorTiempo,               // (8, 2)
    ITHPorTiempo,                   // (8, 3)
    DronPorTiempo,                  // (9, 1) drone analyses of a paddock or the farm
};

// How a report's period is set, and so what its header shows as the
// "Fecha de período".
enum class PeriodoInforme {
    PorTiempo,      // NumeroPeriodos periods ending on FechaFinalInforme
    Productividad,  // the same state, one unit per column whatever the periodicity
    Intervalo,      // FechaInicialInforme to FechaFinalInforme, set by its own dialog
    Fecha,          // FechaFinalInforme alone
};

// The step the engine runs before the page: the criteria wizard's kinds by
// calving number and by productivity store their data first.
enum class DatosPrevios { Ninguno, PorParto, PorProductividad };

// One report family as the engine runs it: its names, its period, its data
// step (computing the chapter `subtipo`) and its computer, which reads the
// selection, computes its indicator rows, stores them in its table and
// appends its page body (throws db::Error).
struct DescriptorInforme {
    using Computador = std::function<void(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                          QStringList& cuerpo, const Progreso& progreso)>;
    Informe informe;
    int tipo;
    int subtipo;
    PeriodoInforme periodo;
    DatosPrevios datos;
    Computador computador;
};

namespace CatalogoInformes {

// Every family, one row each.
const std::vector<DescriptorInforme>& Familias();
// A family whose computer lives in an area above the engine (the climate
// reports), added once at start-up or before its first run; a second call
// for the same family changes nothing.
void Instalar(const DescriptorInforme& familia);
const DescriptorInforme& De(Informe informe);
// The row of a number pair; null for a pair no family answers.
const DescriptorInforme* DelPar(int tipo, int subtipo);
// The period of the families of one `tipo` (they share it).
PeriodoInforme PeriodoDelTipo(int tipo);
// The chapter `capitulo` (1 population, 2 reproduction, 3 production) of the
// criteria wizard's kind `tipo` (1 by time, 2 by productivity, 3 by calving
// number); null outside them.
const DescriptorInforme* DelAsistente(int tipo, int capitulo);

}  // namespace CatalogoInformes
