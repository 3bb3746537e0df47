/*
 * Checks and stores the section passwords for four small dialog classes, and answers whether each
 * section has one. Each Aceptar picks a setting code and hands it to crear or autenticar together
 * with its own m_aceptar, which turns true only on success. The Foco returned tells the window
 * which box to return to. Two read functions report a failed read as an empty optional, and two
 * plain ones turn it into false.
 */
#include "ClavesSeccion.h"

#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace ClavesSeccion {

const char* const kDebeIngresar = "Debe ingresar el password.";
const char* const kMuyCorto = "El password debe tener 6 o más caracteres.";
const char* const kNoCoincide = "La confirmación del password no coincide.";
const char* const kClaveNoValida = "Clave no válida.";

namespace {

void aviso(const char* texto)
{
    Dialogos::MsgBox(QString::fromUtf8(texto), Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

// The three checks of a new password; Ninguno when it may be stored.
Foco validarNueva(const QString& password, const QString& confirmacion)
{
    // Blanks only are trimmed: a tab or a no-break space counts.
    const QString recortado = basFunciones::Trim(password);
    // Tested before the length, since an empty text is also under 6 and would get the wrong
    // message.
    if (recortado.isEmpty()) {
        aviso(kDebeIngresar);
        return Foco::Password;
    }
    // Length is measured without the outer blanks: "  abc  " has 7 characters but counts as 3 and
    // is refused, while " abcdef" counts as 6 and passes.
    if (recortado.size() < 6) {
        aviso(kMuyCorto);
        return Foco::Password;
    }
    // Compares the texts as typed, so "abcdef" and "abcdef " do not match.
    if (confirmacion != password) {
        aviso(kNoCoincide);
        return Foco::Confirmacion;
    }
    return Foco::Ninguno;
}

Foco autenticar(int codigo, const QString& password, bool& aceptado)
{
    if (basFunciones::Trim(password).isEmpty()) {
        aviso(kDebeIngresar);
        return Foco::Password;
    }
    // A new settings object: the value as the table holds it now.
    CParametrosVarios p;
    if (p.VerificarPassword(codigo, password)) {
        // Written only here; a refusal leaves the caller's flag as it was, so the window stays
        // open for another try.
        aceptado = true;
        return Foco::Ninguno;
    }
    Dialogos::MsgBox(QString::fromUtf8(kClaveNoValida), Dialogos::vbOKOnly | Dialogos::vbCritical);
    return Foco::Password;
}

Foco crear(int codigo, const QString& password, const QString& confirmacion, bool& aceptado)
{
    const Foco f = validarNueva(password, confirmacion);
    if (f != Foco::Ninguno)
        return f;
    CParametrosVarios p;
    if (!p.GuardarParametro(codigo, password))
        return Foco::Password;  // the handler has told the user
    aceptado = true;
    return Foco::Ninguno;
}

}  // namespace

std::optional<bool> LeerClaveEconomia()
{
    bool hay = false;
    const ResultadoPaso paso =
        AtraparErrores(QStringLiteral("validarIngresoEconomia"), QStringLiteral("frmPrincipal"), [&] {
            // Runs inside the trap, so an error raised by the query ends as a false paso.
            hay = CParametrosVarios::Existe(*basFunciones::ConexionFinca(), ajustes::finca::PasswordEconomia);
        }, 1);
    if (!paso)
        return std::nullopt;
    return hay;
}

bool EconomiaTieneClave()
{
    // No row and a failed read both give false; LeerClaveEconomia tells them apart.
    return LeerClaveEconomia().value_or(false);
}

bool ContabilidadTieneClave()
{
    return LeerClaveContabilidad().value_or(false);
}

std::optional<bool> LeerClaveContabilidad()
{
    // A new settings object: the value as the table holds it now.
    const CParametrosVarios p;
    // Must come before the emptiness test, or an unread setting could pass for a missing password.
    if (p.LecturaFallida())
        return std::nullopt;
    return !p.PasswordContabilidad().isEmpty();
}

}  // namespace ClavesSeccion

using ClavesSeccion::Foco;

QString CCrearClave::Caption() const
{
    return m_tipo == 1 ? QStringLiteral("Password contabilidad") : QStringLiteral("Password economía");
}

Foco CCrearClave::Aceptar(const QString& password, const QString& confirmacion)
{
    const int codigo = m_tipo == 1 ? CParametrosVarios::kPasswordContabilidad : CParametrosVarios::kPasswordEconomia;
    // crear sits in an unnamed namespace but can still be reached through ClavesSeccion within
    // this source file.
    return ClavesSeccion::crear(codigo, password, confirmacion, m_aceptar);
}

Foco CAutenticar::Aceptar(const QString& password)
{
    const int codigo = m_tipo == 1 ? CParametrosVarios::kPasswordContabilidad : CParametrosVarios::kPasswordEconomia;
    return ClavesSeccion::autenticar(codigo, password, m_aceptar);
}

Foco CEconomiaCrearClave::Aceptar(const QString& password, const QString& confirmacion)
{
    return ClavesSeccion::crear(CParametrosVarios::kPasswordEconomia, password, confirmacion, m_aceptar);
}

Foco CEconomiaAutenticar::Aceptar(const QString& password)
{
    return ClavesSeccion::autenticar(CParametrosVarios::kPasswordEconomia, password, m_aceptar);
}
