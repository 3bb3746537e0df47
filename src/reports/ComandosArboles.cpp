/*
 * Runs the analysis-tree commands. Each handler gives EjecutarArbol a procedure name for error
 * reports and a lambda that builds one tree. EjecutarArbol lets IntervaloYFiltro ask the dialogs
 * and open the farm file, passes that connection and the shared ParametrosInforme to the lambda,
 * then shows Reporte.htm. A null connection is the one stop signal between the two, whether the
 * user cancelled or a step failed.
 */
#include "reports/ComandosArboles.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/PaginasArbol.h"
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "utilities/basReportes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosArboles {

std::shared_ptr<db::Connection> IntervaloYFiltro(QWidget* principal, const QString& procedimiento, ParametrosInforme& e,
                                                 bool dejarVerFiltro)
{
    frmIntervaloAnalisisArboles intervalo(e, principal);
    intervalo.exec();
    if (!intervalo.bResponse)
        return nullptr;
    std::shared_ptr<db::Connection> c;
    // A throw while opening makes AtraparErrores return false. The final 1 is the step number for
    // the error report; the tree itself runs as step 2.
    if (!AtraparErrores(procedimiento, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return nullptr;
    if (intervalo.chkFiltro->isChecked()) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        // VerFiltro records how the filter dialog ended, not that the box was ticked, so leaving
        // it without bInformes stores false in the shared state.
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return nullptr;
    } else {
        // EjecutarArbol passes true and so keeps the earlier value; callers that use the default
        // get a flag that matches the unticked box.
        if (!dejarVerFiltro)
            e.VerFiltro = false;
        if (!basReportes::BorrarFiltro(*c, procedimiento, u"frmPrincipal"_s, 1))
            return nullptr;
    }
    return c;
}

void EjecutarArbol(QWidget* principal, const QString& procedimiento, const Arbol& arbol)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    const std::shared_ptr<db::Connection> c = IntervaloYFiltro(principal, procedimiento, e, true);
    if (!c)
        return;
    bool hecho = false;
    {
        // The block ends the life of espera before the report window opens, and also when the tree
        // fails.
        EsperaInforme espera(principal, true);
        hecho = AtraparErrores(procedimiento, u"frmPrincipal"_s,
                               [&] { arbol(c, e, basInformes::RutaReporte(), espera.progreso()); }, 2);
    }
    // Cleared before hecho is tested, so a failed tree resets it too; a cancelled dialog has
    // already returned and leaves it as it was.
    e.SeleccionDinamica = false;
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

void mnuProduccionPorProductividad_Click(QWidget* principal)
{
    EjecutarArbol(principal, u"mnuProducciónPorProductividad_Click"_s,
                  [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso) { ArbolesAnalisis::ArbolProduccion(c, e, ruta, progreso); });
}

void mnuProduccionDeCarne_Click(QWidget* principal)
{
    EjecutarArbol(principal, u"mnuProducciónDeCarne_Click"_s,
                  [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso) { ArbolesAnalisis::ArbolProduccionCarne(c, e, ruta, progreso); });
}

void GenerarInformePoblacionPorProductividad(QWidget* principal)
{
    EjecutarArbol(principal, u"mnuPoblacionPorProductividad_Click"_s,
                  [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso) { ArbolesAnalisis::DinamicaPoblacional(c, e, ruta, progreso); });
}

void mnuReproduccionPorProductividad_Click(QWidget* principal)
{
    EjecutarArbol(principal, u"mnuReproducciónPorProductividad_Click"_s,
                  [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso) {
                      // Generar must run first: the page writer receives only the connection and
                      // the path, not the state, so it depends on the rows already stored.
                      ArbolReproduccion::Generar(c, e, progreso);
                      ArbolesAnalisis::EscribirArbol(u"ImprimirArbolReproduccion"_s, [&](QString* error) {
                          return PaginasArbol::ImprimirArbolReproduccion(*c, ruta, error);
                      });
                  });
}

}  // namespace ComandosArboles
