#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;

namespace db {

class Connection;

// SQLite keeps no creation or change dates of tables and views, and no
// saved action or parameter queries. The table VeskObjetos holds them:
//   Nombre (key, SQLite's own case rule), Tipo ('Tabla', 'Vista' or
//   'Consulta'), SQL (the text of a saved query that is not a view),
//   Creado, Modificado.
inline constexpr const char* kObjectsTable = "VeskObjetos";
inline constexpr const char* kRelationsTable = "VeskRelaciones";

// Creates VeskObjetos when missing, adds a row for every table and view
// that lacks one and drops the rows of tables and views that are gone.
// Returns false with the engine's message when it fails.
bool stampSchemaObjects(sqlite3* h, QString* error = nullptr);
bool stampSchemaObjects(Connection& c, QString* error = nullptr);

// After a DDL statement: records a created or changed object (Modificado
// now; Creado now for a new row), or forgets a dropped one.
void touchSchemaObject(sqlite3* h, const QString& name, const QString& tipo);
void forgetSchemaObject(sqlite3* h, const QString& name);
void touchSchemaObject(Connection& c, const QString& name, const QString& tipo);
void forgetSchemaObject(Connection& c, const QString& name);

// Tables of this layer that callers never see in TableDefs.
bool isInternalTable(const QString& name);

// A name a table or a saved query may take: not blank, not led by a blank,
// at most 64 characters, none of . ! ` [ ] " or a control character.
bool validObjectName(const QString& name);

// A make-table: creates `table` with the columns of `select` (each with
// the declared type of its value) and copies the rows into it, in one
// transaction. Returns the rows copied. Throws db::Error.
qint64 createTableFromSelect(const std::shared_ptr<Connection>& c, const QString& table, const QString& select,
                             const QVariantList& params = {});

// The same with the columns of `forma` (names and declared types, never
// run) and the rows of `select`, which gives the same columns another way.
qint64 createTableFromSelect(const std::shared_ptr<Connection>& c, const QString& table, const QString& forma,
                             const QString& select, const QVariantList& params = {});

// Drops, when it exists, a table that the program fills
// from the farm's own rows and rebuilds on every run (a listing's or a
// report's copy). Its pages go back to the free list as they are, without
// the engine's overwrite with zeros: they hold copies of rows the file still
// keeps, under the same key, and overwriting a whole-history listing's copy
// took about a second. Every other delete keeps the overwrite; the setting
// comes back even when the drop fails.
void dropWorkTable(Connection& c, const QString& table);

// Makes a work table anew: as dropWorkTable(table) and then `create` (the
// table's whole CREATE TABLE statement) would. A table that already stands
// as that very statement made it, with nothing of its own beside it (an
// index, a trigger, statistics, a temporary table of its name), only loses
// its rows: the file's schema stays as it is, so the engine neither scans
// its catalogue for the drop and the create nor compiles again every
// statement it keeps prepared.
void remakeWorkTable(Connection& c, const QString& table, const QString& create);

// remakeWorkTable for each of several tables of different names, in their
// order, from one read of the catalogue: it has no index, and a listing
// makes its rows' and its totals' tables together.
struct WorkTable {
    QString table;
    QString create;
};
// `antes`, when given, hears each table's statement before it runs: its
// index and whether it is the create (else the drop, or the emptying that
// stands for drop and create).
void remakeWorkTables(Connection& c, const QList<WorkTable>& tables,
                      const std::function<void(qsizetype tabla, bool crear)>& antes = {});

}  // namespace db
