#pragma once

#include "core/grid/DataGridColumn.h"

#include <QString>

#include <memory>
#include <vector>

// The column collection of a DataGrid, positions from 0.
class DataGridColumns {
public:
    explicit DataGridColumns(DataGrid* grid) : m_grid(grid) {}

    int Count() const { return int(m_columns.size()); }
    DataGridColumn& operator[](int index) const { return Item(index); }
    DataGridColumn& Item(int index) const;  // db::Error 9 outside the collection
    // By field name, then by caption (case ignored); db::Error 9 when none.
    DataGridColumn& Item(const QString& name) const;
    int indexOf(const QString& name) const;  // -1 when none
    int indexOf(const DataGridColumn* column) const;

    // An unbound column at `position` (Count() appends); later columns shift
    // right. It starts hidden.
    DataGridColumn& Add(int position);
    void Remove(int position);
    void Clear();

private:
    friend class DataGrid;
    DataGridColumn& insertColumn(int position);

    DataGrid* m_grid;
    std::vector<std::unique_ptr<DataGridColumn>> m_columns;
};
