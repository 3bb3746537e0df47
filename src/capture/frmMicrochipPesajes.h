#pragma once

#include "capture/MarcoTratamientosCaptura.h"
#include "capture/VentanaCapturaProduccion.h"

// "Registrar Pesajes": every ear tag read at the chute puts the animal in a
// new row dated with the picker, after the row in hand is written; the
// weight is typed or comes from the scale; the grid shows the days since the
// animal's last weighing and the daily gain. The treatments chosen are given
// to every animal read, on its row's date.
class frmMicrochipPesajes : public VentanaCapturaPeso {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipPesajes";
    enum Columna { colAnimal = 0, colFecha = 1, colChip = 2, colPeso = 3, colDias = 4, colGanancia = 5 };

    explicit frmMicrochipPesajes(QWidget* parent = nullptr);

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
