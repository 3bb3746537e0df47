/*
 * Shows a written page in a browser window with print and close buttons. Abrir creates the window,
 * starts the navigation, shows it through WindowManager and hands its document to PaginaSeguida.
 * Two flags, kept up to date by the browser's signals, record whether the page has loaded and
 * whether a print is running, and ImpresionHabilitada combines them with the browser's own busy
 * state.
 */
#include "economy/frmEconoWeb.h"

#include "core/DialogService.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace Dialogos;

frmEconoWeb::frmEconoWeb(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmEconoWeb"_s);
    setWindowTitle(QString::fromUtf8(kCaptionPorDefecto));
    // 6705 x 4635 twips at 15 twips a pixel.
    resize(447, 309);

    cmdImprimir = new QPushButton(u"Imprimir"_s, this);
    cmdImprimir->setObjectName(u"cmdImprimir"_s);
    cmdCerrar = new QPushButton(u"&Cerrar"_s, this);
    cmdCerrar->setObjectName(u"cmdCerrar"_s);
    webEconomia = new WebBrowser(this);
    webEconomia->setObjectName(u"webEconomia"_s);

    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(0);
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdCerrar);
    botones->addStretch();
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addLayout(botones);
    capa->addWidget(webEconomia, 1);

    connect(cmdImprimir, &QPushButton::clicked, this, &frmEconoWeb::cmdImprimir_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &frmEconoWeb::cmdCerrar_Click);
    // A load that starts inside the page, such as a followed link, also turns printing off until
    // it ends; a failed load leaves it off.
    connect(webEconomia, &QWebEngineView::loadStarted, this, [this] { m_paginaCargada = false; });
    connect(webEconomia, &QWebEngineView::loadFinished, this, [this](bool ok) { m_paginaCargada = ok; });
    // A finished page is handed in at once, as on every activation.
    connect(webEconomia, &WebBrowser::DownloadComplete, this,
            [this] { PaginaSeguida::asignar(webEconomia->Document()); });
    connect(webEconomia, &WebBrowser::PrintFinished, this, [this](bool ok) {
        // Cleared on success and on failure alike, or one failed print would block later ones.
        m_imprimiendo = false;
        if (!ok)
            MsgBox(u"Error en impresión: la página no se pudo imprimir."_s, vbOKOnly);
    });
    PaginaSeguida::alActivar(this, [this] { return webEconomia->Document(); });
}

frmEconoWeb* frmEconoWeb::Abrir(QWidget* principal, const QString& caption, const QString& rutaPagina)
{
    // In the main window's area when it has one; else a window of its own
    // that goes with the main window.
    auto* ventana = new frmEconoWeb(WindowManager::instancia().mdiArea() ? nullptr : principal);
    // A widget with a parent would be drawn inside it; the flag makes it a separate window while
    // the parent still owns it.
    if (ventana->parentWidget())
        ventana->setWindowFlag(Qt::Window);
    if (!caption.isEmpty())
        ventana->setWindowTitle(caption);
    ventana->Navegar(rutaPagina);
    WindowManager::instancia().mostrarNueva(ventana);
    PaginaSeguida::asignar(ventana->webEconomia->Document());
    return ventana;
}

void frmEconoWeb::Navegar(const QString& rutaPagina)
{
    // Cleared here without waiting for loadStarted, so the old page's state cannot allow a print
    // in between.
    m_paginaCargada = false;
    webEconomia->Navigate(rutaPagina);
}

bool frmEconoWeb::ImpresionHabilitada() const
{
    return m_paginaCargada && !webEconomia->Busy() && !m_imprimiendo;
}

void frmEconoWeb::cmdImprimir_Click()
{
    // The button stays clickable, so the state is checked on each click and the refusal is
    // explained.
    if (!ImpresionHabilitada()) {
        MsgBox(u"El comando de impresión está actualmente desabilitado."_s, vbOKOnly);
        return;
    }
    // A cancelled print dialog prints nothing and says nothing.
    m_imprimiendo = webEconomia->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_PROMPTUSER);
}

void frmEconoWeb::cmdCerrar_Click()
{
    close();
}
