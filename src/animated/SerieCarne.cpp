#include "animated/SerieCarne.h"

#include "core/ParametrosInforme.h"
#include "reports/ProduccionCarne.h"

TablaIndicadores SerieCarne::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso) const
{
    ParametrosInforme e;
    return ProduccionCarnePorTiempo::Columnas(c, e, ventanas, progreso);
}
