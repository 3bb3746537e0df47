#pragma once

#include "core/EscritorTabla.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
class Statement;
}  // namespace db

// What every ledger record (supplies, semen and embryo counts, entries and
// exits, the embryo itself) does with its own row: read it and save it by
// its key. Messages, logged module names and the statements stay the
// record's own.
namespace FilaLibro {

// A read row's columns as the records hold them: a Null number reads -1, a
// Null text empty, a date as ReglasKardex::TextoFecha gives it.
class Columnas {
public:
    explicit Columnas(const db::Statement& st) : m_st(st) {}
    qint64 n(int i) const;
    QString t(int i) const;
    double d(int i) const;
    QString fecha(int i) const;
    QVariant valor(int i) const;

private:
    const db::Statement& m_st;
};

// Runs `consulta` (one ? bound to `valor`) and hands its first row to
// `leer`; false without one. Errors throw db::Error: the caller traps them.
bool Leer(db::Connection& c, const QString& consulta, const QVariant& valor,
          const std::function<void(const Columnas&)>& leer);

// A record's table as its save names it: the table, its key column, the
// module a failure is logged under and the row as a message names it
// ("la entrada de semen").
struct Tabla {
    QString tabla;
    QString clave;
    QString modulo;
    QString nombre;
    // The step the table's traps report.
    int paso = 0;
};

// The row saved by its own key, in one transaction (a savepoint inside the
// caller's): the row whose key is `id` is updated when there is one, else a
// row is inserted and `id` takes the insert's key. A failure is trapped and
// logged as "Guardar"; `error` then reads "No se pudo guardar <nombre>." and
// `id` is unchanged.
bool Guardar(db::Connection& c, const Tabla& t, qint64& id, const EscritorTabla::Valores& valores, QString& error);

// The same for a dated row: `fecha` must name a day, else `error` reads "No
// se pudo guardar <nombre>: la fecha no es válida." and nothing is written;
// `valores` builds the columns from that day.
bool Guardar(db::Connection& c, const Tabla& t, qint64& id, const QString& fecha, QString& error,
             const std::function<EscritorTabla::Valores(const QDate&)>& valores);

// The row whose key is `id` deleted, its tombstone first. Errors throw
// db::Error: the caller traps them.
void Borrar(db::Connection& c, const Tabla& t, qint64 id);
// The rows whose `columna` is `id` go, tombstones first; throws db::Error.
void BorrarPor(db::Connection& c, const Tabla& t, const QString& columna, qint64 id);

}  // namespace FilaLibro
