#include "core/grid/DataGridDelegate.h"

#include "core/grid/DataGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {
const char* const kPickedProperty = "veskPicked";
// The text a list cell's box opened with: passed over untouched, it is no
// new pick.
const char* const kTextoAlAbrir = "veskTextoAlAbrir";

// The list's entry of that text, if it has one, taken as a pick.
void tomarEntrada(QComboBox* combo, const QString& texto, Qt::MatchFlags como = Qt::MatchFixedString)
{
    const int i = combo->findText(texto, como);
    if (i >= 0) {
        combo->setCurrentIndex(i);
        combo->setProperty(kPickedProperty, true);
    }
}
}

DataGridDelegate::DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DataGridColumn& column = m_grid->Columns()[index.column()];
    const GridValueItems& items = column.ValueItems();
    if (items.isDropDown() && items.Count() > 0) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        int ancho = 0;
        for (int i : items.presentedOrder()) {
            combo->addItem(items.Item(i).DisplayValue);
            ancho = std::max(ancho, combo->fontMetrics().horizontalAdvance(items.Item(i).DisplayValue));
        }
        // The list reads whole, however narrow its column (within the screen).
        const QScreen* pantalla = parent ? parent->screen() : nullptr;
        const int margen = combo->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * combo->view()->frameWidth() + 16;
        combo->view()->setMinimumWidth(std::min(ancho + margen, pantalla ? pantalla->availableGeometry().width() - 8 : ancho + margen));
        if (column.DataWidth() > 0 && combo->lineEdit())
            combo->lineEdit()->setMaxLength(column.DataWidth());
        // Return is the grid's (eventFilter): the box's own would pick twice
        // and leave a commit queued for an editor already closed.
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(const_cast<DataGridDelegate*>(this));
        // A pick from the list commits at once, as the grid's own combo did.
        connect(combo, qOverload<int>(&QComboBox::activated), combo, [this, combo](int) {
            if (combo->property(kClosedProperty).toBool())
                return;
            combo->setProperty(kPickedProperty, true);
            emit const_cast<DataGridDelegate*>(this)->commitData(combo);
            emit const_cast<DataGridDelegate*>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        // Not on the box opened again over a refused entry: the farmer mends
        // the text typed, and a list opening by itself would take his keys.
        // Nor over a dialog that the cell's value raised meanwhile (the
        // keys typed before the list opened already made a pick).
        if (items.AutoDropDown() && !m_grid->m_reopening)
            QTimer::singleShot(0, combo, [combo] {
                const QWidget* modal = QApplication::activeModalWidget();
                if (combo->property(kClosedProperty).toBool() || (modal && !modal->isAncestorOf(combo)))
                    return;
                // The list takes the focus from the box: the text a new
                // row selected stays selected, for the next key to replace.
                QLineEdit* caja = combo->lineEdit();
                const bool todo = caja && !caja->text().isEmpty() && caja->selectedText() == caja->text();
                combo->showPopup();
                if (todo && !caja->hasSelectedText())
                    caja->selectAll();
            });
        return combo;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    if (column.DataWidth() > 0)
        line->setMaxLength(column.DataWidth());
    return line;
}

bool DataGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    auto* combo = line ? qobject_cast<QComboBox*>(line->parentWidget()) : qobject_cast<QComboBox*>(object);
    QWidget* editor = combo ? static_cast<QWidget*>(combo) : line;
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return commits the cell there and then, once: the view's own
            // commit waits for the event loop (a key typed meanwhile meets an
            // editor gone), and a list's box would pick twice. An entry's
            // text is a pick of it; the cursor stays on the cell.
            if (editor->property(kClosedProperty).toBool())
                return true;
            if (combo)
                tomarEntrada(combo, combo->currentText());
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        // Tab takes what Return takes: the rest of an entry the list
        // completed, still selected, or an entry typed whole as the list
        // spells it, is a pick of it (another spelling is a text typed anew,
        // for the cell's own rule). The entry the cell already held, passed
        // over untouched, is no new pick.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && combo && combo->lineEdit()
            && combo->lineEdit()->text() != combo->property(kTextoAlAbrir).toString()
            && !editor->property(kClosedProperty).toBool()) {
            const QLineEdit* caja = combo->lineEdit();
            const bool completada = caja->hasSelectedText() && caja->selectionStart() > 0
                                    && caja->selectionEnd() == caja->text().size();
            tomarEntrada(combo, caja->text(),
                         completada ? Qt::MatchFixedString : Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
    }
    if (combo && line)
        return false;  // the line of a list cell's box: only its Return is ours
    return QStyledItemDelegate::eventFilter(object, event);
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    const QString text = m_grid->editorText();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
        combo->setProperty(kTextoAlAbrir, text);
        // Over a refused entry the text is offered for typing over, as in
        // a text cell.
        if (m_grid->m_reopening && combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        line->selectAll();
    }
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->property(kPickedProperty).toBool() && combo->currentIndex() >= 0) {
            combo->setProperty(kPickedProperty, false);
            m_grid->pickedInEditor(combo->currentIndex());
        } else {
            m_grid->setEditorText(combo->currentText());
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        m_grid->setEditorText(line->text());
    }
}
