#pragma once

#include "capture/VentanaLector.h"

// "Abrir Ficha Animal": a tag read opens the animal's record over the
// program. The window hides and keeps reading: a tag read while a record is
// open changes nothing on screen, and the next record that loads opens on
// that animal.
class frmMicrochipAnimal : public VentanaLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipAnimal";

    explicit frmMicrochipAnimal(QWidget* parent = nullptr);

    void ProcesarMicrochip(const QString& codigo);
};
