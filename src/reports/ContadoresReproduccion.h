#pragma once

#include "reports/SeleccionInformes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The reproduction day counters of the pregnancy-rate report: days of a sire
// in the flock, open days of a maiden and of an adult female, heats of an
// animal. A day count is end − start + 1: both end days count. An invalid
// date is an empty one (no entry, no exit). Each counter is a pure function
// of one animal's history; the report loads every history once per run.
namespace ContadoresDias {

// One animal's reproductive history; every list in date order.
struct HistoriaReproductiva {
    std::vector<QDate> partos;           // dated calvings, whatever their number
    std::vector<QDate> partosNumerados;  // dated calvings numbered above 0
    std::vector<QDate> concepciones;     // check day − DiasGestacion, checks of more than 20 days
    std::vector<QDate> calores;          // heats and services
    std::vector<QDate> servicios;        // services alone
};
using Historias = std::unordered_map<qint32, HistoriaReproductiva>;
using FilasLeidas = std::vector<std::pair<QString, qint64>>;

// Every animal's history: Palpaciones and CaloresServicios read once each,
// and Partos too unless the run has read it already (`partos`). Rows read
// per table go to `filas`. Throws db::Error.
Historias CargarHistorias(db::Connection& c, const SeleccionInformes::Partos* partos = nullptr,
                          FilasLeidas* filas = nullptr);
// One animal's history.
HistoriaReproductiva CargarHistoria(db::Connection& c, qint32 animal);

// The tables a history is read from.
enum class Tabla { Partos, Palpaciones, CaloresServicios };
// Every animal's rows of one table added to `historias`, kept in date order;
// nothing is added when the read fails. Throws db::Error.
void LeerTabla(db::Connection& c, Tabla tabla, Historias& historias, FilasLeidas* filas = nullptr);
// The calvings the run's selection has read, as histories.
Historias DesdePartos(const SeleccionInformes::Partos& partos);

// `Maxima` (months) of the category "Hembra Crecimiento II"; none without
// the row or its value.
std::optional<double> MaximaCrecimientoII(db::Connection& c);
// The day a maiden female is old enough to be bred: birth + Int(Maxima ×
// 30.416) days. Invalid without a birth date or a limit.
QDate FechaMadurez(const QDate& nacimiento, const std::optional<double>& maxima);

// Days present within [inicio, fin].
qint64 NumeroDiasToro(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida);

// Open days of a maiden female within the period: from maturity (or the
// period's or stay's start) to her first conception in it (or the end); 0
// once she has lambed (a calving numbered above 0) by the end, when a
// conception dates on or before the start, or without a maturity date.
qint64 NumeroDiasNovillaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                              const QDate& madurez, const HistoriaReproductiva& h);

// Open days of a female that has lambed: from her last lambing on or before
// the start (or a later one within the period, which starts the count) to
// her first conception after it (or the end); 0 when she has not lambed by
// the end or is pregnant at the start.
qint64 NumeroDiasVacaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                           const HistoriaReproductiva& h);

// Where a counter takes the conceptions from at each step of hers that looks
// them up (`paso`): the list (empty: nothing found), or null to give 0 at once.
using Concepciones = std::function<const std::vector<QDate>*(int paso)>;
qint64 NumeroDiasNovillaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                              const QDate& madurez, const HistoriaReproductiva& h, const Concepciones& concepciones);
qint64 NumeroDiasVacaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                           const HistoriaReproductiva& h, const Concepciones& concepciones);

// Heats and services dated from `desde` to `hasta`, both days included.
qint64 NumeroCaloresPeriodoAnimal(const QDate& desde, const QDate& hasta, const HistoriaReproductiva& h);

// The same for one animal by its number, reading its history.
qint64 NumeroDiasNovillaVacia(db::Connection& c, qint32 animal, const QDate& inicio, const QDate& fin,
                              const QDate& entrada, const QDate& salida, const QDate& madurez);
qint64 NumeroDiasVacaVacia(db::Connection& c, qint32 animal, const QDate& inicio, const QDate& fin,
                           const QDate& entrada, const QDate& salida);
qint64 NumeroCaloresPeriodoAnimal(db::Connection& c, qint32 animal, const QDate& desde, const QDate& hasta);

}  // namespace ContadoresDias
