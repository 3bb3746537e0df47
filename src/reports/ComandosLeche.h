#pragma once

class QWidget;

// The ribbon's milk report commands.
namespace ComandosLeche {

// 1010, milk by time: the period dialog, then the filter dialog when "Ver
// Filtro" is ticked (else Filtro recreated empty), the report, and the page
// in a new report window.
void mnuProduccionPorTiempoLeche_Click(QWidget* principal);

// 1012, milk by calving number: "Datos Partos", then the filter dialog when
// its "Ver Filtro" is ticked (else the dialog's calving criterion stays),
// the report, and the page in a new report window.
//
// Either command opens no window after a cancelled dialog or a failed
// report; the progress window closes and the pointer returns on every way
// out.
void mnuProduccionPorPartoLeche_Click(QWidget* principal);

}  // namespace ComandosLeche
