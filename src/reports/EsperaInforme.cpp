/*
 * Ties the wait cursor and the progress window to one object's lifetime: the progreso() callback
 * opens the window on demand, and the destructor undoes both.
 */
#include "reports/EsperaInforme.h"

#include "core/ui/frmBarra.h"

#include <QApplication>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

EsperaInforme::EsperaInforme(QWidget* principal, bool alPrimerAvance) : m_principal(principal)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!alPrimerAvance)
        abrir();
}

EsperaInforme::~EsperaInforme()
{
    if (m_barra)
        m_barra->close();
    QApplication::restoreOverrideCursor();
}

void EsperaInforme::abrir()
{
    m_barra = new frmBarra(m_principal);
    m_barra->setAttribute(Qt::WA_DeleteOnClose);
    m_barra->setMensaje(u"Avance del Proceso.."_s);
    m_barra->setMaximo(100);
    m_barra->show();
    // Lets the window paint while clicks and keys stay queued, so they cannot act mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

frmBarra* EsperaInforme::barra() const { return m_cerrada ? nullptr : m_barra.data(); }

Progreso EsperaInforme::progreso()
{
    // Captures this, so the callback must not outlive the object.
    return [this](const QString&, int porcentaje) {
        if (!m_barra && !m_cerrada)
            abrir();
        if (m_barra) {
            m_barra->setValor(porcentaje);
            if (porcentaje >= 100) {
                m_barra->close();
                // Without this flag, a later value would open a new window once the deleted one
                // leaves m_barra null.
                m_cerrada = true;
            }
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}
