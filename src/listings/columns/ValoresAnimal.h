#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// Per-animal values the listings print and the selection judges, computed
// for the whole flock at once: a run reads each source once.
namespace basListados::inline columnas {

class EventosListados;

// Days per month in ages.
inline constexpr double kDiasMes = 30.416;

// An age in months as years, a point and two-digit months: 13 → "1.01".
QString CalculeEdad(double meses);

// The months an age text of CalculeEdad stands for ("2.06" → 30); the
// numeric reading of the text when it has no point.
double MesesDeEdad(const QString& texto);

// Category names of every animal (Categoria): by age in whole months at the
// exit date or else at the period's projection date, weaning and calving up
// to the period's end, sex and breeding mark. "  -" for an animal without
// sex or birth date; an empty text when the farm lacks the category's row.
// `claves`, a key table, limits them to its animals.
QHash<qint32, QString> Categorias(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                  const QString& claves = {});
// The same by animal in key order, each animal once. `eventos`: the shared
// read of the key table's animals' calvings, the calved taken from there,
// and their own rows when that read holds them already.
// `paso`, when given, runs the labels', the weaning, the calving and the
// names' reads under the caller's trap: false when it went on past a
// failure. The test a weaning or calving read guards then counts as passed
// (weaned, calved); without the labels or their names the category is the
// empty text. `alPaso` is told the step each read is: 5 the labels, 1 the
// animals, 4 the weaning and calving tests, 6 the names.
using PasoCategoria = std::function<bool(const std::function<void()>&)>;
std::vector<std::pair<qint32, QString>> CategoriasEnOrden(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                                          const QString& claves = {},
                                                          EventosListados* eventos = nullptr,
                                                          const PasoCategoria& paso = {},
                                                          const std::function<void(int)>& alPaso = {});

// An animal's values the categories take, read from the columns IDAnimal,
// Sexo, Nacimiento, FechaDeSalida and Rep of Animales from `desde` on of the
// statement's current row: sex (no data when Null), the days from texts
// alone, the numbers read as 32-bit ones (their low 32 bits).
struct AnimalCategoria {
    qint32 id = 0;
    bool conSexo = false;
    qint32 sexo = 0;
    QDate nacimiento, salida;
    qint32 rep = 0;
};
AnimalCategoria LeerAnimalCategoria(const db::Statement& st, int desde);
// The same categories of animals already read, as CategoriasEnOrden would
// read them from Animales (or those of `claves` alone), in its order: a
// builder that reads the table anyway does not read it twice.
std::vector<std::pair<qint32, QString>> CategoriasEnOrden(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                                          const std::vector<AnimalCategoria>& animales,
                                                          const QString& claves = {}, const PasoCategoria& paso = {},
                                                          const std::function<void(int)>& alPaso = {});

// The weight of each animal's latest weighing on or before the date
// (UltimoPeso); animals never weighed by then are absent. Null weights are
// skipped to the weighing before.
QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha);

}  // namespace basListados::columnas
