#pragma once

#include "capture/LecturaSalida.h"
#include "capture/VentanaLoteLector.h"

class QComboBox;

// "Registrar Salida": each read records the animal's exit from the farm.
class frmMicrochipSalida : public VentanaLoteLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipSalida";

    explicit frmMicrochipSalida(QWidget* parent = nullptr);

    QComboBox* cboMotivo() const { return m_cboMotivo; }
    QComboBox* cboDestino() const { return m_cboDestino; }
    void ProcesarMicrochip(const QString& codigo);

protected:
    // Leaving a list with a reason or destination it lacks offers to add it.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QComboBox* m_cboMotivo = nullptr;
    QComboBox* m_cboDestino = nullptr;
    LecturaSalida m_lectura;
};
