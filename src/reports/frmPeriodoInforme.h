#pragma once

#include "core/ui/DialogoPeriodo.h"

class QComboBox;
class CajaFecha;
class QLineEdit;
struct ParametrosInforme;

// "Fecha del Período": the first step of every report by time. Aceptar
// checks the boxes and stores the period in the report state; Cancelar (or
// any other way of closing) answers false and stores nothing.
class frmPeriodoInforme : public DialogoPeriodo {
    Q_OBJECT
public:
    explicit frmPeriodoInforme(ParametrosInforme& estado, QWidget* parent = nullptr);

    CajaFecha* dtpFechaFinal = nullptr;
    QLineEdit* txtNumeroPeriodos = nullptr;
    QLineEdit* txtPeriodicidad = nullptr;
    QComboBox* cboPeriodicidad = nullptr;

    void cmdAceptar_Click() override;

private:
    ParametrosInforme& m_estado;
};
