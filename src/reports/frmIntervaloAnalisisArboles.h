#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class SelectorFecha;
struct ParametrosInforme;

// "Intervalo de Análisis": the first and last day of an analysis period.
// Aceptar checks both days and stores them in FechasListados and the report
// state (unit "d", no columns, the last day as final date); Cancelar, or any
// other way of closing, answers false and stores nothing. The caller reads
// bResponse and chkFiltro.
class frmIntervaloAnalisisArboles : public QDialog {
    Q_OBJECT
public:
    explicit frmIntervaloAnalisisArboles(ParametrosInforme& estado, QWidget* parent = nullptr);

    bool bResponse = false;

    SelectorFecha* Fecha1 = nullptr;
    SelectorFecha* Fecha2 = nullptr;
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
