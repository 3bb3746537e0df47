#pragma once

#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QString>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The reproduction indicators, rows 89 to 150 of InformePorTiempo (row 137
// is no reproduction row and stays as it is): services and their intervals
// of maiden and adult females, conceptions, calvings and their intervals,
// services per conception, conception ages, gestation stages, abortions and
// stillbirths. One engine for the reports by time, by calving number, by breed
// purity and the reproduction tree: the events are read once per run, each
// column is computed in memory from them and the column's selection windows.
//
// A maiden female at a date has no dated calving before that day; an adult
// female has one. Every event belongs to its calendar day: a service stored
// with a time of day on the period's (or window's) last day counts in every
// row, so the maiden rows 89 to 97 count the same services.
namespace FilasReproduccion {

inline constexpr int kPrimeraFila = 89;
inline constexpr int kUltimaFila = 150;
inline constexpr int kFilaSinUso = 137;

// Gestation stage 3 ends below this many days: by time 170, by calving
// number 160.
inline constexpr int kGestacionPorTiempo = 170;
inline constexpr int kGestacionPorParto = 160;

// What a run read, once: heats and services, calvings (the selection's),
// checks turned conceptions, weighings around the report, abortions,
// stillbirths, young per calving and the animals' stays.
class Historias {
public:
    // What a caller's rows come from: every source, or (the analysis
    // tree's rows 99 to 116) no weighings, abortions, stillbirths or young
    // per calving.
    enum class Alcance { Todo, SinPesajesNiSucesos };

    // Reads the sources; weighings only from 15 days before `desde` to 15
    // days after `hasta` (the span the columns cover). Throws db::Error;
    // with `trampa`, each source's read is a statement of that run's trap
    // (AvisoInforme::Sentencia): gone on past, the source has no rows.
    // Without `conCrias` the young per calving are not read: only columns
    // whose stillbirth rates are over the young need them (not porPureza).
    Historias(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor, const QDate& desde,
              const QDate& hasta, const QString& trampa = {}, bool conCrias = true,
              Alcance alcance = Alcance::Todo);
    ~Historias();
    Historias(const Historias&) = delete;
    Historias& operator=(const Historias&) = delete;

    // Rows read per table, for the benchmarks.
    const std::vector<std::pair<QString, qint64>>& filasLeidas() const;

    // The windows a column reads: the selection's when groups, paddocks or
    // calving numbers are in force; otherwise each included animal's stay
    // that overlaps the period (from its entry to its exit or the period's
    // last day), as IncluidosDinamicos holds it.
    SeleccionInformes::SeleccionPeriodo Ventanas(const SeleccionInformes::SeleccionPeriodo& seleccion,
                                                 const QDate& inicio, const QDate& fin) const;

    // Animals with a service, conception or calving of [inicio, fin] in
    // their windows but no birth date: they stay out of the age medians.
    int SinNacimiento(const SeleccionInformes::SeleccionPeriodo& ventanas, const QDate& inicio,
                      const QDate& fin) const;

    struct Datos;
    const Datos& datos() const { return *d; }

private:
    std::unique_ptr<Datos> d;
};

// The rule a column keeps.
struct Parametros {
    int edadApta = 0;  // months: the maximum age of category 5 (maiden females)
    int limiteGestacion = kGestacionPorTiempo;
    // The reports by breed purity: every service by its calendar day (no
    // "as dates" form), stillbirth rates over the calvings of the same group
    // (an earlier Partos row or not) rather than over the young, and the
    // breeding-age birth bound by whole days (the fraction of M dropped).
    bool porPureza = false;
    // The animated charts' series: every event of the farm counts, with no
    // stay of the animal around it; the pregnancies running at the end are
    // staged below 100, 200 and 290 days from the conceptions of the nine
    // calendar months before the start, of females in the flock on the last
    // day; the stillbirth rates are over the births of the same group.
    bool serie = false;
    // The self-diagnosis's static form: every event of an included animal
    // counts, whatever her stay on the farm (the selection is not in force).
    bool incluidos = false;
    // The report by time, the tree, the purity report and the animated
    // series: the days between two events of an animal (a calving, a heat
    // or service, a conception, the breeding-age day) are the moments'
    // difference rounded to a whole day (a time of day on either makes it a
    // fraction), not calendar days. The report by calving number counts
    // calendar days.
    bool conHora = false;
    // The report's trap: with it, 21 divided by a median of 0 (rows 89, 96,
    // 104 and 109) is a division by zero for the central handler under this
    // name, and gone on from, the row is not set in that column.
    QString procedimiento;
    // The reproduction tree's trap, which shows rows 99 and 100 alone: only
    // a maiden conception without a birth date goes to the handler under it,
    // in `moduloConcepciones` ("basInformes" without one).
    QString procedimientoConcepciones;
    QString moduloConcepciones;
};

// Rows 89 to 150 (not 137) of column `columna` for the period [inicio, fin]
// and the animals' windows in it. A median of nothing, a zero divisor and a
// row without data give 0 (but see `Parametros::procedimiento`).
void Columna(const Historias& h, const Parametros& p, TablaIndicadores& tabla, int columna, const QDate& inicio,
             const QDate& fin, const SeleccionInformes::SeleccionPeriodo& seleccion);

// The page of the reproduction reports below their header rows: the 61
// indicator rows of rows 89 to 150 in their sections, with the chart cells;
// `n` value cells a row. Null cells are empty. Lines without ends.
QStringList Cuerpo(const TablaIndicadores& tabla, int n);
// The same appended to `pagina` line by line. With `sinColumna`, each value
// cell of a column past the table's is put to that trap and left out
// (without it such a cell is empty).
void Cuerpo(const TablaIndicadores& tabla, int n, QStringList& pagina, const QString& sinColumna = {});

}  // namespace FilasReproduccion
