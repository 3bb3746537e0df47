#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace db {
class Connection;
}

// Per-animal values the listings print and the selection judges, computed
// for the whole flock at once: a run reads each source once.
namespace basListados {

class EventosListados;

// Days per month in ages.
inline constexpr double kDiasMes = 30.416;

// An age in months as years, a point and two-digit months: 13 → "1.01".
QString CalculeEdad(double meses);

// The months an age text of CalculeEdad stands for ("2.06" → 30); the
// numeric reading of the text when it has no point.
double MesesDeEdad(const QString& texto);

// An animal's row as the categories judge it: its sex (none when Null),
// birth and exit days (a day from a text alone) and breeding mark, each as
// sqlite3_column_int reads it.
struct AnimalCategoria {
    qint32 id;
    bool conSexo;
    qint32 sexo;
    QDate nacimiento, salida;
    qint32 rep;
};
// The columns it is read from, in order, after the animal's number.
inline constexpr const char* kColumnasCategoria = "Sexo, Nacimiento, FechaDeSalida, Rep";
// The row off a statement whose columns from `primera` on are
// kColumnasCategoria's; the animal's number at column `id`.
AnimalCategoria LeerAnimalCategoria(sqlite3_stmt* st, int id, int primera);

// Category names of every animal (Categoria): by age in whole months at the
// exit date or else at the period's projection date, weaning and calving up
// to the period's end, sex and breeding mark. "  -" for an animal without
// sex or birth date; an empty text when the farm lacks the category's row.
// `claves`, a key table, limits them to its animals.
QHash<qint32, QString> Categorias(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                  const QString& claves = {});
// The same by animal in key order, each animal once. `eventos`: the shared
// read of the key table's animals' calvings, the calved taken from there,
// and their own rows when that read holds them already. `rebano`: every
// animal's row in key order, read by a caller that reads Animales anyway;
// taken for the whole flock (no `claves`) in place of a read of its own.
std::vector<std::pair<qint32, QString>> CategoriasEnOrden(db::Connection& c, const QDate& proyeccion, const QDate& final,
                                                          const QString& claves = {},
                                                          EventosListados* eventos = nullptr,
                                                          const std::vector<AnimalCategoria>* rebano = nullptr);

// The weight of each animal's latest weighing on or before the date
// (UltimoPeso); animals never weighed by then are absent. Null weights are
// skipped to the weighing before.
QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha);

}  // namespace basListados
