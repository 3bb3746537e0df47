#include "reports/ComandosInformes.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/EsperaInforme.h"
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

namespace ComandosInformes {

namespace {

// The herd reports by time (type 1, `subtipo`): the period dialog, then the
// filter dialog when "Ver Filtro" is ticked (else Filtro recreated empty),
// the report, and the page in a new report window. Errors are reported
// under `procedimiento`.
void informePorTiempo(QWidget* principal, int subtipo, const QString& procedimiento)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = 1;
    frmPeriodoInforme periodo(e, principal);
    periodo.exec();
    if (!periodo.bResponse)
        return;
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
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
    bool hecho = false;
    {
        EsperaInforme espera(principal);
        hecho = basInformes::GenerarReporte(e.TipoInforme, subtipo, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

}  // namespace

void InformePorTiempo(QWidget* principal, int subtipo, const QString& procedimiento)
{
    informePorTiempo(principal, subtipo, procedimiento);
}

void mnuPoblacionPorTiempo_Click(QWidget* principal)
{
    informePorTiempo(principal, 1, u"mnuPoblacionPorTiempo_Click"_s);
}

void GenerarInformeTasaPrenezPorTiempo(QWidget* principal)
{
    informePorTiempo(principal, 5, u"GenerarInformeTasaPrenezPorTiempo"_s);
}
void InformePorParto(QWidget* principal, int subtipo, bool vaciarFiltro)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(u"mnuPoblacionPorParto_Click"_s, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    {
        frmPartos partos(e, *c, principal);
        partos.setWindowTitle(u"Datos Partos"_s);
        partos.exec();
        if (!partos.bResponse)
            return;
    }
    if (e.VerFiltro) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return;
    } else if (vaciarFiltro && !basReportes::BorrarFiltro(*c)) {
        return;
    }
    bool hecho = false;
    {
        EsperaInforme espera(principal);
        hecho = basInformes::GenerarReporte(7, subtipo, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

void mnuPoblacionPorParto_Click(QWidget* principal) { InformePorParto(principal, 1, false); }

void mnuReproduccionPorTiempo_Click(QWidget* principal)
{
    InformePorTiempo(principal, 2, u"GenerarInformeReproduccionPorTiempo"_s);
}

void mnuReproduccionPartosRep_Click(QWidget* principal) { InformePorParto(principal, 2, true); }
void mnuProduccionPorTiempoLeche_Click(QWidget* principal)
{
    InformePorTiempo(principal, 3, u"mnuProduccionPorTiempoLeche_Click"_s);
}

void mnuProduccionPorPartoLeche_Click(QWidget* principal) { InformePorParto(principal, 3, false); }

}  // namespace ComandosInformes
