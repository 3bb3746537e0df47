#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class CajaFecha;
class QLineEdit;
class QPushButton;
struct ParametrosInforme;

// "Fecha del Período": the first step of every report by time. Aceptar
// checks the boxes and stores the period in the report state; Cancelar (or
// any other way of closing) answers false and stores nothing.
class frmPeriodoInforme : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodoInforme(ParametrosInforme& estado, QWidget* parent = nullptr);

    bool bResponse = false;

    CajaFecha* dtpFechaFinal = nullptr;
    QLineEdit* txtNumeroPeriodos = nullptr;
    QLineEdit* txtPeriodicidad = nullptr;
    QComboBox* cboPeriodicidad = nullptr;
    QCheckBox* chkFiltro = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptar_Click();
    void cmdCancelar_Click();

public slots:
    void reject() override;

private:
    ParametrosInforme& m_estado;
};
