/*
 * Owns the grid's columns in display order and finds them by position, name or address. Add,
 * Remove and Clear change the vector first and then call columnsChanged(), so the grid resets its
 * view over the finished collection. A bad position or unknown name throws error 9 before anything
 * changes.
 */
#include "core/grid/DataGridColumns.h"

#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"

namespace {

db::Error noSuchColumn()
{
    return db::Error(9, QStringLiteral("Subíndice fuera del intervalo"));
}

}  // namespace

DataGridColumn& DataGridColumns::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw noSuchColumn();
    return *m_columns[size_t(index)];
}

DataGridColumn& DataGridColumns::Item(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw noSuchColumn();
    return *m_columns[size_t(i)];
}

int DataGridColumns::indexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)]->DataField().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Captions get a second pass so that a field name wins wherever it stands: if column 0 has the
    // caption "Peso" and column 3 the field "Peso", the result is 3.
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)]->Caption().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataGridColumns::indexOf(const DataGridColumn* column) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)].get() == column)
            return i;
    return -1;
}

DataGridColumn& DataGridColumns::insertColumn(int position)
{
    // Count() itself is allowed and appends.
    if (position < 0 || position > Count())
        throw noSuchColumn();
    auto column = std::make_unique<DataGridColumn>(m_grid);
    // The reference outlives the move and later insertions, because the vector holds pointers.
    DataGridColumn& ref = *column;
    m_columns.insert(m_columns.begin() + position, std::move(column));
    return ref;
}

DataGridColumn& DataGridColumns::Add(int position)
{
    DataGridColumn& column = insertColumn(position);
    // Set directly, without setVisible(), so the grid is notified once, with the column already
    // hidden.
    column.m_visible = false;
    m_grid->columnsChanged();
    return column;
}

void DataGridColumns::Remove(int position)
{
    // Called only for its range check; erasing outside the vector is undefined.
    Item(position);
    m_columns.erase(m_columns.begin() + position);
    m_grid->columnsChanged();
}

void DataGridColumns::Clear()
{
    m_columns.clear();
    m_grid->columnsChanged();
}
