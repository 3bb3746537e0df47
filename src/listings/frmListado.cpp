/*
 * Shows one listing page in an embedded browser below a strip of buttons. Cargar loads the page a
 * single time and waits for it, and setCaption calls Cargar first, so a titled window has had its
 * load. Saving and sending to a group are left to callbacks set from outside.
 */
#include "listings/frmListado.h"

#include "core/AppPaths.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// Rounds to the nearest pixel: 855 twips give (855 + 7) / 15 = 57.
int px(int twips) { return (twips + frmListado::kTwipsPorPixel / 2) / frmListado::kTwipsPorPixel; }

}  // namespace

frmListado::frmListado(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmListado"_s);
    setWindowTitle(u"Listado"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    cmdGuardar = new QPushButton(u"Guardar"_s, this);
    cmdGuardar->setObjectName(u"cmdGuardar"_s);
    // Same place and size as Imprimir; showing this button without hiding the other leaves them
    // overlapping.
    cmdGuardar->setGeometry(0, 0, px(855), px(255));
    cmdGuardar->setVisible(false);
    cmdEnviarAGrupo = new QPushButton(u"Enviar a grupo"_s, this);
    cmdEnviarAGrupo->setObjectName(u"cmdEnviarAGrupo"_s);
    cmdEnviarAGrupo->setGeometry(px(960), 0, px(1455), px(255));
    cmdEnviarAGrupo->setVisible(false);
    cmdPrint = new QPushButton(u"Imprimir"_s, this);
    cmdPrint->setObjectName(u"cmdPrint"_s);
    cmdPrint->setGeometry(0, 0, px(855), px(255));
    webListado = new WebBrowser(this);
    webListado->setObjectName(u"webListado"_s);
    webListado->setGeometry(0, px(240), px(4815), px(3495));
    resize(px(6240), px(4605));
    connect(cmdPrint, &QPushButton::clicked, this, &frmListado::cmdPrint_Click);
    connect(cmdGuardar, &QPushButton::clicked, this, &frmListado::cmdGuardar_Click);
    connect(cmdEnviarAGrupo, &QPushButton::clicked, this, &frmListado::cmdEnviarAGrupo_Click);
    // The document is asked for at activation time, because no page is loaded yet here.
    PaginaSeguida::alActivar(this, [this] { return webListado->Document(); });
}

void frmListado::Cargar(const QString& direccion)
{
    if (m_cargado)
        return;
    // Set before the navigation, so a call arriving during the wait returns at once.
    m_cargado = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    webListado->Navigate(direccion.isEmpty() ? u"file://"_s + AppPaths::programFolder() + u"/Informe.htm"_s
                                             : direccion);
    // The page is read now, before a later run writes the file again.
    webListado->esperarCarga();
    PaginaSeguida::asignar(webListado->Document());
    QApplication::restoreOverrideCursor();
}

void frmListado::setCaption(const QString& titulo)
{
    // A page other than Informe.htm must be given to Cargar before this call; afterwards the
    // window no longer loads one.
    Cargar();
    setWindowTitle(titulo);
}

void frmListado::cmdPrint_Click()
{
    // A print the user called off is no error.
    webListado->Imprimir(true);
}

void frmListado::cmdGuardar_Click()
{
    if (GuardarBehaviour)
        GuardarBehaviour(webListado);
}

void frmListado::cmdEnviarAGrupo_Click()
{
    if (EnviarAGrupo)
        EnviarAGrupo();
}

// The window opens at 6240 × 4605 twips.
QSize frmListado::sizeHint() const { return {px(6240), px(4605)}; }

int frmListado::AlturaNavegador(int altoInternoTwips)
{
    // Stops at 0 for a window lower than the strip. 4605 twips leave 4365, or 291 pixels, which
    // with the strip's 16 make the full 307.
    return std::max(0, altoInternoTwips - 240);
}

void frmListado::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmListado::Form_Resize()
{
    if (isMinimized())
        return;
    const int alto = AlturaNavegador(height() * kTwipsPorPixel);
    webListado->setGeometry(0, px(240), width(), alto / kTwipsPorPixel);
}

}  // namespace basListados
