/*
 * Computes the reproduction series by handing the windows to the reproduction report's column
 * code.
 */
#include "animated/SerieReproduccion.h"

#include "core/ParametrosInforme.h"
#include "reports/ReproduccionPorTiempo.h"

TablaIndicadores SerieReproduccion::Calcular(const std::shared_ptr<db::Connection>& c,
                                             const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                             const Progreso& progreso, FuentesSerie& fuentes) const
{
    ParametrosInforme e;
    // The engine is requested only when there are windows, as its first use builds the selection.
    if (ventanas.empty())
        return ReproduccionPorTiempo::Columnas(c, e, ventanas, progreso);
    return ReproduccionPorTiempo::Columnas(c, e, fuentes.motor(), ventanas, progreso);
}
