#pragma once

// "Carga electrónica de salidas": exits by chip or name with one reason
// for the whole file, the destination and the exit weight and value.

#include "capture/import/frmCargaEventos.h"

class frmCargaSalida : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaSalida(QWidget* parent = nullptr);

    // The column combos, then the farm's exit reasons in their list.
    void CargarCombos();
    void CargaComboMotivoSalida();
    // The reason chosen: 0 when the text shown is no entry of the list.
    int motivoElegido() const;

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
    QString ValidarOpciones() const override;
};
