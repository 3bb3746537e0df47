/*
 * Builds the page window: one browser fills it edge to edge, and a callback given to PaginaSeguida
 * supplies that browser's document.
 */
#include "core/ui/frmInforme.h"

#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"

#include <QVBoxLayout>

frmInforme::frmInforme(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInforme"));
    setWindowTitle(QStringLiteral("Informe"));
    // 5280 x 4020 twips at the usual 15 twips per pixel.
    resize(352, 268);
    webInforme = new WebBrowser(this);
    webInforme->setObjectName(QStringLiteral("webInforme"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(webInforme);
    // The document is asked for when the callback runs, not fixed at construction.
    PaginaSeguida::alActivar(this, [this] { return webInforme->Document(); });
}
