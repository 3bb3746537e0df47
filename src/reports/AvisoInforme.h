#pragma once

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

// A report that cannot run on the state it was given: the farmer is told
// why, and the run stops without a table or a page. A run left at the
// central handler stops without a table, on a page that is still shown.
namespace AvisoInforme {

// What Detener throws: the report was refused with its box and has no page.
struct Detenido : db::Error {
    explicit Detenido(const QString& mensaje);
};

// Shows `mensaje` and throws Detenido, a db::Error that the central handler
// passes over in silence (the message was already shown).
[[noreturn]] void Detener(const QString& mensaje);

// Ends a run the central handler was already asked about and told to
// leave: no table; the dispatcher still closes and shows the page.
[[noreturn]] void Abandonar();

// A failed step put to the central handler (step 0): a retry asks again;
// true when told to go on, false when told to leave.
bool Preguntar(long numero, const QString& descripcion, const QString& procedimiento, qint32 idAnimal = 0,
               const QString& modulo = QStringLiteral("basInformes"));

// A step of a run that fails the same way each time it runs, put to the
// central handler (module "basInformes" unless told): a retry asks again,
// going on returns, leaving ends the run (Abandonar).
void PasoFallido(long numero, const QString& descripcion, const QString& procedimiento, qint32 idAnimal = 0,
                 const QString& modulo = QStringLiteral("basInformes"));

// One statement of a run under the run's own trap (step 0, module
// "basInformes" unless told): a failure goes to the central handler under
// `procedimiento`; retry runs the statement again, going on returns false
// (the caller goes on as if the statement had read no rows or written
// nothing), leaving ends the run (Abandonar). A run already ended by a trap
// below it (3021) passes through untold.
template <class Paso>
bool Sentencia(const QString& procedimiento, Paso&& paso, qint32 idAnimal = 0,
               const QString& modulo = QStringLiteral("basInformes"))
{
    Trampa trampa(0, idAnimal);
    trampa.antes = [](const db::Error& e) {
        if (e.number == ControlErrores::Err::SinRegistroActual)
            throw;
    };
    const ResultadoPaso r = AtraparErrores(procedimiento, modulo, std::forward<Paso>(paso), trampa);
    if (r.fin == FinPaso::Salida)
        Abandonar();
    return r.fin == FinPaso::Hecho;
}

// The column arrays of the reports by time hold columns 1 to 12.
inline constexpr int kMaximoColumnas = 12;

// A period whose column lies beyond the table's 12 (a state the dialog
// refuses): every statement of it that names the column fails in turn, in
// the run's order, each put to the trap `procedimiento`: storing each of its
// `fechas` dates in the column arrays (error 9), then each write of
// `filas` into a column InformePorTiempo lacks (the engine's own error for
// that statement, prepared and never run). Retry asks again, going on takes
// the next statement, leaving ends the run (Abandonar).
void PeriodoSinColumna(db::Connection& c, int columna, const QString& procedimiento, const std::vector<int>& filas,
                       int fechas = 2);
// One such row write, asked alone, into InformePorTiempo or, for the
// reports by productivity, InformeProductividad.
enum class Tabla { PorTiempo, Productividad };
void FilaSinColumna(db::Connection& c, int columna, const QString& procedimiento, int fila,
                    Tabla tabla = Tabla::PorTiempo);

// The page's reading of a column beyond the table's 12, put to the page's
// trap: a date of the column arrays (error 9), or a value cell, a field the
// indicator table lacks (3265). Gone on past, the line or cell is left out.
void FechaSinColumna(const QString& procedimiento);
void CeldaSinColumna(const QString& procedimiento);

// A page asked for no column: its column width, 65 % shared by none, is a
// division by zero for the page's trap (PasoFallido); gone on from, the
// page has no column cells.
void SinColumnas(int numeroPeriodos, const QString& procedimiento);

}  // namespace AvisoInforme
