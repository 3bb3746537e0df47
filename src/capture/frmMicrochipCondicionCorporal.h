#pragma once

#include "capture/MarcoTratamientosCaptura.h"
#include "capture/VentanaCapturaProduccion.h"

// "Registrar Condición Corporal": every ear tag read at the chute puts the
// animal in a new row dated today, after the row in hand is written, with
// the cursor on the score. An animal scored already that day, a chosen
// treatment without a number or a kardex login refused stops the read, all
// told in one box. The treatments chosen are given to every animal read, on
// its row's date.
class frmMicrochipCondicionCorporal : public VentanaCapturaProduccion {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipCondicionCorporal";
    enum Columna { colAnimal = 0, colFecha = 1, colChip = 2, colCondicion = 3 };

    explicit frmMicrochipCondicionCorporal(QWidget* parent = nullptr);

    MarcoTratamientosCaptura* marcoTratamientos() const { return m_marco; }

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
    void ValidaFila() override;
    void ComboSelect(int col) override;

private:
    MarcoTratamientosCaptura* m_marco = nullptr;
    TratamientosLector m_tratamientos;
};
