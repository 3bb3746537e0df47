#pragma once

#include "reports/CatalogoInformes.h"

#include <QString>

class QWidget;

// The ribbon's report commands by time.
namespace ComandosInformes {

// 821, population by time: the period dialog, then the filter dialog when
// "Ver Filtro" is ticked (else Filtro recreated empty), the report, and the
// page in a new report window. A cancelled dialog or a failed report opens
// no window; the progress window closes and the pointer returns on every
// way out.
void mnuPoblacionPorTiempo_Click(QWidget* principal);

// The same steps for any report by time; errors are reported under
// `procedimiento`.
void InformePorTiempo(QWidget* principal, Informe informe, const QString& procedimiento);

// 944, heats, services and conceptions by time (the pregnancy rate): the
// same steps, report (1, 5).
void GenerarInformeTasaPrenezPorTiempo(QWidget* principal);
// The sequence of the reports by calving number: "Datos Partos", then the
// filter dialog when "Ver Filtro" is ticked (else Filtro as the dialog left
// it, or emptied when `vaciarFiltro`), the report and the page in a new
// report window. A cancelled dialog or a failed report opens no window.
// `procedimiento`: the command's handler, the name its errors go under.
void InformePorParto(QWidget* principal, Informe informe, bool vaciarFiltro, const QString& procedimiento);

// 823, population by calving number.
void mnuPoblacionPorParto_Click(QWidget* principal);

// 935, reproduction by time.
void mnuReproduccionPorTiempo_Click(QWidget* principal);

// 937, reproduction by calving number: "Datos Partos", the filter dialog
// when ticked (else Filtro emptied), the report.
void mnuReproduccionPartosRep_Click(QWidget* principal);
// 1010 and 1012, milk by time and by calving number.
void mnuProduccionPorTiempoLeche_Click(QWidget* principal);
void mnuProduccionPorPartoLeche_Click(QWidget* principal);

}  // namespace ComandosInformes
