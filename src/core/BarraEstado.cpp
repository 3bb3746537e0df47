#include "core/BarraEstado.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <map>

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
std::map<QString, Panel>& otros()
{
    static std::map<QString, Panel> p;
    return p;
}
void poner(Panel& p, const QString& texto)
{
    p.texto = texto;
    if (p.poner)
        p.poner(texto);
    // Paint the text; typing and clicks wait so no command starts in between.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

void stBar(const QString& texto)
{
    poner(panel(), texto);
}

void setPanelMensajes(std::function<void(const QString&)> poner)
{
    panel().poner = std::move(poner);
}

QString textoMensajes()
{
    return panel().texto;
}

void stBarPanel(const QString& clave, const QString& texto)
{
    // No pass of the event loop: these panels tell a state, not the work
    // about to start.
    Panel& p = otros()[clave];
    p.texto = texto;
    if (p.poner)
        p.poner(texto);
}

void setPanel(const QString& clave, std::function<void(const QString&)> panel)
{
    otros()[clave].poner = std::move(panel);
}

QString textoPanel(const QString& clave)
{
    const auto it = otros().find(clave);
    return it == otros().end() ? QString() : it->second.texto;
}

}  // namespace basDatos
