#pragma once

#include "capture/LecturaPotrero.h"
#include "capture/VentanaLoteLector.h"

class QComboBox;

// "Registrar Cambio Potrero": each read moves the animal to the chosen paddock.
class frmMicrochipCambioPotrero : public VentanaLoteLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipCambioPotrero";

    explicit frmMicrochipCambioPotrero(QWidget* parent = nullptr);

    QComboBox* cboPotreroDestino() const { return m_cboPotreroDestino; }
    void ProcesarMicrochip(const QString& codigo);

private:
    QComboBox* m_cboPotreroDestino = nullptr;
    LecturaPotrero m_lectura;
};
