/*
 * Runs each milk report as a chain of modal dialogs that stops at the first cancel or failure,
 * then hands over to generar. The dialogs and handlers work on one shared ParametrosInforme, so
 * what a step writes there is visible to the next and outlasts the command. Each handler holds the
 * connection until it returns, because the dialogs are given a plain reference to it.
 */
#include "reports/ComandosLeche.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"
#include "utilities/basReportes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace ComandosLeche {

namespace {

// The busy pointer and the progress window of one run, undone on every way
// out.
class Espera {
public:
    explicit Espera(QWidget* principal)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_barra = new frmBarra(principal);
        m_barra->setAttribute(Qt::WA_DeleteOnClose);
        m_barra->setMensaje(u"Avance del Proceso.."_s);
        m_barra->setMaximo(100);
        m_barra->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~Espera()
    {
        // The window deletes itself on closing, so QPointer turns null if it has gone before the
        // run ends.
        if (m_barra)
            m_barra->close();
        QApplication::restoreOverrideCursor();
    }
    // A copy would restore the override cursor twice for one set, as Qt keeps these cursors on a
    // stack.
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

    Progreso progreso()
    {
        // The callback captures this, so it must not be called after the Espera has gone. User
        // input is held back while events run, so the window repaints but no click can start
        // another command mid-report.
        return [this](const QString&, int porcentaje) {
            if (m_barra)
                m_barra->setValor(porcentaje);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
    }

private:
    QPointer<frmBarra> m_barra;
};

std::shared_ptr<db::Connection> conexion(const QString& procedimiento)
{
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return nullptr;
    return c;
}

// The report run and its window.
void generar(QWidget* principal, int tipo, int subtipo)
{
    bool hecho = false;
    {
        // The inner block ends the wait before the report window opens.
        Espera espera(principal);
        hecho = basInformes::GenerarReporte(tipo, subtipo, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

}  // namespace

void mnuProduccionPorTiempoLeche_Click(QWidget* principal)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    frmPeriodoInforme periodo(e, principal);
    periodo.exec();
    e.TipoInforme = 1;
    if (!periodo.bResponse)
        return;
    const auto c = conexion(u"mnuProduccionPorTiempoLeche_Click"_s);
    if (!c)
        return;
    if (periodo.chkFiltro->isChecked()) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return;
    } else if (!basReportes::BorrarFiltro(*c)) {
        return;
    }
    generar(principal, 1, 3);
}

void mnuProduccionPorPartoLeche_Click(QWidget* principal)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    // Opened before the dialog, unlike in the command by time, because frmPartos itself needs the
    // connection.
    const auto c = conexion(u"mnuProduccionPorPartoLeche_Click"_s);
    if (!c)
        return;
    frmPartos partos(e, *c, principal);
    partos.exec();
    e.TipoInforme = 7;
    if (!partos.bResponse)
        return;
    // There is no BorrarFiltro branch here: emptying Filtro would lose the criterion set by
    // frmPartos.
    if (e.VerFiltro) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        if (!filtro.bInformes)
            return;
    }
    generar(principal, 7, 3);
}

}  // namespace ComandosLeche
