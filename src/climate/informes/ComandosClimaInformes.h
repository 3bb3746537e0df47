#pragma once

#include "reports/CatalogoInformes.h"

class QWidget;

// The ribbon's climate reports by time (512 temperature, 513 humidity, 511
// the index): the period dialog ("Ver Filtro" shown, not read), Filtro
// emptied, the device dialog, the report and its page in a new report
// window. A cancelled dialog or a failed report opens no window; a failure
// is reported under the command's own name.
namespace ComandosClimaInformes {

void InformeClima(QWidget* principal, Informe informe, const QString& procedimiento);
void mnuFincaGraficoTemperatura_Click(QWidget* principal);
void mnuFincaGraficoHumedad_Click(QWidget* principal);
void mnuFincaGraficoITH_Click(QWidget* principal);

}  // namespace ComandosClimaInformes
