#include "reports/ComandosProduccionGenetica.h"

#include "animals/FrmReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/ParametrosInforme.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/ComandosGenetica.h"
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace ComandosProduccionGenetica {

namespace {

constexpr int kTipo = 5;
constexpr int kLeche = 3;
constexpr int kCarne = 4;

void porReproductor(QWidget* principal, int subtipo, const QString& titulo)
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

}  // namespace

void mnuReGeneticaProLec_Click(QWidget* principal)
{
    ComandosGenetica::InformePorGenetica(principal, kLeche, u"Datos Raza Producción"_s,
                                         u"mnuReGeneticaProLec_Click"_s);
}

void mnuReGeneticaProCar_Click(QWidget* principal)
{
    ComandosGenetica::InformePorGenetica(principal, kCarne, u"Datos Raza Producción"_s,
                                         u"mnuReGeneticaProCar_Click"_s);
}

void mnuReReproductorProLec_Click(QWidget* principal)
{
    porReproductor(principal, kLeche, u"Datos Reproductor Padre Producción Leche"_s);
}

void mnuReReproductorProCar_Click(QWidget* principal)
{
    porReproductor(principal, kCarne, u"Datos Reproductor Padre Producción Carne"_s);
}

}  // namespace ComandosProduccionGenetica
