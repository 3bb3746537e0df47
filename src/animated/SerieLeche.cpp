#include "animated/SerieLeche.h"

#include "core/ParametrosInforme.h"
#include "reports/ProduccionLeche.h"

TablaIndicadores SerieLeche::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso) const
{
    ParametrosInforme e;
    return ProduccionLeche::Columnas(c, e, ventanas, progreso);
}
