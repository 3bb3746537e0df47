#include "simulators/basSimuladores2.h"

#include "simulators/SimuladorMineral.h"

namespace basSimuladores2 {

QStringList IdsDelTipo(const QString& tipo)
{
    if (tipo == QLatin1StringView(kMineralesLeche))
        return SimuladorMineral::Ids(false);
    if (tipo == QLatin1StringView(kMineralesCarne))
        return SimuladorMineral::Ids(true);
    return {};
}

bool RecalcularArbol2(const QString& tipo, PaginaModelo& pagina)
{
    if (tipo == QLatin1StringView(kMineralesLeche)) {
        CSimuladorMineralLeche().Calcular(pagina);
        return true;
    }
    if (tipo == QLatin1StringView(kMineralesCarne)) {
        SimuladorMineral::CrearSimulador(QStringLiteral("MineralGanadoCarne"))->Calcular(pagina);
        return true;
    }
    return false;
}

}  // namespace basSimuladores2
