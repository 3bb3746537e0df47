#pragma once

// The rows of one farm copied into another: a row as its columns' names and
// values, read, matched and written column by column by the animal transfer.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace basTransferenciaAnimal::filas {

using Fila = std::vector<std::pair<QString, QVariant>>;

inline const QString kAnimales = QStringLiteral("Animales");

// The first row of a query, or every row of it.
std::optional<Fila> leerFila(db::Connection& c, const QString& sql, const QVariantList& params);
std::vector<Fila> leerFilas(db::Connection& c, const QString& sql, const QVariantList& params);

// A column's value (letter case aside); Null when the row has none.
QVariant valor(const Fila& f, const QString& columna);
// Sets or adds one column of a row being written.
void poner(Fila& f, const QString& columna, const QVariant& v);
bool contiene(const QStringList& l, const QString& s);

enum class Columna { Copiar, Omitir, Salir };
// Writing a source column that the destination table lacks fails (3265)
// under the copying routine's own trap: retry looks at the table again, go
// on leaves the column out, anything else leaves the routine.
Columna columnaDestino(db::Connection& destino, const QString& tabla, QStringList& columnas, const QString& columna,
                       const QString& procedimiento);

// The destination's own counter key of a table (never copied): its integer
// primary key unless that is the animal number itself.
QString claveContador(db::Connection& c, const QString& tabla);
QString columnaGuid(const QStringList& columnas);
bool guidUsado(db::Connection& c, const QString& tabla, const QString& columna, const QVariant& guid);
qint32 numero(const QVariant& v);
// A parent's number in the destination row: the copied one, else -1 when the
// source names none ("no parent"), else 0: a source number must never point
// at an unrelated destination animal.
QVariant padreDestino(qint32 idDestino, const QVariant& origen);

}  // namespace basTransferenciaAnimal::filas
