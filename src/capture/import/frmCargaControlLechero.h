#pragma once

// "Carga de control lechero electrónica": milk recordings by chip or name,
// litres and date.

#include "capture/import/frmCargaEventos.h"

class frmCargaControlLechero : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaControlLechero(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
