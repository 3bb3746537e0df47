#pragma once

// "Carga electrónica de palpaciones": pregnancy checks by chip or name,
// days of gestation found and date.

#include "capture/import/frmCargaEventos.h"

class frmCargaPalpacion : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaPalpacion(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
