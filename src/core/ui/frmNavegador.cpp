/*
 * Builds a plain 640 by 480 window whose single browser fills it through a margin-free layout;
 * callers reach it through the public webInforme pointer.
 */
#include "core/ui/frmNavegador.h"

#include "core/ui/WebBrowser.h"

#include <QVBoxLayout>

frmNavegador::frmNavegador(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmNavegador"));
    setWindowTitle(QStringLiteral("Informe"));
    resize(640, 480);
    webInforme = new WebBrowser(this);
    webInforme->setObjectName(QStringLiteral("webInforme"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(webInforme);
}
