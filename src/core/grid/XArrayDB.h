#pragma once

#include <QVariant>

#include <vector>

// A two-dimensional array of values that a DataGrid can show and edit in
// place of a recordset. Dimension 1 is the rows, dimension 2 the columns;
// each has its own lower bound, as the windows that fill it expect (often
// rows from 0 and columns from 0, sometimes from 1).
//
// Indexes outside the bounds raise db::Error 9 ("Subíndice fuera del
// intervalo"), the number the error handler knows.
class XArrayDB {
public:
    XArrayDB() = default;

    // Discards every value and gives the array the new bounds. An upper bound
    // below its lower bound leaves that dimension empty.
    void ReDim(int rowLower, int rowUpper, int colLower, int colUpper);
    void Clear();  // no rows, no columns

    int LowerBound(int dimension) const;
    int UpperBound(int dimension) const;  // LowerBound - 1 when empty
    int Count(int dimension) const;

    QVariant Value(int row, int col) const;
    void setValue(int row, int col, const QVariant& value);

    // Inserts `count` empty rows (dimension 1) or columns (dimension 2) before
    // `where`; `where` may be UpperBound + 1 to append.
    void Insert(int dimension, int where, int count = 1);
    // Removes `count` rows or columns from `where` on.
    void Delete(int dimension, int where, int count = 1);

private:
    void checkDimension(int dimension) const;
    int rowIndex(int row) const;
    int colIndex(int col) const;

    int m_rowLower = 0;
    int m_colLower = 0;
    int m_cols = 0;
    std::vector<std::vector<QVariant>> m_rows;
};
