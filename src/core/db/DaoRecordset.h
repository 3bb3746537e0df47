#pragma once

#include "core/db/DaoConstants.h"
#include "core/db/RowSet.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace dao {

class Recordset;

// One field of a recordset's current row (DAO's Field): a light handle
// that reads through to the recordset.
class Field {
public:
    Field(std::shared_ptr<Recordset> rs, int col) : m_rs(std::move(rs)), m_col(col) {}
    QString Name() const;
    QVariant Value() const;            // 3021 without a current row
    void setValue(const QVariant& v);  // only while editing or adding
    int Type() const;                  // DAO type number (dbLong, dbText, ...)
    int Size() const;
    int OrdinalPosition() const { return m_col; }

private:
    std::shared_ptr<Recordset> m_rs;
    int m_col;
};

// A DAO-shaped recordset over rows read at open. A snapshot (type 4) is
// read-only; a dynaset (type 2) over one table writes Edit/AddNew/Delete
// through to it. Positions: BOF before the first row, EOF after the last.
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    Recordset(std::shared_ptr<db::RowSet> rows, int type, std::shared_ptr<const bool> databaseAlive);

    int Type() const { return m_type; }
    bool Updatable() const;
    QString Name() const;  // the SQL it was opened with

    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;
    long AbsolutePosition() const;  // -1 without a current row

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    Field Fields(const QString& name);  // 3265 when there is no such field
    Field Fields(int index);            // 0-based; 3265 out of range
    int FieldCount() const;
    QVariant value(const QString& name) { return Fields(name).Value(); }
    QVariant value(int index) { return Fields(index).Value(); }
    void setValue(const QString& name, const QVariant& v) { Fields(name).setValue(v); }

    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return m_editMode; }

    qint64 Bookmark() const;
    void setBookmark(qint64 bookmark);
    qint64 LastModified() const;

    // A second recordset over the same rows with its own position (none
    // until the caller moves or sets a bookmark).
    std::shared_ptr<Recordset> Clone() const;

    void Close();
    bool isOpen() const;

    // For Field.
    QVariant fieldValue(int col) const;
    void setFieldValue(int col, const QVariant& v);
    const db::RowSet& rows() const;

private:
    void check() const;              // 3420 when closed
    int requireCurrent() const;      // current row or 3021/3167
    int nextLive(int from, int step) const;
    void leaveEdit() { m_editMode = dbEditNone; m_buffer.clear(); m_changed.clear(); }

    std::shared_ptr<db::RowSet> m_rows;
    std::shared_ptr<const bool> m_dbAlive;
    int m_type;
    int m_pos = -1;
    bool m_open = true;
    int m_editMode = dbEditNone;
    std::vector<QVariant> m_buffer;
    std::vector<char> m_changed;
    qint64 m_lastModified = -1;
};

}  // namespace dao
