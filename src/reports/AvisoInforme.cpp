#include "reports/AvisoInforme.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"

namespace AvisoInforme {

Detenido::Detenido(const QString& mensaje) : db::Error(ControlErrores::Err::SinRegistroActual, mensaje) {}

void Detener(const QString& mensaje)
{
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation);
    // A number the handler answers silently: the run ends, nothing else shows.
    throw Detenido(mensaje);
}

void Abandonar()
{
    throw db::Error(ControlErrores::Err::SinRegistroActual, QStringLiteral("Informe abandonado."));
}

bool Preguntar(long numero, const QString& descripcion, const QString& procedimiento, qint32 idAnimal,
               const QString& modulo)
{
    for (;;) {
        const int r = ControlErrores::ManejoErrores(numero, descripcion, procedimiento, modulo, 0, idAnimal);
        switch (ControlErrores::Interpretar(r)) {
        case ControlErrores::Accion::Reintentar:
            continue;
        case ControlErrores::Accion::Continuar:
            return true;
        case ControlErrores::Accion::Salir:
            return false;
        }
    }
}

void PasoFallido(long numero, const QString& descripcion, const QString& procedimiento, qint32 idAnimal,
                 const QString& modulo)
{
    if (!Preguntar(numero, descripcion, procedimiento, idAnimal, modulo))
        Abandonar();
}

bool FueraDeColumnas(int columna, const QString& procedimiento)
{
    if (columna <= kMaximoColumnas)
        return false;
    PasoFallido(ControlErrores::Err::SubindiceFueraDeRango, QStringLiteral("Subíndice fuera del intervalo"),
                procedimiento);
    return true;
}

void SinColumnas(int numeroPeriodos, const QString& procedimiento)
{
    if (numeroPeriodos == 0)
        PasoFallido(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"), procedimiento);
}

}  // namespace AvisoInforme
