/*
 * Shows and removes the progress window of a run; its methods share one guarded pointer, so a
 * value sent while no window is open is ignored.
 */
#include "webanalysis/expertsystem/CBarraProgreso.h"

#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"

#include <QCoreApplication>
#include <QLabel>

CBarraProgreso::~CBarraProgreso()
{
    CerrarBarraProgreso();
}

void CBarraProgreso::AbrirBarraProgreso()
{
    CerrarBarraProgreso();
    m_barra = new frmBarra(m_principal);
    m_barra->setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_barra->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    m_barra->setWindowTitle(QStringLiteral("Chat VSK"));
    m_barra->lbMensaje->setText(QStringLiteral("Avance del Proceso.."));
    m_barra->setMaximo(100);
    m_barra->setFixedSize(420, 90);
    m_barra->show();
    basFunciones::CentrarFormulario(m_barra);
    // Lets the window paint before the caller's work goes on, with user input held back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CBarraProgreso::AsignarValorBarraProgreso(int valor)
{
    if (m_barra)
        m_barra->setValor(valor);
}

void CBarraProgreso::CerrarBarraProgreso()
{
    if (m_barra) {
        m_barra->hide();
        // Deleting the window nulls the QPointer, so a second close does nothing.
        delete m_barra.data();
    }
}
