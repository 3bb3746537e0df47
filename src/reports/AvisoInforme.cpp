/*
 * Puts the failures of a report run to the central error handler and turns its answer into control
 * flow. Preguntar asks and says whether to go on; PasoFallido builds on it and ends the run
 * through Abandonar when told to leave. The column helpers pass it fixed error numbers, except
 * FilaSinColumna, which has the engine prepare the statement and asks about the error that really
 * comes back. Refusing and leaving throw the same error number, which Sentencia's trap rethrows,
 * so an ended run is not asked about twice.
 */
#include "reports/AvisoInforme.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/TablaIndicadores.h"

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
    // A plain db::Error and not a Detenido, so that a catch of Detenido can tell a refused report
    // from a run left at the handler.
    throw db::Error(ControlErrores::Err::SinRegistroActual, QStringLiteral("Informe abandonado."));
}

bool Preguntar(long numero, const QString& descripcion, const QString& procedimiento, qint32 idAnimal,
               const QString& modulo)
{
    for (;;) {
        const int r = ControlErrores::ManejoErrores(numero, descripcion, procedimiento, modulo, 0, idAnimal);
        switch (ControlErrores::Interpretar(r)) {
        case ControlErrores::Accion::Reintentar:
            // Acts on the for loop, not the switch: the same failure is shown again and no work is
            // rerun.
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

void PeriodoSinColumna(db::Connection& c, int columna, const QString& procedimiento, const std::vector<int>& filas,
                       int fechas)
{
    // Dates go before rows: with fechas = 2 and filas {91, 92} four steps are put, two dates and
    // then rows 91 and 92, unless an answer to leave throws first.
    for (int i = 0; i < fechas; ++i)
        FechaSinColumna(procedimiento);
    for (const int fila : filas)
        FilaSinColumna(c, columna, procedimiento, fila);
}

void FilaSinColumna(db::Connection& c, int columna, const QString& procedimiento, int fila, Tabla tabla)
{
    for (;;) {
        try {
            if (tabla == Tabla::Productividad)
                TablaIndicadores::PrepararCeldaProductividad(c, fila, columna);
            else
                TablaIndicadores::PrepararCelda(c, fila, columna);
            return;  // a table that holds the column: nothing to ask
        } catch (const db::Error& e) {
            const int r = ControlErrores::ManejoErrores(e.number, e.description, procedimiento,
                                                        QStringLiteral("basInformes"), 0, 0);
            switch (ControlErrores::Interpretar(r)) {
            case ControlErrores::Accion::Reintentar:
                continue;
            case ControlErrores::Accion::Continuar:
                return;
            case ControlErrores::Accion::Salir:
                // Thrown from inside the catch block, so the try above does not catch it and the
                // loop ends.
                Abandonar();
            }
        }
    }
}

void FechaSinColumna(const QString& procedimiento)
{
    PasoFallido(ControlErrores::Err::SubindiceFueraDeRango, QStringLiteral("Subíndice fuera del intervalo"),
                procedimiento);
}

void CeldaSinColumna(const QString& procedimiento)
{
    PasoFallido(ControlErrores::Err::ElementoNoEncontrado,
                QStringLiteral("No se encontró el elemento en esta colección."), procedimiento);
}

void SinColumnas(int numeroPeriodos, const QString& procedimiento)
{
    if (numeroPeriodos == 0)
        PasoFallido(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"), procedimiento);
}

}  // namespace AvisoInforme
