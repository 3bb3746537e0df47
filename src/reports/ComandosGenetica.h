#pragma once

#include "reports/CatalogoInformes.h"

#include <QString>

class QWidget;

// The ribbon's population reports by breed purity.
namespace ComandosGenetica {

// The sequence of every report by breed purity:
// "Datos Grados de Pureza" under `titulo`, then the filter dialog when "Ver
// Filtro" is ticked (else Filtro recreated empty), the report and the page
// in a new report window. A cancelled dialog or a failed report opens no
// window. Errors are reported under `procedimiento`.
void InformePorGenetica(QWidget* principal, Informe informe, const QString& titulo, const QString& procedimiento);

// The sequence of a report by breed purity of a sire's offspring: the sire
// dialog under `titulo`, then always its filter dialog, the report and its
// page in a new report window. A cancelled dialog or a failed report opens
// no window.
void InformePorReproductor(QWidget* principal, Informe informe, const QString& titulo);

// 824, population by breed purity.
void GenerarInformeGeneticaPoblacion(QWidget* principal);

// 825, population by breed purity of the filtered sire's offspring: the
// sire dialog, then always its filter dialog, the report.
void mnuReProductorPob_Click(QWidget* principal);

}  // namespace ComandosGenetica
