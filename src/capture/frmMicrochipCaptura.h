#pragma once

#include "capture/VentanaLector.h"

class QLineEdit;
class QPushButton;

// "Captura Microchip": reads one tag for the animal record. A chip that
// an animal has, the record's own included, is refused naming it.
class frmMicrochipCaptura : public VentanaLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipCaptura";

    explicit frmMicrochipCaptura(QWidget* parent = nullptr);

    QLineEdit* txtMicrochip() const { return m_txtMicrochip; }
    // The code taken ("" when the read was refused or after "Cancelar").
    QString m_SerialCode;
    // False only after "Cancelar" or Escape: closed otherwise (the close box,
    // No at the idle question) the code shown is taken as with "Aceptar".
    bool bolAceptar = true;

    void ProcesarMicrochip(const QString& codigo);

    // Shows the dialog over `padre` (the reader windows closed first): the
    // code, blank when accepted without one, or none when cancelled.
    static std::optional<QString> Capturar(QWidget* padre);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* m_txtMicrochip = nullptr;
    bool m_cerrando = false;
};
