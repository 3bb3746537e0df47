#pragma once

#include "core/db/Statement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The one way a farm table is written. It knows the synchronised tables (the
// basSincronizador catalogue) and stamps their rows: a new row gets its GUID,
// Creado and Modificado, a changed row Modificado, and a deleted row leaves
// its tombstone first. Table and column names are checked against the file's
// real tables and columns before any SQL is built, so a name taken from data
// can never become SQL. Every call is atomic on the caller's connection (one
// statement, or a savepoint around several): inside the caller's transaction
// it commits with it, alone it is its own transaction. Errors throw
// db::Error and leave nothing written.
namespace EscritorTabla {

// Column/value pairs, in statement order. Column names are checked against the
// table's real columns (error, nothing written, when one is unknown).
using Valores = std::vector<std::pair<QString, QVariant>>;

// Inserts one row. A synchronised table (the basSincronizador catalogue) gets
// its GUID column, Creado and Modificado (unless the caller gave them).
// Returns the insert's key (rowid). Throws db::Error on failure.
qint64 Insertar(db::Connection& c, const QString& tabla, const Valores& valores);

// The same insert repeated over many rows (an import): the table and columns
// checked and the statement prepared once, each row stamped as Insertar
// stamps it. For one run on one connection, inside the caller's transaction.
class Insercion {
public:
    Insercion(db::Connection& c, const QString& tabla, const QStringList& columnas);
    // One row, its values in the order of `columnas`. Returns the insert's
    // key (rowid). Throws db::Error on failure.
    qint64 Insertar(const QVariantList& valores);

private:
    db::Connection& m_c;
    db::Statement m_st;
    int m_columnas = 0;
    bool m_guid = false, m_creado = false, m_modificado = false;
    // The moment whose text the stamps' parameters hold.
    QDateTime m_sellado;
};

// Updates the rows matching `donde` (a condition with ? placeholders bound from
// `params`), stamping Modificado on a synchronised table. Returns rows changed.
// An empty `donde` is refused: a whole-table update is never meant here.
qint64 Actualizar(db::Connection& c, const QString& tabla, const Valores& valores,
                  const QString& donde, const QVariantList& params);

// One row per key: updates the row(s) matching `donde` with `valores`, else inserts
// `clave` + `valores`; the look-up and the write under one write lock (the
// caller's transaction, or one of its own). Returns the key of the row
// written (the lowest rowid when several matched).
qint64 Guardar(db::Connection& c, const QString& tabla, const Valores& clave, const Valores& valores,
               const QString& donde, const QVariantList& params);

// Deletes the rows matching `donde`, each synchronised row's tombstone written first,
// in the same savepoint. Returns rows deleted. An empty `donde` is refused.
qint64 Borrar(db::Connection& c, const QString& tabla, const QString& donde, const QVariantList& params);

// The tombstone alone of a synchronised row another caller deletes later in
// the same transaction (a grid deleting its own row). Throws db::Error.
void RegistrarLapida(db::Connection& c, const QString& tabla, const QString& guid);

// Gives a GUID to every row of a synchronised table whose GUID is Null or
// empty (Modificado stamped), before its upload. Returns their rowids.
QList<qint64> AsignarGuidsFaltantes(db::Connection& c, const QString& tabla);

// Whether the table is a synchronised one (has a catalogue number).
bool EsSincronizada(const QString& tabla);

// The download mode: rows written as the synchronisation service holds them.
// Nothing is stamped that the caller did not give (the object's Creado and
// Modificado are kept) and a deletion leaves no tombstone, so nothing a
// download writes goes back up. Only for synchronised tables.
namespace Descarga {

// One row per GUID (36 characters or 38 with braces): updates the row holding `guid` in the table's GUID
// column, else inserts it with that GUID. Returns the row's key.
qint64 Guardar(db::Connection& c, const QString& tabla, const QString& guid, const Valores& valores);

// Deletes the row holding `guid`, no tombstone. Returns rows deleted.
qint64 Borrar(db::Connection& c, const QString& tabla, const QString& guid);

// Empties a catalogue before its full download, no tombstones.
qint64 Vaciar(db::Connection& c, const QString& tabla);

}  // namespace Descarga

}  // namespace EscritorTabla
