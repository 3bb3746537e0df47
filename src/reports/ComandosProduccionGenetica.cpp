/*
 * Binds each menu handler to a report and a dialog title, leaving the whole sequence to
 * ComandosGenetica. The milk and meat variants differ only in those arguments.
 */
#include "reports/ComandosProduccionGenetica.h"

#include "reports/ComandosGenetica.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace ComandosProduccionGenetica {

namespace {

// Shared by the breed and the sire command, so both routes run the same report.
constexpr Informe kLeche = Informe::LechePorPureza;
constexpr Informe kCarne = Informe::CarnePorPureza;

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
    // Unlike the breed commands, this call passes no handler name.
    ComandosGenetica::InformePorReproductor(principal, kLeche, u"Datos Reproductor Padre Producción Leche"_s);
}

void mnuReReproductorProCar_Click(QWidget* principal)
{
    ComandosGenetica::InformePorReproductor(principal, kCarne, u"Datos Reproductor Padre Producción Carne"_s);
}

}  // namespace ComandosProduccionGenetica
