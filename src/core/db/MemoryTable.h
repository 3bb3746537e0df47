#pragma once

// Rows held in memory served to SQL as a read-only virtual table of a
// connection: a builder that sorted its rows hands them to a copy without
// writing a work table only to read it back.
//
//   db::serveMemoryRows(c, "T", rows);
//   c.execute("CREATE VIRTUAL TABLE temp.T USING " + db::memoryTableModule());
//   ... read temp.T (ORDER BY rowid is the rows' own order) ...
//   c.execute("DROP TABLE temp.T"); db::forgetMemoryRows(c, "T");
//
// A table finds its rows by its connection and name when it is made and on
// each scan: one left after its rows were forgotten fails to read, never
// reads freed memory.

#include "core/db/FunctionRegistry.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>

namespace db {

class Connection;

class MemoryRows {
public:
    virtual ~MemoryRows() = default;
    // The columns, as "CREATE TABLE x(a, b TEXT, ...)" declares them.
    virtual QByteArray declaration() const = 0;
    virtual size_t rowCount() const = 0;
    // Column `column` of row `row` (from 0, in the order served). A text
    // lent with lendUtf8 must live as long as the rows.
    virtual void cell(size_t row, int column, FunctionResult& out) const = 0;
    // The scan has moved on to `row`: a chance to fetch the rows ahead.
    virtual void advanced(size_t /*row*/) const {}
};

// The module's name, registered on the connection on first use.
QString memoryTableModule(Connection& c);
// `rows` served as the table `table` of this connection from now on (a
// later call replaces them); kept until forgotten or the connection closes.
void serveMemoryRows(Connection& c, const QString& table, std::shared_ptr<const MemoryRows> rows);
void forgetMemoryRows(Connection& c, const QString& table);

}  // namespace db
