/*
 * Shows the message boxes for text typed into a list cell; any answer but Yes creates nothing.
 */
#include "entry/TextoTecleado.h"

#include "core/DialogService.h"

namespace TextoTecleado {

void Rechazar(const QString& mensaje)
{
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

bool PreguntarCrear()
{
    return Dialogos::MsgBox(kPreguntaCrear, Dialogos::vbYesNo) == Dialogos::vbYes;
}

}  // namespace TextoTecleado
