/*
 * Reads and stores the kárdex settings, checks what was typed or chosen, and sets a user's
 * password. The settings are read on the farm connection and written one by one as "SI" or "NO"
 * through the shared CParametrosVarios instance. The two validators touch no data: they return the
 * messages to show, and an empty text means the caller may go on to save.
 */
#include "entry/ReglasKardexDialogos.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CUsuario.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace ReglasKardexDialogos {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString siNo(bool b)
{
    return b ? QStringLiteral("SI") : QStringLiteral("NO");
}

}  // namespace

OpcionesKardex LeerOpciones()
{
    auto& c = *basFunciones::ConexionFinca();
    return {CParametrosVarios::GrabarMovimientosKardex(c), CParametrosVarios::SemenEnKardex(c),
            CParametrosVarios::EmbrionesEnKardex(c)};
}

bool GuardarOpciones(const OpcionesKardex& o)
{
    auto& p = CParametrosVarios::Instancia();
    bool ok = p.GuardarParametro(CParametrosVarios::kSemenEnKardex, siNo(o.semen));
    // The write stands before "&& ok" so that it runs even after an earlier one failed; the other
    // way round, the first failure would skip the rest. One failure still makes the final answer
    // false, though the other settings may have been stored.
    ok = p.GuardarParametro(CParametrosVarios::kGrabarMovimientosKardex, siNo(o.salud)) && ok;
    ok = p.GuardarParametro(CParametrosVarios::kEmbrionesEnKardex, siNo(o.embriones)) && ok;
    return ok;
}

bool SolicitaUsuario()
{
    return CParametrosVarios::UsuarioKardex(*basFunciones::ConexionFinca());
}

bool GuardarSolicitaUsuario(bool solicitar)
{
    return CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kUsuarioKardex, siNo(solicitar));
}

QString ValidarDatosKardex(long motivo, long cuenta)
{
    QString t;
    if (motivo == 0)
        t += QStringLiteral("Debe seleccionar el motivo de salida") + kCrLf;
    if (cuenta == 0)
        t += QStringLiteral("Debe seleccionar la cuenta de kárdex") + kCrLf;
    return t;
}

QString ValidarContrasena(const QString& contrasena, const QString& confirmacion)
{
    QString t;
    if (contrasena.isEmpty())
        t += QStringLiteral("Debe ingresar la contraseña.") + kCrLf;
    if (confirmacion.isEmpty())
        t += QStringLiteral("Debe confirmar la contraseña.") + kCrLf;
    // The comparison is reached only when both texts are filled, so a missing confirmation is not
    // also reported as a mismatch.
    if (!t.isEmpty())
        return t;
    if (contrasena != confirmacion)
        t += QStringLiteral("La contraseña ingresada no coincide con la confirmación. Por favor ingréselas de nuevo.")
             + kCrLf;
    return t;
}

// Runs none of the checks of ValidarContrasena, so the caller must have made them before.
Asignacion AsignarPassword(const QString& usuario, const QString& contrasena)
{
    CUsuario u;
    u.ObtenerPorUsuario(usuario);
    // No positive id after the look-up means no such user; leaving here keeps Guardar from running
    // on a user that was not found.
    if (u.IDUsuario() <= 0)
        return Asignacion::SinUsuario;
    u.setPassword(contrasena);
    return u.Guardar() ? Asignacion::Asignada : Asignacion::Fallo;
}

}  // namespace ReglasKardexDialogos
