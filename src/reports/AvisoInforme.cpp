#include "reports/AvisoInforme.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"

namespace AvisoInforme {

void Detener(const QString& mensaje)
{
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation);
    // A number the handler answers silently: the run ends, nothing else shows.
    throw db::Error(ControlErrores::Err::SinRegistroActual, mensaje);
}

void Abandonar()
{
    throw db::Error(ControlErrores::Err::SinRegistroActual, QStringLiteral("Informe abandonado."));
}

}  // namespace AvisoInforme
