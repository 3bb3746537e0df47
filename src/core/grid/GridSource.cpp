/*
 * Gives the grid one way to read and edit rows over two kinds of storage. The recordset source
 * forwards to its Recordset, which keeps the pending edits, and the owner variant only adds a row
 * owner to that recordset. The array source has to do the pending work itself: setValue and
 * insertRow fill a single Pending record, value lays it over the array, and commitRow writes it
 * down or revertRow drops it. At most one array row is pending at a time, so starting on another
 * commits the first.
 */
#include "core/grid/GridSource.h"

#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/XArrayDB.h"


// --- RecordsetGridSource ------------------------------------------------------

RecordsetGridSource::RecordsetGridSource(std::shared_ptr<adodb::Recordset> rs) : m_rs(std::move(rs)) {}

int RecordsetGridSource::columnCount() const { return m_rs->columnCount(); }
QString RecordsetGridSource::columnName(int col) const { return m_rs->columnName(col); }
db::ColumnType RecordsetGridSource::columnType(int col) const { return m_rs->columnType(col); }
bool RecordsetGridSource::isColumnEditable(int col) const { return m_rs->isColumnEditable(col); }
int RecordsetGridSource::rowCount() const { return m_rs->rowCount(); }
QVariant RecordsetGridSource::value(int row, int col) const { return m_rs->value(row, col); }
void RecordsetGridSource::setValue(int row, int col, const QVariant& v) { m_rs->setValue(row, col, v); }

int RecordsetGridSource::insertRow()
{
    const int row = m_rs->insertRow();
    // Grid rows count from 0 and the cursor's position from 1, so row 4 is position 5.
    m_rs->setAbsolutePosition(row + 1);  // ADO puts the cursor on the row being added
    return row;
}

void RecordsetGridSource::deleteRow(int row) { m_rs->deleteRow(row); }
void RecordsetGridSource::commitRow(int row) { m_rs->commitRow(row); }
void RecordsetGridSource::revertRow(int row) { m_rs->revertRow(row); }
void RecordsetGridSource::undoCommit(int row) { m_rs->undoCommit(row); }
bool RecordsetGridSource::adoptRow(int row, qint64 rowId)
{
    // The answer is true whatever happens inside the recordset; a failure can reach the caller
    // only as an exception.
    m_rs->adoptRow(row, rowId);
    return true;
}
int RecordsetGridSource::mergeIntoShown(int row) { return m_rs->mergeIntoShown(row); }
int RecordsetGridSource::shownAlsoAt(int row) const { return m_rs->shownAlsoAt(row); }
int RecordsetGridSource::undoDelete() { return m_rs->undoDelete(); }

bool RecordsetGridSource::isRowDirty(int row) const { return m_rs->isRowDirty(row); }
bool RecordsetGridSource::isRowNew(int row) const { return m_rs->isRowNew(row); }

qint64 RecordsetGridSource::bookmark(int row) const { return m_rs->bookmarkAt(row); }
std::optional<qint64> RecordsetGridSource::storedRowId(int row) const { return m_rs->rowIdAt(row); }
int RecordsetGridSource::rowOfBookmark(qint64 bookmark) const { return m_rs->rowOfBookmark(bookmark); }

void RecordsetGridSource::followRow(int row)
{
    // The cursor is left alone when it already stands on the row, and a row outside the recordset,
    // such as the grid's add line, does not move it.
    if (row >= 0 && row < m_rs->rowCount() && m_rs->currentRow() != row)
        m_rs->setAbsolutePosition(row + 1);
}

std::shared_ptr<db::Connection> RecordsetGridSource::connection() const
{
    return m_rs->rows().connection();
}

// --- OwnerGridSource -----------------------------------------------------------

OwnerGridSource::OwnerGridSource(std::shared_ptr<adodb::Recordset> rs, std::shared_ptr<db::RowOwner> owner)
    : RecordsetGridSource(rs), m_owner(std::move(owner))
{
    // The member is used because the parameter was moved from and is now empty. rs was copied into
    // the base, so it still points to the recordset.
    rs->setRowOwner(m_owner);
}

// --- ArrayGridSource ----------------------------------------------------------

ArrayGridSource::ArrayGridSource(XArrayDB* array) : m_array(array) {}

// The array is held by plain pointer and not owned, so it must outlive this source. Dimension 1 is
// its rows and dimension 2 its columns.
int ArrayGridSource::storedRows() const { return m_array->Count(1); }

int ArrayGridSource::columnCount() const { return m_array->Count(2); }
QString ArrayGridSource::columnName(int) const { return {}; }
db::ColumnType ArrayGridSource::columnType(int) const { return db::ColumnType::Unknown; }
bool ArrayGridSource::isColumnEditable(int col) const { return col >= 0 && col < columnCount(); }

int ArrayGridSource::rowCount() const
{
    // A new row is not in the array until it is committed, so it is counted on top: 3 stored rows
    // and a new one make 4.
    return storedRows() + (m_pending.row >= 0 && m_pending.isNew ? 1 : 0);
}

void ArrayGridSource::checkRow(int row) const
{
    if (row < 0 || row >= rowCount())
        throw db::makeError(db::err::kNoCurrentRecord);
}

QVariant ArrayGridSource::value(int row, int col) const
{
    checkRow(row);
    if (col < 0 || col >= columnCount())
        throw db::makeError(db::err::kItemNotFound, QString::number(col));
    // A pending cell hides the stored one, so the grid reads back what was just typed before any
    // commit.
    if (m_pending.row == row && m_pending.changed[size_t(col)])
        return m_pending.values[size_t(col)];
    // An untouched cell of a new row has nothing stored behind it and reads as an invalid value.
    if (row >= storedRows())
        return {};
    return m_array->Value(m_array->LowerBound(1) + row, m_array->LowerBound(2) + col);
}

void ArrayGridSource::setValue(int row, int col, const QVariant& v)
{
    checkRow(row);
    if (col < 0 || col >= columnCount())
        throw db::makeError(db::err::kItemNotFound, QString::number(col));
    if (m_pending.row != row) {
        // There is room for one pending row only. Committing a new row does not shift the others,
        // since it becomes the last stored row under the same number, so row stays right.
        if (m_pending.row >= 0)
            commitRow(m_pending.row);
        m_pending = Pending{row, false, std::vector<QVariant>(size_t(columnCount())),
                            std::vector<char>(size_t(columnCount()), 0)};
    }
    m_pending.values[size_t(col)] = v;
    m_pending.changed[size_t(col)] = 1;
}

int ArrayGridSource::insertRow()
{
    if (m_pending.row >= 0)
        commitRow(m_pending.row);
    // Counted after the commit above, which may itself have added a row: with 3 stored and a new
    // row 3 pending, the commit makes 4 and the next new row is 4.
    const int row = storedRows();
    m_pending = Pending{row, true, std::vector<QVariant>(size_t(columnCount())),
                        std::vector<char>(size_t(columnCount()), 0)};
    return row;
}

void ArrayGridSource::deleteRow(int row)
{
    checkRow(row);
    if (m_pending.row == row) {
        const bool wasNew = m_pending.isNew;
        m_pending = {};
        // A new row was never in the array, so dropping its pending record is the whole deletion.
        if (wasNew)
            return;
    } else if (m_pending.row > row) {
        // Rows below the deleted one move up, and the edits must move with theirs: pending on row
        // 3, deleting row 1 leaves it on row 2.
        --m_pending.row;
    }
    m_array->Delete(1, m_array->LowerBound(1) + row, 1);
}

void ArrayGridSource::commitRow(int row)
{
    if (m_pending.row != row)
        return;
    // The array must grow before the cells are written. With a lower bound of 1 and 3 stored rows,
    // the new row 3 is inserted at index 4, which is also what r comes to.
    if (m_pending.isNew)
        m_array->Insert(1, m_array->UpperBound(1) + 1, 1);
    const int r = m_array->LowerBound(1) + row;
    for (int c = 0; c < columnCount(); ++c)
        if (m_pending.changed[size_t(c)])
            m_array->setValue(r, m_array->LowerBound(2) + c, m_pending.values[size_t(c)]);
    m_pending = {};
}

void ArrayGridSource::revertRow(int row)
{
    // Dropping the record is enough: a stored row shows the array's values again, and a new row
    // leaves the count.
    if (m_pending.row == row)
        m_pending = {};
}

bool ArrayGridSource::isRowDirty(int row) const { return m_pending.row == row; }
bool ArrayGridSource::isRowNew(int row) const { return m_pending.row == row && m_pending.isNew; }

qint64 ArrayGridSource::bookmark(int row) const
{
    checkRow(row);
    // The bookmark is the array's own row index: with a lower bound of 1, row 2 has bookmark 3.
    return m_array->LowerBound(1) + row;
}

int ArrayGridSource::rowOfBookmark(qint64 bookmark) const
{
    const qint64 row = bookmark - m_array->LowerBound(1);
    // The check runs on the 64-bit difference, so a far-off bookmark gives -1 before the narrowing
    // to int.
    return row >= 0 && row < rowCount() ? int(row) : -1;
}
