#include "reports/ComandosCarne.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/ComandosInformes.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "utilities/basReportes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosCarne {

namespace {

const QString kModulo = u"frmPrincipal"_s;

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
        if (m_barra)
            m_barra->close();
        QApplication::restoreOverrideCursor();
    }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
    Progreso progreso()
    {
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

// The filter dialog when the farmer asked for it; false when it was
// cancelled (no report).
bool filtro(db::Connection& c, ParametrosInforme& e, QWidget* principal)
{
    frmFiltroInformes f(c, e, principal);
    f.exec();
    e.VerFiltro = f.bInformes;
    return e.VerFiltro;
}

void generarYMostrar(QWidget* principal, int tipo, int subtipo)
{
    bool hecho = false;
    {
        Espera espera(principal);
        hecho = basInformes::GenerarReporte(tipo, subtipo, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

}  // namespace

void mnuProduccionPorTiempoCarne_Click(QWidget* principal)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    frmPeriodoInforme periodo(e, principal);
    periodo.exec();
    e.TipoInforme = 1;
    if (!periodo.bResponse)
        return;
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(u"mnuProduccionPorTiempoCarne_Click"_s, kModulo, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    if (periodo.chkFiltro->isChecked()) {
        if (!filtro(*c, e, principal))
            return;
    } else if (!basReportes::BorrarFiltro(*c)) {
        return;
    }
    generarYMostrar(principal, 1, 4);
}

void mnuProduccionPorPartoCarne_Click(QWidget* principal)
{
    // Without the filter Filtro keeps the dialog's calving number.
    ComandosInformes::InformePorParto(principal, 4, false);
}

}  // namespace ComandosCarne
