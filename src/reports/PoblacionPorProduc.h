#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The population report by productivity: per column of one period unit
// (Periodicidad is not read), the average inventory of each category and
// sex (its animal-days over the column's days) and the ratios between them,
// rows 1 to 22 of InformeProductividad; the page "Población por
// productividad" shows rows 1 to 69 of that table.
namespace PoblacionPorProduc {

inline constexpr int kFilas = 22;

// The column dates, one unit each, the rightmost ending on
// FechaFinalInforme, go into FechasDesde/FechasHasta 1..NumeroPeriodos.
// Without columns (no period dialog since the program started) there is
// nothing to do: the page shows its labels alone. More than 12 columns, or
// columns without a unit or a final date, cannot be laid out: the farmer is
// told so and the run stops (AvisoInforme::Detener); with `procedimiento`
// each such column goes to the central handler under that name instead and,
// gone on from, keeps no dates. With `pasadasEnLaCorrida` a column past
// the 12th is left to the run, which asks for its dates as it reaches it.
void Columnas(ParametrosInforme& estado, const QString& procedimiento = {}, bool pasadasEnLaCorrida = false);
extern const QString kSinPeriodo;

// The two header rows of the pages by productivity (the start dates, then
// the end dates), each one line: `primera` is the first cell's text of each.
// With `procedimiento`, no column is a division by zero for the central
// handler under that name, and the width is shared by every column asked
// for: a date of a column past the 12th, which the arrays lack, fails for
// that handler and, gone on from, is left out.
QStringList Encabezado(const ParametrosInforme& estado, const QString& primeraDesde, const QString& primeraHasta,
                       const QString& procedimiento = {});

// The value cells of one line for the columns past the 12th, which the
// table lacks: each read fails for the page's trap `procedimiento` and,
// gone on from, is left out.
void CeldasSinColumna(const ParametrosInforme& estado, const QString& procedimiento);

// Rows `desde`..`hasta` of InformeProductividad by position in numero
// order, value columns 1..columnas each; a row the table lacks is absent.
// With `procedimiento` the read is one statement of that page's trap:
// retried alone, gone on past as a table without those rows (each line its
// label alone), left, the run ends (AvisoInforme::Abandonar). Without it a
// failure throws db::Error.
std::vector<std::vector<QVariant>> Filas(db::Connection& c, int desde, int hasta, int columnas,
                                         const QString& procedimiento = {});

// A value as stored: the shortest text with at most 15 digits, "" for Null.
QString ComoGuardado(const QVariant& v);

// Computes every column, the rightmost first; reads each source once, each
// read one statement of the run's trap ("PoblacionPorProduc"): retried
// alone, or gone on past as a read of no rows; left, the run ends
// (AvisoInforme::Abandonar). It shows no progress (`progreso` is not
// called).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body from InformeProductividad as it stands. Lines without ends,
// appended to `pagina` as they are written: left midway, the page keeps the
// lines before the failure.
void Pagina(db::Connection& c, const ParametrosInforme& estado, QStringList& pagina);

// Calcular, rows 1 to 22 stored (one statement of the trap, gone on past as
// not stored), the page body appended, its read of the table one statement
// too.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace PoblacionPorProduc

// The reproduction page of the productivity family: its 27 indicator lines
// show rows 70 to 96 of InformeProductividad as stored (no step computes
// them yet: a new farm holds Null there, shown as empty cells).
namespace ReproduccionPorProduc {

// The page body appended to `pagina` line by line, as the population page;
// its read of the table is one statement of the page's trap
// ("ReproduccionPorProduc"), gone on past as a table without those rows.
void Pagina(db::Connection& c, ParametrosInforme& estado, QStringList& pagina);

}  // namespace ReproduccionPorProduc
