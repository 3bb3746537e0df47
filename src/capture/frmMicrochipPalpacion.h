#pragma once

#include "capture/MarcoCapturaGrid.h"
#include "capture/MarcoTratamientosCaptura.h"
#include "capture/TratamientosLector.h"

class QComboBox;
class QLineEdit;

// "Chequeo Reproductivo": every ear tag read at the chute puts the female
// in a new row, as if picked from the list: her gestation by service, the
// notice or question her last check calls for. A written row moves her to
// the destination paddock when one is chosen; the treatments chosen are
// given to every female read.
class frmMicrochipPalpacion : public MarcoCapturaGrid {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipPalpacion";

    explicit frmMicrochipPalpacion(QWidget* parent = nullptr);

    QComboBox* cboPotreroDestino() const { return m_cboPotreroDestino; }
    QComboBox* cboTrata(int i) const { return m_marco->cboTrata(i); }
    QLineEdit* txtValor(int i) const { return m_marco->txtValor(i); }
    QComboBox* cboCuenta(int i) const { return m_marco->cboCuenta(i); }
    // The slots as the user left them: a typed text that is no entry selects nothing.
    SlotsTratamiento Tratamientos() const { return m_marco->Tratamientos(); }

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
    void ValidaFila() override;
    void ComboSelect(int col) override;
    void OnAddNew() override;
    void AfterUpdate() override;

private:
    void CargarComboPotreroDestino();
    void CargarCombosTratamiento();
    // A reabsorption written at the pick is that day's check: the row goes.
    void QuitarFilaSiReabsorcion(qint32 idAnimal, qint64 antes);

    QComboBox* m_cboPotreroDestino = nullptr;
    MarcoTratamientosCaptura* m_marco = nullptr;
    TratamientosLector m_tratamientos;
    // "Estimar por" of the row was emptied ("Control" picked without days):
    // no method, unlike a cell never set.
    bool m_metodoVaciado = false;
};
