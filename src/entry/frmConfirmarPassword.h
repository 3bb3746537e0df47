#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "Confirmar contraseña": a user's password typed twice and stored through
// CUsuario (hashed there). What is typed is never shown or kept.
class frmConfirmarPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirmarPassword(QWidget* parent = nullptr);

    QString Usuario() const { return m_usuario; }
    void setUsuario(const QString& usuario);

    QLineEdit* txtContrasena = nullptr;
    QLineEdit* txtContrasenaConfirmar = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCacelar = nullptr;
    QLabel* lblUsuario = nullptr;

    void cmdAceptar_Click();

protected:
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_usuario;
};
