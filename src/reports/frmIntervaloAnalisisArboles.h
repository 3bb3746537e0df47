#pragma once

#include "core/ui/DialogoPeriodo.h"

class QLabel;
class SelectorFecha;
struct ParametrosInforme;

// "Intervalo de Análisis": the first and last day of an analysis period.
// Aceptar checks both days and stores them in FechasListados and the report
// state (unit "d", no columns, the last day as final date); Cancelar, or any
// other way of closing, answers false and stores nothing. The caller reads
// bResponse and chkFiltro.
class frmIntervaloAnalisisArboles : public DialogoPeriodo {
    Q_OBJECT
public:
    explicit frmIntervaloAnalisisArboles(ParametrosInforme& estado, QWidget* parent = nullptr);

    SelectorFecha* Fecha1 = nullptr;
    SelectorFecha* Fecha2 = nullptr;

    void cmdAceptar_Click() override;

private:
    ParametrosInforme& m_estado;
};
