#include "reports/EsperaInforme.h"

#include "core/ui/frmBarra.h"

#include <QApplication>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

EsperaInforme::EsperaInforme(QWidget* principal)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_barra = new frmBarra(principal);
    m_barra->setAttribute(Qt::WA_DeleteOnClose);
    m_barra->setMensaje(u"Avance del Proceso.."_s);
    m_barra->setMaximo(100);
    m_barra->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

EsperaInforme::~EsperaInforme()
{
    if (m_barra)
        m_barra->close();
    QApplication::restoreOverrideCursor();
}

Progreso EsperaInforme::progreso()
{
    return [this](const QString&, int porcentaje) {
        if (m_barra)
            m_barra->setValor(porcentaje);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}
