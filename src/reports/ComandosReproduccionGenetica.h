#pragma once

#include <QString>

class QWidget;

// The ribbon's reproduction reports by breed purity.
namespace ComandosReproduccionGenetica {

// 938, reproduction by breed purity: "Datos Raza Reproducción", the filter
// when "Ver Filtro" is ticked (else Filtro recreated empty), the report (5, 2).
void GenerarInformeGeneticaReproduccion(QWidget* principal);

// 940, reproduction by breed purity of the filtered sire's offspring.
void mnuReReproductorRep_Click(QWidget* principal);

}  // namespace ComandosReproduccionGenetica
