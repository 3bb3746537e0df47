#pragma once

#include "core/ui/DialogoPeriodo.h"

class QCheckBox;
class CajaFecha;
class QLabel;

namespace basListados::inline camino { struct EstadoListado; }

namespace basListados::campo {

// The accounting period dialog of listings 85 and 88: one projection date
// (the last day of the current month to start with), "&Ver Filtro" and
// "Identif. Alterna". Aceptar stores the period to the first day of the
// next month; Cancelar, Escape and the close box stop the run.
class frmPeriodoProyContab : public DialogoPeriodo {
    Q_OBJECT
public:
    explicit frmPeriodoProyContab(EstadoListado& estado, QWidget* parent = nullptr);

    QLabel* lblTercera = nullptr;
    CajaFecha* Fecha3 = nullptr;
    QCheckBox* chkIdentAlterna = nullptr;

    void cmdAceptar_Click() override;

private:
    // The close box is Cancelar too: the run never goes on with an old period.
    void alCancelar() override;

    EstadoListado& m_estado;
};

}  // namespace basListados::campo
