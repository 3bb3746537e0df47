#pragma once

#include "multifarm/TransporteMultifinca.h"

#include <QDate>
#include <QString>

#include <functional>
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
    // Runs one step of the refresh under the caller's error trap; false
    // when the caller says to leave (the remaining steps skipped).
    using Paso = std::function<bool(const std::function<void()>& paso)>;
    // The codes with a chart row refreshed as of `hoy`, each row's other
    // settings kept, each code a step of `paso`. False when a step's
    // failure ended the refresh.
    virtual bool ActualizarValores(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Paso& paso) = 0;
};

namespace basMultifinca {

QString ConsultaConfiguracionChart();
QString ConsultaColorRango();

struct EnvioIndicadores {
    bool actualizado = false;  // the refresh was not left (its failed steps gone past)
    TransporteMultifinca::Resultado configuracion, colores;
    bool enviado() const { return actualizado && configuracion.enviado() && colores.enviado(); }
};

// The indicator summary: the values refreshed through `fuente`, then the
// chart settings (resource 10) and their colour bands (resource 11), every
// row, active or not. Each refresh step runs under the central handler as
// "EnviarMultifincaIndicadoresFinca": leaving skips the remaining codes and
// both posts, going on goes to the next step and then posts. Without a
// source nothing is sent.
EnvioIndicadores EnviarMultifincaIndicadoresFinca(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c,
                                                  const QDate& hoy, FuenteIndicadoresFinca* fuente);

}  // namespace basMultifinca
