#pragma once

// "Carga electrónica de secado": drying-offs by chip or name, date, last
// yield and body condition.

#include "capture/import/frmCargaEventos.h"

class frmCargaSecado : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaSecado(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
