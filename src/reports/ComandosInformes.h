#pragma once

class QWidget;

// The ribbon's report commands by time.
namespace ComandosInformes {

// 821, population by time: the period dialog, then the filter dialog when
// "Ver Filtro" is ticked (else Filtro recreated empty), the report, and the
// page in a new report window. A cancelled dialog or a failed report opens
// no window; the progress window closes and the pointer returns on every
// way out.
void mnuPoblacionPorTiempo_Click(QWidget* principal);

// 944, heats, services and conceptions by time (the pregnancy rate): the
// same steps, report (1, 5).
void GenerarInformeTasaPrenezPorTiempo(QWidget* principal);

}  // namespace ComandosInformes
