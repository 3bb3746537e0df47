/*
 * Moves through the rows of a RowSet and buffers edits to one row at a time. m_pos indexes that
 * row set, deleted rows included, with -1 for BOF and rowCount() for EOF; nextLive steps over the
 * deleted ones. Edit or AddNew prepares m_buffer, setFieldValue marks what changed, and Update
 * passes just those columns to the row set. Moving to another row, deleting or closing drops an
 * open edit without saving it. Clones share the row set but have their own position and edit.
 */
#include "DaoRecordset.h"

namespace dao {

using db::Error;
using db::makeError;
namespace err = db::err;

// --- Field ---------------------------------------------------------------

QString Field::Name() const
{
    return m_rs->rows().column(m_col).name;
}

QVariant Field::Value() const
{
    return m_rs->fieldValue(m_col);
}

void Field::setValue(const QVariant& v)
{
    m_rs->setFieldValue(m_col, v);
}

int Field::Type() const
{
    return typeOf(m_rs->rows().column(m_col).type);
}

int Field::Size() const
{
    return sizeOf(m_rs->rows().column(m_col).type);
}

// --- Recordset -----------------------------------------------------------

Recordset::Recordset(std::shared_ptr<db::RowSet> rows, int type, std::shared_ptr<const bool> databaseAlive)
    : m_rows(std::move(rows)), m_dbAlive(std::move(databaseAlive)), m_type(type)
{
    // nextLive reads m_rows, so rows must not be null.
    m_pos = nextLive(0, +1);
}

void Recordset::check() const
{
    // A null m_dbAlive is allowed and means there is no database flag to watch.
    if (!m_open || !m_rows || (m_dbAlive && !*m_dbAlive) || !m_rows->connection()->isOpen())
        throw makeError(err::kInvalidObject);
}

const db::RowSet& Recordset::rows() const
{
    check();
    return *m_rows;
}

bool Recordset::isOpen() const
{
    return m_open && m_rows && !(m_dbAlive && !*m_dbAlive) && m_rows->connection()->isOpen();
}

bool Recordset::Updatable() const
{
    check();
    return m_type != dbOpenSnapshot && m_type != dbOpenForwardOnly && m_rows->isUpdatable();
}

QString Recordset::Name() const
{
    check();
    return m_rows->sql();
}

// The first live row at or after `from` going in `step`'s direction;
// rowCount() (EOF) or -1 (BOF) when there is none.
int Recordset::nextLive(int from, int step) const
{
    // With rows 0 to 4 and row 2 deleted, nextLive(2, +1) gives 3 and nextLive(2, -1) gives 1.
    const int n = m_rows->rowCount();
    for (int i = from; i >= 0 && i < n; i += step)
        if (!m_rows->isDeleted(i))
            return i;
    return step > 0 ? n : -1;
}

bool Recordset::Eof() const
{
    check();
    // With no live rows Eof() and Bof() are both true, whatever m_pos holds.
    return m_pos >= m_rows->rowCount() || m_rows->liveRowCount() == 0;
}

bool Recordset::Bof() const
{
    check();
    return m_pos < 0 || m_rows->liveRowCount() == 0;
}

long Recordset::RecordCount() const
{
    check();
    return m_rows->liveRowCount();
}

long Recordset::AbsolutePosition() const
{
    check();
    if (m_pos < 0 || m_pos >= m_rows->rowCount() || m_rows->isDeleted(m_pos))
        return -1;
    // Counts the live rows before m_pos: at row 3 with row 1 deleted, the position is 2.
    long n = 0;
    for (int i = 0; i < m_pos; ++i)
        n += m_rows->isDeleted(i) ? 0 : 1;
    return n;
}

void Recordset::MoveFirst()
{
    check();
    if (m_rows->liveRowCount() == 0)
        throw makeError(err::kNoCurrentRecord);
    leaveEdit();
    m_pos = nextLive(0, +1);
}

void Recordset::MoveLast()
{
    check();
    if (m_rows->liveRowCount() == 0)
        throw makeError(err::kNoCurrentRecord);
    leaveEdit();
    m_pos = nextLive(m_rows->rowCount() - 1, -1);
}

void Recordset::MoveNext()
{
    check();
    if (Eof())
        throw makeError(err::kNoCurrentRecord);
    leaveEdit();
    // This works from a deleted row too, so a loop that deletes and then calls MoveNext skips
    // nothing. Once no live row is left, Eof() is true and the call raises instead.
    m_pos = nextLive(m_pos + 1, +1);
}

void Recordset::MovePrevious()
{
    check();
    if (Bof())
        throw makeError(err::kNoCurrentRecord);
    leaveEdit();
    m_pos = nextLive(std::min(m_pos - 1, m_rows->rowCount() - 1), -1);
}

void Recordset::Move(long rows)
{
    check();
    // Move(0) keeps the position and an open edit; it just raises when the current row is missing
    // or deleted.
    if (rows == 0) {
        requireCurrent();
        return;
    }
    if ((rows > 0 && Eof()) || (rows < 0 && Bof()))
        throw makeError(err::kNoCurrentRecord);
    leaveEdit();
    const int step = rows > 0 ? +1 : -1;
    for (long i = 0; i < std::labs(rows); ++i) {
        m_pos = nextLive(m_pos + step, step);
        if (m_pos < 0 || m_pos >= m_rows->rowCount())
            break;  // past the end: BOF or EOF
    }
}

int Recordset::requireCurrent() const
{
    check();
    if (m_pos < 0 || m_pos >= m_rows->rowCount())
        throw makeError(err::kNoCurrentRecord);
    if (m_rows->isDeleted(m_pos))
        throw makeError(err::kRecordDeleted);
    return m_pos;
}

Field Recordset::Fields(const QString& name)
{
    check();
    const int c = m_rows->columnIndex(name);
    if (c < 0)
        throw makeError(err::kItemNotFound, name);
    return Field(shared_from_this(), c);
}

Field Recordset::Fields(int index)
{
    check();
    if (index < 0 || index >= m_rows->columnCount())
        throw makeError(err::kItemNotFound, QString::number(index));
    return Field(shared_from_this(), index);
}

int Recordset::FieldCount() const
{
    check();
    return m_rows->columnCount();
}

QVariant Recordset::fieldValue(int col) const
{
    check();
    // During an edit, reads come from the buffer, so a value just set is seen and AddNew needs no
    // current row. Columns not yet set in a new row read as an invalid QVariant.
    if (m_editMode != dbEditNone)
        return m_buffer.at(col);
    return m_rows->value(requireCurrent(), col);
}

void Recordset::setFieldValue(int col, const QVariant& v)
{
    check();
    if (m_editMode == dbEditNone)
        throw makeError(err::kNoEditInProgress);
    if (!m_rows->isColumnUpdatable(col))
        throw makeError(err::kFieldNotUpdatable, m_rows->column(col).name);
    m_buffer[col] = m_rows->coerce(col, v);
    m_changed[col] = 1;
}

// Calling Edit() during an open edit starts over from the values in the row set.
void Recordset::Edit()
{
    if (!Updatable())
        throw makeError(err::kNotUpdatable);
    const int row = requireCurrent();
    m_buffer.assign(m_rows->columnCount(), {});
    for (int c = 0; c < m_rows->columnCount(); ++c)
        m_buffer[c] = m_rows->value(row, c);
    m_changed.assign(m_rows->columnCount(), 0);
    m_editMode = dbEditInProgress;
}

void Recordset::AddNew()
{
    if (!Updatable())
        throw makeError(err::kNotUpdatable);
    m_buffer.assign(m_rows->columnCount(), {});
    m_changed.assign(m_rows->columnCount(), 0);
    m_editMode = dbEditAdd;
}

void Recordset::Update()
{
    check();
    if (m_editMode == dbEditNone)
        throw makeError(err::kNoEditInProgress);
    // Untouched columns are not passed on, so insertRow can tell a column that was left unset from
    // one set to null.
    std::vector<std::pair<int, QVariant>> changes;
    for (int c = 0; c < int(m_changed.size()); ++c)
        if (m_changed[c])
            changes.emplace_back(c, m_buffer[c]);
    // On failure the edit stays open, as the user left it.
    if (m_editMode == dbEditInProgress) {
        m_rows->updateRow(requireCurrent(), changes);
        m_lastModified = m_pos;
    } else {
        m_lastModified = m_rows->insertRow(changes);
        // A row added at the end takes the index EOF had: with 5 rows EOF is 5, the new row is 5
        // as well, and m_pos has to go to 6 or the new row would become the current one.
        if (m_pos == m_lastModified)
            m_pos = m_rows->rowCount();  // an EOF position stays at EOF
    }
    leaveEdit();
}

void Recordset::CancelUpdate()
{
    check();
    if (m_editMode == dbEditNone)
        throw makeError(err::kNoEditInProgress);
    leaveEdit();
}

void Recordset::Delete()
{
    if (!Updatable())
        throw makeError(err::kNotUpdatable);
    const int row = requireCurrent();
    leaveEdit();
    // m_pos stays on the deleted row, so reading a field raises kRecordDeleted until the caller
    // moves.
    m_rows->deleteRow(row);
}

// The bookmark is the row's index in the shared row set, so a clone can use it too.
qint64 Recordset::Bookmark() const
{
    return requireCurrent();
}

void Recordset::setBookmark(qint64 bookmark)
{
    check();
    if (bookmark < 0 || bookmark >= m_rows->rowCount() || m_rows->isDeleted(int(bookmark)))
        throw Error(3159, QStringLiteral("El marcador no es válido."));
    leaveEdit();
    m_pos = int(bookmark);
}

qint64 Recordset::LastModified() const
{
    check();
    if (m_lastModified < 0)
        throw makeError(err::kNoCurrentRecord);
    return m_lastModified;
}

std::shared_ptr<Recordset> Recordset::Clone() const
{
    check();
    auto c = std::make_shared<Recordset>(m_rows, m_type, m_dbAlive);
    // The constructor put the clone on the first live row; -1 undoes that.
    c->m_pos = -1;
    return c;
}

// A second Close() raises kInvalidObject. Clones hold their own share of the row set and stay
// open.
void Recordset::Close()
{
    check();
    m_open = false;
    leaveEdit();
    m_rows.reset();
}

}  // namespace dao
