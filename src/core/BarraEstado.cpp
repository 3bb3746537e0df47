#include "core/BarraEstado.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace basDatos {

namespace {
struct Panel {
    std::function<void(const QString&)> poner;
    QString texto;
};
Panel& panel()
{
    static Panel p;
    return p;
}
}  // namespace

void stBar(const QString& texto)
{
    panel().texto = texto;
    if (panel().poner)
        panel().poner(texto);
    // Paint the text; typing and clicks wait so no command starts in between.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setPanelMensajes(std::function<void(const QString&)> poner)
{
    panel().poner = std::move(poner);
}

QString textoMensajes()
{
    return panel().texto;
}

}  // namespace basDatos
