#pragma once

#include <QDialog>

#include <memory>

class CLoginInterno;
class QLineEdit;
class QPushButton;

// The in-system login window of the kardex movements: the user name,
// prefilled with the last user accepted on this computer, and the password.
// "Aceptar" checks the pair through the window's CLoginInterno; a refused
// pair is said and the window stays open for another try. "Cancelar" closes
// it without a login.
class frmLoginInterno : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginInterno(QWidget* parent = nullptr);
    ~frmLoginInterno() override;

    // The window's login object (accepted or not).
    std::shared_ptr<CLoginInterno> Login() const { return m_login; }

    // What the "Aceptar" button runs; true when the login was accepted and
    // the window closed.
    bool cmdAceptar_Click();

    // Shows a new window modally over the active window, makes the calling
    // window active again when it closes, and hands back its login object;
    // nullptr when the user cancelled.
    static std::shared_ptr<CLoginInterno> Mostrar();
    // Installs Mostrar as basLoginInterno's login window.
    static void Instalar();

    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

private:
    std::shared_ptr<CLoginInterno> m_login;
};
