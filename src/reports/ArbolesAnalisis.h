#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct ParametrosInforme;

namespace SeleccionInformes {
class MotorSeleccion;
struct Intervalo;
}

namespace db {
class Connection;
}

// The analysis trees of one period (Inicial to Final of FechasListados)
// over the animals the report filter keeps. Each reads its sources once,
// computes column 1 of its rows in memory, stores exactly those cells of
// InformePorTiempo and writes its page. The selection tables (Incluidos,
// TempParto, IncluidosDinamicos) are left as the run built them.
namespace ArbolesAnalisis {

// Milk: rows 151 (average adult-female inventory), 152 (average females in
// milk), 153 (% in milk, one decimal), 154 (average days in production),
// 155 (mean litres per recording), 157 (155 × female-days in milk), 156 (157
// ÷ (Final − Inicial); 0 for a one-day period) and 163 (median litres of the
// recordings 135 to 164 days after the last calving before them).
//
// Days count from the day before Inicial, so a female present all period
// counts D = Final − Inicial + 1 days. A lactation runs from its first
// milking (not before the female's entry) to the first drying-off up to her
// next calving, else that calving; with no later calving to the first
// drying-off, else her exit, else today.
inline constexpr int kFilasLeche[] = {151, 152, 153, 154, 155, 156, 157, 163};

// The figures; the state's period becomes the interval's. Throws db::Error.
// `forma` says which animals count; the selection tables are written from
// the criteria's windows either way. A one-day period has no length for the
// litres per day, and a first day the day after the last none for the
// averages: under `trampa` (module `moduloEntrada`) each division by zero
// goes to the handler (gone on from, the row reads 0); without one the row
// reads 0 silently.
// Under `trampaEntrada` (module `moduloEntrada`) a lactation of a counted
// animal without an entry row has no start: it goes to the handler, and
// gone on from it counts from its own start or her stay's; a counted female
// with no entry day at all goes there too and adds no adult days. Without
// one both count silently, from the lactation's start or her first calving.
// Without `dividirUnDia` a one-day period's row 156 is 0 with no division,
// so nothing goes to the trap for it.
// Under `lecturas` (the tree's own run, module basInformes) each read of a
// source of the run (the interval, the first milkings, the entries, the
// drying-offs, the period's recordings) is a statement of that trap, asked
// alone: retry reads it again, going on takes it as no rows, leaving ends
// the run. Without one a failed read goes to the caller's trap.
TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                               const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr,
                               SeleccionInformes::Forma forma = SeleccionInformes::Forma::Ventanas,
                               const QString& trampa = {}, const QString& trampaEntrada = {},
                               const QString& moduloEntrada = QStringLiteral("basInformes"),
                               bool dividirUnDia = true, const QString& lecturas = {});

// Writes a tree's page under its writer's trap (`escritor`, module
// basInformes); a page not written ends the run as abandoned.
void EscribirArbol(const QString& escritor, const std::function<bool(QString* error)>& imprimir);

// CalcularLeche, the cells stored and the page written to `ruta`. Throws
// db::Error.
void ArbolProduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, const QString& ruta,
                     const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// Female-years, as days: a female's days inside her windows (disjoint, in
// order), each day once, within the period; a span that reaches the last
// day counts it. An adult day comes on or after her first dated calving; a
// growing day from her breeding start (birth plus `limiteMeses` × 30.416
// days, rounded down) until the day before that calving. A female without a
// birth date has no growing days. With `procedimiento`, each count a female
// of the windows cannot make (no entry date: both; no birth date: the
// growing days) goes to the handler under that name (and `modulo`) first;
// going on leaves her days out, leaving ends the run.
struct DiasHembras {
    qint64 adultas = 0;
    qint64 crecimiento = 0;
};
DiasHembras AniosHembras(const SeleccionInformes::MotorSeleccion& motor,
                         const std::unordered_map<qint32, std::vector<SeleccionInformes::Intervalo>>& ventanas,
                         const QDate& inicio, const QDate& fin, int limiteMeses, const QString& procedimiento = {},
                         const QString& modulo = QStringLiteral("basInformes"));
// The largest maximum age of "Hembra Crecimiento II", whole months (0
// without one). Under `trampa` the read is a statement of that run's trap:
// gone on past, 0.
int LimiteCrecimiento(db::Connection& c, const QString& trampa = {});

// Meat: rows 23 (suckling young that came in unweaned), 26 and 29 (left or
// died unweaned), 101 and 114 (first and later calvings), 151 and 152
// (adult and growing female-years), 175 to 177 (median weaning age, weaning
// weight and birth weight, whole numbers) and 180 (suckling years, full
// precision). Every count keeps only the events inside its animal's windows
// (criteria windows, or without criteria the stays on the farm); row 180
// takes the selected animals whatever the windows.
inline constexpr int kFilasCarne[] = {23, 26, 29, 101, 114, 151, 152, 175, 176, 177, 180};
// `medianasAlPar`: rows 175 to 177 rounded half to even (60.5 is 60), as
// the stochastic service takes them; else half away from zero. With
// `procedimiento` (the tree's own run, or the expert system's calculator
// under its `modulo`; "basInformes" without one), an entry, weaning or
// weighing whose age needs a birth date it lacks also goes to the central
// handler. Under `lecturas` each read of a source of the run (the interval,
// the entries, the growth age limit, the weighings, the weanings) is a
// statement of that trap, as in CalcularLeche.
TablaIndicadores CalcularCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                               const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr,
                               DiasHembras* dias = nullptr, bool medianasAlPar = false,
                               const QString& procedimiento = {}, const QString& modulo = {},
                               bool aniosHembrasAlManejador = false,
                               SeleccionInformes::Forma forma = SeleccionInformes::Forma::Ventanas,
                               const QString& lecturas = {});
void ArbolProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, const QString& ruta,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// Population dynamics: rows 12 and 13 (females with a calving present on the
// first and on the last day), 61 (entries of females calved by their entry
// day), 64 and 67 (exits and deaths of females with a calving), 101 (first
// calvings; without criteria only those on or after the dam's latest
// entry) and 151, 152 (female-years). Without group, paddock or calving
// criteria the counts are over the selected animals; with them over the
// events inside their windows, and rows 12 and 13 over the females present
// at the start or end of one of their windows.
inline constexpr int kFilasPoblacion[] = {12, 13, 61, 64, 67, 101, 151, 152};
// `dinamica`, when given, gets whether the criteria called for windows (the
// state's flag is lowered when the selection tables are written). Under
// `lecturas` each read of a source of the run (the interval, the entries,
// the growth age limit) is a statement of that trap, as in CalcularLeche.
TablaIndicadores CalcularPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                   const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr,
                                   DiasHembras* dias = nullptr, bool* dinamica = nullptr,
                                   const QString& lecturas = {});
void DinamicaPoblacional(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, const QString& ruta,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ArbolesAnalisis
