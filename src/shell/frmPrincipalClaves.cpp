// The section gates of the main window: economy and accounting each keep
// their own password in the farm, asked once while that farm stays open.

#include "frmPrincipal.h"

#include "core/ClavesSeccion.h"
#include "core/ui/frmAutenticar.h"
#include "core/ui/frmCrearClave.h"
#include "core/ui/frmEconomiaAutenticar.h"
#include "core/ui/frmEconomiaCrearClave.h"

#include <exception>

namespace {

bool preguntar(DialogoClave& d)
{
    d.exec();
    return d.bAceptar();
}

// A gate that fails counts as a refusal: the command ends with nothing changed.
bool pasar(frmPrincipal* principal, bool (frmPrincipal::*compuerta)())
{
    try {
        return (principal->*compuerta)();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool frmPrincipal::validarIngresoEconomia()
{
    // A PasswordEconomia row, even an empty one, means the password is set;
    // a read that failed opens nothing (never the creation dialog).
    const std::optional<bool> hay = ClavesSeccion::LeerClaveEconomia();
    if (!hay)
        return false;
    if (!*hay) {
        frmEconomiaCrearClave d(this);
        return preguntar(d);
    }
    frmEconomiaAutenticar d(this);
    return preguntar(d);
}

bool frmPrincipal::validarIngresoContabilidad()
{
    // Settings that could not be read open nothing: the creation dialog
    // would let anyone replace the section's password.
    const std::optional<bool> hay = ClavesSeccion::LeerClaveContabilidad();
    if (!hay)
        return false;
    if (!*hay) {
        frmCrearClave d(1, this);
        d.setWindowTitle(QStringLiteral("Password contabilidad"));
        return preguntar(d);
    }
    frmAutenticar d(1, this);
    d.setWindowTitle(QStringLiteral("Autenticación contabilidad"));
    return preguntar(d);
}

bool frmPrincipal::entrarEconomia()
{
    if (!bAutenticadoEconomia)
        bAutenticadoEconomia = pasar(this, &frmPrincipal::validarIngresoEconomia);
    return bAutenticadoEconomia;
}

bool frmPrincipal::entrarContabilidad()
{
    if (!bAutenticadoContabilidad)
        bAutenticadoContabilidad = pasar(this, &frmPrincipal::validarIngresoContabilidad);
    return bAutenticadoContabilidad;
}

void frmPrincipal::olvidarClaves()
{
    bAutenticadoEconomia = false;
    bAutenticadoContabilidad = false;
}
