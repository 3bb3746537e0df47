#pragma once

#include "listings/PeriodoListado.h"

#include <QDialog>

class QCheckBox;
class CajaFecha;
class QLabel;
class QPushButton;
struct EstadoListado;

// "Período de proyección": the dates a listing is judged at. Created for
// each use from the run's listing code, which settles its mode and default
// dates; Aceptar stores the period and the run's choices, Cancelar (or any
// other way of closing) marks the run cancelled and stores nothing.
class frmPeriodoProyeccion : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodoProyeccion(EstadoListado& estado, QWidget* parent = nullptr);

    basListados::ModoPeriodo modo() const { return m_modo; }

    QLabel* lblPrimera = nullptr;
    CajaFecha* Fecha1 = nullptr;
    QLabel* lblSegunda = nullptr;
    CajaFecha* Fecha2 = nullptr;
    QLabel* lblTercera = nullptr;
    CajaFecha* Fecha3 = nullptr;
    QPushButton* cmdIntervalo = nullptr;
    QCheckBox* chkFiltro = nullptr;
    QCheckBox* chkExcel = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdIntervalo_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    void reject() override;  // Escape and the window's close: Cancelar

private:
    bool intervaloVisible() const;

    EstadoListado& m_estado;
    basListados::ModoPeriodo m_modo;
    bool m_aceptado = false;
};
