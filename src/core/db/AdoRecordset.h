#pragma once

#include "core/db/RowSet.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace adodb {

enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };
enum EditMode : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum Position : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum DataType : int {
    adEmpty = 0,
    adInteger = 3,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adBigInt = 20,
    adVarWChar = 202,
    adLongVarBinary = 205,
};

int typeOf(db::ColumnType t);

class Recordset;

// One field of the current row (ADO's Field).
class Field {
public:
    Field(std::shared_ptr<Recordset> rs, int col) : m_rs(std::move(rs)), m_col(col) {}
    QString Name() const;
    QVariant Value() const;            // 3021 without a current row
    void setValue(const QVariant& v);  // starts an edit of the current row
    int Type() const;

private:
    std::shared_ptr<Recordset> m_rs;
    int m_col;
};

// A client-side recordset: every row read at open, edits kept per row until
// that row is committed (Update, moving off it, or commitRow). Clones share
// the rows and their pending edits and keep their own position. Besides the
// ADO surface it offers what a table model needs (row/column access,
// insertRow, deleteRow, per-row commit).
//
// Who commits a pending row: the recordset (or clone) whose edit started it
// commits it when it moves off the row; any of them may commit it through
// Update or commitRow. A clone that only moves — a lookup by bookmark inside
// a grid's fetch, say — never writes a row another cursor is editing.
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    Recordset(std::shared_ptr<db::RowSet> rows, bool updatable, std::shared_ptr<const bool> alive);

    int State() const;
    bool Supports() const;  // updatable
    void Close();

    // --- ADO navigation -------------------------------------------------
    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based, or adPosBOF / adPosEOF
    void setAbsolutePosition(long position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    Field Fields(const QString& name);  // 3265 when there is no such field
    Field Fields(int index);
    int FieldCount() const;
    QVariant value(const QString& name) { return Fields(name).Value(); }
    QVariant value(int index) { return Fields(index).Value(); }
    void setValue(const QString& name, const QVariant& v) { Fields(name).setValue(v); }

    void AddNew();        // a new row at the end, current
    void Update();        // commits the current row
    void CancelUpdate();  // drops its pending edits (a new row disappears)
    void Delete();        // deletes the current row from the table
    int EditMode() const;

    qint64 Bookmark() const;
    void setBookmark(qint64 bookmark);  // 3001 when the row is gone
    // The bookmark of any row without moving (3021 out of range), and the
    // row that holds a bookmark (-1 when it is gone).
    qint64 bookmarkAt(int row) const;
    int rowOfBookmark(qint64 bookmark) const;
    std::shared_ptr<Recordset> Clone() const;  // positioned on the first row

    // --- table model surface (rows 0-based, in display order) -----------
    int columnCount() const;
    QString columnName(int col) const;
    db::ColumnType columnType(int col) const;
    bool isColumnEditable(int col) const;
    int rowCount() const;
    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant& v);  // pending until commitRow (3421 on a bad value)
    int insertRow();                                     // a new pending row at the end
    void deleteRow(int row);
    void commitRow(int row);
    // A new row stands for the stored row `rowId` that the caller wrote
    // itself (one row per key): nothing is written, the row shows the file's
    // values and is no longer pending. Undone like a commit.
    void adoptRow(int row, qint64 rowId);
    // A row just stored (its transaction committed) that is the stored row
    // another row already shows (the owner kept one row per key): that row
    // shows the file's values and this one goes. Answers where the stored
    // row now is, or -1 when no other row shows it (nothing changed).
    int mergeIntoShown(int row);
    // The other row showing the same stored row as `row`, or -1.
    int shownAlsoAt(int row) const;
    void revertRow(int row);
    // A commit made while a transaction of the file is open lasts only if
    // that transaction commits. When it rolls back, the caller calls this
    // for the row: the cache shows what the file holds again and the row's
    // edits are pending once more (a new row is new again). Only the last
    // commit of the rows is kept for this; other rows are left alone.
    void undoCommit(int row);
    // The same for a delete: the last row deleted while a transaction of
    // the file was open comes back in its place. Answers its row, or -1
    // when there is none to bring back.
    int undoDelete();
    bool isRowDirty(int row) const;
    bool isRowNew(int row) const;
    // The rowid of the stored row shown at `row`; nullopt for a new row or
    // a set not keyed by rowid.
    std::optional<qint64> rowIdAt(int row) const;
    int currentRow() const { return m_pos; }  // -1 before the first, rowCount() after the last

    const db::RowSet& rows() const;
    // Hands the row writes of this recordset and its clones to `owner`
    // (db::RowSet::setOwner); the pending rows and their undo stay here.
    void setRowOwner(std::shared_ptr<db::RowOwner> owner);

private:
    struct Entry {
        qint64 id;  // the bookmark; ascending along entries
        int base;   // row of the RowSet, -1 while new
        std::vector<QVariant> pending;
        std::vector<char> changed;
        bool dirty = false;
        int editor = -1;  // cursor whose edit made the row dirty
    };
    // The last commit made inside a transaction, to undo if it rolls back.
    struct Undo {
        qint64 id = -1;
        bool wasNew = false;
        std::vector<QVariant> pending;
        std::vector<char> changed;
        int editor = -1;
        db::RowSet::CachedRow cached;
    };
    struct Shared {
        std::shared_ptr<db::RowSet> rows;
        std::vector<Entry> entries;
        qint64 nextId = 0;
        int nextCursor = 0;
        bool updatable = false;
        Undo undo;
        std::optional<Entry> deleted;  // the last delete made inside a transaction
    };

    void check() const;
    int requireCurrent() const;
    void requireUpdatable() const;
    void leaveRow();  // commits the current row before moving, when this cursor is editing it
    void forgetUndo(const Entry& e);
    Entry& entry(int row);
    const Entry& entry(int row) const;

    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<const bool> m_alive;
    int m_cursor = 0;  // this cursor among the clones
    int m_pos = -1;
    bool m_open = true;
};

}  // namespace adodb
