#pragma once

#include <QStyledItemDelegate>

class DataGrid;

// Cell editors of a DataGrid: a line edit limited to the column's DataWidth,
// or an editable drop-down for list columns. What the editor holds goes back
// through the grid (typed text raw, a pick as a pick).
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit DataGridDelegate(DataGrid* grid);

    // Set on an editor the view has closed: what it still emits on its way
    // out (a combo's activation as it loses the focus) is not a pick.
    static constexpr const char* kClosedProperty = "veskClosed";

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DataGrid* m_grid;
};
