/*
 * Answers a Qt view's questions about rows, cells and headers by asking the DataGrid each time,
 * keeping no cell values of its own. Reads come in through data, headerData and flags; the one
 * write taken here, a check box click, is passed on to the grid by setData. Since the view cannot
 * see the grid change, reset, rowChanged, headerChanged and the insert and remove pairs are how it
 * learns to read again.
 */
#include "core/grid/DataGridModel.h"

#include "core/grid/DataGrid.h"

#include <QFont>

namespace {

// An alignment other than the three named falls to the default, which depends on the value:
// numbers go right, the rest left. Headers pass false for number, so their default is left even
// over a numeric column.
Qt::Alignment alignmentOf(int alignment, bool number)
{
    switch (alignment) {
    case dbgLeft: return Qt::AlignLeft | Qt::AlignVCenter;
    case dbgRight: return Qt::AlignRight | Qt::AlignVCenter;
    case dbgCenter: return Qt::AlignCenter;
    default: return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

}  // namespace

DataGridModel::DataGridModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->displayRowCount();
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->Columns().Count();
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DataGridColumn& column = m_grid->Columns()[index.column()];
    const bool addLine = m_grid->isAddNewLine(index.row());
    try {
        switch (role) {
        case Qt::DisplayRole:
            if (addLine || column.ValueItems().isCheckBox())
                return {};
            return m_grid->cellText(index.row(), index.column());
        case Qt::EditRole: return addLine ? QVariant() : m_grid->cellValue(index.row(), index.column());
        case Qt::CheckStateRole:
            // An invalid answer means no box is drawn, so text columns and the add line must give
            // that and not Unchecked.
            if (!column.ValueItems().isCheckBox() || addLine)
                return {};
            {
                const QVariant v = m_grid->cellValue(index.row(), index.column());
                // Null and 0 are unchecked and other numbers are checked, so -1 and 1 look the
                // same.
                return v.isNull() || v.toDouble() == 0 ? Qt::Unchecked : Qt::Checked;
            }
        case Qt::ToolTipRole:
            return column.CellTip().isEmpty() ? QVariant() : QVariant(column.CellTip());
        case Qt::TextAlignmentRole:
            // The add line has no value behind it: the short circuit keeps cellValue from being
            // called for it.
            return QVariant::fromValue(alignmentOf(
                column.Alignment(), !addLine && isNumber(m_grid->cellValue(index.row(), index.column()))));
        default: return {};
        }
    } catch (const std::exception&) {
        return {};  // a row that went away under a repaint shows empty
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            if (m_grid->isAddNewLine(section))
                return QStringLiteral("*");
            if (section == m_grid->Row() && m_grid->DataChanged())
                return QStringLiteral("✎");
            return QString();
        }
        return {};
    }
    if (section < 0 || section >= m_grid->Columns().Count())
        return {};
    const DataGridColumn& column = m_grid->Columns()[section];
    if (role == Qt::DisplayRole)
        return column.Caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(column.HeadAlignment(), false));
    return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const DataGridColumn& column = m_grid->Columns()[index.column()];
    if (!column.Locked())
        f |= Qt::ItemIsEditable;
    if (column.ValueItems().isCheckBox() && !column.Locked())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Typed text does not pass through here: the delegate hands it straight to the grid, so roles
    // other than the check state are refused.
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    return m_grid->setCheck(index.row(), index.column(), value.toInt() == Qt::Checked);
}

void DataGridModel::reset()
{
    // Nothing happens between the two calls; the pair makes views drop their selection and current
    // index and read all counts and cells anew.
    beginResetModel();
    endResetModel();
}

void DataGridModel::rowChanged(int row)
{
    // With no such row, or no columns, index() would give invalid indexes to announce.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // The pencil and the star live in the vertical header, which dataChanged does not refresh.
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DataGridModel::headerChanged()
{
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
