#pragma once

#include "capture/MarcoCapturaGrid.h"
#include "capture/TratamientosLector.h"

#include <array>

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
    QComboBox* cboTrata(int i) const { return m_cboTrata[size_t(i - 1)]; }
    QLineEdit* txtValor(int i) const { return m_txtValor[size_t(i - 1)]; }
    QComboBox* cboCuenta(int i) const { return m_cboCuenta[size_t(i - 1)]; }
    // The slots as the user left them: a typed text that is no entry selects nothing.
    SlotsTratamiento Tratamientos() const;

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
    void ComboSelect(int col) override;
    void AfterUpdate() override;

private:
    void CargarComboPotreroDestino();
    void CargarCombosTratamiento();
    void cboTrata_Click(int i);
    // A reabsorption written at the pick is that day's check: the row goes.
    void QuitarFilaSiReabsorcion(qint32 idAnimal, qint64 antes);

    QComboBox* m_cboPotreroDestino = nullptr;
    std::array<QComboBox*, 3> m_cboTrata{};
    std::array<QLineEdit*, 3> m_txtValor{};
    std::array<QComboBox*, 3> m_cboCuenta{};
    TratamientosLector m_tratamientos;
};
