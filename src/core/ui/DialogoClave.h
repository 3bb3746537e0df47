#pragma once

#include "core/ClavesSeccion.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The frame shared by the four section-password windows: a password box,
// a confirmation box on the creation windows, "Aceptar" and "Cancelar".
// The check itself is the window's logic object (ClavesSeccion); the frame
// puts the focus where the logic answers after a refusal and hides the
// window once the logic accepts. Callers read bAceptar() after exec().
class DialogoClave : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirmacionPassword = nullptr;  // creation windows only
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    virtual bool bAceptar() const = 0;

    // What the buttons run. cmdAceptar_Click answers whether the window
    // accepted (and hid).
    bool cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    DialogoClave(bool conConfirmacion, const QString& titulo, QWidget* parent);
    // Passes the typed texts to the logic; Ninguno when it accepted.
    virtual ClavesSeccion::Foco aceptar(const QString& password, const QString& confirmacion) = 0;
    virtual void cancelar() = 0;
    void reject() override;  // Escape and the title bar's close run Cancelar
};
