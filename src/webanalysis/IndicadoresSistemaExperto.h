#pragma once

#include "reports/TablaIndicadores.h"

#include <QDate>
#include <QString>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The four calculators of the self-diagnosis over the period of
// FechasListados and the report selection of Filtro. Each computes its rows
// of column 1 of InformePorTiempo through the report engine (the population
// classifier, the meat, milk and reproduction trees), stores them in one
// transaction and returns them with its hidden fields. Run in the order
// population, meat, milk, reproduction, the later one's value stays on the
// rows two of them write (23, 26, 29; 101, 114; 151, 152). Each throws
// db::Error and then stores nothing.
namespace basAnalisisAutomatico {

struct Indicadores {
    TablaIndicadores filas;
    QString campos;
};

// The analysis period of FechasListados, a first day after the last as
// stored; a missing or unreadable day throws.
std::pair<QDate, QDate> PeriodoAnalisis(db::Connection& c);

// Rows 1 to 88 (inventory at the last day, entries, first calvings, exits,
// deaths and mean ages by class) over the animals of Incluidos, and ten
// fields: mortality and structure per 100 adult females and the adult
// females per hectare of parameter 5.
Indicadores CalcularIndicadoresPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado);

// The meat tree's rows (23, 26, 29, 101, 114, 151, 152, 175 to 177, 180) in
// the dynamic windows, and the five meat fields.
Indicadores CalcularIndicadoresProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado);

// The five meat fields from rows 23, 26, 29, 101, 114, 175, 176 and 177 of
// column 1 as stored, each taken by its whole part (rounded down).
QString ImprimirIndicadoresProduccionCarne(db::Connection& c);

// The milk tree's rows 151 to 157 over every animal of Incluidos (no group,
// paddock or calving windows), then the lactation stages (158, 160,
// 163, 166, 168: median litres 15 days or less, 45-74, 135-164, 225-254 and
// 290-319 days after the latest earlier calving), the dryings-off (169),
// lactation length (170), dry period (171) and lactation totals (172 to
// 174) of the animals of Incluidos; seven fields.
Indicadores CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado);

// The same with what the stochastic upload asks besides: with `porVentanas`
// the tree's rows in the criteria's windows and the recordings,
// dryings-off and calvings counted only inside their animal's windows of
// IncluidosDinamicos (as the tree left them) when the criteria call for
// windows, and the median litres 165 to 194 days after the latest earlier
// calving (0 without any). The stochastic upload tells its failures under
// its own module, and its one-day period's row 156 is 0 with no division.
struct OpcionesLeche {
    bool porVentanas = false;
    double* rendimiento180 = nullptr;
    QString modulo = QStringLiteral("basAnalisisAutomatico");
    bool dividirUnDia = true;
};
Indicadores CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                               const OpcionesLeche& opciones);

// The reproduction tree's rows (99, 100, 101, 103, 106, 112 to 116, 151,
// 152) over every animal of Incluidos, and row 181, service to conception: the calving-to-conception median
// less the calving-to-first-service median, 0 when either has no value;
// five fields.
Indicadores CalcularIndicadoresReproduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado);

}  // namespace basAnalisisAutomatico
