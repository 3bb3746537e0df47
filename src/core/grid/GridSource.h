#pragma once

#include "core/db/Values.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace adodb {
class Recordset;
}
namespace db {
class Connection;
class RowOwner;
}
class XArrayDB;

// What a DataGrid reads and writes: rows of fields with edits kept per row
// until the row is committed. Rows are 0-based in display order; each has a
// bookmark that stays with it while rows come and go.
class GridSource {
public:
    virtual ~GridSource() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    virtual db::ColumnType columnType(int col) const = 0;
    virtual bool isColumnEditable(int col) const = 0;

    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int col) const = 0;
    virtual void setValue(int row, int col, const QVariant& v) = 0;  // pending; db::Error 3421 on a bad value
    virtual int insertRow() = 0;                                     // a new pending row at the end
    virtual void deleteRow(int row) = 0;
    virtual void commitRow(int row) = 0;  // db::Error when the write fails; the edits stay
    virtual void revertRow(int row) = 0;  // a new row disappears
    // The transaction a row's commit ran in rolled back: the row shows the
    // file's values again with its edits pending (a new row is new again).
    virtual void undoCommit(int row) { (void)row; }
    // A new row stands for the stored row the handler wrote itself; false
    // when the source cannot (then nothing changed).
    virtual bool adoptRow(int row, qint64 rowId) { (void)row; (void)rowId; return false; }
    // A row just stored that is the stored row another row shows (one row
    // per key): that row shows it and this one goes. Answers where the
    // stored row now is, or -1 when nothing changed.
    virtual int mergeIntoShown(int row) { (void)row; return -1; }
    // The other row that shows the stored row `row` shows, or -1.
    virtual int shownAlsoAt(int row) const { (void)row; return -1; }
    // The transaction the last delete ran in rolled back: the row comes back
    // in its place. Answers its row, or -1 when nothing came back.
    virtual int undoDelete() { return -1; }
    virtual bool isRowDirty(int row) const = 0;
    virtual bool isRowNew(int row) const = 0;

    virtual qint64 bookmark(int row) const = 0;
    // The rowid of the stored row at `row`, when the source knows it.
    virtual std::optional<qint64> storedRowId(int row) const { (void)row; return std::nullopt; }
    virtual int rowOfBookmark(qint64 bookmark) const = 0;  // -1 when gone

    // Keeps the source's own cursor on the grid's current row (a recordset
    // bound to a grid follows it).
    virtual void followRow(int row) { (void)row; }

    // The file the rows live in, for the transaction around a row's write;
    // null for sources outside any database.
    virtual std::shared_ptr<db::Connection> connection() const { return nullptr; }
};

// An updatable client-side recordset.
class RecordsetGridSource : public GridSource {
public:
    explicit RecordsetGridSource(std::shared_ptr<adodb::Recordset> rs);

    std::shared_ptr<adodb::Recordset> recordset() const { return m_rs; }

    int columnCount() const override;
    QString columnName(int col) const override;
    db::ColumnType columnType(int col) const override;
    bool isColumnEditable(int col) const override;
    int rowCount() const override;
    QVariant value(int row, int col) const override;
    void setValue(int row, int col, const QVariant& v) override;
    int insertRow() override;
    void deleteRow(int row) override;
    void commitRow(int row) override;
    void revertRow(int row) override;
    void undoCommit(int row) override;
    bool adoptRow(int row, qint64 rowId) override;
    int mergeIntoShown(int row) override;
    int shownAlsoAt(int row) const override;
    int undoDelete() override;
    bool isRowDirty(int row) const override;
    bool isRowNew(int row) const override;
    qint64 bookmark(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;
    std::optional<qint64> storedRowId(int row) const override;
    void followRow(int row) override;
    std::shared_ptr<db::Connection> connection() const override;

private:
    std::shared_ptr<adodb::Recordset> m_rs;
};

// An updatable recordset whose rows its table's owner writes: the grid shows
// and edits the rows as over RecordsetGridSource, and each insert, change and
// delete of a row goes to the owner on the recordset's connection, inside the
// grid's transaction of that row. The owner is set on the recordset's rows,
// so its clones and its own Update write through it too. An owner's refusal
// is the row's error, the row kept as typed.
class OwnerGridSource : public RecordsetGridSource {
public:
    OwnerGridSource(std::shared_ptr<adodb::Recordset> rs, std::shared_ptr<db::RowOwner> owner);

    const std::shared_ptr<db::RowOwner>& owner() const { return m_owner; }

private:
    std::shared_ptr<db::RowOwner> m_owner;
};

// A two-dimensional array; its columns are the grid's bound columns in
// order. Edits stay pending until the row is committed, as with a recordset,
// so the grid's events behave the same over both.
class ArrayGridSource : public GridSource {
public:
    explicit ArrayGridSource(XArrayDB* array);

    int columnCount() const override;
    QString columnName(int col) const override;
    db::ColumnType columnType(int col) const override;
    bool isColumnEditable(int col) const override;
    int rowCount() const override;
    QVariant value(int row, int col) const override;
    void setValue(int row, int col, const QVariant& v) override;
    int insertRow() override;
    void deleteRow(int row) override;
    void commitRow(int row) override;
    void revertRow(int row) override;
    bool isRowDirty(int row) const override;
    bool isRowNew(int row) const override;
    qint64 bookmark(int row) const override;
    int rowOfBookmark(qint64 bookmark) const override;

private:
    struct Pending {
        int row = -1;  // -1: no pending row
        bool isNew = false;
        std::vector<QVariant> values;
        std::vector<char> changed;
    };
    int storedRows() const;
    void checkRow(int row) const;

    XArrayDB* m_array;
    Pending m_pending;
};
