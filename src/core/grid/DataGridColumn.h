#pragma once

#include "core/PresentacionColumna.h"
#include "core/grid/GridValueItems.h"

#include <QString>
#include <QVariant>

class DataGrid;

// One column of a DataGrid: bound to a field of the source by DataField, or
// unbound (its values come from the UnboundColumnFetch event). Widths are in
// twips, as every layout gives them. Value and Text read and write the cell
// of the grid's current row.
class DataGridColumn {
public:
    explicit DataGridColumn(DataGrid* grid) : m_grid(grid) {}
    DataGridColumn(const DataGridColumn&) = delete;
    DataGridColumn& operator=(const DataGridColumn&) = delete;

    int ColIndex() const;
    bool isBound() const { return m_source >= 0; }
    int sourceColumn() const { return m_source; }  // -1 when unbound

    QString DataField() const { return m_dataField; }
    void setDataField(const QString& field);  // binds at the next bind or ReBind
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The tip shown over every cell of the column (none when empty).
    QString CellTip() const { return m_cellTip; }
    void setCellTip(const QString& tip) { m_cellTip = tip; }
    int Width() const { return m_width; }
    void setWidth(int twips);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int HeadAlignment() const { return m_headAlignment; }
    void setHeadAlignment(int alignment);
    QString NumberFormat() const { return m_numberFormat; }
    void setNumberFormat(const QString& format);
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool Button() const { return m_button; }
    void setButton(bool button);
    int DataWidth() const { return m_dataWidth; }  // most characters typed; 0 no limit
    void setDataWidth(int chars) { m_dataWidth = chars; }
    // Put into the cell when a new row starts, unless a handler sets it.
    QVariant DefaultValue() const { return m_default; }
    void setDefaultValue(const QVariant& v) { m_default = v; }

    // A choice from this column's list may not equal the current row's value
    // of the column bound to `dataField`: the grid raises the DataError
    // ErrorMismoDatoOtraColumna for it (none when empty).
    QString DistinctFrom() const { return m_distinctFrom; }
    void setDistinctFrom(const QString& dataField) { m_distinctFrom = dataField; }

    GridValueItems& ValueItems() { return m_items; }
    const GridValueItems& ValueItems() const { return m_items; }

    // The current row's cell (the proposed value while its edit is being checked).
    QVariant Value() const;
    void setValue(const QVariant& v);
    QString Text() const;
    void setText(const QString& text);
    // Any row's cell, by bookmark.
    QVariant CellValue(qint64 bookmark) const;
    QString CellText(qint64 bookmark) const;

private:
    friend class DataGrid;
    friend class DataGridColumns;
    void changed();

    DataGrid* m_grid;
    int m_source = -1;
    QString m_dataField;
    QString m_caption;
    QString m_cellTip;
    int m_width = 1500;
    bool m_visible = true;
    int m_alignment = dbgGeneral;
    int m_headAlignment = dbgLeft;
    QString m_numberFormat;
    bool m_locked = false;
    bool m_button = false;
    int m_dataWidth = 0;
    QVariant m_default;
    QString m_distinctFrom;
    GridValueItems m_items;
};
