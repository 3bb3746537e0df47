#pragma once

// "Carga electrónica de destetes": weanings by chip or name, date, weight,
// whether to dry the dam and the weaning type.

#include "capture/import/frmCargaEventos.h"

class frmCargaDestete : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaDestete(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
};
