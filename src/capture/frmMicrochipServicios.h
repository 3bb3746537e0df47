#pragma once

#include "capture/LecturaServicio.h"
#include "capture/VentanaLoteLector.h"

class QComboBox;
class QLineEdit;

// "Registrar Servicio": each read records a service of the read ewe or
// doe by the chosen sire or straw, then the slots' treatments.
class frmMicrochipServicios : public VentanaLoteLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipServicios";

    explicit frmMicrochipServicios(QWidget* parent = nullptr);

    QComboBox* cboToro() const { return m_cboToro; }
    QComboBox* cboInseminador() const { return m_cboInseminador; }
    QLineEdit* txtObservaciones() const { return m_txtObservaciones; }
    void ProcesarMicrochip(const QString& codigo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargarCboToro();
    void cboInseminador_LostFocus();

    QComboBox* m_cboToro = nullptr;
    QComboBox* m_cboInseminador = nullptr;
    QLineEdit* m_txtObservaciones = nullptr;
    LecturaServicio m_lectura;
};
