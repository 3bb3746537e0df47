#pragma once

#include "capture/VentanaLector.h"

class QLineEdit;
class QPushButton;

// "Captura Microchip": reads one tag for the animal record. A chip that
// another animal has is refused naming it; the record's own chip is taken.
class frmMicrochipCaptura : public VentanaLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipCaptura";

    explicit frmMicrochipCaptura(QWidget* parent = nullptr);

    QLineEdit* txtMicrochip() const { return m_txtMicrochip; }
    // The code taken ("" when the read was refused or after "Cancelar").
    QString m_SerialCode;
    // False only after "Cancelar" or the close box.
    bool bolAceptar = true;

    void ProcesarMicrochip(const QString& codigo);

    // Shows the dialog over `padre` (the reader windows closed first): the
    // code, blank when accepted without one, or none when cancelled.
    static std::optional<QString> Capturar(QWidget* padre);

protected:
    void reject() override;

private:
    QLineEdit* m_txtMicrochip = nullptr;
};
