/*
 * Layout setters store their value and then hand the column to the grid through changed(). No cell
 * data is held here: Value and Text go to the grid's current row, CellValue and CellText to the
 * row a bookmark names. Each finds its column through ColIndex(), so the column must still be in
 * the grid's collection.
 */
#include "core/grid/DataGridColumn.h"

#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"

int DataGridColumn::ColIndex() const
{
    // Searched on every call, so the index stays right after Add or Remove shifts the columns; -1
    // if the collection does not hold this column.
    return m_grid->Columns().indexOf(this);
}

void DataGridColumn::changed()
{
    m_grid->columnChanged(this);
}

void DataGridColumn::setDataField(const QString& field)
{
    // No changed() here: m_source keeps the previous binding until the grid binds again.
    m_dataField = field;
}

void DataGridColumn::setCaption(const QString& caption)
{
    m_caption = caption;
    changed();
}

void DataGridColumn::setWidth(int twips)
{
    // A negative width is stored as 0.
    m_width = std::max(0, twips);
    changed();
}

void DataGridColumn::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void DataGridColumn::setAlignment(int alignment)
{
    m_alignment = alignment;
    changed();
}

void DataGridColumn::setHeadAlignment(int alignment)
{
    m_headAlignment = alignment;
    changed();
}

void DataGridColumn::setNumberFormat(const QString& format)
{
    m_numberFormat = format;
    changed();
}

void DataGridColumn::setButton(bool button)
{
    m_button = button;
    changed();
}

QVariant DataGridColumn::Value() const
{
    return m_grid->cellValue(m_grid->Row(), ColIndex());
}

void DataGridColumn::setValue(const QVariant& v)
{
    m_grid->setCellValue(m_grid->Row(), ColIndex(), v);
}

QString DataGridColumn::Text() const
{
    return m_grid->cellText(m_grid->Row(), ColIndex());
}

void DataGridColumn::setText(const QString& text)
{
    // A translated list cell takes the value behind the text it is given.
    const int item = m_items.Translate() ? m_items.indexOfText(text) : -1;
    // With an item of text "Kilo" and Value 2, "Kilo" stores 2; a text not in the list (item -1)
    // is stored as given.
    setValue(item >= 0 ? m_items.Item(item).Value : QVariant(text));
}

QVariant DataGridColumn::CellValue(qint64 bookmark) const
{
    const int row = m_grid->rowOfBookmark(bookmark);
    // Stops a negative row from reaching cellValue.
    if (row < 0)
        throw db::Error(3001, QStringLiteral("El marcador no es válido."));
    return m_grid->cellValue(row, ColIndex());
}

QString DataGridColumn::CellText(qint64 bookmark) const
{
    const int row = m_grid->rowOfBookmark(bookmark);
    if (row < 0)
        throw db::Error(3001, QStringLiteral("El marcador no es válido."));
    return m_grid->cellText(row, ColIndex());
}
