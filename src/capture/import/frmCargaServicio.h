#pragma once

// "Carga electrónica de servicios": services by chip or name, the sire by
// name, and the date.

#include "capture/import/frmCargaEventos.h"

class frmCargaServicio : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaServicio(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
