#pragma once

#include "core/grid/DataGridColumns.h"
#include "core/grid/GridEvents.h"

#include <QHash>
#include <QPair>
#include <QTableView>

#include <memory>
#include <optional>

namespace adodb {
class Recordset;
}
namespace db {
class Error;
class RowOwner;
}
class GridSource;
class DataGridModel;
class XArrayDB;

// The data grid of the entry, inventory, economy, parameter and animal
// windows: a QTableView over an updatable recordset or a two-dimensional
// array, which stores new rows, changes and deletions itself and lets the
// window check each step through its events.
//
// How a row travels (the order handlers rely on):
//   - an edit starts: KeyPress (per key), BeforeColEdit; on the empty line
//     at the bottom, OnAddNew right after it (the new row gets its columns'
//     DefaultValue first);
//   - a changed cell is left: BeforeColUpdate (the column's Value is the
//     proposed value, OldValue the previous one; typed text reaches it raw,
//     even in a translated list cell), then AfterColUpdate and AfterColEdit.
//     Cancel puts the old value back and keeps the cell current. Text typed
//     into a number column is then read by the number reader ("12,5" is
//     12.5; a whole-number column refuses a fraction): a refused text raises
//     Error with words that name the column and stays in the cell. Picking
//     from a list raises ComboSelect and then BeforeColUpdate at once;
//   - a changed row is left, or Update() is called: BeforeUpdate, the write
//     of the row (insert of the bound fields, or update), then AfterInsert
//     (new rows only) and AfterUpdate. Cancel keeps the row unsaved and
//     current. The recordset (or the table's owner, when one is bound with
//     it) stamps the table's Modificado with the write;
//   - a row is deleted: BeforeDelete, then the delete. Cancel keeps the row.
// BeforeUpdate and the row's write, like BeforeDelete and the delete, run in
// one transaction of the farm file: what a handler writes in the before-event
// is rolled back with a cancel or a failed write. When the transaction
// itself fails to commit, the row goes back to unsaved, as typed.
//
// A write the source refuses raises Error(DataError, Response) and, unless
// the handler sets Response to 0, the grid's own message; the row or cell
// stays as typed so the user can mend it.
//
// Unbound columns take their values from UnboundColumnFetch(Bookmark, Col,
// Value), asked once per cell until the row is written or the grid is
// refreshed; the fetch never moves the current row.
//
// The focus leaving the grid (or its cell's editor) for another control of
// the same window, with a change pending, raises Validate: Cancel sends the
// focus back to the grid and the click that moved it does nothing.
//
// The driving methods (typeText, pickFromList, moveTo, ...) are the paths
// keys and clicks take, so tests run every rule without a screen.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    // DataError numbers of the Error event besides the database's own.
    enum DataErrorCode : int {
        ErrorRegistroExistente = -1605,  // the row repeats a unique key
        ErrorDatosCambiados = 32,        // the row is no longer in its table: rebuild the grid
        ErrorMismoDatoOtraColumna = -3703,  // a choice equal to its DistinctFrom column's value
        ErrorFueraDeLista = 6156,        // typed text a validating list does not hold
    };

    // A tablet's look: headings and cells in points, rows in twips.
    static constexpr int kTabletPointSize = 12;
    static constexpr int kTabletRowHeightTwips = 320;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- binding ---------------------------------------------------------
    // Binds an updatable recordset (or a read-only one: then nothing is
    // editable). Without HoldFields the columns become one per field.
    void setDataSource(std::shared_ptr<adodb::Recordset> rs);
    // Binds an updatable recordset whose row writes its table's owner makes
    // (OwnerGridSource): the grid behaves as over the recordset alone, and an
    // owner's refusal is the row's error.
    void setDataSource(std::shared_ptr<adodb::Recordset> rs, std::shared_ptr<db::RowOwner> owner);
    std::shared_ptr<adodb::Recordset> DataSource() const { return m_rs; }
    // Binds an array the caller keeps alive; its columns are the bound
    // columns (DataField "0", "1", ... from its lower bound).
    void setArray(XArrayDB* array);
    XArrayDB* Array() const { return m_array; }
    void unbind();

    // Keeps the current column layout across later binds and ReBinds.
    void HoldFields() { m_holdFields = true; }
    bool isHoldingFields() const { return m_holdFields; }
    // Removes every column and forgets the held layout.
    void ClearFields();
    // Drops the current row's pending edit and shows the source again. The
    // rows stored in this window stay (a recordset is not queried again).
    void ReBind();
    // Asks unbound cells again and repaints.
    void Refresh();

    DataGridColumns& Columns() { return m_columns; }
    const DataGridColumns& Columns() const { return m_columns; }

    bool AllowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool allow);
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    bool AllowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool allow) { m_allowUpdate = allow; }
    // Off (the default): a validating list refuses a typed value it does not
    // hold with its own words, whatever the window answers to errors. On: the
    // refusal is the Error event's (ErrorFueraDeLista), and a Response of 0
    // keeps it silent; either way the text stays in the cell.
    bool ListRefusalIsError() const { return m_listaPorError; }
    void setListRefusalIsError(bool on) { m_listaPorError = on; }
    // A click on the current cell of the empty line starts no edit there:
    // the first key typed does, with that key, as on the empty line reached
    // with the keys (the entry window). A list or button cell still opens.
    void setAltaPorTecla(bool on) { m_altaPorTecla = on; }

    // --- position and state -------------------------------------------------
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    bool setRow(int row) { return moveTo(row, m_col); }
    bool setCol(int col) { return moveTo(m_row, col); }
    // Bookmark of the current row; null on the empty line at the bottom.
    QVariant Bookmark() const;
    bool setBookmark(qint64 bookmark);
    int rowOfBookmark(qint64 bookmark) const;
    int ApproxCount() const;        // rows of the source, pending new row included
    int displayRowCount() const;    // those plus the empty line when adding is allowed
    bool isAddNewLine(int row) const;
    bool isPendingNewRow(int row) const;
    // The rowid of the stored row shown at `row` (a row being added has
    // none; nor has a source that is not keyed by rowid).
    std::optional<qint64> storedRowId(int row) const;
    // A pending unsaved change in the current row (or its cell).
    bool DataChanged() const;
    // Setting it false drops the pending change, as Escape does.
    void setDataChanged(bool changed);
    bool EditActive() const { return m_edit.active; }
    // Selects the whole text of the cell being edited, so the next key
    // replaces it. From an edit's start (OnAddNew, BeforeColEdit) it takes
    // effect once the editor holds the key that started the edit.
    void selectEditorText();

    // --- cells --------------------------------------------------------------
    QVariant cellValue(int row, int col) const;
    QString cellText(int row, int col) const;
    bool isCellEmpty(int row, int col) const;
    // Writes a cell from code (a pending change of that row; an unbound cell
    // keeps the value until the row is written). During BeforeColUpdate the
    // current cell's proposed value is what changes. db::Error 3421 when the
    // field cannot hold the value.
    void setCellValue(int row, int col, const QVariant& value);
    // From a BeforeUpdate handler that wrote the current new row's record
    // itself (summed into the day's stored row, one row per key): the row
    // becomes that stored row, shown as the file holds it, and the grid
    // writes nothing. Rolled back with the row's transaction. False when the
    // row is not new or the source cannot; db::Error when the row is gone.
    bool adoptStoredRow(qint64 rowId);

    // --- appearance -----------------------------------------------------------
    // Tablet devices: 12-point cells and headings, rows of 320 twips.
    void setTabletMode(bool on);
    bool tabletMode() const { return m_tablet; }
    int RowHeight() const { return m_rowHeight; }  // twips
    void setRowHeight(int twips);

    // --- driving: the same code keys and clicks run ---------------------------
    bool moveTo(int row, int col);
    // Types `text` over the cell's content, key by key; the edit stays open
    // until the cell is left.
    bool typeText(int row, int col, const QString& text);
    // Picks the item at `index` of the cell's drop-down, in the order shown.
    bool pickFromList(int row, int col, int index);
    bool setCheck(int row, int col, bool checked);
    bool leaveCell();          // ends the cell's edit (BeforeColUpdate ...)
    bool Update();             // writes the pending row (BeforeUpdate ...)
    bool addNew();             // moves to the empty line at the bottom
    bool deleteRow(int row);   // BeforeDelete, then the delete
    void cancelEdit();         // Escape: the cell's edit, else the row's changes
    void clickButton(int row, int col);
    void clickHeader(int col);
    void loseFocus();

signals:
    void KeyPress(KeyPressArgs& args);
    void BeforeColEdit(ColEditArgs& args);
    void OnAddNew();
    void ComboSelect(int colIndex);
    void BeforeColUpdate(ColUpdateArgs& args);
    void AfterColUpdate(int colIndex);
    void AfterColEdit(int colIndex);
    void BeforeUpdate(CancelArgs& args);
    void AfterInsert();
    void AfterUpdate();
    void BeforeDelete(CancelArgs& args);
    void AfterDelete();
    void RowColChange(int lastRow, int lastCol);
    void ButtonClick(int colIndex);
    void HeadClick(int colIndex);
    void LostFocus();
    void Validate(CancelArgs& args);
    void Error(DataErrorArgs& args);
    void UnboundColumnFetch(UnboundFetchArgs& args);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class DataGridColumn;
    friend class DataGridColumns;
    friend class DataGridModel;
    friend class DataGridDelegate;

    struct CellEdit {
        bool active = false;
        int col = -1;
        QVariant old;
        QVariant value;
        bool dirty = false;  // differs from what the cell held
        bool typed = false;  // the value is text as typed
    };

    void attach(std::unique_ptr<GridSource> source);
    void revertPendingRows();
    void resetColumnsForSource();
    void buildColumnsFromSource();
    void resolveColumns();
    void columnsChanged();  // structure: reset the view
    void columnChanged(const DataGridColumn* column);
    void applyLayout();
    int columnPixelWidth(int column) const;
    void resetView();
    void syncView();
    bool isDataRow(int row) const;

    bool beginEdit(int col, int keyAscii);
    bool commitCell();
    bool commitRow();
    void startNewRow();
    void discardRow(int row);
    void showStoredOnce(int row);
    void focusMoved(QWidget* from, QWidget* to);
    void endEdit(bool restore);
    void reopenEditor();  // after this event: the editor on the cell being edited
    void reportError(const db::Error& e);
    // Whether the pending choice repeats the value of its DistinctFrom column.
    bool repiteOtraColumna() const;
    void reportFailure(const QString& description);
    void forgetUnbound(qint64 bookmark);
    bool rowPending(int row) const;
    QVariant fetchUnbound(int row, int col) const;
    QVariant convertTyped(const DataGridColumn& column, const QVariant& value) const;

    // delegate and view entry points
    QString editorText() const;
    void setEditorText(const QString& text);
    void pickedInEditor(int presentedIndex);

    std::unique_ptr<GridSource> m_source;
    std::shared_ptr<adodb::Recordset> m_rs;
    XArrayDB* m_array = nullptr;
    DataGridColumns m_columns;
    DataGridModel* m_model = nullptr;

    bool m_holdFields = false;
    bool m_allowAddNew = true;
    bool m_allowDelete = true;
    bool m_allowUpdate = true;
    bool m_listaPorError = false;
    int m_row = 0;
    int m_col = 0;
    CellEdit m_edit;
    bool m_rowTouched = false;   // the user changed the pending row
    bool m_inAddNew = false;     // defaults and OnAddNew do not count as a change
    bool m_syncing = false;
    bool m_reopening = false;
    bool m_selectOnOpen = false;  // selectEditorText() before the editor opened
    // The cell text last refused: its editor closing because the focus went
    // elsewhere, the text unchanged, is no new attempt and asks nothing.
    // While the input event that raised the refusal is still being handled
    // (a click on another cell closes the editor, then moves), the same text
    // is refused again without a second message.
    struct Rechazo {
        int row = -1;
        int col = -1;
        QString texto;
        bool reciente = true;
    };
    bool rechazoVigente() const;
    std::optional<Rechazo> m_rechazo;
    bool m_clickOnCurrent = false;  // the button went down on the current cell
    bool m_altaPorTecla = false;    // setAltaPorTecla
    bool m_validating = false;
    bool m_tablet = false;
    int m_rowHeight = 0;         // twips; 0 for the style's own

    mutable QHash<QPair<qint64, int>, QVariant> m_fetched;  // unbound cells asked
    QHash<QPair<qint64, int>, QVariant> m_unboundSet;       // unbound cells written
};
