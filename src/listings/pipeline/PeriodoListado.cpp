/*
 * Decides which dates a listing's period dialog asks for and proposes, and stores the accepted
 * ones. The listing code picks the mode and the opening dates; GuardarPeriodo looks only at
 * whether the interval was shown.
 */
#include "listings/pipeline/PeriodoListado.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"

#include <algorithm>
#include <initializer_list>

namespace basListados::inline camino {

namespace {

bool en(int codigo, std::initializer_list<int> codigos)
{
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

}  // namespace

ModoPeriodo ModoDePeriodo(int codigo)
{
    if (en(codigo, {1, 2, 3, 4, 5, 8, 9, 10, 12, 13, 15, 17, 18, 19, 27, 30, 33, 34, 35, 49, 50, 51, 53, 61, 62, 63,
                    66, 69, 82, 84, 85, 86, 87, 88, 89, 90, 99}))
        return ModoPeriodo::Proyeccion;
    if (en(codigo, {6, 7, 11, 14, 16, 20, 21, 22, 23, 24, 25, 26, 28, 29, 31, 32, 36, 37, 39, 40, 41, 46, 47, 72, 73,
                    74, 83, 95, 96, 97, 98, 101}))
        return ModoPeriodo::Intervalo;
    // Any code in neither list ends here, 38 for example, so a new listing code gets the full
    // dialog until it is added above.
    return ModoPeriodo::Completo;
}

// With today 31 March 2025, code 39 gives 28 February to 31 March, and code 1 gives 31 March to 30
// April.
FechasPeriodo FechasPorDefecto(int codigo, const QDate& hoy)
{
    // QDate::addMonths keeps the day, or takes the month's last day.
    if (codigo == 39 || codigo == 40)
        return {hoy.addMonths(-1), hoy, hoy};
    return {hoy, hoy.addMonths(1), hoy};
}

ResultadoPaso GuardarPeriodo(bool intervaloVisible, const FechasPeriodo& f, const QString& procedimiento, const QString& modulo)
{
    // With the interval shown, f.proyeccion is ignored; with it hidden, f.inicio and f.fin are.
    const QDate proyeccion = intervaloVisible ? f.fin : f.proyeccion;
    const QDate inicial = intervaloVisible ? f.inicio : QDate(1950, 1, 1);
    // Without a routine name the writer answers with a bool, turned here into a result whose end
    // is Salida on failure; with one, AtraparErrores runs the write and its result is returned as
    // it is.
    if (procedimiento.isEmpty()) {
        ResultadoPaso r;
        if (!basFunciones::GuardarFechasListados(proyeccion, inicial, proyeccion))
            r.fin = FinPaso::Salida;
        return r;
    }
    return AtraparErrores(procedimiento, modulo,
                          [&] { basFunciones::EscribirFechasListados(proyeccion, inicial, proyeccion); });
}

}  // namespace basListados::camino
