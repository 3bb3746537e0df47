/*
 * Gives the rows of a db::RowSet a cursor, bookmarks and pending edits in the ADO manner. A list
 * of entries, each with a rising id and the row behind it, is shared by a recordset and its
 * clones, while the position belongs to each one. Reads show a pending value first and the stored
 * one otherwise. Setting a value touches only the entry; Update, or moving off a row this cursor
 * edited, writes it. Inside a transaction the last write and the last delete leave a record, so a
 * caller that rolls back can put the rows in step again.
 */
#include "AdoRecordset.h"

#include <algorithm>

namespace adodb {

using db::Error;
using db::makeError;
namespace err = db::err;

namespace {

// Engine failures reach ADO callers as E_FAIL; 3021, the layer's own
// numbers and an owner's refusal stay as they are.
template <typename F>
auto ado(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Error& e) {
        if (e.number == err::kNoCurrentRecord || e.number == err::kInvalidObject || e.number == err::kItemNotFound
            || e.number == err::kConversion || e.number == err::kOwnerRefused || e.number == 3251)
            throw;
        throw db::asAdoError(e);
    }
}

Error notUpdatable()
{
    return Error(3251, QStringLiteral("La operación no está permitida: los registros son de solo lectura."));
}

}  // namespace

int typeOf(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Integer: return adInteger;
    case db::ColumnType::Real: return adDouble;
    case db::ColumnType::Currency: return adCurrency;
    case db::ColumnType::DateTime: return adDate;
    case db::ColumnType::Boolean: return adBoolean;
    case db::ColumnType::Blob: return adLongVarBinary;
    case db::ColumnType::Text:
    case db::ColumnType::Unknown: break;
    }
    return adVarWChar;
}

// --- Field -----------------------------------------------------------------

QString Field::Name() const
{
    return m_rs->columnName(m_col);
}

QVariant Field::Value() const
{
    // A Field keeps the recordset and a column but no row, so the same Field answers for whichever
    // row is current when it is read.
    const int row = m_rs->currentRow();
    if (row < 0 || row >= m_rs->rowCount())
        throw makeError(err::kNoCurrentRecord);
    return m_rs->value(row, m_col);
}

void Field::setValue(const QVariant& v)
{
    const int row = m_rs->currentRow();
    if (row < 0 || row >= m_rs->rowCount())
        throw makeError(err::kNoCurrentRecord);
    m_rs->setValue(row, m_col, v);
}

int Field::Type() const
{
    return typeOf(m_rs->columnType(m_col));
}

// --- Recordset ---------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<db::RowSet> rows, bool updatable, std::shared_ptr<const bool> alive)
    : m_shared(std::make_shared<Shared>()), m_alive(std::move(alive))
{
    m_shared->updatable = updatable && rows->isUpdatable();
    const int n = rows->rowCount();
    m_shared->entries.reserve(n);
    // Position in the list and row in the RowSet can differ: with RowSet rows 0, 1 and 2 and row 1
    // deleted, entry 1 stands for row 2. A base of -1 means a row not stored yet.
    for (int i = 0; i < n; ++i)
        if (!rows->isDeleted(i))
            m_shared->entries.push_back(Entry{m_shared->nextId++, i, {}, {}, false});
    m_shared->rows = std::move(rows);
    m_cursor = m_shared->nextCursor++;
    m_pos = 0;  // ADO opens on the first row (EOF at once when empty)
}

void Recordset::check() const
{
    // A null flag means there is no owner to watch, so only a flag that is present and false
    // counts as closed. The tests run left to right, which keeps m_shared from being read after
    // Close has dropped it.
    if (!m_open || !m_shared || (m_alive && !*m_alive) || !m_shared->rows->connection()->isOpen())
        throw makeError(err::kInvalidObject);
}

const db::RowSet& Recordset::rows() const
{
    check();
    return *m_shared->rows;
}

void Recordset::setRowOwner(std::shared_ptr<db::RowOwner> owner)
{
    check();
    m_shared->rows->setOwner(std::move(owner));
}

int Recordset::State() const
{
    return m_open && m_shared && !(m_alive && !*m_alive) && m_shared->rows->connection()->isOpen() ? adStateOpen
                                                                                                   : adStateClosed;
}

bool Recordset::Supports() const
{
    check();
    return m_shared->updatable;
}

void Recordset::Close()
{
    check();
    // Writes nothing: edits still pending are not saved by closing. Clones hold their own share of
    // the rows and stay open.
    m_open = false;
    m_shared.reset();
}

Recordset::Entry& Recordset::entry(int row)
{
    if (row < 0 || row >= int(m_shared->entries.size()))
        throw makeError(err::kNoCurrentRecord);
    return m_shared->entries[row];
}

const Recordset::Entry& Recordset::entry(int row) const
{
    if (row < 0 || row >= int(m_shared->entries.size()))
        throw makeError(err::kNoCurrentRecord);
    return m_shared->entries[row];
}

void Recordset::requireUpdatable() const
{
    if (!m_shared->updatable)
        throw notUpdatable();
}

int Recordset::requireCurrent() const
{
    check();
    if (m_pos < 0 || m_pos >= rowCount())
        throw makeError(err::kNoCurrentRecord);
    return m_pos;
}

bool Recordset::Eof() const
{
    check();
    return m_pos >= rowCount();
}

bool Recordset::Bof() const
{
    check();
    return m_pos < 0 || rowCount() == 0;
}

long Recordset::RecordCount() const
{
    check();
    return rowCount();
}

long Recordset::AbsolutePosition() const
{
    check();
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= rowCount())
        return adPosEOF;
    return m_pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    check();
    if (position < 1 || position > rowCount())
        throw makeError(err::kNoCurrentRecord);
    // The row is saved before the position changes, so a failed write throws and the cursor stays
    // on the row being edited. The other moves keep this order.
    leaveRow();
    m_pos = int(position - 1);
}

void Recordset::leaveRow()
{
    if (m_pos < 0 || m_pos >= rowCount())
        return;
    // Only the cursor that began the edit saves it on leaving; a clone passing over the same row
    // leaves it pending.
    const Entry& e = entry(m_pos);
    if (e.dirty && e.editor == m_cursor)
        commitRow(m_pos);
}

void Recordset::forgetUndo(const Entry& e)
{
    if (m_shared->undo.id == e.id)
        m_shared->undo = Undo{};
}

void Recordset::MoveFirst()
{
    check();
    leaveRow();
    m_pos = 0;
}

void Recordset::MoveLast()
{
    check();
    if (rowCount() == 0)
        throw makeError(err::kNoCurrentRecord);
    leaveRow();
    m_pos = rowCount() - 1;
}

void Recordset::MoveNext()
{
    check();
    if (Eof())
        throw makeError(err::kNoCurrentRecord);
    leaveRow();
    ++m_pos;
}

void Recordset::MovePrevious()
{
    check();
    if (Bof())
        throw makeError(err::kNoCurrentRecord);
    leaveRow();
    --m_pos;
}

void Recordset::Move(long rows)
{
    check();
    if ((rows > 0 && Eof()) || (rows < 0 && Bof()))
        throw makeError(err::kNoCurrentRecord);
    leaveRow();
    const long target = long(m_pos) + rows;
    // With 5 rows and the cursor at 2, Move(10) aims at 12 and stops at 5, past the end; Move(-7)
    // aims at -5 and stops at -1, before the start.
    m_pos = int(std::clamp<long>(target, -1, rowCount()));
}

Field Recordset::Fields(const QString& name)
{
    check();
    const int c = m_shared->rows->columnIndex(name);
    if (c < 0)
        throw makeError(err::kItemNotFound, name);
    return Field(shared_from_this(), c);
}

Field Recordset::Fields(int index)
{
    check();
    if (index < 0 || index >= columnCount())
        throw makeError(err::kItemNotFound, QString::number(index));
    return Field(shared_from_this(), index);
}

int Recordset::FieldCount() const
{
    return columnCount();
}

void Recordset::AddNew()
{
    check();
    requireUpdatable();
    leaveRow();
    m_pos = insertRow();
}

void Recordset::Update()
{
    commitRow(requireCurrent());
}

void Recordset::CancelUpdate()
{
    revertRow(requireCurrent());
}

void Recordset::Delete()
{
    deleteRow(requireCurrent());
}

int Recordset::EditMode() const
{
    check();
    if (m_pos < 0 || m_pos >= rowCount())
        return adEditNone;
    const Entry& s = entry(m_pos);
    // Tested before dirty, because a new row is dirty from the start and would otherwise read as
    // an edit in progress.
    if (s.base < 0)
        return adEditAdd;
    return s.dirty ? adEditInProgress : adEditNone;
}

qint64 Recordset::Bookmark() const
{
    return entry(requireCurrent()).id;
}

void Recordset::setBookmark(qint64 bookmark)
{
    // Looked up before leaving, so a bad bookmark saves nothing and moves nothing.
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        throw Error(3001, QStringLiteral("El marcador no es válido."));
    leaveRow();
    m_pos = row;
}

qint64 Recordset::bookmarkAt(int row) const
{
    check();
    return entry(row).id;
}

int Recordset::rowOfBookmark(qint64 bookmark) const
{
    check();
    const auto& entries = m_shared->entries;
    // The binary search needs ids in rising order. New rows are added at the end with the next id,
    // and undoDelete puts a row back in its place, which keeps it so.
    const auto it = std::lower_bound(entries.begin(), entries.end(), bookmark,
                                     [](const Entry& e, qint64 id) { return e.id < id; });
    return it != entries.end() && it->id == bookmark ? int(it - entries.begin()) : -1;
}

std::shared_ptr<Recordset> Recordset::Clone() const
{
    check();
    // Copies the pointer to the shared state, so an edit made in one shows in the other. A cursor
    // number of its own keeps their edits apart in leaveRow.
    auto c = std::shared_ptr<Recordset>(new Recordset(*this));
    c->m_cursor = m_shared->nextCursor++;
    c->m_pos = 0;
    return c;
}

int Recordset::columnCount() const
{
    check();
    return m_shared->rows->columnCount();
}

QString Recordset::columnName(int col) const
{
    check();
    return m_shared->rows->column(col).name;
}

db::ColumnType Recordset::columnType(int col) const
{
    check();
    return m_shared->rows->column(col).type;
}

bool Recordset::isColumnEditable(int col) const
{
    check();
    return m_shared->updatable && (m_shared->rows->isColumnUpdatable(col) || m_shared->rows->isColumnHeld(col));
}

int Recordset::rowCount() const
{
    check();
    return int(m_shared->entries.size());
}

QVariant Recordset::value(int row, int col) const
{
    check();
    const Entry& s = entry(row);
    if (col < 0 || col >= columnCount())
        throw makeError(err::kItemNotFound, QString::number(col));
    // The flag decides, not the pending value: a field set to null has to read as null and not as
    // the stored value. Both lists are empty until the first edit.
    if (!s.changed.empty() && s.changed[col])
        return s.pending[col];
    return s.base >= 0 ? m_shared->rows->value(s.base, col) : QVariant();
}

void Recordset::setValue(int row, int col, const QVariant& v)
{
    check();
    requireUpdatable();
    Entry& s = entry(row);
    if (!m_shared->rows->isColumnUpdatable(col) && !m_shared->rows->isColumnHeld(col))
        throw makeError(err::kFieldNotUpdatable, columnName(col));
    // Converted before the entry is touched, so a value refused here leaves the row as it was.
    const QVariant coerced = m_shared->rows->coerce(col, v);
    if (s.changed.empty()) {
        s.pending.assign(columnCount(), {});
        s.changed.assign(columnCount(), 0);
    }
    // The first cursor to edit keeps the row. If cursor 1 sets a field and clone 2 then sets
    // another, editor stays 1, and a move by cursor 1 saves both while a move by 2 saves neither.
    if (!s.dirty) {
        s.editor = m_cursor;
        forgetUndo(s);  // a new edit: the last commit is no longer the row's state to go back to
    }
    s.pending[col] = coerced;
    s.changed[col] = 1;
    s.dirty = true;
}

int Recordset::insertRow()
{
    check();
    requireUpdatable();
    const bool atEof = m_pos >= rowCount();
    m_shared->entries.push_back(Entry{m_shared->nextId++, -1, {}, {}, true, m_cursor});
    // A cursor past the end stays past the end: it must not land on the new
    // row, whose first move would then save it empty.
    if (atEof)
        m_pos = rowCount();
    return rowCount() - 1;
}

void Recordset::deleteRow(int row)
{
    check();
    requireUpdatable();
    const Entry& s = entry(row);
    m_shared->deleted.reset();
    if (s.base >= 0)
        ado([&] { m_shared->rows->deleteRow(s.base); });
    forgetUndo(s);
    // Inside a transaction the delete may yet be rolled back (undoDelete).
    if (s.base >= 0 && m_shared->rows->connection()->transactionDepth() > 0)
        m_shared->deleted = s;
    m_shared->entries.erase(m_shared->entries.begin() + row);
    // Keeps the cursor on its row: at 3, deleting 1 moves it to 2. Deleting the current row
    // changes nothing here, and the next row slides into its place.
    if (m_pos > row)
        --m_pos;
}

void Recordset::commitRow(int row)
{
    check();
    Entry& s = entry(row);
    if (!s.dirty)
        return;
    requireUpdatable();
    std::vector<std::pair<int, QVariant>> changes;
    // Only fields that were set are written. A new row with none set still goes to insertRow, with
    // an empty list.
    for (int c = 0; c < int(s.changed.size()); ++c)
        if (s.changed[c])
            changes.emplace_back(c, s.pending[c]);
    // Inside a transaction the write may yet be rolled back: keep what
    // undoCommit needs to put the row back as it was.
    const bool provisional = m_shared->rows->connection()->transactionDepth() > 0;
    Undo undo;
    if (provisional) {
        // Taken before the write, because the pending values are cleared after it and the cached
        // copy has to be the one from before the update.
        undo = Undo{s.id, s.base < 0, s.pending, s.changed, s.editor, {}};
        if (s.base >= 0)
            undo.cached = m_shared->rows->cachedRow(s.base);
    }
    // The pending edits stay when the write fails, so the user can mend them.
    if (s.base < 0)
        s.base = ado([&] { return m_shared->rows->insertRow(changes); });
    else
        ado([&] { m_shared->rows->updateRow(s.base, changes); });
    s.pending.clear();
    s.changed.clear();
    s.dirty = false;
    s.editor = -1;
    // There is one undo slot, so a second commit in the transaction takes the place of the first.
    // Outside a transaction the write stands, and an older record for this row is dropped.
    if (provisional)
        m_shared->undo = std::move(undo);
    else
        forgetUndo(s);
}

// Binds a new, unsaved entry to a row that is already stored, passing along the values set so far.
// The undo record marks the entry as new, so undoCommit turns it back into an unsaved one.
void Recordset::adoptRow(int row, qint64 rowId)
{
    check();
    Entry& s = entry(row);
    requireUpdatable();
    if (s.base >= 0)
        throw db::Error(3251, QStringLiteral("Solo una fila nueva puede tomar una fila guardada."));
    std::vector<std::pair<int, QVariant>> held;
    for (int c = 0; c < int(s.changed.size()); ++c)
        if (s.changed[c])
            held.emplace_back(c, s.pending[c]);
    const bool provisional = m_shared->rows->connection()->transactionDepth() > 0;
    Undo undo;
    if (provisional)
        undo = Undo{s.id, true, s.pending, s.changed, s.editor, {}};
    s.base = ado([&] { return m_shared->rows->adoptRow(rowId, held); });
    s.pending.clear();
    s.changed.clear();
    s.dirty = false;
    s.editor = -1;
    if (provisional)
        m_shared->undo = std::move(undo);
    else
        forgetUndo(s);
}

int Recordset::shownAlsoAt(int row) const
{
    check();
    const auto& entries = m_shared->entries;
    const Entry& s = entry(row);
    // Only stored rows without pending edits are compared; an edited one shows values that the
    // table does not hold yet.
    if (s.base < 0 || s.dirty)
        return -1;
    for (int r = 0; r < int(entries.size()); ++r) {
        const Entry& e = entries[size_t(r)];
        if (r != row && e.base >= 0 && e.base != s.base && !e.dirty && m_shared->rows->sameStoredRow(e.base, s.base))
            return r;
    }
    return -1;
}

int Recordset::mergeIntoShown(int row)
{
    const int other = shownAlsoAt(row);
    if (other < 0)
        return -1;
    auto& entries = m_shared->entries;
    Entry& s = entries[size_t(row)];
    // The earlier row takes the fresh copy the commit read back.
    m_shared->rows->forgetRow(entries[size_t(other)].base);
    entries[size_t(other)].base = s.base;
    forgetUndo(s);
    entries.erase(entries.begin() + row);
    // Erasing shifts what lies behind. Merging row 5 into 2 keeps index 2; merging row 5 into 6
    // gives 5, since 6 has moved down by one.
    const int kept = other < row ? other : other - 1;
    if (m_pos == row)
        m_pos = kept;
    else if (m_pos > row)
        --m_pos;
    return kept;
}

// Changes memory only; rolling back the database is the caller's part. The edits come back as
// pending, so the row can be saved again or reverted.
void Recordset::undoCommit(int row)
{
    check();
    Entry& s = entry(row);
    Undo& u = m_shared->undo;
    // Does nothing unless the slot belongs to this row and the row is stored and has no newer
    // edits.
    if (u.id != s.id || s.dirty || s.base < 0)
        return;
    if (u.wasNew) {
        m_shared->rows->forgetRow(s.base);
        s.base = -1;
    } else {
        m_shared->rows->restoreRow(s.base, std::move(u.cached));
    }
    s.pending = std::move(u.pending);
    s.changed = std::move(u.changed);
    s.dirty = true;
    s.editor = u.editor;
    u = Undo{};
}

int Recordset::undoDelete()
{
    check();
    if (!m_shared->deleted)
        return -1;
    Entry e = std::move(*m_shared->deleted);
    m_shared->deleted.reset();
    m_shared->rows->undeleteRow(e.base);
    // Entries run in bookmark order: the row goes back where it was.
    auto& entries = m_shared->entries;
    // With ids 1, 2 and 4 listed, id 3 goes in at index 2. The row number is worked out before the
    // insert, which ends the iterator. A cursor on id 4 moves from 2 to 3 and so stays on it.
    const auto at = std::lower_bound(entries.begin(), entries.end(), e.id,
                                     [](const Entry& x, qint64 id) { return x.id < id; });
    const int row = int(at - entries.begin());
    entries.insert(at, std::move(e));
    if (m_pos >= row)
        ++m_pos;
    return row;
}

void Recordset::revertRow(int row)
{
    check();
    Entry& s = entry(row);
    forgetUndo(s);
    if (s.base < 0) {
        m_shared->entries.erase(m_shared->entries.begin() + row);
        // Cancelling a new row at index 3, the last of four, takes the cursor to 2, the last row
        // left; a cursor at 0 stays there.
        if (m_pos >= row && m_pos > 0)
            --m_pos;
        return;
    }
    // For a stored row, dropping the pending values is enough: reads fall back to the stored ones
    // and nothing goes to the database.
    s.pending.clear();
    s.changed.clear();
    s.dirty = false;
    s.editor = -1;
}

bool Recordset::isRowDirty(int row) const
{
    check();
    return entry(row).dirty;
}

bool Recordset::isRowNew(int row) const
{
    check();
    return entry(row).base < 0;
}

std::optional<qint64> Recordset::rowIdAt(int row) const
{
    check();
    const int base = entry(row).base;
    if (base < 0)
        return std::nullopt;
    return m_shared->rows->rowIdOf(base);
}

}  // namespace adodb
