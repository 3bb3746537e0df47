#pragma once

class QWidget;

// The ribbon's meat report commands ("Producción Carne", "Informes").
namespace ComandosCarne {

// 1111, meat by time: the period dialog, then the filter dialog when "Ver
// Filtro" is ticked (else Filtro recreated empty), the report (1, 4) and
// the page in a new report window.
void mnuProduccionPorTiempoCarne_Click(QWidget* principal);

// 1113, meat by calving number: "Datos Partos", then the filter dialog when
// "Ver Filtro" is ticked (else Filtro keeps the dialog's calving number),
// the report (7, 4) and the page in a new report window.
//
// A cancelled dialog or a failed report opens no window; the progress
// window closes and the pointer returns on every way out.
void mnuProduccionPorPartoCarne_Click(QWidget* principal);

}  // namespace ComandosCarne
