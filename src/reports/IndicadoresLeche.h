#pragma once

#include "reports/AlcanceColumna.h"
#include "reports/SeleccionInformes.h"

#include <QDate>
#include <QString>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TablaIndicadores;

namespace db {
class Connection;
}

// The milk indicators of one report column, rows 151 to 174 of
// InformePorTiempo: the lactating herd (151 to 157), the median litres by
// days in milk (158 to 168) and the lactations ended in the column (169 to
// 174). The recordings, calvings, drying-offs, first milkings and entries are
// read once per run; every column is then a walk in memory over them.
namespace IndicadoresLeche {

inline constexpr int kPrimeraFila = 151;
inline constexpr int kUltimaFila = 174;

// The days-in-milk row of a recording `dias` days after the calving before
// it (a fraction when either carries a time of day): 158 for up to 15 days, 159 to 167 for the 30-day windows from 15 to
// 285 (each from 15 days before its label to 15 after, the end left out),
// 168 for 290 to 319; 0 for none (285 to 289, 320 and more).
int FilaDiasLeche(double dias);

class Fuente {
public:
    // Where a failed read of the constructor goes: thrown to the caller's
    // trap, or each read a statement of the run's own trap (step 0, under
    // the procedure and module given): retry reads it again, going on takes
    // it as no rows, leaving ends the run (AvisoInforme::Abandonar).
    enum class Lecturas { AlLlamador, Atrapadas };

    // Reads what the columns of [desde, hasta] need: the females of the
    // report view (from the selection engine), every dated calving, every
    // drying-off, every first milking up to `hasta`, each animal's first
    // entry row, and the recordings with litres from the earliest start of a
    // lactation ended in [desde, hasta] (or `desde`) to `hasta`. An open
    // lactation ends on `hoy`. Throws db::Error, unless `lecturas` traps
    // each read under `procedimiento` (a name is needed for that).
    // A recording without litres that a days-in-milk row would take goes to
    // the central handler under `procedimiento` and `modulo`: retrying
    // fails again, going on leaves it out, leaving ends the run. Without a
    // name it is left out in silence.
    Fuente(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor, const QDate& desde, const QDate& hasta,
           const QDate& hoy, const QString& procedimiento = {},
           const QString& modulo = QStringLiteral("basInformes"), Lecturas lecturas = Lecturas::AlLlamador);
    ~Fuente();

    // The animated chart's series: a female of the herd without an entry
    // day (no day to count from) is told to the central handler in each
    // column, under the names given, and past it adds no days to 151; and
    // every failure told names animal 0, as the series' trap does. Without
    // it such a female is passed over in silence and a failure names its
    // animal.
    void AvisosDeSerie() { m_serie = true; }
    // The milk reports by time, by calving number and by breed purity: such
    // a female goes to the handler in each column too (animal 0); past it
    // she adds nothing. So does, without windows, each lactation of a
    // female without an entry row.
    void AvisosDeEntrada() { m_entrada = true; }

    // Rows 151 to 174 of column `columna` of `tabla` for the period [inicio,
    // fin] (inside the range read): the selection `sel` of that period, or,
    // when it is not in force, the motor's included animals over the whole
    // period. `dias` divides the per-day rows (at least 1 is used).
    // `alcance` narrows the animals; without windows in force its presence
    // test holds for every row but the adult inventory (151).
    void Columna(TablaIndicadores& tabla, int columna, const SeleccionInformes::SeleccionPeriodo& sel,
                 const QDate& inicio, const QDate& fin, int dias, const AlcanceColumna& alcance = {}) const;

    // Rows read per table, for the benchmark.
    const std::vector<std::pair<QString, qint64>>& filasLeidas() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
    bool m_serie = false;
    bool m_entrada = false;
};

}  // namespace IndicadoresLeche
