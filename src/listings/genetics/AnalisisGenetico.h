#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The two analyses of variance of the genetic listings, run by the
// statistics component over the listing's work table Personalizado:
// heritability of a trait by sire (HEREDABILIDAD) and a one-way analysis of a
// response by a chosen grouping (ANOVA). Personalizado is read once; the
// passes run in memory; each result table is rebuilt in one transaction.
namespace basListados::inline genetica {

inline const QString kPoblacionHeredabilidad = QStringLiteral("Heredabilidad en la población");
inline const QString kPoblacionAnova = QStringLiteral("Anova en la población");
inline const QString kSinDatosSuficientes = QStringLiteral("No hay datos suficientes");

// Paternal half-sib analysis (GenerarAnova) of the trait column `variable`
// grouped by Padre. The component analyses the population once; each pass
// without one sire is formed from the series' means and sums of squares it
// gave (the sums the component would form again, one sire fewer). A sire is analysed when he has three or more numeric
// values; an unknown sire ("-" or empty) is none. Writes one row per
// analysed sire (heritability without him and his contribution), then the
// population row; "No hay datos suficientes" alone when the population
// cannot be analysed. A sire whose pass cannot be analysed keeps his row
// with empty heritability and contribution. False when the table could not
// be rebuilt (unknown column, missing component, failed write): reported
// through the central handler, HEREDABILIDAD then empty.
bool GenerarAnova(const std::shared_ptr<db::Connection>& c, const QString& variable);

// One-way analysis of variance of `respuesta` by `agrupamiento`
// (GenerarAnovaPersonalizado): the population row "Anova en la población"
// with the statistics, then one row per group. Groups are compared without
// regard to case; empty groupings and responses that are no number ("-")
// are left out (counted as 0 they would bias the means and F: a ewe without
// a finished lactation would weigh as 0 litres). The statistics are stored
// rounded as "##0.##" writes them, the probability too. An empty
// Personalizado leaves ANOVA empty; data that allow no analysis give
// "No hay datos suficientes" alone. False as above.
bool GenerarAnovaPersonalizado(const std::shared_ptr<db::Connection>& c, const QString& agrupamiento,
                               const QString& respuesta);

// The analysis a listing code runs after its selection (67, 68, 71: the
// heritability of its trait); true for codes without one.
bool AnalisisDelListado(const std::shared_ptr<db::Connection>& c, int codigo);

// One sire's series as the component summed it: size, mean and within
// sum of squares.
struct SerieReproductor {
    double n = 0, media = 0, sc = 0;
};

// For each sire, the heritability of the pass without him (GenerarAnova's),
// from the population pass's series; nothing where that pass leaves no
// estimate.
std::vector<std::optional<double>> HeredabilidadesSinCadaUno(const std::vector<SerieReproductor>& series);

// A stored HEREDABILIDAD value as the pages print it, by column name
// (Variable "##0", VariablePromedio "##0.00", Heredabilidad and
// AporteGenetico "#0.0#"); "" for no value.
QString TextoHeredabilidad(const QString& columna, const QVariant& valor);

// A stored ANOVA value as the pages print it: degrees of freedom "##0",
// PAcumulado "##0.000#", the others "##0.##" (12 prints "12."); "" for no
// value.
QString TextoAnova(const QString& columna, const QVariant& valor);

// A cell of a listing read as a number: "." the decimal point, "," the
// thousands separator; nothing for "-", an empty cell or a word.
std::optional<double> NumeroCelda(const QString& texto);

}  // namespace basListados::genetica
