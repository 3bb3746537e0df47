#pragma once

#include "capture/VentanaCapturaProduccion.h"

// "Registrar Destetes": every ear tag read at the chute puts the lamb in a
// new row on the working date, after the row in hand is written, as if
// picked from the list: its chip, and its dam's cells opened or locked. The
// scale fills the lamb's weight. A written row dates the lamb's weaning,
// weighs it once that day and, when its dam is dried, gives her the day's
// drying-off, score and last yield.
class frmMicrochipDestetes : public VentanaCapturaPeso {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipDestetes";
    enum Columna {
        colAnimal = 0,
        colChip = 1,
        colFecha = 2,
        colTipo = 3,
        colPeso = 4,
        colSecarMadre = 5,
        colCondicionMadre = 6,
        colLitrosMadre = 7,
        colCriaMadre = 8,
        colIDMadre = 9,
    };

    explicit frmMicrochipDestetes(QWidget* parent = nullptr);

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
    void ValidaFila() override;
    void ComboSelect(int col) override;
    void OnAddNew() override;
};
