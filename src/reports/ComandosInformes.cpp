/*
 * Runs the reports by time and by calving number through two shared sequences, informePorTiempo
 * and InformePorParto, with one short handler per menu command. Each sequence asks its dialog,
 * settles Filtro through the filter dialog or BorrarFiltro, and ends in
 * MotorReportes::CorrerYMostrar. The dialogs work on the shared ParametrosInforme, while the
 * procedure name passed along serves error reports. A cancel or a failed step returns before the
 * report starts.
 */
#include "reports/ComandosInformes.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/MotorReportes.h"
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

// Emptying Filtro is step 1 of the herd reports by time, step 2 (with the
// report) of the milk and meat ones.
int pasoFiltro(Informe informe)
{
    // Only the step number given to BorrarFiltro depends on this: CarnePorTiempo gives 2,
    // CelosPorTiempo gives 1.
    return informe == Informe::LechePorTiempo || informe == Informe::CarnePorTiempo ? 2 : 1;
}

// The herd reports by time: the period dialog, then the filter dialog when
// "Ver Filtro" is ticked (else Filtro recreated empty), the report, and the
// page in a new report window. Errors are reported under `procedimiento`.
void informePorTiempo(QWidget* principal, Informe informe, const QString& procedimiento)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = 1;
    // Kept alive for the whole function, because its check box is still read after exec has
    // returned.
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
    } else if (!basReportes::BorrarFiltro(*c, procedimiento, u"frmPrincipal"_s, pasoFiltro(informe))) {
        return;
    }
    MotorReportes::CorrerYMostrar(principal, informe);
}

}  // namespace

// The entry for callers outside this file, such as the meat commands; the sequence itself stays
// local.
void InformePorTiempo(QWidget* principal, Informe informe, const QString& procedimiento)
{
    informePorTiempo(principal, informe, procedimiento);
}

void mnuPoblacionPorTiempo_Click(QWidget* principal)
{
    informePorTiempo(principal, Informe::PoblacionPorTiempo, u"mnuPoblacionPorTiempo_Click"_s);
}

void GenerarInformeTasaPrenezPorTiempo(QWidget* principal)
{
    informePorTiempo(principal, Informe::CelosPorTiempo, u"GenerarInformeTasaPrenezPorTiempo"_s);
}
// Here the farm file is opened before the first dialog, because frmPartos takes the connection;
// informePorTiempo opens it only after its dialog is accepted. TipoInforme is not set in this
// sequence.
void InformePorParto(QWidget* principal, Informe informe, bool vaciarFiltro, const QString& procedimiento)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    {
        frmPartos partos(e, *c, principal);
        partos.setWindowTitle(u"Datos Partos"_s);
        partos.exec();
        if (!partos.bResponse)
            return;
    }
    // Three outcomes: with VerFiltro true the filter dialog decides; with it false and
    // vaciarFiltro true Filtro is emptied; with both false BorrarFiltro is not called and Filtro
    // stays as the calving dialog left it.
    if (e.VerFiltro) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return;
    } else if (vaciarFiltro && !basReportes::BorrarFiltro(*c, procedimiento, u"frmPrincipal"_s, 1)) {
        return;
    }
    MotorReportes::CorrerYMostrar(principal, informe);
}

void mnuPoblacionPorParto_Click(QWidget* principal)
{
    InformePorParto(principal, Informe::PoblacionPorParto, false, u"mnuPoblacionPorParto_Click"_s);
}

void mnuReproduccionPorTiempo_Click(QWidget* principal)
{
    InformePorTiempo(principal, Informe::ReproduccionPorTiempo, u"mnuReproduccionPorTiempo_Click"_s);
}

void mnuReproduccionPartosRep_Click(QWidget* principal)
{
    // Unlike the population and milk reports by calving, this one passes true, so without the
    // filter dialog Filtro is emptied before the report runs.
    InformePorParto(principal, Informe::ReproduccionPorParto, true, u"mnuReproduccionPartosRep_Click"_s);
}
void mnuProduccionPorTiempoLeche_Click(QWidget* principal)
{
    InformePorTiempo(principal, Informe::LechePorTiempo, u"mnuProduccionPorTiempoLeche_Click"_s);
}

void mnuProduccionPorPartoLeche_Click(QWidget* principal)
{
    InformePorParto(principal, Informe::LechePorParto, false, u"mnuProduccionPorPartoLeche_Click"_s);
}

}  // namespace ComandosInformes
