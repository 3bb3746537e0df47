#include "core/grid/DataGrid.h"

#include "core/DialogService.h"
#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGridDelegate.h"
#include "core/grid/DataGridModel.h"
#include "core/grid/GridFormat.h"
#include "core/grid/GridSource.h"
#include "core/grid/Twips.h"
#include "core/grid/XArrayDB.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

// The number behind a failure: ADO wraps engine failures in E_FAIL and keeps
// the engine's number aside.
long numberOf(const db::Error& e)
{
    return e.number == db::err::kAdoFailure && e.nativeNumber != 0 ? e.nativeNumber : e.number;
}

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_columns(this)
{
    m_model = new DataGridModel(this);
    setModel(m_model);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the current cell edits it at once (mouseReleaseEvent): the
    // view's own delayed edit would swallow the keys typed meanwhile.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::clickHeader);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_columns[index.column()].Button())
            clickButton(index.row(), index.column());
    });
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusMoved);
}

DataGrid::~DataGrid() = default;

// --- binding -------------------------------------------------------------------

void DataGrid::setDataSource(std::shared_ptr<adodb::Recordset> rs)
{
    if (!rs) {
        unbind();
        return;
    }
    auto source = std::make_unique<RecordsetGridSource>(rs);
    m_array = nullptr;
    m_rs = std::move(rs);
    attach(std::move(source));
}

void DataGrid::setDataSource(std::shared_ptr<adodb::Recordset> rs, std::shared_ptr<db::RowOwner> owner)
{
    if (!rs) {
        unbind();
        return;
    }
    if (!owner) {
        setDataSource(std::move(rs));
        return;
    }
    auto source = std::make_unique<OwnerGridSource>(rs, std::move(owner));
    m_array = nullptr;
    m_rs = std::move(rs);
    attach(std::move(source));
}

void DataGrid::setArray(XArrayDB* array)
{
    if (!array) {
        unbind();
        return;
    }
    auto source = std::make_unique<ArrayGridSource>(array);
    m_rs.reset();
    m_array = array;
    attach(std::move(source));
}

void DataGrid::unbind()
{
    m_rs.reset();
    m_array = nullptr;
    attach(nullptr);
}

void DataGrid::attach(std::unique_ptr<GridSource> source)
{
    endEdit(true);
    // Whatever the old source still had pending goes with it.
    revertPendingRows();
    m_source = std::move(source);
    resetColumnsForSource();
    m_row = 0;
    m_col = std::min(m_col, std::max(0, m_columns.Count() - 1));
    resetView();
    if (m_source && isDataRow(0))
        m_source->followRow(0);
}

void DataGrid::revertPendingRows()
{
    if (!m_source)
        return;
    for (int r = m_source->rowCount() - 1; r >= 0; --r)
        if (m_source->isRowDirty(r))
            m_source->revertRow(r);
}

// Fetched unbound values are forgotten; held fields keep their layout and
// are matched to the source again, otherwise the source lays the columns out.
void DataGrid::resetColumnsForSource()
{
    m_rowTouched = false;
    m_fetched.clear();
    m_unboundSet.clear();
    if (!m_holdFields || m_columns.Count() == 0)
        buildColumnsFromSource();
    else
        resolveColumns();
}

void DataGrid::buildColumnsFromSource()
{
    m_columns.m_columns.clear();
    if (!m_source)
        return;
    const bool array = m_array != nullptr;
    for (int c = 0; c < m_source->columnCount(); ++c) {
        DataGridColumn& column = m_columns.insertColumn(c);
        column.m_source = c;
        column.m_dataField = array ? QString::number(c) : m_source->columnName(c);
        column.m_caption = array ? QString() : column.m_dataField;
    }
}

void DataGrid::resolveColumns()
{
    for (auto& column : m_columns.m_columns) {
        column->m_source = -1;
        if (!m_source || column->m_dataField.isEmpty())
            continue;
        if (m_array) {
            bool ok = false;
            const int c = column->m_dataField.toInt(&ok);
            if (ok && c >= 0 && c < m_source->columnCount())
                column->m_source = c;
            continue;
        }
        for (int c = 0; c < m_source->columnCount(); ++c) {
            if (m_source->columnName(c).compare(column->m_dataField, Qt::CaseInsensitive) == 0) {
                column->m_source = c;
                break;
            }
        }
    }
}

void DataGrid::ClearFields()
{
    endEdit(true);
    m_holdFields = false;
    m_columns.m_columns.clear();
    m_col = 0;
    resetView();
}

void DataGrid::ReBind()
{
    endEdit(true);
    revertPendingRows();
    resetColumnsForSource();
    m_row = std::clamp(m_row, 0, std::max(0, displayRowCount() - 1));
    m_col = std::clamp(m_col, 0, std::max(0, m_columns.Count() - 1));
    resetView();
    if (isDataRow(m_row))
        m_source->followRow(m_row);
}

void DataGrid::Refresh()
{
    m_fetched.clear();
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
        emit m_model->dataChanged(m_model->index(0, 0),
                                  m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
    viewport()->update();
}

void DataGrid::setAllowAddNew(bool allow)
{
    if (allow == m_allowAddNew)
        return;
    m_allowAddNew = allow;
    resetView();
}

// --- view upkeep -------------------------------------------------------------------

void DataGrid::columnsChanged()
{
    endEdit(true);
    m_col = std::clamp(m_col, 0, std::max(0, m_columns.Count() - 1));
    resetView();
}

void DataGrid::columnChanged(const DataGridColumn* column)
{
    const int i = m_columns.indexOf(column);
    if (i < 0 || i >= m_model->columnCount())
        return;
    setColumnHidden(i, !column->Visible());
    setColumnWidth(i, columnPixelWidth(i));
    m_model->headerChanged();
    viewport()->update();
}

int DataGrid::columnPixelWidth(int i) const
{
    // A heading reads whole: a column is never narrower than its caption.
    const int designed = Twips::toPixels(m_columns[i].Width());
    if (designed <= 0)
        return designed;
    int ancho = std::max(designed, horizontalHeader()->sectionSizeHint(i));
    // Nor a date column narrower than its dates: a cell would break
    // "20-ago-2025" over two lines.
    const QString formato = m_columns[i].NumberFormat();
    if (formato.contains(QLatin1String("yy")) || formato.contains(QLatin1String("MMM"))) {
        const QString muestra = GridFormat::formatValue(QDate(2025, 9, 28), formato, db::ColumnType::DateTime);
        const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
        ancho = std::max(ancho, fontMetrics().horizontalAdvance(muestra) + margen);
    }
    return ancho;
}

void DataGrid::resetView()
{
    m_model->reset();
    applyLayout();
    syncView();
}

void DataGrid::applyLayout()
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        setColumnHidden(i, !m_columns[i].Visible());
        setColumnWidth(i, columnPixelWidth(i));
    }
    if (m_rowHeight > 0)
        verticalHeader()->setDefaultSectionSize(Twips::toPixels(m_rowHeight));
}

void DataGrid::syncView()
{
    if (m_syncing || m_columns.Count() == 0 || displayRowCount() == 0)
        return;
    const QModelIndex want = m_model->index(m_row, m_col);
    if (currentIndex() == want)
        return;
    m_syncing = true;
    setCurrentIndex(want);
    m_syncing = false;
}

void DataGrid::setTabletMode(bool on)
{
    m_tablet = on;
    QFont f = QApplication::font(this);
    if (on)
        f.setPointSize(DataGrid::kTabletPointSize);
    setFont(f);
    horizontalHeader()->setFont(f);
    setRowHeight(on ? DataGrid::kTabletRowHeightTwips : 0);
}

void DataGrid::setRowHeight(int twips)
{
    m_rowHeight = std::max(0, twips);
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    if (m_rowHeight == 0) {
        rows->setMinimumSectionSize(-1);  // back to the style's own
        rows->setDefaultSectionSize(rows->minimumSectionSize() + 8);
        return;
    }
    // The header would otherwise stretch the rows to fit its own font.
    const int px = Twips::toPixels(m_rowHeight);
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), px));
    rows->setDefaultSectionSize(px);
}

// --- position and state --------------------------------------------------------------

int DataGrid::ApproxCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

int DataGrid::displayRowCount() const
{
    if (!m_source)
        return 0;
    return m_source->rowCount() + (m_allowAddNew ? 1 : 0);
}

bool DataGrid::isDataRow(int row) const
{
    return m_source && row >= 0 && row < m_source->rowCount();
}

bool DataGrid::isAddNewLine(int row) const
{
    return m_source && m_allowAddNew && row == m_source->rowCount();
}

bool DataGrid::isPendingNewRow(int row) const
{
    return isDataRow(row) && m_source->isRowNew(row);
}

std::optional<qint64> DataGrid::storedRowId(int row) const
{
    if (!isDataRow(row))
        return std::nullopt;
    return m_source->storedRowId(row);
}

QVariant DataGrid::Bookmark() const
{
    return isDataRow(m_row) ? QVariant(m_source->bookmark(m_row)) : QVariant();
}

bool DataGrid::setBookmark(qint64 bookmark)
{
    const int row = rowOfBookmark(bookmark);
    return row >= 0 && moveTo(row, m_col);
}

int DataGrid::rowOfBookmark(qint64 bookmark) const
{
    return m_source ? m_source->rowOfBookmark(bookmark) : -1;
}

bool DataGrid::DataChanged() const
{
    if (m_edit.active && m_edit.dirty)
        return true;
    // A new row holding only its defaults is not kept (commitRow drops it):
    // there is nothing to lose or to check.
    return isDataRow(m_row) && rowPending(m_row) && !(m_source->isRowNew(m_row) && !m_rowTouched);
}

// A row waits for its commit when its bound values changed or a value was
// typed into one of its unbound cells (which the window's handlers store).
bool DataGrid::rowPending(int row) const
{
    if (m_source->isRowDirty(row))
        return true;
    const qint64 mark = m_source->bookmark(row);
    for (auto it = m_unboundSet.cbegin(); it != m_unboundSet.cend(); ++it)
        if (it.key().first == mark)
            return true;
    return false;
}

void DataGrid::setDataChanged(bool changed)
{
    if (changed)
        return;
    endEdit(true);
    if (isDataRow(m_row) && rowPending(m_row))
        discardRow(m_row);
}

// --- cells -------------------------------------------------------------------------------

QVariant DataGrid::cellValue(int row, int col) const
{
    const DataGridColumn& column = m_columns[col];
    if (m_edit.active && row == m_row && col == m_edit.col)
        return m_edit.value;
    if (!isDataRow(row))
        return {};
    if (column.isBound())
        return m_source->value(row, column.sourceColumn());
    return fetchUnbound(row, col);
}

QVariant DataGrid::fetchUnbound(int row, int col) const
{
    const qint64 mark = m_source->bookmark(row);
    const QPair<qint64, int> key(mark, col);
    if (auto it = m_unboundSet.constFind(key); it != m_unboundSet.constEnd())
        return *it;
    if (auto it = m_fetched.constFind(key); it != m_fetched.constEnd())
        return *it;
    UnboundFetchArgs args{mark, col, {}};
    emit const_cast<DataGrid*>(this)->UnboundColumnFetch(args);
    m_fetched.insert(key, args.Value);
    return args.Value;
}

QString DataGrid::cellText(int row, int col) const
{
    const DataGridColumn& column = m_columns[col];
    const QVariant v = cellValue(row, col);
    if (m_edit.active && row == m_row && col == m_edit.col && m_edit.typed)
        return v.toString();
    const GridValueItems& items = column.ValueItems();
    if (items.Translate()) {
        const int i = items.indexOfValue(v);
        if (i >= 0)
            return items.Item(i).DisplayValue;
    }
    const db::ColumnType type = column.isBound() && m_source ? m_source->columnType(column.sourceColumn())
                                                             : db::ColumnType::Unknown;
    return GridFormat::formatValue(v, column.NumberFormat(), type);
}

bool DataGrid::isCellEmpty(int row, int col) const
{
    const QVariant v = cellValue(row, col);
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

void DataGrid::setCellValue(int row, int col, const QVariant& value)
{
    const DataGridColumn& column = m_columns[col];
    if (m_edit.active && row == m_row && col == m_edit.col) {
        m_edit.value = value;
        m_edit.typed = false;
        m_edit.dirty = true;
        m_model->rowChanged(row);
        return;
    }
    if (isAddNewLine(row) && m_allowAddNew) {
        // Code writing into the empty line starts the new row, as a key would.
        startNewRow();
    }
    if (!isDataRow(row))
        throw db::makeError(db::err::kNoCurrentRecord);
    if (column.isBound())
        m_source->setValue(row, column.sourceColumn(), value);
    else
        m_unboundSet.insert({m_source->bookmark(row), col}, value);
    if (!m_inAddNew && row == m_row)
        m_rowTouched = true;
    m_model->rowChanged(row);
}

// --- editing ----------------------------------------------------------------------------------

bool DataGrid::beginEdit(int col, int keyAscii)
{
    if (!m_source || col < 0 || col >= m_columns.Count())
        return false;
    if (m_edit.active)
        return m_edit.col == col;
    const DataGridColumn& column = m_columns[col];
    const bool addLine = isAddNewLine(m_row);
    if (column.Locked() || !(isDataRow(m_row) || addLine))
        return false;
    if (column.isBound() && !m_source->isColumnEditable(column.sourceColumn()))
        return false;
    if (!addLine && !m_allowUpdate && !m_source->isRowNew(m_row))
        return false;
    m_selectOnOpen = false;
    ColEditArgs args{col, keyAscii, 0};
    emit BeforeColEdit(args);
    if (args.Cancel != 0)
        return false;
    // A handler that wrote into the empty line has started the new row already.
    if (addLine && isAddNewLine(m_row))
        startNewRow();
    m_edit = CellEdit{true, col, cellValue(m_row, col), {}, false, false};
    m_edit.value = m_edit.old;
    return true;
}

void DataGrid::startNewRow()
{
    const int row = m_source->rowCount();
    // The empty line becomes the new row and a new empty line appears under
    // it: the view's current cell and open editor stay on the row typed into.
    m_model->beginInsert(row + 1);
    m_source->insertRow();
    m_model->endInsert();
    m_row = row;
    m_rowTouched = false;
    m_inAddNew = true;
    for (int c = 0; c < m_columns.Count(); ++c) {
        const DataGridColumn& column = m_columns[c];
        if (!column.DefaultValue().isNull()) {
            try {
                setCellValue(row, c, column.DefaultValue());
            } catch (const db::Error& e) {
                reportError(e);
            }
        }
    }
    emit OnAddNew();
    m_inAddNew = false;
    m_model->rowChanged(row);
}

void DataGrid::endEdit(bool restore)
{
    m_rechazo.reset();
    m_selectOnOpen = false;
    if (!m_edit.active)
        return;
    const int row = m_row;
    if (restore)
        m_edit = CellEdit{};
    m_edit.active = false;
    m_model->rowChanged(row);
}

QVariant DataGrid::convertTyped(const DataGridColumn& column, const QVariant& value) const
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const GridValueItems& items = column.ValueItems();
    if (items.TextoExacto()) {
        const int i = items.indexOfTyped(value.toString());
        return i >= 0 ? items.pickedValue(i) : value;
    }
    const QString text = value.toString().trimmed();
    if (items.Validate() && !text.isEmpty()) {
        if (const int i = items.indexOfTyped(text); i >= 0)
            return items.pickedValue(i);
    }
    if (items.Translate()) {
        const int i = items.indexOfText(text);
        if (i >= 0)
            return items.Item(i).Value;
    }
    if (!column.isBound() || text.isEmpty())
        return value;
    const db::ColumnType type = m_source->columnType(column.sourceColumn());
    switch (type) {
    case db::ColumnType::DateTime:
        // Farmers type the day first (5/3/2024, 05-mar-2024, 05032024), as
        // in every date box; a date with its time of day as stored.
        if (const auto moment = LectorFecha::Momento(text)) {
            if (moment->time() == QTime(0, 0))
                return moment->date();
            return *moment;
        }
        return value;
    case db::ColumnType::Real:
    case db::ColumnType::Currency:
    case db::ColumnType::Integer: {
        const bool entero = type == db::ColumnType::Integer;
        // An amount reads as its cell shows it ("$1,500.00") and as typed ("180,50").
        const bool importe = type == db::ColumnType::Currency
                             || column.NumberFormat().compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0;
        const LectorNumero::Lectura l = LectorNumero::Leer(
            text, {.entero = entero, .coma = importe ? LectorNumero::Coma::Moneda : LectorNumero::Coma::DecimalOMiles});
        if (!l)
            throw db::Error(db::err::kConversion,
                            LectorNumero::Mensaje(l, text, column.Caption().isEmpty() ? column.DataField() : column.Caption()));
        return entero ? QVariant(qlonglong(l.valor)) : QVariant(l.valor);
    }
    default: return value;
    }
}

bool DataGrid::rechazoVigente() const
{
    return m_rechazo && m_edit.active && m_edit.typed && m_rechazo->row == m_row && m_rechazo->col == m_edit.col
        && m_rechazo->texto == m_edit.value.toString();
}

bool DataGrid::commitCell()
{
    if (!m_edit.active)
        return true;
    if (m_rechazo && m_rechazo->reciente && rechazoVigente())
        return false;  // refused a moment ago, in this same event
    const int col = m_edit.col;
    if (!m_edit.dirty) {
        endEdit(true);
        emit AfterColEdit(col);
        return true;
    }
    if (const DataGridColumn& c = m_columns[col]; m_edit.typed && c.ValueItems().Validate()) {
        // The list refuses what it does not hold; whether in words is the
        // grid's rule unless the window takes it as one of its errors.
        const QString text = c.ValueItems().TextoExacto() ? m_edit.value.toString() : m_edit.value.toString().trimmed();
        if (!text.isEmpty() && c.ValueItems().indexOfTyped(text) < 0) {
            DataErrorArgs error{ErrorFueraDeLista, 1,
                                QStringLiteral("El valor \"%1\" no está en la lista de %2: elija uno de la lista.")
                                    .arg(text, c.Caption().isEmpty() ? c.DataField() : c.Caption())};
            if (m_listaPorError)
                emit Error(error);
            if (error.Response != 0)
                Dialogos::MsgBox(error.Description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
            return false;
        }
    }
    if (repiteOtraColumna()) {
        // The window's handler empties the cell; a grid without one is
        // left with the cell empty too, never the repeated choice.
        DataErrorArgs error{ErrorMismoDatoOtraColumna, 1,
                            QStringLiteral("No puede seleccionar el mismo dato de la otra columna")};
        emit Error(error);
        if (!m_edit.active)
            return true;
        if (error.Response != 0)
            Dialogos::MsgBox(error.Description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        if (repiteOtraColumna())
            m_edit.value = QVariant();
    }
    ColUpdateArgs args{col, m_edit.old, 0};
    emit BeforeColUpdate(args);
    if (!m_edit.active)
        return true;  // the handler rebound or reset the grid
    if (args.Cancel != 0) {
        endEdit(true);  // the old value shows again; the cell stays current
        emit AfterColEdit(col);
        return false;
    }
    const DataGridColumn& column = m_columns[col];
    try {
        const QVariant value = m_edit.typed ? convertTyped(column, m_edit.value) : m_edit.value;
        if (column.isBound())
            m_source->setValue(m_row, column.sourceColumn(), value);
        else
            m_unboundSet.insert({m_source->bookmark(m_row), col}, value);
    } catch (const db::Error& e) {
        reportError(e);  // the typed text stays for the user to mend
        return false;
    }
    m_rowTouched = true;
    endEdit(true);
    emit AfterColUpdate(col);
    emit AfterColEdit(col);
    return true;
}

bool DataGrid::repiteOtraColumna() const
{
    if (!m_edit.active || m_edit.typed)
        return false;
    const QString otro = m_columns[m_edit.col].DistinctFrom();
    const QString valor = m_edit.value.toString().trimmed();
    if (otro.isEmpty() || valor.isEmpty())
        return false;
    for (int c = 0; c < m_columns.Count(); ++c)
        if (c != m_edit.col && m_columns[c].DataField().compare(otro, Qt::CaseInsensitive) == 0)
            return cellValue(m_row, c).toString().trimmed() == valor;
    return false;
}

bool DataGrid::adoptStoredRow(qint64 rowId)
{
    if (!m_source || !isDataRow(m_row) || !m_source->isRowNew(m_row))
        return false;
    return m_source->adoptRow(m_row, rowId);
}

bool DataGrid::commitRow()
{
    if (!commitCell())
        return false;
    const int row = m_row;
    if (!isDataRow(row) || !rowPending(row))
        return true;
    if (m_source->isRowNew(row) && !m_rowTouched) {
        discardRow(row);  // a new row nobody typed into is not stored
        return true;
    }
    std::optional<db::Transaction> tx;
    const bool isNew = m_source->isRowNew(row);
    bool written = false;  // the row reached the file; only the commit is left
    try {
        if (auto conn = m_source->connection())
            tx.emplace(conn);
        CancelArgs args;
        emit BeforeUpdate(args);
        if (args.Cancel != 0) {
            tx.reset();  // rolls back what the handler wrote
            m_model->rowChanged(row);
            return false;
        }
        if (!isDataRow(row) || !m_source->isRowDirty(row)) {
            // The handler stored, reverted or rebound the row itself (or
            // only unbound cells changed, which are the handler's to store).
            written = isDataRow(row);
            if (tx)
                tx->commit();
            if (written) {
                m_rowTouched = false;
                forgetUnbound(m_source->bookmark(row));
                m_model->rowChanged(row);
            }
            return true;
        }
        m_source->commitRow(row);  // the source stamps Modificado
        written = true;
        if (tx)
            tx->commit();
    } catch (const db::Error& e) {
        tx.reset();
        if (written)
            m_source->undoCommit(row);  // rolled back: the row is unsaved again, as typed
        reportError(e);
        m_model->rowChanged(row);
        return false;
    }
    m_rowTouched = false;
    forgetUnbound(m_source->bookmark(row));
    m_model->rowChanged(row);
    if (isNew)
        emit AfterInsert();
    emit AfterUpdate();
    if (isNew)
        showStoredOnce(row);
    return true;
}

// The owner may have stored a new row into a row the grid already shows
// (one row per key): the grid then shows that row once, with what the file
// holds, and its cursor stands on it.
void DataGrid::showStoredOnce(int row)
{
    if (!isDataRow(row))
        return;
    const int other = m_source->shownAlsoAt(row);
    if (other < 0)
        return;
    const qint64 mark = m_source->bookmark(other);
    m_model->beginRemove(row);
    const int kept = m_source->mergeIntoShown(row);
    m_model->endRemove();
    forgetUnbound(mark);
    m_row = std::max(kept, 0);
    m_model->rowChanged(m_row);
    syncView();
}

void DataGrid::discardRow(int row)
{
    const bool wasNew = m_source->isRowNew(row);
    const qint64 mark = m_source->bookmark(row);
    // A new last row turns back into the empty line: the view is told the
    // line below goes, so its current cell stays where it is.
    const bool ultima = wasNew && row == m_source->rowCount() - 1 && isAddNewLine(row + 1);
    if (wasNew)
        m_model->beginRemove(ultima ? row + 1 : row);
    m_source->revertRow(row);
    if (wasNew)
        m_model->endRemove();
    forgetUnbound(mark);
    m_rowTouched = false;
    if (wasNew)
        m_row = std::clamp(m_row, 0, std::max(0, displayRowCount() - 1));
    m_model->rowChanged(m_row);
}

void DataGrid::forgetUnbound(qint64 bookmark)
{
    for (auto it = m_fetched.begin(); it != m_fetched.end();)
        it = it.key().first == bookmark ? m_fetched.erase(it) : std::next(it);
    for (auto it = m_unboundSet.begin(); it != m_unboundSet.end();)
        it = it.key().first == bookmark ? m_unboundSet.erase(it) : std::next(it);
}

void DataGrid::reportError(const db::Error& e)
{
    const long number = numberOf(e);
    int code = int(number);
    if (number == db::err::kDuplicateKey)
        code = ErrorRegistroExistente;
    else if (number == db::err::kRecordDeleted)
        code = ErrorDatosCambiados;
    DataErrorArgs args{code, 1, e.description};
    emit Error(args);
    if (args.Response != 0)
        Dialogos::MsgBox(args.Description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

// --- driving -----------------------------------------------------------------------------------

bool DataGrid::moveTo(int row, int col)
{
    if (!m_source || m_columns.Count() == 0)
        return false;
    row = std::clamp(row, 0, std::max(0, displayRowCount() - 1));
    col = std::clamp(col, 0, m_columns.Count() - 1);
    const int lastRow = m_row, lastCol = m_col;
    if (row == m_row) {
        if (col == m_col) {
            syncView();
            return true;
        }
        if (!commitCell()) {
            syncView();
            return false;
        }
    } else {
        const int before = displayRowCount();
        if (!commitRow()) {
            syncView();
            return false;
        }
        // Leaving an untouched new row removed it: rows below moved up.
        if (displayRowCount() < before && row > lastRow)
            --row;
    }
    m_row = row;
    m_col = col;
    if (isDataRow(m_row)) {
        try {
            m_source->followRow(m_row);
        } catch (const db::Error& e) {
            reportError(e);
        }
    }
    syncView();
    m_model->headerDataChanged(Qt::Vertical, 0, std::max(0, displayRowCount() - 1));
    emit RowColChange(lastRow, lastCol);
    return true;
}

bool DataGrid::typeText(int row, int col, const QString& text)
{
    if (!moveTo(row, col) || m_row != row || m_col != col)
        return false;
    const int limit = m_columns[col].DataWidth();
    QString typed;
    bool started = m_edit.active && m_edit.col == col;
    for (const QChar ch : text) {
        KeyPressArgs key{ch.unicode()};
        emit KeyPress(key);
        if (key.KeyAscii == 0)
            continue;
        if (!started) {
            if (!beginEdit(col, key.KeyAscii))
                return false;
            started = true;
        }
        if (limit > 0 && typed.size() >= limit)
            continue;
        typed += QChar(char16_t(key.KeyAscii));
    }
    if (!started)
        return false;
    m_edit.value = typed;
    m_edit.typed = true;
    m_edit.dirty = true;
    m_model->rowChanged(m_row);
    return true;
}

bool DataGrid::pickFromList(int row, int col, int index)
{
    if (!moveTo(row, col) || m_row != row || m_col != col)
        return false;
    const GridValueItems& items = m_columns[col].ValueItems();
    const std::vector<int> order = items.presentedOrder();
    if (index < 0 || index >= int(order.size()))
        return false;
    if (!beginEdit(col, 0))
        return false;
    pickedInEditor(index);
    return commitCell();
}

void DataGrid::pickedInEditor(int presentedIndex)
{
    if (!m_edit.active)
        return;
    const int col = m_edit.col;
    const GridValueItems& items = m_columns[col].ValueItems();
    const std::vector<int> order = items.presentedOrder();
    if (presentedIndex < 0 || presentedIndex >= int(order.size()))
        return;
    const ValueItem& item = items.Item(order[size_t(presentedIndex)]);
    m_edit.value = items.Translate() ? item.Value : QVariant(item.DisplayValue);
    m_edit.typed = false;
    m_edit.dirty = true;
    m_model->rowChanged(m_row);
    emit ComboSelect(col);
}

bool DataGrid::setCheck(int row, int col, bool checked)
{
    if (!moveTo(row, col) || m_row != row || m_col != col)
        return false;
    if (!beginEdit(col, 0))
        return false;
    m_edit.value = checked ? -1 : 0;
    m_edit.typed = false;
    m_edit.dirty = true;
    return commitCell();
}

bool DataGrid::leaveCell()
{
    return commitCell();
}

bool DataGrid::Update()
{
    // A value still in its open editor (typed, the cell not yet left) is part
    // of the row being written: a write asked from outside the grid, such as
    // a reader's next tag, must not drop it.
    if (m_edit.active && state() == EditingState) {
        QWidget* f = QApplication::focusWidget();
        if (f && viewport()->isAncestorOf(f))
            commitData(f);
    }
    return commitRow();
}

bool DataGrid::addNew()
{
    if (!m_allowAddNew || !m_source)
        return false;
    return moveTo(m_source->rowCount(), m_col);
}

bool DataGrid::deleteRow(int row)
{
    if (!m_allowDelete || !m_source)
        return false;
    if (isAddNewLine(row)) {
        endEdit(true);
        return false;
    }
    if (!isDataRow(row))
        return false;
    if (row != m_row) {
        if (!moveTo(row, m_col) || m_row != row)
            return false;
    } else {
        endEdit(true);
        if (m_source->isRowNew(row)) {
            discardRow(row);
            return true;
        }
        if (m_source->isRowDirty(row))
            m_source->revertRow(row);
    }
    std::optional<db::Transaction> tx;
    bool deleted = false;
    try {
        if (auto conn = m_source->connection())
            tx.emplace(conn);
        CancelArgs args;
        emit BeforeDelete(args);
        if (args.Cancel != 0) {
            tx.reset();
            return false;
        }
        if (!isDataRow(row))
            return false;
        const qint64 mark = m_source->bookmark(row);
        m_model->beginRemove(row);
        try {
            m_source->deleteRow(row);
        } catch (...) {
            m_model->endRemove();
            throw;
        }
        m_model->endRemove();
        deleted = true;
        forgetUnbound(mark);
        if (tx)
            tx->commit();
    } catch (const db::Error& e) {
        tx.reset();
        // The file still has the row: so must the grid.
        if (deleted && m_source->undoDelete() >= 0) {
            m_model->reset();
            syncView();
        }
        reportError(e);
        return false;
    }
    m_rowTouched = false;
    m_row = std::clamp(m_row, 0, std::max(0, displayRowCount() - 1));
    if (isDataRow(m_row))
        m_source->followRow(m_row);
    syncView();
    emit AfterDelete();
    return true;
}

void DataGrid::cancelEdit()
{
    if (m_edit.active) {
        const int col = m_edit.col;
        endEdit(true);
        emit AfterColEdit(col);
        return;
    }
    if (isDataRow(m_row) && rowPending(m_row))
        discardRow(m_row);
    syncView();
}

void DataGrid::clickButton(int row, int col)
{
    if (!moveTo(row, col) || m_row != row || m_col != col)
        return;
    if (m_columns[col].Button())
        emit ButtonClick(col);
}

void DataGrid::clickHeader(int col)
{
    if (col >= 0 && col < m_columns.Count())
        emit HeadClick(col);
}

void DataGrid::loseFocus()
{
    // The cell's edit ends with the focus; the row stays pending.
    commitCell();
    emit LostFocus();
}

// --- the view's own input ---------------------------------------------------------------------

QString DataGrid::editorText() const
{
    if (!m_edit.active)
        return {};
    return cellText(m_row, m_edit.col);
}

void DataGrid::setEditorText(const QString& text)
{
    if (!m_edit.active)
        return;
    if (!m_edit.dirty && text == cellText(m_row, m_edit.col))
        return;  // nothing changed
    m_edit.value = text;
    m_edit.typed = true;
    m_edit.dirty = true;
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (state() == EditingState && m_edit.active && index.row() == m_row && index.column() == m_edit.col)
        return true;  // its editor is open already (a delayed click's edit after the first key)
    if (m_reopening || state() == EditingState || !index.isValid())
        return QTableView::edit(index, trigger, event);
    if (trigger != AllEditTriggers && !(editTriggers() & trigger))
        return QTableView::edit(index, trigger, event);
    if (index.row() != m_row || index.column() != m_col) {
        if (!moveTo(index.row(), index.column()))
            return false;
    }
    const DataGridColumn& column = m_columns[index.column()];
    if (column.ValueItems().isCheckBox())
        return false;  // a check box changes by its click, not by an editor
    int keyAscii = 0;
    if (event && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            KeyPressArgs key{text.at(0).unicode()};
            emit KeyPress(key);
            if (key.KeyAscii == 0)
                return false;
            keyAscii = key.KeyAscii;
        }
    }
    if (!beginEdit(index.column(), keyAscii))
        return false;
    const bool opened = QTableView::edit(index, trigger, event);
    if (!opened)
        endEdit(true);
    else if (std::exchange(m_selectOnOpen, false))
        selectEditorText();
    return opened;
}

void DataGrid::selectEditorText()
{
    const bool abierto = state() == EditingState && m_edit.active;
    QWidget* editor = abierto ? indexWidget(m_model->index(m_row, m_edit.col)) : nullptr;
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    if (!line) {
        m_selectOnOpen = true;  // the edit is starting: its editor is still to open
        return;
    }
    line->setSelection(0, int(line->text().size()));
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab move only once the cell's value is accepted, and the
    // move is the grid's own (leaving a row writes it first): the view is
    // asked to close the editor and nothing more.
    const bool mover = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    // An editor that held its window's focus hands it to the grid, even while
    // a dialog its value raised (a pick that opens one) is up: the keys come
    // back to the grid when the dialog closes.
    const QWidget* foco = window()->focusWidget();
    const bool teniaFoco = editor && foco && (foco == editor || editor->isAncestorOf(foco));
    if (editor)
        editor->setProperty(DataGridDelegate::kClosedProperty, true);
    QTableView::closeEditor(editor, mover ? QAbstractItemDelegate::NoHint : hint);
    if (teniaFoco && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        cancelEdit();
        return;
    }
    if (m_edit.active) {
        const int col = m_edit.col;
        const QVariant typed = m_edit.typed ? m_edit.value : QVariant();
        // A click elsewhere after a refusal: the cell keeps the text, pending,
        // until the farmer changes it or tries to leave the cell.
        if (hint == QAbstractItemDelegate::NoHint && rechazoVigente())
            return;
        if (!commitCell()) {
            // The value was refused: the editor opens again on the text typed.
            if (!m_edit.active && typed.isValid() && col == m_col && beginEdit(col, 0)) {
                m_edit.value = typed;
                m_edit.typed = true;
                m_edit.dirty = true;
            }
            if (m_edit.active) {
                m_rechazo = Rechazo{m_row, col, m_edit.value.toString()};
                QTimer::singleShot(0, this, [this] {
                    if (m_rechazo)
                        m_rechazo->reciente = false;
                });
                reopenEditor();
            }
            return;
        }
    }
    if (!mover)
        return;
    const QModelIndex next = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                                        Qt::NoModifier);
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    if (m_row == next.row() && m_col == next.column() && (m_model->flags(next) & Qt::ItemIsEditable))
        edit(next, AllEditTriggers, nullptr);
}

void DataGrid::reopenEditor()
{
    const int col = m_edit.col;
    QTimer::singleShot(0, this, [this, col] {
        if (!m_edit.active || m_edit.col != col || state() == EditingState)
            return;
        m_reopening = true;
        QTableView::edit(m_model->index(m_row, col), AllEditTriggers, nullptr);
        m_reopening = false;
    });
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    if (current.row() == m_row && current.column() == m_col)
        return;
    if (!moveTo(current.row(), current.column())) {
        // Refused: the cursor goes back where the grid still is.
        QTimer::singleShot(0, this, [this] { syncView(); });
    }
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    m_clickOnCurrent = event->button() == Qt::LeftButton && state() != EditingState && at.isValid()
                       && at == currentIndex();
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    const bool esperaTecla = m_altaPorTecla && at.isValid() && isAddNewLine(at.row())
                             && !m_columns[at.column()].ValueItems().isDropDown() && !m_columns[at.column()].Button();
    if (std::exchange(m_clickOnCurrent, false) && at == currentIndex() && state() != EditingState
        && (m_model->flags(at) & Qt::ItemIsEditable) && !esperaTecla)
        edit(at, AllEditTriggers, nullptr);
    // A click on the cell being edited gives its editor the keys, even when
    // the press gave the grid the focus (the window coming back from a box).
    if (event->button() == Qt::LeftButton && at.isValid() && at == currentIndex() && state() == EditingState)
        if (QWidget* editor = indexWidget(at); editor && !editor->hasFocus())
            editor->setFocus(Qt::MouseFocusReason);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState) {
        if (event->key() == Qt::Key_Escape) {
            cancelEdit();
            return;
        }
        if (event->key() == Qt::Key_Delete && m_allowDelete && isDataRow(m_row)) {
            deleteRow(m_row);
            return;
        }
        if (event->key() == Qt::Key_Space && m_columns.Count() > 0 && m_columns[m_col].ValueItems().isCheckBox()) {
            const QVariant v = cellValue(m_row, m_col);
            setCheck(m_row, m_col, v.isNull() || v.toDouble() == 0);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

namespace {

// Eats the rest of the click that took the focus from a grid whose row was
// refused, so the control clicked does not act on it: the press still on
// its way, and its release when the button is still held. A button already
// released on the refusal's box ended that click; the next one (the
// window's X) is the farmer's own.
class ComerClic : public QObject {
public:
    ComerClic(QWidget* grid, bool hastaSoltar) : QObject(grid), m_grid(grid)
    {
        qApp->installEventFilter(this);
        if (!hastaSoltar)
            QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const auto t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == m_grid || m_grid->isAncestorOf(w))
            return false;
        if (t == QEvent::MouseButtonRelease)
            deleteLater();
        return true;
    }

private:
    QWidget* m_grid;
};

}  // namespace

namespace {

// The form a widget belongs to: its top-level window, or the child window
// of the main window's area that holds it.
const QWidget* formaDe(const QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
            return w;
    return w;
}

}  // namespace

void DataGrid::focusMoved(QWidget* from, QWidget* to)
{
    if (m_validating || !from || !to || !(from == this || isAncestorOf(from)) || to == this || isAncestorOf(to))
        return;
    // Only a control of the grid's own form leaves the grid for good: the
    // ribbon, another window of the main window's area, the form itself or
    // its frame (a click on its X; the closing asks its own question), a
    // dialog or a list's popup do not.
    const QWidget* forma = formaDe(this);
    if (to == forma || formaDe(to) != forma || !isSignalConnected(QMetaMethod::fromSignal(&DataGrid::Validate)))
        return;
    if (m_edit.active) {
        if (QWidget* editor = indexWidget(m_model->index(m_row, m_edit.col)))
            commitData(editor);
    }
    const bool clicking = QApplication::mouseButtons() != Qt::NoButton;
    m_validating = true;
    CancelArgs args;
    if (!commitCell())
        args.Cancel = -1;
    else if (DataChanged())
        emit Validate(args);
    m_validating = false;
    if (args.Cancel == 0)
        return;
    if (clicking)
        new ComerClic(this, QApplication::mouseButtons() != Qt::NoButton);
    setFocus(Qt::OtherFocusReason);
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    QTimer::singleShot(0, this, [this] {
        const QWidget* now = QApplication::focusWidget();
        if (now && (now == this || isAncestorOf(now)))
            return;  // the focus went to a cell editor
        emit LostFocus();
    });
}
