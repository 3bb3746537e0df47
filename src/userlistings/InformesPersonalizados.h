#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// The computation of the farmer's own reports: for every line (saved
// filter × catalogue field × operation) and every period, the operation
// over the field's values of the animals the filter selects at the
// period's end, into InformePorTiempoPersonalizado. Each filter is judged
// once per period end.
namespace personalizado {

class CPersonalizado;

enum class Unidad { Dias, Semanas, Meses, Anios };

struct Periodo {
    QDate inicio;
    QDate fin;
    bool operator==(const Periodo&) const = default;
};

// Oldest first: period i ends `fin` shifted back (P−1−i)·p units and starts
// the day after the end shifted back (P−i)·p units; months and years clamp
// to the month's last day.
QList<Periodo> PeriodosInforme(const QDate& fin, int periodos, int periodicidad, Unidad unidad);

// The values the progress bar shows over `periodos` periods: the running
// sum of 100/P, rounded half to even, while below 90; then 100.
QList<int> AvanceInforme(int periodos);

// Periods 1 to 12 and a periodicity of at least 1; the message, or empty.
QString ValidarPeriodos(int periodos, int periodicidad);

// How a report over time reads its periods: the periods share the readings
// of the criteria and one build of the table, a later period working out
// only the columns that read the period's days, for the animals each filter
// keeps (Compartida; a report that cannot, such as one with a computed
// field, builds each period's table and brings it back only when a filter
// needs it), or every period reads on its own and judges every filter over
// its whole table (PorPeriodo, the reference the shared form is held to).
enum class LecturaPeriodos { Compartida, PorPeriodo };

// The numbers of a saved report over time: rows 1… of
// InformePorTiempoPersonalizado carry its lines (a row is added for a line
// beyond them), column i+1 period i. False after a failure (reported).
bool CalcularInformePorTiempo(CPersonalizado& motor, qint32 idPersonalizadoDatos, const QDate& fin, Unidad unidad,
                              const std::function<void(int)>& avance = {},
                              LecturaPeriodos lectura = LecturaPeriodos::Compartida);

// The numbers of a saved report by category: column j+1 the j-th value of
// the report's category field (its values in order), each line's operation
// over the animals of that category its filter selects. A category field
// missing from the catalogue ends with a message. `categorias` gets the
// values in column order.
bool CalcularInformePorCategoria(CPersonalizado& motor, qint32 idPersonalizadoDatos, QStringList* categorias = nullptr,
                                 const std::function<void(int)>& avance = {});

}  // namespace personalizado
