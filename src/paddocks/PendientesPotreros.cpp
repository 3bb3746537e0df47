/*
 * Shows one fixed information box whichever entry is passed, since the parameter is left unread.
 */
#include "paddocks/PendientesPotreros.h"

#include "core/DialogService.h"

namespace PendientesPotreros {

void Avisar(Pendiente)
{
    Dialogos::MsgBox(QStringLiteral("Esta función aún no está disponible en esta versión."),
                     Dialogos::vbOKOnly | Dialogos::vbInformation);
}

}  // namespace PendientesPotreros
