#pragma once

#include <QDialog>

class QCheckBox;
class CajaFecha;
class QLabel;
class QPushButton;
struct EstadoListado;

// The accounting period dialog of listings 85 and 88: one projection date
// (the last day of the current month to start with), "&Ver Filtro" and
// "Identif. Alterna". Aceptar stores the period to the first day of the
// next month; Cancelar, Escape and the close box stop the run.
class frmPeriodoProyContab : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodoProyContab(EstadoListado& estado, QWidget* parent = nullptr);

    QLabel* lblTercera = nullptr;
    CajaFecha* Fecha3 = nullptr;
    QCheckBox* chkFiltro = nullptr;
    QCheckBox* chkIdentAlterna = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void reject() override;

private:
    EstadoListado& m_estado;
    bool m_aceptado = false;
};
