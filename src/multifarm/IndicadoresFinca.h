#pragma once

#include "multifarm/TransporteMultifinca.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// What the indicator summary of the upload needs of the herd indicators:
// the current value of every configured dashboard code stored in its chart
// row. The herd indicators implement it; the program hands one to the run.
class FuenteIndicadoresFinca {
public:
    virtual ~FuenteIndicadoresFinca() = default;
    // The codes with a chart row refreshed as of `hoy`, each row's other
    // settings kept. False after a failure.
    virtual bool ActualizarValores(const std::shared_ptr<db::Connection>& c, const QDate& hoy) = 0;
};

namespace basMultifinca {

QString ConsultaConfiguracionChart();
QString ConsultaColorRango();

struct EnvioIndicadores {
    bool actualizado = false;
    TransporteMultifinca::Resultado configuracion, colores;
    bool enviado() const { return actualizado && configuracion.enviado() && colores.enviado(); }
};

// The indicator summary: the values refreshed through `fuente`, then the
// chart settings (resource 10) and their colour bands (resource 11), every
// row, active or not. Without a source, or after a failed refresh, nothing
// is sent: the service would take stale values for current ones.
EnvioIndicadores EnviarMultifincaIndicadoresFinca(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c,
                                                  const QDate& hoy, FuenteIndicadoresFinca* fuente);

}  // namespace basMultifinca
