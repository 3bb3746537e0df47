#pragma once

#include "reports/AlcanceColumna.h"
#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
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

// The meat indicators of one report column (rows 175 to 254 of
// InformePorTiempo): age and weight at weaning, the growth curve at 27 ages,
// the kilos of each class at the last weighing and at exit; and the page
// both meat reports share. The reports by time and by calving number differ
// only in their columns.
namespace IndicadoresCarne {

inline constexpr int kPrimeraFila = 175;
inline constexpr int kUltimaFila = 254;
inline constexpr int kCubetas = 27;

// The growth-curve bucket of an age in days: 0 below 15 days (negative
// ages too), 1..12 the months m at [30m - 15, 30m + 15), 13..26 the even
// months 14..40 likewise; none for the odd months past 12 and from 1215 days.
std::optional<int> Cubeta(qint64 dias);

// Calendar months from birth to `fecha`, the days ignored (born 31 January,
// one month old on 1 February); none without a birth date.
std::optional<int> EdadMeses(const QDate& nacimiento, const QDate& fecha);

// The ten classes of the kilo rows (1 suckling females ... 10 breeding
// males), 0 for an animal without sex. `adulta`: the female has a calving
// that counts. Limits strict; only the presence of a weaning date counts;
// a male with an empty breeding mark is a breeding male.
struct Animal {
    int sexo = -1;  // -1 null, 0 male, 1 female
    QDate nacimiento;
    bool destetado = false;
    int rep = -1;   // -1 null, 0 false, 1 true
};
int Clase(const Animal& a, bool adulta, const QDate& referencia, const ParametrosInforme& limites);

// A median written with the pattern "0": halves away from zero; 0 for none.
double MedianaEntera(std::vector<double> valores);

// The columns of one run. Reads once: the weighings from 15 days before
// `desde` to 8 days after `hasta` (weighings without a weight are none),
// the weanings of [desde, hasta], and takes the animals and calvings from
// the selection the run read. Throws db::Error.
class Calculador {
public:
    // With `procedimientoPeso`, a weighing without a weight is kept and,
    // where the growth curve, the last weighing or an exit uses it, goes to
    // the central handler under that name (and `moduloPeso`) and adds nothing.
    // With `procedimientoLecturas`, each of the two reads is a statement of
    // that run's trap (AvisoInforme::Sentencia): retried, it reads again;
    // gone on past, the run has no weighings or no weanings; without it a
    // failed read throws to the caller's trap.
    Calculador(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor, const ParametrosInforme& estado,
               const QDate& desde, const QDate& hasta, const QString& procedimientoPeso = {},
               const QString& moduloPeso = QStringLiteral("basInformes"), const QString& procedimientoLecturas = {});
    ~Calculador();

    // Rows 175 to 254 of column `columna` for [inicio, fin]: the selected
    // animals, or with windows in force the events inside them. `alcance`
    // narrows the animals; without windows in force its presence test holds
    // for every row but the exits.
    void Columna(TablaIndicadores& tabla, int columna, const QDate& inicio, const QDate& fin,
                 const SeleccionInformes::SeleccionPeriodo& seleccion, const AlcanceColumna& alcance = {});

    // From now on a weaning without a birth date also goes to the central
    // handler under `procedimiento` (its age fails); gone on from, it stays
    // out of the age as before.
    void AvisarDesteteSinNacimiento(const QString& procedimiento);
    // The same for a growth-curve weighing of an animal without a birth
    // date (the reports by breed purity).
    void AvisarPesajeSinNacimiento(const QString& procedimiento);

    // The log text of the run: weanings and weighings left out of an age
    // for want of a birth date (each counted once); empty when none.
    QString aviso() const;
    // That text as one log row of the central handler, under `procedimiento`.
    void RegistrarAviso(const QString& procedimiento) const;
    // With a trap set (the animated series), each weaning and each weighing
    // of the growth curve without a birth date goes to the central handler
    // under that procedure and module as it is met; past it it adds no age.
    void TrampaSinNacimiento(const QString& procedimiento, const QString& modulo);
    // Rows read per table, for the benchmark.
    std::vector<std::pair<QString, qint64>> filasLeidas() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// The page body from the first spacer row to the closing rule: both weight
// sections with their chart cells, the total kilos and the exit weights
// (Fila25 to Fila104, values "#."). Lines without ends.
QStringList Cuerpo(const TablaIndicadores& tabla);
// The same, `n` columns wide, appended to `pagina` line by line; each value
// cell of a column past the table's is put to the trap `trampa` and left out.
void Cuerpo(const TablaIndicadores& tabla, int n, QStringList& pagina, const QString& trampa);

// 65 / n as the header cells write it.
QString AnchoColumna(int columnas);

}  // namespace IndicadoresCarne
