#pragma once

#include <QList>
#include <QString>

namespace db {

class Connection;

// A set of keys (animal numbers, most often) handed to a statement as a
// temporary table on the connection, which the statement joins or reads
// with "IN (SELECT id FROM temp.<name>)". One bound parameter per key is
// never used: this SQLite allows 999 parameters in a statement.
//
// fillKeyTable() creates temp.<name>(id INTEGER PRIMARY KEY) on first use
// and replaces its rows with `keys` through one prepared insert, inside the
// caller's transaction when one is open (a savepoint of it), else in its
// own. A key given twice is kept once, so a join never doubles a row. The
// table lives as long as the connection: a grid that reads the statement
// again later still finds it. Returns the qualified name to put in SQL.
// Throws db::Error; on failure the table keeps its previous rows.
QString fillKeyTable(Connection& connection, const QString& name, const QList<qint64>& keys);

// Drops temp.<name> when it exists: a caller whose reads are over leaves no
// table behind. Throws db::Error.
void dropKeyTable(Connection& connection, const QString& name);

}  // namespace db
