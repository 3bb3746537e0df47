/*
 * Forwards two commands to the shared ComandosGenetica sequences with one report value; only the
 * route to it differs, by breed or by sire, along with the dialog title.
 */
#include "reports/ComandosReproduccionGenetica.h"

#include "reports/ComandosGenetica.h"

using namespace Qt::StringLiterals;

namespace ComandosReproduccionGenetica {

namespace {

constexpr Informe kReproduccion = Informe::ReproduccionPorPureza;

}  // namespace

void GenerarInformeGeneticaReproduccion(QWidget* principal)
{
    ComandosGenetica::InformePorGenetica(principal, kReproduccion, u"Datos Raza Reproducción"_s,
                                         u"GenerarInformeGeneticaReproduccion"_s);
}

void mnuReReproductorRep_Click(QWidget* principal)
{
    ComandosGenetica::InformePorReproductor(principal, kReproduccion, u"Datos Reproductor Padre"_s);
}

}  // namespace ComandosReproduccionGenetica
