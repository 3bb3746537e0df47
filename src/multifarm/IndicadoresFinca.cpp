/*
 * Refreshes the stored indicator values through the caller's source, then posts the chart settings
 * and their colour bands, each from its own query. The order matters: the settings query reads the
 * Valor column, so posting before the refresh would send the earlier values. The returned struct
 * records how far the run got.
 */
#include "multifarm/IndicadoresFinca.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "multifarm/EnvioMultifinca.h"

using namespace Qt::StringLiterals;

namespace basMultifinca {

QString ConsultaConfiguracionChart()
{
    return u"SELECT IDConfiguracionChart AS idConfiguracionChart, IDListaIndicadorMultifinca AS codIndicador, "
           "LimiteInferior AS lowerLimit, LimiteSuperior AS upperLimit, MostrarValor AS showValue, "
           "SufijoNumero AS numberSuffix, Tema AS theme, MostrarToolTip AS showToolTip, Valor AS value, "
           "Activo AS activo FROM ConfiguracionChart ORDER BY IDConfiguracionChart"_s;
}

QString ConsultaColorRango()
{
    return u"SELECT IDColorRango AS idColorRango, IDConfiguracionChart AS idConfiguracionChart, IDColor AS idColor, "
           "MinValor AS minValue, MaxValor AS maxValue, Orden AS orden FROM ColorRango ORDER BY IDColorRango"_s;
}

EnvioIndicadores EnviarMultifincaIndicadoresFinca(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c,
                                                  const QDate& hoy, FuenteIndicadoresFinca* fuente)
{
    EnvioIndicadores r;
    if (!fuente)
        return r;
    // The source decides what a step is; this callback only runs it under the trap and turns the
    // outcome into the true or false that tells the source to go on or stop.
    r.actualizado = fuente->ActualizarValores(c, hoy, [](const std::function<void()>& paso) {
        return AtraparErrores(u"EnviarMultifincaIndicadoresFinca"_s, u"basMultifinca"_s, paso).siguio();
    });
    if (!r.actualizado)
        return r;
    r.configuracion = EnviarMultifincaArchivo(t, *c, ConsultaConfiguracionChart(), 10);
    // The bands go whatever the settings' answer was, as the service expects both.
    r.colores = EnviarMultifincaArchivo(t, *c, ConsultaColorRango(), 11);
    return r;
}

}  // namespace basMultifinca
