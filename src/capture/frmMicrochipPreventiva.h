#pragma once

#include "capture/LecturaPreventiva.h"
#include "capture/VentanaLoteLector.h"

class QComboBox;
class QLineEdit;

// "Registrar Salud Preventiva": each read gives the read animal the main
// treatment, once per day, and the additional ones.
class frmMicrochipPreventiva : public VentanaLoteLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipPreventiva";

    explicit frmMicrochipPreventiva(QWidget* parent = nullptr);

    QComboBox* cboTratamiento() const { return m_cboTratamiento; }
    QLineEdit* txtValor() const { return m_txtValor; }
    QComboBox* cboCuenta() const { return m_cboCuenta; }
    void ProcesarMicrochip(const QString& codigo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cboTratamiento_LostFocus();

    QComboBox* m_cboTratamiento = nullptr;
    QLineEdit* m_txtValor = nullptr;
    QComboBox* m_cboCuenta = nullptr;
    LecturaPreventiva m_lectura;
};
