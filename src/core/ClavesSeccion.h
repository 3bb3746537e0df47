#pragma once

#include <QString>

#include <optional>

// The logic of the section-password dialogs (economy and accounting). The
// windows are thin: they pass the typed texts to Aceptar, put the focus back
// where it answers, and hide when bAceptar() turns true. Messages go through
// the dialog service. Passwords are stored and checked as PasswordHash
// texts (see CParametrosVarios); the typed text is used as typed, without
// trimming, and case counts.
namespace ClavesSeccion {

// Where the focus goes back after a refusal; Ninguno when the dialog is done.
enum class Foco { Ninguno, Password, Confirmacion };

extern const char* const kDebeIngresar;        // "Debe ingresar el password."
extern const char* const kMuyCorto;            // "El password debe tener 6 o más caracteres."
extern const char* const kNoCoincide;          // "La confirmación del password no coincide."
extern const char* const kClaveNoValida;       // "Clave no válida."

// Economy: set when a PasswordEconomia row exists, whatever its value.
bool EconomiaTieneClave();
// The same for the economy gate: empty when the read failed (the central
// handler has been told), and the gate then refuses.
std::optional<bool> LeerClaveEconomia();
// Accounting: set when PasswordContabilidad is not empty.
bool ContabilidadTieneClave();
// The same for the accounting gate: empty when the settings could not be
// read (the handler has been told); an unread setting is no missing one.
std::optional<bool> LeerClaveContabilidad();

}  // namespace ClavesSeccion

// Shared creation dialog: iTipoPassword 1 is the accounting password, any
// other value the economy one.
class CCrearClave {
public:
    explicit CCrearClave(int iTipoPassword) : m_tipo(iTipoPassword) {}
    int iTipoPassword() const { return m_tipo; }
    QString Caption() const;  // "Password contabilidad" / "Password economía"
    bool bAceptar() const { return m_aceptar; }
    ClavesSeccion::Foco Aceptar(const QString& password, const QString& confirmacion);
    void Cancelar() { m_aceptar = false; }

private:
    int m_tipo;
    bool m_aceptar = false;
};

// Shared password question: iTipoAutenticacion 1 checks the accounting
// password, any other value the economy one, read when Aceptar is pressed.
class CAutenticar {
public:
    explicit CAutenticar(int iTipoAutenticacion) : m_tipo(iTipoAutenticacion) {}
    int iTipoAutenticacion() const { return m_tipo; }
    QString Caption() const { return QStringLiteral("Form1"); }  // the caller sets its own
    bool bAceptar() const { return m_aceptar; }
    ClavesSeccion::Foco Aceptar(const QString& password);
    void Cancelar() { m_aceptar = false; }

private:
    int m_tipo;
    bool m_aceptar = false;
};

// Economy creation dialog ("Password Economía").
class CEconomiaCrearClave {
public:
    QString Caption() const { return QStringLiteral("Password Economía"); }
    bool bAceptar() const { return m_aceptar; }
    ClavesSeccion::Foco Aceptar(const QString& password, const QString& confirmacion);
    void Cancelar() { m_aceptar = false; }

private:
    bool m_aceptar = false;
};

// Economy password question ("Autenticación Economía").
class CEconomiaAutenticar {
public:
    QString Caption() const { return QStringLiteral("Autenticación Economía"); }
    bool bAceptar() const { return m_aceptar; }
    ClavesSeccion::Foco Aceptar(const QString& password);
    void Cancelar() { m_aceptar = false; }

private:
    bool m_aceptar = false;
};
