#pragma once

#include "capture/FechasLactancia.h"
#include "capture/MarcoCapturaGrid.h"

// "Registrar Control Lechero": every ear tag read at the chute puts the
// female in a new row with her days in milk and her latest recording, as if
// picked from the list; a female without a first milking in her lactation
// is offered the first-milking dialog. A second recording of the day is
// summed into the day's stored one, which the litres cell's tip says.
class frmMicrochipControlLechero : public MarcoCapturaGrid {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipControlLechero";

    explicit frmMicrochipControlLechero(QWidget* parent = nullptr);

    void LeerChip(const QString& codigo) override;
    // The female has a first milking in the lactation of `fecha`, or the
    // dialog just stored one.
    bool VerificarPrimerOrdeno(qint32 idAnimal, const QDate& fecha, const QString& chip);

protected:
    void ValidaCelda(int col) override;
    void ValidaFila() override;
    void ComboSelect(int col) override;
    void UnboundColumnFetch(UnboundFetchArgs& a) override;

private:
    FechasLactancia m_lactancia{QStringLiteral("frmMicrochipControlLechero")};
};
