/*
 * Computes the milk series by handing the windows to the milk report's column code.
 */
#include "animated/SerieLeche.h"

#include "core/ParametrosInforme.h"
#include "reports/ProduccionLeche.h"

TablaIndicadores SerieLeche::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso, FuentesSerie& fuentes) const
{
    ParametrosInforme e;
    // An empty request takes the overload without a selection, so none is built.
    if (ventanas.empty())
        return ProduccionLeche::Columnas(c, e, ventanas, progreso);
    return ProduccionLeche::Columnas(c, e, fuentes.motor(), ventanas, progreso);
}
