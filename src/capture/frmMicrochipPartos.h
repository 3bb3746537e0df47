#pragma once

#include "capture/MarcoCapturaGrid.h"

// "Registrar Partos": every ear tag read at the chute puts the ewe or doe
// in a new row dated today, as if she had been picked from the list of
// dams; the kind of birth opens the offspring dialog, and leaving the row
// (or the next tag) writes the birth with its lambs or kids.
class frmMicrochipPartos : public MarcoCapturaGrid {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipPartos";

    explicit frmMicrochipPartos(QWidget* parent = nullptr);

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
    void ValidaFila() override;
};
