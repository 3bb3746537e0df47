#include "reports/ComandosReproduccionGenetica.h"

#include "animals/FrmReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/ParametrosInforme.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/ComandosGenetica.h"
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"

using namespace Qt::StringLiterals;

namespace ComandosReproduccionGenetica {

namespace {

constexpr int kTipo = 5;
constexpr int kReproduccion = 2;

}  // namespace

void GenerarInformeGeneticaReproduccion(QWidget* principal)
{
    ComandosGenetica::InformePorGenetica(principal, kReproduccion, u"Datos Raza Reproducción"_s,
                                         u"GenerarInformeGeneticaReproduccion"_s);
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

void mnuReReproductorRep_Click(QWidget* principal)
{
    InformePorReproductor(principal, kReproduccion, u"Datos Reproductor Padre"_s);
}

}  // namespace ComandosReproduccionGenetica
