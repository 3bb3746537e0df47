#pragma once

#include "core/db/Connection.h"
#include "core/db/RowOwner.h"
#include "core/db/Values.h"

#include <QString>
#include <QVariant>

#include <functional>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {

// Called inside the transaction of every recordset delete, before the
// DELETE, with the base table and the condition that picks the row; the
// program installs one that writes the synchronisation tombstone.
using DeleteHook = std::function<void(Connection& c, const QString& table, const QString& where,
                                      const QVariantList& params)>;
void setDeleteHook(DeleteHook hook);

// One column of a result: its name, declared type and, when it comes
// straight from a table, that table and column.
struct Column {
    QString name;
    QString declared;
    ColumnType type = ColumnType::Unknown;
    QString originTable;   // empty for an expression
    QString originColumn;
};

// The rows of one query, read at once (a snapshot: later writes by others
// do not move under it). When asked for an updatable set over a single base
// table it also keeps each row's key (the table's primary key when the query
// selects it, else its rowid) and writes changes back through that key.
// Shared by the DAO and ADO recordsets.
//
// A query over several tables is updatable only when the caller names its
// base table: the columns of that table are written; the others (looked up
// in another table) are held, that is they take values like any column but
// only the cache keeps them, for whoever owns their table to write.
class RowSet {
public:
    static std::shared_ptr<RowSet> load(const std::shared_ptr<Connection>& connection, const QString& sql,
                                        const QVariantList& params, bool wantUpdatable,
                                        const QString& baseTable = {});

    const std::shared_ptr<Connection>& connection() const { return m_conn; }
    QString sql() const { return m_sql; }

    int columnCount() const { return int(m_columns.size()); }
    const Column& column(int col) const { return m_columns.at(col); }
    // Case-insensitive (accents included); -1 when none.
    int columnIndex(const QString& name) const;

    int rowCount() const { return int(m_rows.size()); }  // deleted rows included
    int liveRowCount() const { return int(m_rows.size()) - m_deletedCount; }
    bool isDeleted(int row) const { return m_deleted.at(row) != 0; }
    const QVariant& value(int row, int col) const { return m_rows.at(row).at(col); }

    bool isUpdatable() const { return !m_table.isEmpty(); }
    QString baseTable() const { return m_table; }
    bool isColumnUpdatable(int col) const;
    // A column of a named base table's query that is not that table's own:
    // it takes values, and no write sends them to the file.
    bool isColumnHeld(int col) const;

    // Hands every later row write to `owner` (null: the set writes its rows
    // itself again). The owner writes on this set's connection, keyed by
    // rowid (a set keyed by primary key reads the rowid by the key first);
    // the set then reads the row back from the file as after its own write.
    // Held columns never reach the owner. Shared by clones of the set.
    void setOwner(std::shared_ptr<RowOwner> owner) { m_owner = std::move(owner); }
    const std::shared_ptr<RowOwner>& owner() const { return m_owner; }

    // Converts a value for the column (3421 when it cannot be).
    QVariant coerce(int col, const QVariant& value) const;

    // Writes to the base table (each in its own statement). Errors are
    // db::Error with the engine's number; the cached rows change only after
    // the write succeeded.
    //
    // Without an owner, every write stamps the table's Modificado with the
    // connection's clock (the SQL Now()) unless the caller set it; an insert
    // stamps Creado the same way. With one, the owner stamps. Columns left
    // null are left out of an insert, so their defaults (the GUID of a
    // synchronised table) fire.
    void updateRow(int row, const std::vector<std::pair<int, QVariant>>& changes);
    int insertRow(const std::vector<std::pair<int, QVariant>>& values);  // index of the new row (appended)
    // A row the caller wrote itself (its rowid), appended as the file holds
    // it; `values` gives the held columns theirs. Cached rows of the same
    // rowid are read again. 3021 when the file has no such row.
    int adoptRow(qint64 rowId, const std::vector<std::pair<int, QVariant>>& values);
    void deleteRow(int row);

    // What the cache holds for one row. A write made inside a transaction
    // that later rolls back leaves the cache claiming values the file no
    // longer has: the caller takes this before the write and puts it back
    // (restoreRow) or, for an insert, drops the row (forgetRow).
    struct CachedRow {
        std::vector<QVariant> values;
        qint64 rowId = 0;
    };
    CachedRow cachedRow(int row) const;
    // The rowid of a stored row of a set keyed by rowid; nullopt otherwise.
    std::optional<qint64> rowIdOf(int row) const;
    // Whether two cached rows are one stored row (the same key).
    bool sameStoredRow(int a, int b) const;
    void restoreRow(int row, CachedRow saved);
    void forgetRow(int row);  // shows as deleted; nothing is written
    // A delete whose transaction rolled back: the row shows again.
    void undeleteRow(int row);

private:
    RowSet() = default;
    void findBaseTable(const QString& sql, const QVariantList& params);
    void useNamedBaseTable(const QString& sql, const QString& table);
    void keepHeld(int row, const std::vector<std::pair<int, QVariant>>& values);
    QString keyWhere() const;
    QVariantList keyOf(int row) const;
    // Appends the stored row `rowid` as the file holds it, held columns from `values`.
    int appendStored(qint64 rowid, const std::vector<std::pair<int, QVariant>>& values);
    // False when the file has no such row (the cache is left alone).
    bool refreshRow(int row, const QString& where, const QVariantList& whereParams);
    // The table's own columns of `values` for an owner (held ones left out;
    // nulls too when `skipNull`); 3164 for a column of no table.
    RowOwner::Values ownerValues(const std::vector<std::pair<int, QVariant>>& values, bool skipNull) const;
    // The rowid of a stored row, read by its key when the set is keyed by
    // primary key; 3167 when the file no longer has it.
    qint64 storedRowId(int row) const;
    void requireUpdatable() const;
    QVariant now() const;
    bool setsColumn(const std::vector<std::pair<int, QVariant>>& values, const QString& tableColumn) const;

    std::shared_ptr<Connection> m_conn;
    QString m_sql;
    std::vector<Column> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    std::vector<char> m_deleted;
    int m_deletedCount = 0;

    QString m_table;                       // base table when updatable
    bool m_keyIsRowId = false;
    bool m_baseNamed = false;              // the caller named the base table
    QString m_rowIdQualifier;              // the table or alias the rowid is read through
    std::vector<int> m_keyColumns;         // result columns of the primary key
    QStringList m_keyNames;                // their names in the table
    std::vector<qint64> m_rowIds;          // when keyed by rowid
    QString m_modifiedColumn;              // the table's Modificado / Creado, when it has them
    QString m_createdColumn;
    std::shared_ptr<RowOwner> m_owner;
};

}  // namespace db
