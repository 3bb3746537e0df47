#pragma once

class QWidget;

// The ribbon's milk-market report.
namespace ComandosMercado {

// 1320, milk market by time: the period dialog without its "Ver Filtro" box,
// Filtro recreated empty, the report (6, 1) and the page in a new report
// window. A cancelled dialog or a failed report opens no window.
void mnuReMercadoLeche_Click(QWidget* principal);

}  // namespace ComandosMercado
