#pragma once

#include "core/Progreso.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

namespace SeleccionInformes {
class MotorSeleccion;
struct SeleccionPeriodo;
}

// The column loop of every report by calving number: column j stands for
// calving number PartoDesde + j - 1, and every column shares the report
// interval (FechaInicialInforme to FechaFinalInforme). Before each column
// every calving-number criterion, the report filter's too, gives way to the
// column's "=k" (a filter's "<3" beside "=1" would read as "above 1 and
// below 3"); the run leaves none in Filtro. The sources are read once; the
// work tables are written once, as the last column leaves them.
class ColumnasPorParto {
public:
    struct Columna {
        int columna = 0;  // 1..NumeroPeriodos
        int parto = 0;    // its calving number
        QDate inicio, fin;
        const SeleccionInformes::SeleccionPeriodo& seleccion;
    };
    using Paso = std::function<void(const Columna&)>;

    // More columns than the indicator tables hold (above 12): the farmer is
    // told so and the run stops (AvisoInforme::Detener); with
    // `pasadasDeDoce` they run, each column whose slot of the date arrays
    // (NumeroPeriodos - j + 1) lies past 12 asking for its two dates under
    // `procedimiento`, and each column past the 12th left to the caller,
    // which has no table column for it. A range of no
    // calving number (NumeroPeriodos below 1) has no column, and the page
    // shows its labels alone. Otherwise Filtro's calving-number rows become
    // the first column's, and the selection is read. What the run logs, or
    // a failure of its clean-up, goes to the handler under the report's
    // `procedimiento`. Throws db::Error.
    // When the run ends: no calving-number row left in Filtro, or, with
    // `dejarSiguiente`, the one of the number after the last column's.
    ColumnasPorParto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, const QString& procedimiento,
                     bool dejarSiguiente = false, bool pasadasDeDoce = false);
    // Removes the calving-number rows of Filtro if the run did not get to it.
    ~ColumnasPorParto();

    const SeleccionInformes::MotorSeleccion& motor() const;

    // Each column in order, with the state set as the pages read it
    // (FechasDesde/FechasHasta, ColumnaPeriodo, FiltroPorParto,
    // SeleccionDinamica True, FechaInicioPeriodo and FechaFinPeriodo); then
    // Incluidos, TempParto and IncluidosDinamicos of the last column, and
    // Filtro's calving-number rows as the constructor was told. `progreso` hears the accumulated
    // progress after each column (ReproduccionPorTiempo::Avance; each report
    // shows its first value before it reads); false from it stops the run
    // (db::Error 3059).
    void Recorrer(const Paso& paso, const Progreso& progreso = {});

    // Rows read per table, for the benchmarks.
    std::vector<std::pair<QString, qint64>> filasLeidas() const;

    // The columns of the state's range: NumeroPeriodos, none below 1.
    static int Columnas(const ParametrosInforme& estado);

    static const QString kSinRango;
    // The check of the constructor alone, for a run that writes before it.
    // Without a procedure a wider range is refused with kSinRango; with one
    // it is the run's own failure (9) for the central handler under that
    // name, and the run ends.
    static void ComprobarRango(const ParametrosInforme& estado, const QString& procedimiento = {});

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};
