#pragma once

// "Carga electrónica de peso": weighings by chip or name, weight and date.

#include "capture/import/frmCargaEventos.h"

class frmCargaPeso : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaPeso(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
