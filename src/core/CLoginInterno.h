#pragma once

#include <QString>

// The in-system login of a window or behaviour. A new object holds no user
// and is not accepted. When the farm's setting UsuarioKardex is "SI",
// LoguearUsuario checks the user name and password against table Usuario
// (the password through its stored hash); otherwise every login is accepted
// without a check.
class CLoginInterno {
public:
    QString Usuario() const { return m_usuario; }
    void setUsuario(const QString& usuario) { m_usuario = usuario; }
    void setPassword(const QString& password) { m_password = password; }

    // The user last accepted on this computer (settings section "Registro").
    QString UsuarioUltimo() const;

    // Checks the pair, sets Aceptar and answers it; on success the name is
    // kept as UsuarioUltimo and a password still stored in the clear is stored hashed.
    bool LoguearUsuario();

    bool Aceptar() const { return m_aceptar; }

private:
    QString m_usuario;
    QString m_password;
    bool m_aceptar = false;
};
