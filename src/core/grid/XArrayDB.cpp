#include "core/grid/XArrayDB.h"

#include "core/db/DbError.h"

namespace {

db::Error outOfRange()
{
    return db::Error(9, QStringLiteral("Subíndice fuera del intervalo"));
}

}  // namespace

void XArrayDB::ReDim(int rowLower, int rowUpper, int colLower, int colUpper)
{
    m_rowLower = rowLower;
    m_colLower = colLower;
    m_cols = std::max(0, colUpper - colLower + 1);
    m_rows.assign(size_t(std::max(0, rowUpper - rowLower + 1)), std::vector<QVariant>(size_t(m_cols)));
}

void XArrayDB::Clear()
{
    ReDim(0, -1, 0, -1);
}

void XArrayDB::checkDimension(int dimension) const
{
    if (dimension != 1 && dimension != 2)
        throw outOfRange();
}

int XArrayDB::LowerBound(int dimension) const
{
    checkDimension(dimension);
    return dimension == 1 ? m_rowLower : m_colLower;
}

int XArrayDB::UpperBound(int dimension) const
{
    return LowerBound(dimension) + Count(dimension) - 1;
}

int XArrayDB::Count(int dimension) const
{
    checkDimension(dimension);
    return dimension == 1 ? int(m_rows.size()) : m_cols;
}

int XArrayDB::rowIndex(int row) const
{
    const int i = row - m_rowLower;
    if (i < 0 || i >= int(m_rows.size()))
        throw outOfRange();
    return i;
}

int XArrayDB::colIndex(int col) const
{
    const int i = col - m_colLower;
    if (i < 0 || i >= m_cols)
        throw outOfRange();
    return i;
}

QVariant XArrayDB::Value(int row, int col) const
{
    return m_rows[size_t(rowIndex(row))][size_t(colIndex(col))];
}

void XArrayDB::setValue(int row, int col, const QVariant& value)
{
    m_rows[size_t(rowIndex(row))][size_t(colIndex(col))] = value;
}

void XArrayDB::Insert(int dimension, int where, int count)
{
    checkDimension(dimension);
    if (count < 0)
        throw outOfRange();
    const int at = where - LowerBound(dimension);
    if (at < 0 || at > Count(dimension))
        throw outOfRange();
    if (dimension == 1) {
        m_rows.insert(m_rows.begin() + at, size_t(count), std::vector<QVariant>(size_t(m_cols)));
    } else {
        for (auto& r : m_rows)
            r.insert(r.begin() + at, size_t(count), QVariant());
        m_cols += count;
    }
}

void XArrayDB::Delete(int dimension, int where, int count)
{
    checkDimension(dimension);
    const int at = where - LowerBound(dimension);
    if (count < 0 || at < 0 || at + count > Count(dimension))
        throw outOfRange();
    if (dimension == 1) {
        m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + count);
    } else {
        for (auto& r : m_rows)
            r.erase(r.begin() + at, r.begin() + at + count);
        m_cols -= count;
    }
}
