#pragma once

#include "listings/pipeline/PeriodoListado.h"

#include "core/ui/DialogoPeriodo.h"

class QCheckBox;
class CajaFecha;
class QLabel;
class QPushButton;

namespace basListados::inline camino { struct EstadoListado; }

namespace basListados {

// "Período de proyección": the dates a listing is judged at. Created for
// each use from the run's listing code, which settles its mode and default
// dates; Aceptar stores the period and the run's choices, Cancelar (or any
// other way of closing) marks the run cancelled and stores nothing.
class frmPeriodoProyeccion : public DialogoPeriodo {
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
    QCheckBox* chkExcel = nullptr;

    void cmdIntervalo_Click();
    void cmdAceptar_Click() override;

private:
    bool intervaloVisible() const;
    void alCancelar() override;

    EstadoListado& m_estado;
    basListados::ModoPeriodo m_modo;
};

}  // namespace basListados
