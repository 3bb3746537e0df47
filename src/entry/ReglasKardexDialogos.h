#pragma once

#include <QString>

// The checks and saves behind the ledger option windows and the password
// window of the ledger users; the windows only pass what was typed or
// chosen. Settings go through CParametrosVarios, passwords through CUsuario.
namespace ReglasKardexDialogos {

// The three ledgers a farm may keep; "SI" (exactly) is on.
struct OpcionesKardex {
    bool salud = false;      // GrabarMovimientosKardex, code 8
    bool semen = false;      // SemenEnKardex, code 27
    bool embriones = false;  // EmbrionesEnKardex, code 28
};
OpcionesKardex LeerOpciones();
// Writes 27, 8 and 28 in that order, each "SI" or "NO". False after a failed write.
bool GuardarOpciones(const OpcionesKardex& o);

// UsuarioKardex (code 23): ledger movements ask for an in-system user.
bool SolicitaUsuario();
bool GuardarSolicitaUsuario(bool solicitar);

// The ledger account and exit reason asked for a straw service: the
// missing choices, exit reason first, each on its own line; empty when both
// are chosen (a choice of 0 is none).
QString ValidarDatosKardex(long motivo, long cuenta);

// A user's password typed twice: the reasons it cannot be stored, each on
// its own line; empty when it can (the two must match exactly).
QString ValidarContrasena(const QString& contrasena, const QString& confirmacion);

// Stores the password of the stored user of that name (found as the
// database compares names). The answer says why not: empty on success.
enum class Asignacion { Asignada, SinUsuario, Fallo };
Asignacion AsignarPassword(const QString& usuario, const QString& contrasena);

}  // namespace ReglasKardexDialogos
