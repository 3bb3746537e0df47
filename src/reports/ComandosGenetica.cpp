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
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmGenetica.h"
#include "utilities/basReportes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosGenetica {

namespace {

constexpr int kTipo = 5;

void generarYMostrar(QWidget* principal, int subtipo)
{
    bool hecho = false;
    {
        EsperaInforme espera(principal);
        hecho = basInformes::GenerarReporte(kTipo, subtipo, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

}  // namespace

void InformePorGenetica(QWidget* principal, int subtipo, const QString& titulo, const QString& procedimiento)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = kTipo;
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
    if (e.VerFiltro) {
        frmFiltroInformes filtro(*c, e, principal);
        filtro.exec();
        e.VerFiltro = filtro.bInformes;
        if (!e.VerFiltro)
            return;
    } else if (!basReportes::BorrarFiltro(*c)) {
        return;
    }
    generarYMostrar(principal, subtipo);
}

void GenerarInformeGeneticaPoblacion(QWidget* principal)
{
    InformePorGenetica(principal, 1, u"Datos Raza Población"_s, u"mnuReGeneticaPob_Click"_s);
}

void InformePorReproductor(QWidget* principal, int subtipo, const QString& titulo)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = kTipo;
    {
        FrmReproductor reproductor(principal);
        reproductor.setWindowTitle(titulo);
        reproductor.exec();
        if (!reproductor.bResponse)
            return;
    }
    {
        frmFiltroReproductor filtro(principal);
        if (!filtro.cargado())
            return;
        filtro.exec();
        e.VerFiltro = filtro.bInformes();
        if (!e.VerFiltro)
            return;
    }
    generarYMostrar(principal, subtipo);
}

void mnuReProductorPob_Click(QWidget* principal)
{
    InformePorReproductor(principal, 1, u"Datos Reproductor Padre Población"_s);
}

}  // namespace ComandosGenetica
