#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace db {

class Connection;

// Who writes the base table's rows of a recordset, when a recordset does
// not write them itself (RowSet::setOwner). The recordset hands over each
// row write on its own connection, keyed by rowid, and reads the row back
// from the file afterwards. An owner refuses a row by throwing db::Error;
// nothing it wrote before the throw may stay (the caller's transaction, or
// the owner's own, rolls it back).
class RowOwner {
public:
    // Column/value pairs keyed by the table's own column names, in the
    // order the recordset's columns come.
    using Values = std::vector<std::pair<QString, QVariant>>;

    virtual ~RowOwner() = default;

    // Adds a row; returns its rowid. Columns the caller left null are not
    // in `values`, so the table's defaults apply.
    virtual qint64 insertRow(Connection& c, const QString& table, const Values& values) = 0;
    // Writes the changed columns of the row `rowid`.
    virtual void updateRow(Connection& c, const QString& table, qint64 rowid, const Values& changes) = 0;
    virtual void deleteRow(Connection& c, const QString& table, qint64 rowid) = 0;
};

}  // namespace db
