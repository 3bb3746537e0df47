#pragma once

#include <QString>

class QWidget;

// The ribbon's reproduction reports by breed purity.
namespace ComandosReproduccionGenetica {

// 938, reproduction by breed purity: "Datos Raza Reproducción", the filter
// when "Ver Filtro" is ticked (else Filtro recreated empty), the report (5, 2).
void GenerarInformeGeneticaReproduccion(QWidget* principal);

// The sequence of a report by breed purity of a sire's offspring: the sire
// dialog under `titulo`, then always its filter dialog, the report (5,
// `subtipo`) and its page in a new report window. A cancelled dialog or a
// failed report opens no window.
void InformePorReproductor(QWidget* principal, int subtipo, const QString& titulo);

// 940, reproduction by breed purity of the filtered sire's offspring.
void mnuReReproductorRep_Click(QWidget* principal);

}  // namespace ComandosReproduccionGenetica
