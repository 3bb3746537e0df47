#include "multifarm/frmMultifinca.h"

#include "core/ui/WebBrowser.h"

#include <QVBoxLayout>

frmMultifinca::frmMultifinca(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMultifinca"));
    setWindowTitle(QStringLiteral("Proceso Multifinca"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 680);
    webInforme = new WebBrowser(this);
    webInforme->setObjectName(QStringLiteral("webInforme"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(webInforme);
}
