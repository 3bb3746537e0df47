/*
 * Sends each page kind to the module that computes it, HuellaCO2 being asked first and the two
 * mineral kinds then matched by exact name; IdsDelTipo and RecalcularArbol2 test in the same
 * order, so a new kind needs a branch in both.
 */
#include "simulators/basSimuladores2.h"

#include "simulators/HuellaCO2.h"
#include "simulators/SimuladorMineral.h"

namespace basSimuladores2 {

QStringList IdsDelTipo(const QString& tipo)
{
    // An empty list is taken as a kind HuellaCO2 does not handle, and the search goes on.
    if (QStringList ids = HuellaCO2::Ids(tipo); !ids.isEmpty())
        return ids;
    if (tipo == QLatin1StringView(kMineralesLeche))
        return SimuladorMineral::Ids(false);
    if (tipo == QLatin1StringView(kMineralesCarne))
        return SimuladorMineral::Ids(true);
    return {};
}

bool RecalcularArbol2(const QString& tipo, PaginaModelo& pagina)
{
    // The herd CO2 sheets come first, then the mineral pages.
    if (HuellaCO2::Calcular(tipo, pagina))
        return true;
    if (tipo == QLatin1StringView(kMineralesLeche)) {
        SimuladorMineral::RecalcularLeche(pagina);
        return true;
    }
    if (tipo == QLatin1StringView(kMineralesCarne)) {
        SimuladorMineral::CrearSimulador(QStringLiteral("MineralGanadoCarne"))->Calcular(pagina);
        return true;
    }
    return false;
}

}  // namespace basSimuladores2
