#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>
#include <optional>

namespace db {
class Connection;
}

// Which animals a coded listing keeps. The saved criteria of Filtro are
// judged in memory over the listing's animals, with each per-animal value
// read for the whole flock in one statement, and Incluidos is written once.
namespace basListados::inline camino {

// Subsystem keys of the criteria (the criteria wizard's first five tabs).
inline const QString kPoblacion = QStringLiteral("Poblacion");
inline const QString kReproduccion = QStringLiteral("Reproduccion");
inline const QString kProduccion = QStringLiteral("Produccion");
inline const QString kPraderas = QStringLiteral("Praderas");
inline const QString kOrigenDestino = QStringLiteral("OrigenDestino");

// The number of each animal a statement answers (column 0 the animal,
// column 1 its value; a null value leaves the animal out). Throws db::Error.
QHash<qint32, double> ValoresPorAnimal(db::Connection& c, const QString& sql, const QVariantList& p = {});
// The same of a text.
QHash<qint32, QString> TextosPorAnimal(db::Connection& c, const QString& sql, const QVariantList& p = {});

// A quantitative criterion's test, read from its first one or two Filtro
// values in text order ("<b", "=n", ">a"; a second row after "<" makes a
// range whatever its first character).
struct PruebaCuantitativa {
    enum Variante { Menor, Rango, Igual, Mayor } variante = Mayor;
    double a = 0;   // lower bound or value
    double b = 0;   // upper bound
    // A value read as -1 (no data) passes none of the tests, not even
    // less-than (the services count).
    bool faltaNuncaPasa = false;
    // Equal compares the whole part of the value (ages: months completed).
    bool igualEntero = false;
    bool valida = true;  // false: a bound was no number; no animal passes
    // The bound that is no number is one the comparison itself reads (the
    // value of equal, the lower bound of range or greater-than): where a
    // criterion compares it inside its test, each animal's test fails and
    // going on past it confirms the animal.
    bool fallaEnComparacion = false;
    // The upper bound was no number and the run's earlier one stands in.
    bool superiorHeredado = false;
    // Whether a value passes. No value reads as -1 and passes only a
    // less-than test, and only where the criterion allows it.
    bool pasa(std::optional<double> valor, bool faltaPasaMenor) const;
};
// `enteros`: the bounds are whole numbers, halves to the even one (an upper
// bound of 12.5 reads 12); `superiorDecimal` keeps the upper bound as it is.
// `superiorDelTurno`, where given, is the last upper bound read in the run:
// each one read is kept there, and one that is no number takes it instead
// of failing the test (`superiorHeredado`).
PruebaCuantitativa LeerPrueba(const QStringList& valoresOrdenados, bool enteros = false, bool superiorDecimal = false,
                              double* superiorDelTurno = nullptr);

// Per-animal values of the quantitative criteria at the projection date,
// for the whole flock in one statement each; animals without data absent.
QHash<qint32, double> EdadesMeses(db::Connection& c, const QDate& proyeccion);      // to the exit date if any
// IDParto of the latest calving; the latest score. With `vacios`, the same
// read gathers the animals whose latest row holds no value.
QHash<qint32, double> NumerosParto(db::Connection& c, const QDate& proyeccion, QSet<qint32>* vacios = nullptr);
QHash<qint32, double> CondicionesCorporales(db::Connection& c, const QDate& proyeccion, QSet<qint32>* vacios = nullptr);
QHash<qint32, double> NumerosServicios(db::Connection& c, const QDate& fecha);      // females only
QHash<qint32, double> UltimosControlesLecheros(db::Connection& c, const QDate& fecha);  // litres, latest day
// Texts of the identity criteria for every animal, by item ("Sexo",
// "Toro Padre", "Vaca Madre", "Microchip", "TipoParto", "Familia"): what the
// animal is set against; absent (or empty) where it has none.
QHash<qint32, QString> TextosIdentidad(db::Connection& c, const QString& item);
// Animals in a group (by its description) on the date: entered on or
// before it, not left by it.
QSet<qint32> AnimalesEnGrupo(db::Connection& c, const QString& descripcion, const QDate& fecha);
// Animals that grazed the paddock named `nombre` (the first of that name,
// letter case aside) as listing `codigoListado` asks: 39 a stay begun in the
// period, 40 a stay ended in it, any other a stay covering the projection
// date (begun on or before it, not ended by it). Empty for an unknown name.
QSet<qint32> AnimalesEnPotrero(db::Connection& c, const QString& nombre, int codigoListado, const QDate& inicial,
                               const QDate& final, const QDate& proyeccion);

// Reproductive state at the projection date: "P" pregnant, "S" served, "V"
// empty for females (unknown sex counts as female), "&nbsp;" for males.
QHash<qint32, QString> EstadosReproductivos(db::Connection& c, const QDate& proyeccion);
// After a failed read of the states: the step the per-animal reading fails
// at for the first female it reaches a failing source with (1 to 7).
int PasoEstadoReproductivo(db::Connection& c, const QDate& proyeccion);
// The name of the sire of each female's latest service after her latest
// calving on or before the date and before it; absent when none.
QHash<qint32, QString> TorosServicio(db::Connection& c, const QDate& proyeccion);
// Open days at the date (-1 males and no value, 0 unknown sex); days of
// gestation at the date by the gestation length (-1 no value).
QHash<qint32, double> DiasAbiertosAnimales(db::Connection& c, const QDate& fecha);
QHash<qint32, double> DiasGestacionAnimales(db::Connection& c, const QDate& fecha, int diasGestacion);

// "Lactante" or "Seca" at the projection date for the females with a calving
// before it; "&nbsp;" for males; others absent.
QHash<qint32, QString> LactantesSecas(db::Connection& c, const QDate& proyeccion);

// Rebuilds Incluidos (GenerarSeleccionados). Without criteria to judge
// (verFiltro false) every animal of the farm; otherwise one row per row of
// Personalizado whose animal passes every criterion present. False after a
// failure (reported).
bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, bool verFiltro);

// The step numbers a filtering tells the handler: the drop of the last
// filtering's copy and the cut, and with no farm open each step that reads
// it. The pipeline's own numbering by default.
struct PasosFiltrado {
    int borrado = 1;
    int corte = 5;
    std::vector<int> sinFinca = {1, 2, 3, 4, 5, 6};
    // A cut that fails, gone on past or left, leaves the table without rows
    // (the filtered copy it was to be made into), and the run goes on.
    bool vaciaSinCorte = true;
    // The module its trap is told under (the user listings' class gives its own).
    QString modulo = QStringLiteral("basListados");
};

// Keeps in Personalizado only the rows whose animal is in Incluidos, in one
// statement (FiltrarPersonalizado), after dropping the last filtering's copy
// Personalizado2. A table without Animal is left whole. False when the cut
// was not made (reported) and the table still holds every row.
bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c, const PasosFiltrado& pasos = {});

// Said by a builder right after its copy into Personalizado, when every
// row's animal (its whole number) is an IDAnimal of Animales: if nothing is
// written on the connection or the file until Incluidos is made of every
// animal, the cut that follows has nothing to remove and is not run.
void CopiaDeAnimalesDeLaFinca(db::Connection& c);

// Whether the work table has the animal column the selection needs.
bool TieneColumnaAnimal(db::Connection& c);

}  // namespace basListados::camino
