/*
 * Computes the population series window by window, classifying the herd's movements into one table
 * column each, with the selection shared by the whole generation.
 */
#include "animated/SeriePoblacion.h"

#include "core/ParametrosInforme.h"
#include "core/db/DbError.h"
#include "reports/ContadoresDias.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/ReproduccionPorTiempo.h"

TablaIndicadores SeriePoblacion::Calcular(const std::shared_ptr<db::Connection>& c,
                                          const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                          const Progreso& progreso, FuentesSerie& fuentes) const
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla = TablaIndicadores::EnMemoria(PrimerCodigo(), UltimoCodigo(), n);
    if (n == 0)
        return tabla;
    ParametrosInforme e;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    const SeleccionInformes::MotorSeleccion& motor = fuentes.motor();
    // The flag is copied from the engine before the classifier is built, because the classifier
    // receives both.
    e.FiltroPorParto = motor.filtroPorParto();
    // An entry or exit without a birth date goes to this calculator's trap;
    // an entry's age is taken before its class.
    const PoblacionPorTiempo::Clasificador clasificador(motor, e, QStringLiteral("CalcularSeriePoblacion"),
                                                        QStringLiteral("basVideodata"), true);
    for (int i = 0; i < n; ++i) {
        const auto& v = ventanas[size_t(i)];
        // Windows are counted from 0 and table columns from 1, so ventanas[0] fills column 1.
        clasificador.Columna(tabla, i + 1, v.inicio, v.fin, motor.Dinamica(v.inicio, v.fin));
        // An empty progreso means nobody is listening. A false answer is the user's cancel, raised
        // as 3059, which GenerarVideodata lets through to end the whole run.
        if (progreso &&
            !progreso(QStringLiteral("Avance del Proceso.."), ReproduccionPorTiempo::AvanceSerie(i + 1, ventanas)))
            throw db::makeError(3059);
    }
    return tabla;
}
