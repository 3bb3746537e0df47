/*
 * Runs the reports by breed purity as a chain of modal dialogs ending in
 * MotorReportes::CorrerYMostrar. Both sequences first put the report's catalogue type in the
 * shared ParametrosInforme and return at the first cancel or failure. InformePorGenetica opens the
 * farm file itself, since its dialogs and BorrarFiltro take the connection; InformePorReproductor
 * opens none.
 */
#include "reports/ComandosGenetica.h"

#include "animals/FrmReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/MotorReportes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmGenetica.h"
#include "utilities/basReportes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosGenetica {

void InformePorGenetica(QWidget* principal, Informe informe, const QString& titulo, const QString& procedimiento)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    // Set before the first dialog, so a cancelled run still leaves the new type in the shared
    // state.
    e.TipoInforme = CatalogoInformes::De(informe).tipo;
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    {
        frmGenetica genetica(e, *c, principal);
        genetica.setWindowTitle(titulo);
        genetica.exec();
        if (!genetica.bResponse)
            return;
    }
    // The choice is read from the shared state, not from the dialog, which no longer exists here.
    if (e.VerFiltro) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return;
    } else if (!basReportes::BorrarFiltro(*c, procedimiento, u"frmPrincipal"_s, 1)) {
        return;
    }
    MotorReportes::CorrerYMostrar(principal, informe);
}

void GenerarInformeGeneticaPoblacion(QWidget* principal)
{
    InformePorGenetica(principal, Informe::PoblacionPorPureza, u"Datos Raza Población"_s, u"mnuReGeneticaPob_Click"_s);
}

void InformePorReproductor(QWidget* principal, Informe informe, const QString& titulo)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = CatalogoInformes::De(informe).tipo;
    {
        FrmReproductor reproductor(principal);
        reproductor.setWindowTitle(titulo);
        reproductor.exec();
        if (!reproductor.bResponse)
            return;
    }
    {
        frmFiltroReproductor filtro(principal);
        // Tested before exec, so a dialog that did not load is not shown and VerFiltro keeps its
        // former value.
        if (!filtro.cargado())
            return;
        filtro.exec();
        e.VerFiltro = filtro.bInformes();
        if (!e.VerFiltro)
            return;
    }
    MotorReportes::CorrerYMostrar(principal, informe);
}

void mnuReProductorPob_Click(QWidget* principal)
{
    // The same report as GenerarInformeGeneticaPoblacion; only the dialogs before it and their
    // title differ.
    InformePorReproductor(principal, Informe::PoblacionPorPureza, u"Datos Reproductor Padre Población"_s);
}

}  // namespace ComandosGenetica
