#pragma once

#include "capture/VentanaLector.h"

// "Abrir Ficha Animal": a tag read opens the animal's record. The window
// hides while the record is open and reads that come meanwhile wait for it
// to close.
class frmMicrochipAnimal : public VentanaLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipAnimal";

    explicit frmMicrochipAnimal(QWidget* parent = nullptr);

    void ProcesarMicrochip(const QString& codigo);
};
