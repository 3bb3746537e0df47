#pragma once

class QWidget;

// The ribbon's milk and meat reports by breed purity.
namespace ComandosProduccionGenetica {

// 1455 and 1453: "Datos Raza Producción", then the filter dialog when "Ver
// Filtro" is ticked (else Filtro recreated empty), the report (5, 3) or
// (5, 4) and its page in a new report window.
void mnuReGeneticaProLec_Click(QWidget* principal);
void mnuReGeneticaProCar_Click(QWidget* principal);

// 1464 and 1115: the same reports for the filtered sire's offspring: the
// sire dialog, then always its filter dialog.
void mnuReReproductorProLec_Click(QWidget* principal);
void mnuReReproductorProCar_Click(QWidget* principal);

}  // namespace ComandosProduccionGenetica
