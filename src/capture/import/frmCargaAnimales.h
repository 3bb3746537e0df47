#pragma once

// "Carga electrónica de animales": one animal per row (name, chip,
// registry, sex, one breed and its share, entry and birth dates, colour,
// birth and conception types, last calving), made or updated by name.

#include "capture/import/frmCargaEventos.h"

class frmCargaAnimales : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaAnimales(QWidget* parent = nullptr);

    SelectorFecha* dpFechaNacimiento = nullptr;

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
    // Two combos on one column among the first eleven; the calving number
    // and date may repeat another's.
    QString ValidarOpciones() const override;
    bool OcultaAlCargar() const override { return true; }
};
