/*
 * Computes the meat series by handing the windows to the meat report's column code.
 */
#include "animated/SerieCarne.h"

#include "core/ParametrosInforme.h"
#include "reports/ProduccionCarne.h"

TablaIndicadores SerieCarne::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso, FuentesSerie& fuentes) const
{
    ParametrosInforme e;
    // Without windows the shared selection is not asked for, which spares building it.
    if (ventanas.empty())
        return ProduccionCarnePorTiempo::Columnas(c, e, ventanas, progreso);
    return ProduccionCarnePorTiempo::Columnas(c, e, fuentes.motor(), ventanas, progreso);
}
