// The data grid over a farm file made from the template: the paths keys and
// clicks take, the events they raise in order, what a cancel keeps, and what
// reaches the file.
#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/ProgramSettings.h"
#include "core/db/AdoConnection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/Twips.h"
#include "core/grid/XArrayDB.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pesajes has no key of its own: the grid's writes go through the rowid.
constexpr const char* kQuery = "SELECT IDAnimal, Fecha, Peso, Modificado, GuidPesaje FROM Pesajes ORDER BY Fecha";
// The values follow the column order of kQuery, so they index the grid's columns and the
// recordset's fields alike; a change to that SELECT needs the same change here. A column inserted
// at 3 pushes the last two along, so after `Columns().Add(3)` cModificado and cGuid no longer name
// their own columns, while the first three still do.
enum { cAnimal, cFecha, cPeso, cModificado, cGuid };

// A fresh farm with a grid bound to two weighings, plus a recorder on the grid's events. Tests
// steer the recorder's answers through the int fields and read back what was heard. Its handlers
// capture `this`, so the object has to stay where it was built.
class GridOnFarm {
public:
    // The order matters: the rows go in before the recordset is opened, so it holds them, and the
    // recorder is connected last, so that nothing done here shows up in `events`. Sorted by Fecha,
    // {G1} is grid row 0, {G2} is row 1 and the empty line for a new row is row 2.
    GridOnFarm()
    {
        conn = adodb::Connection::open(fincaprueba::copiarPlantilla(), ProgramSettings::farmDatabasePassword());
        conn->connection()->execute(QStringLiteral(
            "INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Modificado, GuidPesaje) VALUES"
            " (1, '2024-01-10', 30, '2020-01-01', '{G1}'), (2, '2024-02-10', 45.5, '2020-01-01', '{G2}')"));
        grid.setDataSource(conn->OpenRecordset(QString::fromLatin1(kQuery)));
        // Hidden columns still carry their values: the delete handler below reads cGuid, and a
        // case further on writes it. Hiding them also makes cPeso the last visible cell of a row,
        // which the Tab tests count on.
        grid.Columns()[cModificado].setVisible(false);
        grid.Columns()[cGuid].setVisible(false);
        // Ids are stored and names shown. Sorted by name the list reads Aurora (2), Bruno (3),
        // Canela (1), so a position in the list is neither an item index nor an id: picking
        // position 1 stores 3.
        GridValueItems& animals = grid.Columns()[cAnimal].ValueItems();
        animals.setTranslate(true);
        animals.setPresentation(dbgSortedComboBox);
        animals.Add(1, QStringLiteral("Canela"));
        animals.Add(2, QStringLiteral("Aurora"));
        animals.Add(3, QStringLiteral("Bruno"));
        record();
    }

    // Reads the first value of the query as an integer, so it serves for a rowid or a whole weight
    // as well as for a count. A null or a text that is no number comes back as 0, so an expected 0
    // says little unless the query is a real count.
    qlonglong count(const QString& sql) const { return conn->connection()->scalar(sql).toLongLong(); }

    // Writes on the grid's own connection, so when a handler calls it the row belongs to the
    // transaction the grid has open and goes with its rollback. That is how the cases tell whether
    // an event ran inside the transaction.
    void tombstone(const QVariant& guid)
    {
        conn->connection()->execute(QStringLiteral("INSERT INTO RegistroEliminado (FechaModificacion, GuidRegistro,"
                                                   " NombreTabla) VALUES (datetime('now'), ?, 'Pesajes')"),
                                    {guid});
    }

    // Members are destroyed in reverse order, so the connection, declared first, outlasts the grid
    // and the recordset it shows.
    std::shared_ptr<adodb::Connection> conn;
    DataGrid grid;
    Dialogos::ScriptedDialogService dialogs;
    // Holds a pointer to `dialogs`, so it has to be declared after it: it then goes first, while
    // the service it points to still exists.
    Dialogos::ServicioInstalado installed{&dialogs};
    // One text per event with its argument, in the order heard. The tests compare whole lists, so
    // a missing, doubled or misplaced event fails them.
    QStringList events;
    QVariantList proposed;  // the column's Value inside BeforeColUpdate
    // The answers the recorder copies into Cancel and Response. Zero lets the action go on and
    // anything else cancels it; the cases use both 1 and -1. errorResponse starts at 1, which
    // leaves the grid to show its own message, and 0 silences it. They are read when the event
    // fires, so a test may change them midway.
    int cancelColUpdate = 0, cancelUpdate = 0, cancelDelete = 0, errorResponse = 1;

private:
    // The arguments come by reference and the handlers run as direct calls, so an answer written
    // into them is there when the signal returns to the grid. Qt calls handlers in the order they
    // were connected: one that a test adds later runs after the recorder's.
    void record()
    {
        QObject::connect(&grid, &DataGrid::BeforeColEdit, [this](ColEditArgs& a) {
            events << QStringLiteral("BeforeColEdit(%1)").arg(a.ColIndex);
        });
        QObject::connect(&grid, &DataGrid::OnAddNew, [this] { events << QStringLiteral("OnAddNew"); });
        QObject::connect(&grid, &DataGrid::ComboSelect,
                         [this](int c) { events << QStringLiteral("ComboSelect(%1)").arg(c); });
        QObject::connect(&grid, &DataGrid::BeforeColUpdate, [this](ColUpdateArgs& a) {
            events << QStringLiteral("BeforeColUpdate(%1)").arg(a.ColIndex);
            // During this event the column's Value is what is about to be stored, not the old
            // value: typed text arrives as typed, before it is converted or looked up in the list,
            // while a pick from the list arrives as the item's value.
            proposed << grid.Columns()[a.ColIndex].Value();
            a.Cancel = cancelColUpdate;
        });
        QObject::connect(&grid, &DataGrid::AfterColUpdate,
                         [this](int c) { events << QStringLiteral("AfterColUpdate(%1)").arg(c); });
        QObject::connect(&grid, &DataGrid::AfterColEdit,
                         [this](int c) { events << QStringLiteral("AfterColEdit(%1)").arg(c); });
        // When told to cancel, it first writes a tombstone and then refuses. A count of
        // RegistroEliminado that stays at 0 afterwards shows that the grid opens its transaction
        // before this event and rolls it back on a cancel.
        QObject::connect(&grid, &DataGrid::BeforeUpdate, [this](CancelArgs& a) {
            events << QStringLiteral("BeforeUpdate");
            if (cancelUpdate) {
                tombstone(QStringLiteral("{escrito-antes-de-cancelar}"));  // must roll back
                a.Cancel = cancelUpdate;
            }
        });
        QObject::connect(&grid, &DataGrid::AfterInsert, [this] { events << QStringLiteral("AfterInsert"); });
        QObject::connect(&grid, &DataGrid::AfterUpdate, [this] { events << QStringLiteral("AfterUpdate"); });
        // Value() has to be that of the row being deleted, whichever row was current before: the
        // case that deletes row 1 expects {G2} in the tombstone. With another recordset bound,
        // cGuid is simply its fifth column.
        QObject::connect(&grid, &DataGrid::BeforeDelete, [this](CancelArgs& a) {
            events << QStringLiteral("BeforeDelete");
            tombstone(grid.Columns()[cGuid].Value());  // tombstone first, in the delete's transaction
            a.Cancel = cancelDelete;
        });
        QObject::connect(&grid, &DataGrid::AfterDelete, [this] { events << QStringLiteral("AfterDelete"); });
        QObject::connect(&grid, &DataGrid::Error, [this](DataErrorArgs& a) {
            events << QStringLiteral("Error(%1)").arg(a.DataError);
            a.Response = errorResponse;
        });
    }
};

// One path through the grid, as a row of the table below: `setup` sets the recorder's answers,
// `act` drives the grid, then the result, the exact event list, a count in the file and the extra
// checks in `more` are compared.
struct GridCase {
    // Becomes part of the test's name in gtest, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(GridOnFarm&)> setup;  // handler answers
    // The steps are mostly chained with &&, so the first refusal ends the path and false is its
    // result.
    std::function<bool(DataGrid&)> act;
    bool result;
    QStringList events;
    const char* sql;  // a count that shows what reached the file
    // What `sql` must count once the path is done. For a refused write the query looks for either
    // the old value still there (1) or the new one absent (0).
    qlonglong expected;
    std::function<void(GridOnFarm&)> more;
};

// Stands in where a case needs no setup or no extra checks. The test calls both functions without
// asking, and an empty std::function would throw when called.
const auto none = [](GridOnFarm&) {};

// The table is built on the first call and kept, so the suite's range, the name function and the
// test body read the same rows, whichever asks first.
const std::vector<GridCase>& gridCases()
{
    static const std::vector<GridCase> cases = {
        {"fila_nueva_tecleada", none,
         [](DataGrid& g) {
             // Row 2 is the empty line under the two stored rows. The event list shows that
             // addNew() raises nothing by itself: OnAddNew comes with the first edit, after
             // BeforeColEdit(1). Typing into the second cell closes the first, so its update
             // events come before BeforeColEdit(2). The guid and the two dates that the query
             // checks were never typed; they are filled in when the row is written.
             return g.addNew() && g.typeText(2, cFecha, QStringLiteral("05/03/2024"))
                    && g.typeText(2, cPeso, QStringLiteral("41,5")) && g.Update();
         },
         true,
         {"BeforeColEdit(1)", "OnAddNew", "BeforeColUpdate(1)", "AfterColUpdate(1)", "AfterColEdit(1)",
          "BeforeColEdit(2)", "BeforeColUpdate(2)", "AfterColUpdate(2)", "AfterColEdit(2)", "BeforeUpdate",
          "AfterInsert", "AfterUpdate"},
         "SELECT count(*) FROM Pesajes WHERE Fecha = '2024-03-05' AND Peso = 41.5 AND GuidPesaje LIKE '{%}'"
         " AND Creado IS NOT NULL AND Modificado > '2021-01-01'",
         1,
         [](GridOnFarm& f) {
             EXPECT_EQ(f.proposed.value(0).toString(), QStringLiteral("05/03/2024"));  // typed text, raw
             EXPECT_EQ(f.grid.cellValue(2, cFecha).toDate(), QDate(2024, 3, 5));
             EXPECT_FALSE(f.grid.DataChanged());
             EXPECT_TRUE(f.grid.isAddNewLine(3));
         }},
        {"eleccion_de_lista", none, [](DataGrid& g) { return g.pickFromList(0, cAnimal, 1) && g.Update(); }, true,
         {"BeforeColEdit(0)", "ComboSelect(0)", "BeforeColUpdate(0)", "AfterColUpdate(0)", "AfterColEdit(0)",
          "BeforeUpdate", "AfterUpdate"},
         "SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND IDAnimal = 3 AND Modificado > '2021-01-01'", 1,
         [](GridOnFarm& f) {
             EXPECT_EQ(f.proposed.value(0).toInt(), 3);  // Bruno, second in Spanish order
             // The cell shows the item's name although the row holds 3. ComboSelect is heard
             // before BeforeColUpdate here, and not at all in the next case, where the name is
             // typed.
             EXPECT_EQ(f.grid.cellText(0, cAnimal), QStringLiteral("Bruno"));
         }},
        {"texto_en_lista_llega_crudo", none,
         [](DataGrid& g) { return g.typeText(0, cAnimal, QStringLiteral("aurora")) && g.Update(); }, true,
         {"BeforeColEdit(0)", "BeforeColUpdate(0)", "AfterColUpdate(0)", "AfterColEdit(0)", "BeforeUpdate",
          "AfterUpdate"},
         "SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND IDAnimal = 2", 1,
         [](GridOnFarm& f) {
             // The lookup comes after the event: the handler sees the typed word, and only then
             // does it become id 2. Case is ignored in the match, and the cell goes on to show the
             // item's own spelling.
             EXPECT_EQ(f.proposed.value(0), QVariant(QStringLiteral("aurora")));
             EXPECT_EQ(f.grid.cellText(0, cAnimal), QStringLiteral("Aurora"));
         }},
        {"columna_cancelada", [](GridOnFarm& f) { f.cancelColUpdate = 1; },
         [](DataGrid& g) { return g.typeText(0, cPeso, QStringLiteral("99")) && g.leaveCell(); }, false,
         {"BeforeColEdit(2)", "BeforeColUpdate(2)", "AfterColEdit(2)"},
         "SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND Peso = 30", 1,
         [](GridOnFarm& f) {
             // A cancelled column still ends its edit, so AfterColEdit is heard but AfterColUpdate
             // is not. The typed 99 is thrown away, which differs from a value that cannot be
             // converted, where the text stays.
             EXPECT_EQ(f.grid.cellValue(0, cPeso).toDouble(), 30.0);  // the old value is back
             EXPECT_FALSE(f.grid.DataChanged());
             // leaveCell() answered false, so the cursor must not have moved on.
             EXPECT_EQ(f.grid.Col(), cPeso);
         }},
        {"fila_cancelada", [](GridOnFarm& f) { f.cancelUpdate = -1; },
         [](DataGrid& g) { return g.typeText(0, cPeso, QStringLiteral("77")) && g.moveTo(1, cPeso); }, false,
         {"BeforeColEdit(2)", "BeforeColUpdate(2)", "AfterColUpdate(2)", "AfterColEdit(2)", "BeforeUpdate"},
         "SELECT count(*) FROM Pesajes WHERE Peso = 77", 0,
         [](GridOnFarm& f) {
             // moveTo(1, ...) has to write row 0 before it can leave it. With the write cancelled
             // the move fails as well; otherwise the current row would be another one while 77 was
             // still unsaved.
             EXPECT_EQ(f.grid.Row(), 0);  // the row stays current and unsaved
             EXPECT_TRUE(f.grid.DataChanged());
             EXPECT_EQ(f.grid.cellValue(0, cPeso).toDouble(), 77.0);
             EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 0);  // rolled back
         }},
        {"borrado", none, [](DataGrid& g) { return g.deleteRow(1); }, true, {"BeforeDelete", "AfterDelete"},
         "SELECT count(*) FROM Pesajes", 1,
         [](GridOnFarm& f) {
             // The tombstone and the delete are committed together: one row left, one tombstone,
             // and it names the deleted row.
             EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = '{G2}'")), 1);
             EXPECT_EQ(f.grid.ApproxCount(), 1);
         }},
        {"borrado_cancelado", [](GridOnFarm& f) { f.cancelDelete = 1; }, [](DataGrid& g) { return g.deleteRow(1); },
         false, {"BeforeDelete"}, "SELECT count(*) FROM Pesajes", 2,
         [](GridOnFarm& f) {
             // The handler writes the tombstone before it cancels, so 0 here means the grid undid
             // the handler's work as well and not just its own.
             EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 0);
             EXPECT_EQ(f.grid.ApproxCount(), 2);
             EXPECT_EQ(f.grid.cellText(1, cPeso), QStringLiteral("45.5"));
         }},
        {"valor_no_convertible", none,
         [](DataGrid& g) { return g.typeText(0, cPeso, QStringLiteral("mucho")) && g.leaveCell(); }, false,
         {"BeforeColEdit(2)", "BeforeColUpdate(2)", "Error(3421)"},
         "SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND Peso = 30", 1,
         [](GridOnFarm& f) {
             // Here the edit does not end: there is no AfterColEdit in the list, and the editor
             // stays open. The file keeps 30 because the text never became a value.
             EXPECT_TRUE(f.grid.EditActive());  // the typed text stays to be mended
             EXPECT_EQ(f.grid.cellText(0, cPeso), QStringLiteral("mucho"));
             EXPECT_EQ(f.dialogs.mensajes().size(), 1u);  // the grid's own message
         }},
        {"clave_repetida", [](GridOnFarm& f) { f.errorResponse = 0; },
         [](DataGrid& g) {
             // Row 2 is typed as usual, then its hidden guid is set to that of a stored row. The
             // insert fails on the repeated key after BeforeUpdate, so Error takes the place of
             // AfterInsert and AfterUpdate. Setting a value through the column raises no column
             // events, which is why column 4 does not appear in the list.
             g.addNew();
             g.typeText(2, cPeso, QStringLiteral("50"));
             g.Columns()[cGuid].setValue(QStringLiteral("{G1}"));
             return g.Update();
         },
         false,
         {"BeforeColEdit(2)", "OnAddNew", "BeforeColUpdate(2)", "AfterColUpdate(2)", "AfterColEdit(2)",
          "BeforeUpdate", "Error(-1605)"},
         "SELECT count(*) FROM Pesajes WHERE Peso = 50", 0,
         [](GridOnFarm& f) {
             // A failed insert leaves the new row pending, so what was typed can be mended and
             // saved again.
             EXPECT_TRUE(f.grid.DataChanged());
             EXPECT_TRUE(f.dialogs.mensajes().empty());  // Response 0: no message of the grid's
         }},
        {"escape_descarta_fila_nueva", none,
         [](DataGrid& g) {
             g.addNew();
             g.typeText(2, cPeso, QStringLiteral("12"));
             g.cancelEdit();  // the cell
             g.cancelEdit();  // the row
             return g.ApproxCount() == 2 && g.isAddNewLine(2);
         },
         true, {"BeforeColEdit(2)", "OnAddNew", "AfterColEdit(2)"}, "SELECT count(*) FROM Pesajes", 2, none},
    };
    return cases;
}

// The parameter is an index into gridCases(), so the test and the function that names it look the
// case up by the same number.
class GridPaths : public ::testing::TestWithParam<size_t> {};

TEST_P(GridPaths, EventsCancelsAndFile)
{
    // Each case gets its own farm, so no case sees rows or events left by another. The checks go
    // on after a failure, which shows in one run whether the result, the events or the file went
    // wrong.
    const GridCase& c = gridCases()[GetParam()];
    GridOnFarm f;
    c.setup(f);
    EXPECT_EQ(c.act(f.grid), c.result);
    EXPECT_EQ(f.events, c.events);
    EXPECT_EQ(f.count(QString::fromUtf8(c.sql)), c.expected);
    c.more(f);
}

// Range leaves out its end, so 0 up to size() covers the whole table and a case added to it runs
// without a change here.
INSTANTIATE_TEST_SUITE_P(DataGrid, GridPaths, ::testing::Range<size_t>(0, gridCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return std::string(gridCases()[i.param].name);
                         });


// Typed text in a number column goes through the number reader: a decimal
// comma reads whole, a whole-number column refuses a fraction, and a refused
// text stays in its cell with a message that names the column.
TEST(DataGrid, TypedNumbersAreReadWholeOrRefusedNamingTheColumn)
{
    // An empty `stored` marks the text as refused and decides which half of the checks below
    // applies. In "1.234,5" the dot groups thousands and the comma is the decimal mark, giving
    // 1234.5; a second comma, as in "12,5,3", is refused and not cut short.
    const struct {
        const char* name;
        int col;
        const char* typed;
        QVariant stored;      // the row's value once written; null when refused
        const char* message;  // the grid's own message when refused
    } cases[] = {
        {"decimal_comma", cPeso, "42,5", 42.5, ""},
        {"grouped_thousands", cPeso, "1.234,5", 1234.5, ""},
        {"two_commas", cPeso, "12,5,3", {}, "El valor «12,5,3» de Peso no es un número."},
        {"whole_number", cAnimal, "7", qlonglong(7), ""},
        {"fraction_in_whole_number", cAnimal, "12,5", {}, "El valor «12,5» de IDAnimal debe ser un número entero."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridOnFarm f;
        DataGrid& g = f.grid;
        const bool accepted = c.stored.isValid();
        // The refusal may come from either step; what counts is that the two together succeed
        // exactly when a stored value is expected.
        EXPECT_EQ(g.typeText(0, c.col, QString::fromUtf8(c.typed)) && g.Update(), accepted);
        if (accepted) {
            EXPECT_TRUE(f.dialogs.mensajes().empty());
            const char* field = c.col == cPeso ? "Peso" : "IDAnimal";
            EXPECT_EQ(f.conn->connection()->scalar(QStringLiteral("SELECT %1 FROM Pesajes WHERE GuidPesaje = '{G1}'")
                                                       .arg(QLatin1String(field))),
                      c.stored);
        } else {
            // After a refusal the editor is open on the very text typed, and one message was shown
            // with exactly these words. A second message, or a text tidied up by the grid, would
            // fail here.
            EXPECT_TRUE(g.EditActive());
            EXPECT_EQ(g.cellText(0, c.col), QString::fromUtf8(c.typed));
            EXPECT_EQ(f.dialogs.textosMostrados(), QStringList{QString::fromUtf8(c.message)});
            // Checks both columns at their first values, so it serves whichever of the two the
            // case typed into.
            EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND IDAnimal = 1 "
                                             "AND Peso = 30")),
                      1);
        }
    }
}

// An unbound column has no field: the grid asks for its value through UnboundColumnFetch, giving
// the row's bookmark. The test reads a row that is not the current one and checks that neither the
// grid nor its recordset moved, and that an answer is kept until its row is written.
TEST(DataGrid, UnboundColumnsFetchWithoutMovingTheCurrentRow)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    // The clone has a position of its own. Placing it by bookmark reads any row while the grid's
    // recordset stays on the current one; moving that recordset in the handler would pull the
    // current row along.
    auto clone = g.DataSource()->Clone();
    int asked = 0;
    QObject::connect(&g, &DataGrid::UnboundColumnFetch, [&](UnboundFetchArgs& a) {
        ++asked;
        clone->setBookmark(a.Bookmark);  // the behaviours' way: a clone placed by bookmark
        a.Value = clone->value(QStringLiteral("Peso")).toDouble() * 2;
    });
    // Inserted at 3, right after cPeso, so cAnimal, cFecha and cPeso keep their positions and the
    // columns after them move up by one.
    DataGridColumn& doble = g.Columns().Add(3);
    EXPECT_FALSE(doble.Visible());  // a new column starts hidden
    doble.setCaption(QStringLiteral("Doble"));
    doble.setVisible(true);
    EXPECT_EQ(g.Columns()[4].DataField(), QStringLiteral("Modificado"));  // bound columns shifted right
    // Makes the second row current, so that a fetch for row 0 that moved anything would show in
    // the checks below.
    ASSERT_TRUE(g.moveTo(1, cPeso));
    // A new clone stands on the first row, so this is the bookmark of row 0 and CellText(first)
    // must give its 30 * 2 = 60.
    const qint64 first = g.DataSource()->Clone()->Bookmark();

    EXPECT_EQ(g.cellValue(0, 3).toDouble(), 60.0);
    EXPECT_EQ(doble.CellText(first), QStringLiteral("60"));
    EXPECT_EQ(doble.Value().toDouble(), 91.0);  // current row
    EXPECT_EQ(g.Row(), 1);
    // AbsolutePosition counts from 1, so position 2 is grid row 1.
    EXPECT_EQ(g.DataSource()->AbsolutePosition(), 2);
    g.cellValue(0, 3);
    // Four reads but two cells: row 0 was read three times and asked for once, and the current row
    // gave 45.5 * 2 = 91 with the second question.
    EXPECT_EQ(asked, 2);  // asked once per cell

    // A written row is asked again.
    ASSERT_TRUE(g.typeText(1, cPeso, QStringLiteral("50")));
    // The write must drop the 91 kept for this row; the next read asks again and gives 50 * 2 =
    // 100.
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(g.cellValue(1, 3).toDouble(), 100.0);
}

// A value typed only into an unbound cell is the window's to store: the row
// must still reach BeforeUpdate, or the typed value is silently lost.
TEST(DataGrid, TypingIntoAnUnboundCellAloneStillCommitsTheRow)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    DataGridColumn& nota = g.Columns().Add(3);
    nota.setVisible(true);
    QVariant guardado;
    int antes = 0, despues = 0;
    // The handler plays the window that stores the value. It reads the column during BeforeUpdate,
    // so the typed text has to be in the row by then, although no bound field has changed.
    QObject::connect(&g, &DataGrid::BeforeUpdate, [&](CancelArgs&) {
        ++antes;
        guardado = nota.Value();
    });
    QObject::connect(&g, &DataGrid::AfterUpdate, [&] { ++despues; });
    ASSERT_TRUE(g.typeText(0, 3, QStringLiteral("revisar")));
    EXPECT_TRUE(g.DataChanged());
    // Update() closes the open cell first and then commits the row, in one call.
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(guardado.toString(), QStringLiteral("revisar"));
    EXPECT_FALSE(g.DataChanged());  // stored: nothing left pending
    // With nothing pending Update() still answers true but raises no event, so a window may call
    // it at any time without storing its value twice.
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(antes, 1);  // and not committed twice
}

// A handler's clone may be placed on a row with unsaved changes and moved off it again. Leaving a
// row is what makes the grid save it, but a clone's move must not: the row would reach the file
// without BeforeUpdate and its checks.
TEST(DataGrid, FetchThroughAClonePlacedByBookmarkSavesNoPendingRow)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    auto clone = g.DataSource()->Clone();
    QList<qint64> asked;
    QObject::connect(&g, &DataGrid::UnboundColumnFetch, [&](UnboundFetchArgs& a) {
        asked << a.Bookmark;
        clone->setBookmark(a.Bookmark);
        a.Value = clone->value(QStringLiteral("Peso"));
    });
    g.Columns().Add(3).setVisible(true);
    // leaveCell() takes the value from the editor into the row but does not write the row, so 50
    // is now in the recordset and not yet in the file.
    ASSERT_TRUE(g.typeText(1, cPeso, QStringLiteral("50")) && g.leaveCell());  // row 1 pending
    const qint64 pending = g.DataSource()->bookmarkAt(1);
    // Drops any questions asked while typing, so the list below holds just those of the two reads
    // that follow.
    asked.clear();
    // The clone gives 50 while the file still has 45.5, so it sees the pending row as the grid
    // does.
    EXPECT_EQ(g.cellValue(1, 3).toDouble(), 50.0);  // the clone sits on the pending row ...
    g.cellValue(0, 3);                               // ... and moves off it
    ASSERT_EQ(asked, (QList<qint64>{pending, g.DataSource()->bookmarkAt(0)}));
    EXPECT_FALSE(f.events.contains(QStringLiteral("BeforeUpdate")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 50")), 0);
    EXPECT_TRUE(g.DataChanged());

    ASSERT_TRUE(g.Update());  // the grid's own write, with its events
    EXPECT_TRUE(f.events.contains(QStringLiteral("BeforeUpdate")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 50")), 1);
}

// The row's write succeeds but its transaction cannot commit (a deferred
// constraint a handler broke): the row must show as unsaved, as typed, and
// save once the cause is gone.
TEST(DataGrid, FailedCommitLeavesTheRowUnsaved)
{
    // `type` enters the data and leaves the cell, `col` is the cell whose text must survive, and
    // `sql` counts the row by its new value. `rows` is the size of the whole table once saved: 2
    // for a changed row, 3 for a new one.
    struct Case {
        const char* name;
        std::function<bool(DataGrid&)> type;
        int col;
        const char* sql;
        qlonglong rows;  // in the file once saved
    } cases[] = {
        {"cambio", [](DataGrid& g) { return g.typeText(0, cPeso, QStringLiteral("33")) && g.leaveCell(); }, cPeso,
         "SELECT count(*) FROM Pesajes WHERE Peso = 33", 2},
        {"fila_nueva",
         [](DataGrid& g) { return g.addNew() && g.typeText(2, cFecha, QStringLiteral("2024-04-01")) && g.leaveCell(); },
         cFecha, "SELECT count(*) FROM Pesajes WHERE Fecha = '2024-04-01'", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridOnFarm f;
        f.conn->connection()->executeScript(QStringLiteral(
            "PRAGMA foreign_keys = ON;"
            "CREATE TABLE Padre (ID INTEGER PRIMARY KEY);"
            "CREATE TABLE Hijo (IDPadre INTEGER REFERENCES Padre (ID) DEFERRABLE INITIALLY DEFERRED);"));
        bool breakCommit = true;
        QObject::connect(&f.grid, &DataGrid::BeforeUpdate, [&](CancelArgs&) {
            if (breakCommit)
                f.conn->connection()->execute(QStringLiteral("INSERT INTO Hijo VALUES (99)"));
        });
        DataGrid& g = f.grid;
        ASSERT_TRUE(c.type(g));
        const int row = g.Row();
        // The text as the grid shows it once the cell is left, which may be formatted differently
        // from the keys typed; the row must look the same after the failure.
        const QString typed = g.cellText(row, c.col);
        EXPECT_FALSE(g.Update());
        EXPECT_EQ(f.events.filter(QStringLiteral("Error(")).size(), 1);
        EXPECT_EQ(f.count(QString::fromLatin1(c.sql)), 0);
        EXPECT_TRUE(g.DataChanged());
        EXPECT_EQ(g.cellText(row, c.col), typed);

        // The second save also proves the first was rolled back whole: a 99 left in Hijo would
        // still break the constraint and this commit would fail too.
        breakCommit = false;
        EXPECT_TRUE(g.Update());
        EXPECT_EQ(f.count(QString::fromLatin1(c.sql)), 1);
        EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes")), c.rows);
    }
}

// A handler that sums a new row into the day's stored row hands the grid
// that row: nothing is inserted, both grid rows show the stored values, and
// a failed commit leaves the new row pending as typed.
TEST(DataGrid, ANewRowSummedIntoAStoredOneShowsItInstead)
{
    // The failing pass checks that the new row stays pending with its own figures, the other that
    // it turns into the stored one.
    for (const bool breakCommit : {true, false}) {
        SCOPED_TRACE(breakCommit ? "commit_falla" : "commit");
        // A new farm for each pass, so the stored weight starts at 30 both times.
        GridOnFarm f;
        f.conn->connection()->executeScript(QStringLiteral(
            "PRAGMA foreign_keys = ON;"
            "CREATE TABLE Padre (ID INTEGER PRIMARY KEY);"
            "CREATE TABLE Hijo (IDPadre INTEGER REFERENCES Padre (ID) DEFERRABLE INITIALLY DEFERRED);"));
        DataGrid& g = f.grid;
        const qint64 guardada = f.count(QStringLiteral("SELECT rowid FROM Pesajes WHERE GuidPesaje = '{G1}'"));
        // The handler stores the new row itself: 30 + 5 = 35 goes into the stored row, and
        // adoptStoredRow() then tells the grid to take that row in place of inserting its own. All
        // of it happens inside the grid's transaction, so a failed commit undoes the sum as well.
        QObject::connect(&g, &DataGrid::BeforeUpdate, [&](CancelArgs&) {
            auto c = f.conn->connection();
            c->execute(QStringLiteral("UPDATE Pesajes SET Peso = Peso + ? WHERE rowid = ?"), {g.cellValue(g.Row(), cPeso), guardada});
            if (breakCommit)
                c->execute(QStringLiteral("INSERT INTO Hijo VALUES (99)"));
            EXPECT_TRUE(g.adoptStoredRow(guardada));
        });
        ASSERT_TRUE(g.addNew());
        // Kept because both outcomes are checked on this same line, whether it ends as a pending
        // new row or as a second view of the stored one.
        const int fila = g.Row();
        ASSERT_TRUE(g.typeText(fila, cFecha, QStringLiteral("2024-01-10")) && g.leaveCell());
        ASSERT_TRUE(g.typeText(fila, cPeso, QStringLiteral("5")) && g.leaveCell());
        EXPECT_EQ(g.Update(), !breakCommit);
        // Two rows in both passes: on success nothing was inserted, and on failure everything was
        // undone.
        EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes")), 2);
        if (breakCommit) {
            EXPECT_TRUE(g.isPendingNewRow(fila));
            EXPECT_EQ(g.cellText(fila, cPeso), "5");
            // Back to 30: the handler's UPDATE went with the rollback. Had it stayed, saving the
            // pending row again would add the 5 twice.
            EXPECT_EQ(f.count(QStringLiteral("SELECT Peso FROM Pesajes WHERE GuidPesaje = '{G1}'")), 30);
            continue;
        }
        EXPECT_FALSE(g.DataChanged());
        EXPECT_EQ(g.cellText(fila, cPeso), "35");
        EXPECT_EQ(g.cellValue(fila, cGuid).toString(), "{G1}");
        EXPECT_EQ(g.cellText(0, cPeso), "35");
        // Not new any more: a second commit updates the stored row itself.
        EXPECT_FALSE(g.adoptStoredRow(guardada));
    }
}

// A delete the file refuses, at the statement or at the commit, keeps the
// row in the file and in the grid, and its tombstone goes with the rollback.
TEST(DataGrid, RefusedDeleteKeepsTheRow)
{
    // The two moments a delete can fail. In the first the DELETE itself is refused; in the second
    // it succeeds and the transaction then cannot commit.
    const char* cases[] = {"sentencia", "commit"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        GridOnFarm f;
        // A temporary trigger lives on this connection alone and leaves the file's schema as it
        // is. RAISE(ABORT) undoes the statement but keeps the transaction open with the tombstone
        // already written in it, so the grid has to roll back by itself.
        if (QByteArray(c) == "sentencia") {
            f.conn->connection()->execute(QStringLiteral("CREATE TRIGGER temp.NoBorrar BEFORE DELETE ON main.Pesajes "
                                                         "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
        } else {
            f.conn->connection()->executeScript(QStringLiteral(
                "PRAGMA foreign_keys = ON;"
                "CREATE TABLE Padre (ID INTEGER PRIMARY KEY);"
                "CREATE TABLE Hijo (IDPadre INTEGER REFERENCES Padre (ID) DEFERRABLE INITIALLY DEFERRED);"));
            // Runs after the recorder's handler, in the same transaction: the tombstone and the
            // orphan row are both in when the commit is tried.
            QObject::connect(&f.grid, &DataGrid::BeforeDelete, [&](CancelArgs&) {
                f.conn->connection()->execute(QStringLiteral("INSERT INTO Hijo VALUES (99)"));
            });
        }
        DataGrid& g = f.grid;
        const QString peso = g.cellText(1, cPeso);
        EXPECT_FALSE(g.deleteRow(1));
        EXPECT_EQ(f.events.filter(QStringLiteral("Error(")).size(), 1);
        EXPECT_TRUE(f.events.filter(QStringLiteral("AfterDelete")).isEmpty());
        EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes")), 2);
        EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 0);
        EXPECT_EQ(g.cellText(1, cPeso), peso);
        // The view must not have dropped a line for a delete that did not happen. Both numbers
        // include the empty line; if they differed, the row headers would no longer match the
        // rows.
        EXPECT_EQ(g.verticalHeader()->count(), g.model()->rowCount());
    }
}

// A handler that stamps a cell as an edit of the empty line begins starts
// the new row itself: the edit goes on in that row, and no second row (half
// empty) is added and stored on the way.
TEST(DataGrid, HandlerWritingTheEmptyLineStartsOneNewRow)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    // The guard is true for the first edit only: setCellValue() starts the new row, so the line is
    // no longer the empty one when the second cell is edited.
    QObject::connect(&g, &DataGrid::BeforeColEdit, [&](ColEditArgs&) {
        if (g.isAddNewLine(g.Row()))
            g.setCellValue(g.Row(), cModificado, QStringLiteral("2024-06-01"));
    });
    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(g.typeText(2, cFecha, QStringLiteral("05/03/2024")));
    ASSERT_TRUE(g.typeText(2, cPeso, QStringLiteral("41")));
    ASSERT_TRUE(g.Update());
    // Two stored rows and one new. The last count also shows that the handler's date is kept when
    // the row is written, though Modificado is filled in by itself when nobody sets it; LIKE
    // allows for a time after the date.
    EXPECT_EQ(g.ApproxCount(), 3);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes")), 3);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 41 AND Modificado LIKE '2024-06-01%'")), 1);
}

// HoldFields() fixes the layout as it stands, ReBind() reads the data again under it, and
// ClearFields() lets it go. The test follows captions, formats, value lists and an unbound column
// through a rebind and through a change of recordset.
TEST(DataGrid, HoldFieldsAndReBindKeepLayoutAndAddedRows)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.Columns()[cPeso].setCaption(QStringLiteral("Peso (kg)"));
    g.Columns()[cFecha].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    // Added at the end and bound to no field, so there are six columns for five fields; a rebind
    // that made columns from the fields alone would lose it.
    g.Columns().Add(5).setCaption(QStringLiteral("Extra"));
    g.HoldFields();

    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(g.typeText(2, cFecha, QStringLiteral("2024-09-01")));
    ASSERT_TRUE(g.moveTo(0, cPeso));  // the new row is written
    // Leaves row 0 pending at 31 on purpose, so the rebind has an unsaved edit to drop beside a
    // written row to keep.
    ASSERT_TRUE(g.typeText(0, cPeso, QStringLiteral("31")));
    ASSERT_TRUE(g.leaveCell());
    EXPECT_TRUE(g.DataChanged());

    g.ReBind();
    EXPECT_FALSE(g.DataChanged());  // the pending edit is dropped
    EXPECT_EQ(g.cellValue(0, cPeso).toDouble(), 30.0);
    EXPECT_EQ(g.ApproxCount(), 3);  // the row added in the window stays
    // The number format set before HoldFields() is still applied, with the month in Spanish.
    EXPECT_EQ(g.cellText(2, cFecha), QStringLiteral("01-sep-2024"));
    EXPECT_EQ(g.Columns().Count(), 6);
    EXPECT_EQ(g.Columns()[cPeso].Caption(), QStringLiteral("Peso (kg)"));
    EXPECT_EQ(g.Columns()[cAnimal].ValueItems().Count(), 3);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes")), 3);

    // A new recordset under the held layout binds by field name.
    g.setDataSource(f.conn->OpenRecordset(QStringLiteral("SELECT GuidPesaje, Peso FROM Pesajes ORDER BY Fecha")));
    EXPECT_EQ(g.Columns().Count(), 6);
    // Peso is the second field of the new recordset but is still shown in the grid's third column:
    // the binding goes by name, not by position.
    EXPECT_EQ(g.cellValue(0, cPeso).toDouble(), 30.0);
    // The new recordset has no Fecha, so that column stays in the layout without a field.
    EXPECT_FALSE(g.Columns()[cFecha].isBound());

    g.ClearFields();
    // Takes away the columns and the held layout together, which is why the next ReBind() builds
    // them from the recordset's two fields.
    EXPECT_EQ(g.Columns().Count(), 0);
    g.ReBind();  // no held layout: one column per field
    EXPECT_EQ(g.Columns().Count(), 2);
    EXPECT_EQ(g.Columns()[1].Caption(), QStringLiteral("Peso"));
}

// The same grid over an array in memory. A row's edits stay in the grid until the row is
// committed, and then a new row makes the array grow, a changed one is stored in place and a
// deleted one closes the gap.
TEST(DataGrid, ArraySourceStoresRowsInTheArray)
{
    XArrayDB crias;
    // The bounds are first and last index, both included, for rows and then for columns: two rows
    // of three columns, as the column count below confirms.
    crias.ReDim(0, 1, 0, 2);
    crias.setValue(0, 0, QStringLiteral("C-1"));
    crias.setValue(0, 1, -1);
    crias.setValue(1, 0, QStringLiteral("C-2"));
    crias.setValue(1, 1, 0);
    DataGrid g;
    // The grid is given the array's address and writes to it, so the array is declared first and
    // outlives the grid.
    g.setArray(&crias);
    ASSERT_EQ(g.Columns().Count(), 3);
    GridValueItems& sexo = g.Columns()[1].ValueItems();
    sexo.setTranslate(true);
    // Unlike the sorted kind, this list shows its items in the order they were added: Macho,
    // Hembra, Momia. Position 2 is thus the item whose value is 3.
    sexo.setPresentation(dbgComboBox);
    sexo.Add(0, QStringLiteral("Macho"));
    sexo.Add(-1, QStringLiteral("Hembra"));
    sexo.Add(3, QStringLiteral("Momia"));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Hembra"));

    QStringList events;
    QObject::connect(&g, &DataGrid::BeforeUpdate, [&](CancelArgs&) { events << QStringLiteral("BeforeUpdate"); });
    QObject::connect(&g, &DataGrid::AfterInsert, [&] { events << QStringLiteral("AfterInsert"); });

    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(g.typeText(2, 0, QStringLiteral("C-3")));
    ASSERT_TRUE(g.pickFromList(2, 1, 2));  // in item order: Momia
    EXPECT_EQ(crias.Count(1), 2);          // not before the row is written
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(events, (QStringList{"BeforeUpdate", "AfterInsert"}));
    ASSERT_EQ(crias.Count(1), 3);
    EXPECT_EQ(crias.Value(2, 0).toString(), QStringLiteral("C-3"));
    EXPECT_EQ(crias.Value(2, 1).toInt(), 3);

    // The typed name is matched without regard to case and stored as its value, 0. No Update() is
    // called: moving to another row writes this one.
    ASSERT_TRUE(g.typeText(0, 1, QStringLiteral("macho")));
    ASSERT_TRUE(g.moveTo(1, 0));
    EXPECT_EQ(crias.Value(0, 1).toInt(), 0);

    // The rows below move up, so C-2 is now at index 0 and the index of a row is no lasting name
    // for it.
    ASSERT_TRUE(g.deleteRow(0));
    ASSERT_EQ(crias.Count(1), 2);
    EXPECT_EQ(crias.Value(0, 0).toString(), QStringLiteral("C-2"));
}

// A validating list refuses a typed name it does not hold. By default in the
// grid's own words whatever the window answers; a window that takes it as
// one of its errors hears it and may keep it silent. The text stays.
TEST(DataGrid, ValidatingListRefusalIsTheWindowsErrorWhenAsked)
{
    // `asError` says whether the refusal goes through the Error event, `response` is what the
    // window would answer, and `boxes` counts the messages shown. The first case answers 0 and
    // still gets its box, because without the event nobody asks for the answer.
    struct Case {
        const char* name;
        bool asError;
        int response;
        const char* events;  // the Error events heard
        int boxes;
    };
    const Case cases[] = {
        {"grid's rule", false, 0, "", 1},
        {"window's error, silenced", true, 0, "Error(6156)", 0},
        {"window's error, shown", true, 1, "Error(6156)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridOnFarm f;
        DataGrid& g = f.grid;
        g.Columns()[cAnimal].ValueItems().setValidate(true);
        g.setListRefusalIsError(c.asError);
        f.errorResponse = c.response;
        // Typing the unknown name is allowed; the list checks it when the cell is left, which is
        // the step that must fail.
        ASSERT_TRUE(g.typeText(0, cAnimal, QStringLiteral("Dalia")));
        f.events.clear();
        EXPECT_FALSE(g.leaveCell());
        // Joining the matches checks number and content at once: an empty text means no Error was
        // heard, and two of them would not equal one.
        EXPECT_EQ(f.events.filter(QStringLiteral("Error")).join(u' '), QString::fromUtf8(c.events));
        EXPECT_EQ(int(f.dialogs.mensajes().size()), c.boxes);
        EXPECT_TRUE(g.EditActive());
        EXPECT_EQ(g.cellText(0, cAnimal), QStringLiteral("Dalia"));
        EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND IDAnimal = 1")), 1);
    }
}

// First the list by itself, from value to item and from text to item, then the same translation
// through a grid column and down to the file.
TEST(DataGrid, ValueListsTranslateBothWays)
{
    GridValueItems items;
    items.setTranslate(true);
    items.Add(QStringLiteral("5"), QStringLiteral("Ñandú"));
    items.Add(2, QStringLiteral("nube"));
    items.Add(-1, QStringLiteral("Áurea"));
    items.Add(4, QStringLiteral("Zafiro"));
    EXPECT_EQ(items.indexOfValue(5), 0);           // the text "5" and the number 5 are one value
    EXPECT_EQ(items.indexOfValue(true), 2);        // a yes is -1
    EXPECT_EQ(items.indexOfValue(7), -1);
    // Case is ignored for accented letters as well, so ÁUREA finds Áurea.
    EXPECT_EQ(items.indexOfText(QStringLiteral("ÁUREA")), 2);
    items.setPresentation(dbgSortedComboBox);
    // The result holds item indexes in the order shown, not values: the first entry, 2, is the
    // third item added. Sorting changes what is presented and leaves the item indexes as they
    // were.
    EXPECT_EQ(items.presentedOrder(), (std::vector<int>{2, 1, 0, 3}));  // Áurea, nube, Ñandú, Zafiro
    items.setPresentation(dbgComboBox);
    EXPECT_EQ(items.presentedOrder(), (std::vector<int>{0, 1, 2, 3}));

    GridOnFarm f;
    DataGridColumn& animal = f.grid.Columns()[cAnimal];
    animal.ValueItems().Add(9, QStringLiteral("Dalia"));
    // The column's Text and Value belong to the current row, so the row is chosen first.
    ASSERT_TRUE(f.grid.moveTo(1, cAnimal));
    animal.setText(QStringLiteral("dalia"));  // text in, value stored
    EXPECT_EQ(animal.Value().toInt(), 9);
    EXPECT_EQ(animal.Text(), QStringLiteral("Dalia"));
    animal.setValue(77);  // a value no item has shows as it is
    EXPECT_EQ(animal.Text(), QStringLiteral("77"));
    // Both changes were made to the same pending row, so only the last value, 77, reaches the
    // file. The list does not validate here, so a value outside it may be stored.
    ASSERT_TRUE(f.grid.Update());
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE IDAnimal = 77")), 1);
}

// `type` matters most when `format` is empty: it then decides how the value is shown. `name` is
// used as the test's name and has to suit gtest.
struct FormatCase {
    const char* name;
    QVariant value;
    const char* format;
    db::ColumnType type;
    const char* text;
};

class GridFormats : public ::testing::TestWithParam<FormatCase> {};

// formatValue() needs no grid and no farm, so the formats are checked on plain values.
TEST_P(GridFormats, CellText)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(GridFormat::formatValue(c.value, QString::fromUtf8(c.format), c.type), QString::fromUtf8(c.text));
}

// Some results to keep in mind: "#0.###" rounds 0.21666 to 0.217; a date kept as text is read as a
// date before it is formatted; without a format the time is shown when the value is a date with a
// time; a null gives an empty text whatever the format. Currency is shown as $1,234.50, with the
// comma for thousands, although a typed comma is a decimal mark.
INSTANTIATE_TEST_SUITE_P(
    DataGrid, GridFormats,
    ::testing::Values(
        FormatCase{"dia_mes_abreviado", QDate(2024, 3, 5), "dd-MMM-yyyy", db::ColumnType::DateTime, "05-mar-2024"},
        FormatCase{"septiembre", QDate(2024, 9, 15), "dd-MMM-yyyy", db::ColumnType::DateTime, "15-sep-2024"},
        FormatCase{"diciembre_desde_texto", QStringLiteral("2023-12-01"), "dd-MMM-yyyy", db::ColumnType::DateTime,
                   "01-dic-2023"},
        FormatCase{"iso", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "yyyy-MM-dd", db::ColumnType::DateTime,
                   "2024-03-05"},
        FormatCase{"fecha_sin_formato", QDate(2024, 3, 5), "", db::ColumnType::DateTime, "05/03/2024"},
        FormatCase{"fecha_y_hora_sin_formato", QDateTime(QDate(2024, 3, 5), QTime(8, 30)), "",
                   db::ColumnType::DateTime, "05/03/2024 08:30:00"},
        FormatCase{"moneda", 1234.5, "Currency", db::ColumnType::Currency, "$1,234.50"},
        FormatCase{"tres_decimales", 0.21666, "#0.###", db::ColumnType::Real, "0.217"},
        FormatCase{"real_sin_formato", 45.5, "", db::ColumnType::Real, "45.5"},
        FormatCase{"entero", qlonglong(12), "", db::ColumnType::Integer, "12"},
        FormatCase{"si_no", true, "", db::ColumnType::Boolean, "Sí"},
        FormatCase{"nulo", QVariant(), "dd-MMM-yyyy", db::ColumnType::DateTime, ""},
        FormatCase{"texto", QStringLiteral("Lacaune"), "", db::ColumnType::Text, "Lacaune"}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// Widths and heights are given in twips, 1440 to the inch, and turned into pixels by the screen's
// resolution. The first checks use the real screen, the table fixed resolutions, and the rest the
// grid itself.
TEST(DataGrid, MeasuresInTwipsAndTabletMode)
{
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    EXPECT_EQ(Twips::toPixels(1440), dpi);
    EXPECT_EQ(Twips::toPixels(720), qRound(dpi / 2.0));
    struct {
        int twips;
        double dpi;
        int pixels;
    } const measures[] = {{1440, 96, 96}, {1500, 96, 100}, {320, 96, 21}, {1500, 120, 125}, {15, 144, 2}, {0, 96, 0}};
    // Pixels are twips * dpi / 1440, rounded: 1500 at 96 gives 100, 320 at 96 gives 21.33 and so
    // 21, and 15 at 144 gives 1.5 and so 2. Rounding loses something on the way back, so one
    // pixel's worth of twips is allowed: 21 pixels at 96 come back as 315, within 15 of 320.
    for (const auto& m : measures) {
        EXPECT_EQ(Twips::toPixels(m.twips, m.dpi), m.pixels) << m.twips << " twips at " << m.dpi;
        EXPECT_NEAR(Twips::fromPixels(m.pixels, m.dpi), m.twips, 1440 / m.dpi) << m.pixels << " px";
    }

    GridOnFarm f;
    f.grid.Columns()[cPeso].setWidth(1500);
    EXPECT_EQ(f.grid.columnWidth(cPeso), Twips::toPixels(1500));
    EXPECT_TRUE(f.grid.isColumnHidden(cGuid));
    // Tablet mode sets the font of the cells and of the header and makes the rows 320 twips high;
    // the view's own section size has to follow, or RowHeight() would report a height that is not
    // shown.
    f.grid.setTabletMode(true);
    EXPECT_EQ(f.grid.font().pointSize(), 12);
    EXPECT_EQ(f.grid.horizontalHeader()->font().pointSize(), 12);
    EXPECT_EQ(f.grid.RowHeight(), 320);
    EXPECT_EQ(f.grid.verticalHeader()->defaultSectionSize(), Twips::toPixels(320));
}

// A column's tip shows over its cells only, the new line's included.
TEST(DataGrid, ACellTipShowsOverItsColumnOnly)
{
    GridOnFarm f;
    f.grid.Columns()[cPeso].setCellTip(QStringLiteral("Se suma al del día"));
    const QAbstractItemModel* m = f.grid.model();
    // Rows 0 and 1 are stored and row 2 is the empty line. Another column must give no value at
    // all for the tip, not an empty text.
    for (int row : {0, 1, 2}) {
        EXPECT_EQ(m->index(row, cPeso).data(Qt::ToolTipRole).toString(), "Se suma al del día") << row;
        EXPECT_FALSE(m->index(row, cFecha).data(Qt::ToolTipRole).isValid()) << row;
    }
}

// The locks are put on one after another and never taken off, so each check uses an action that
// the earlier locks still allowed.
TEST(DataGrid, LockedAndReadOnlyCellsRefuseEdits)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.Columns()[cPeso].setLocked(true);
    EXPECT_FALSE(g.typeText(0, cPeso, QStringLiteral("1")));
    EXPECT_TRUE(f.events.isEmpty());  // no BeforeColEdit for a locked column
    // Fecha is not locked itself, so this refusal comes from the grid as a whole.
    g.setAllowUpdate(false);
    EXPECT_FALSE(g.typeText(0, cFecha, QStringLiteral("1/1/2024")));
    g.setAllowDelete(false);
    EXPECT_FALSE(g.deleteRow(0));
    g.setAllowAddNew(false);
    EXPECT_FALSE(g.addNew());
    // With adding switched off the empty line disappears: two lines, where there would otherwise
    // be three.
    EXPECT_EQ(g.displayRowCount(), 2);

    g.setDataSource(f.conn->OpenRecordset(QStringLiteral("SELECT Peso * 2 AS Doble FROM Pesajes")));
    EXPECT_FALSE(g.typeText(0, 0, QStringLiteral("3")));  // an expression is never written back
}

// A recordset over a join can be edited once its base table is named: cells of that table are
// written, and looked-up cells are held in the grid and reach no table. The test changes, inserts
// and deletes entries this way and checks after each that Embrion is as it was.
TEST(DataGrid, NamedBaseTableWritesItsOwnColumnsAndHoldsLookedUpOnes)
{
    GridOnFarm f;
    auto& c = *f.conn->connection();
    c.execute(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre) VALUES (7, 'E1', 5)"));
    c.execute(QStringLiteral("INSERT INTO EmbrionKardexEntrada (Fecha, IDEmbrion, Valor) VALUES ('2024-03-01', 7, 500)"));
    // No key of the entry among the columns: the rows are found by the
    // entry's rowid, read through its alias.
    const QString sql = QStringLiteral(
        "SELECT a.Fecha, e.Nombre AS NombreEmbrion, e.IDPadre, a.Valor, a.IDEmbrion FROM EmbrionKardexEntrada a"
        " LEFT JOIN Embrion e ON e.IDEmbrion = a.IDEmbrion");
    DataGrid& g = f.grid;
    g.setDataSource(f.conn->OpenRecordset(sql));
    EXPECT_FALSE(g.typeText(0, 1, QStringLiteral("E2")));  // unnamed, a join stays read-only
    EXPECT_FALSE(g.typeText(0, 3, QStringLiteral("1")));

    // The same query as before with the base table as third argument; that name alone makes the
    // difference between refusing the edits and taking them.
    g.setDataSource(f.conn->OpenRecordset(sql, {}, QStringLiteral("EmbrionKardexEntrada")));
    // Column 1 comes from Embrion and column 3 from the entry. Both are accepted in one pending
    // row, and the write has to sort them out: 700 is stored, E2 is just shown.
    ASSERT_TRUE(g.typeText(0, 1, QStringLiteral("E2")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.typeText(0, 3, QStringLiteral("700")));
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM EmbrionKardexEntrada WHERE Valor = 700")), 1);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1'")), 1);  // never written
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("E2"));  // held for whoever owns Embrion

    // A new row: only the entry is inserted; the held cells stay shown.
    ASSERT_TRUE(g.addNew());
    ASSERT_TRUE(g.typeText(1, 0, QStringLiteral("2024-03-02")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.typeText(1, 1, QStringLiteral("E9")));
    ASSERT_TRUE(g.leaveCell());
    // Gives the new entry its embryo by value, with no cell opened. The E9 typed above stays on
    // show even though embryo 7 is still called E1 in the file.
    g.setCellValue(1, 4, 7);
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM EmbrionKardexEntrada")), 2);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Embrion")), 1);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("E9"));

    // The delete picks the row by its own rowid.
    ASSERT_TRUE(g.deleteRow(0));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM EmbrionKardexEntrada WHERE Valor = 700")), 0);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM EmbrionKardexEntrada")), 1);

    // With the base table's key selected, the key picks the row.
    c.execute(QStringLiteral("INSERT INTO EmbrionKardexInventario (Fecha, IDEmbrion, Valor) VALUES ('2024-03-01', 7, 10)"));
    // Here the name comes from a subquery and not from a join, so it is an expression; it is held
    // in the same way while Valor is written.
    g.setDataSource(f.conn->OpenRecordset(
        QStringLiteral("SELECT a.Fecha, (SELECT Nombre FROM Embrion WHERE IDEmbrion = a.IDEmbrion) AS NombreEmbrion,"
                       " a.Valor, a.IDEmbrionKardexInventario FROM EmbrionKardexInventario a"),
        {}, QStringLiteral("EmbrionKardexInventario")));
    ASSERT_TRUE(g.typeText(0, 1, QStringLiteral("E5")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.typeText(0, 2, QStringLiteral("11")));
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(f.count(QStringLiteral("SELECT Valor FROM EmbrionKardexInventario")), 11);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1'")), 1);
}

// The handler sees one key at a time and may change KeyAscii: 0 swallows the key, another value
// takes its place. From "la-caune" the dash is dropped, the rest becomes capitals, and the width
// of 5 stops it at LACAU. The swallowed dash uses up no place; if it did, the result would be
// LACA.
TEST(DataGrid, KeyPressCanSwallowOrChangeKeysAndDataWidthLimits)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.setDataSource(f.conn->OpenRecordset(QStringLiteral("SELECT Nombre FROM Razas")));
    g.Columns()[0].setDataWidth(5);
    QObject::connect(&g, &DataGrid::KeyPress, [](KeyPressArgs& k) {
        if (k.KeyAscii == '-')
            k.KeyAscii = 0;
        else
            k.KeyAscii = QChar(k.KeyAscii).toUpper().unicode();
    });
    ASSERT_TRUE(g.addNew());
    // ApproxCount() is the index of the empty line, whatever number of breeds the table already
    // has.
    ASSERT_TRUE(g.typeText(g.ApproxCount(), 0, QStringLiteral("la-caune")));
    EXPECT_EQ(g.cellText(g.Row(), 0), QStringLiteral("LACAU"));
}


// Runs real key events through a visible window. They have to raise the same events, in the same
// order, as the calls typeText(), leaveCell() and moveTo() do in the cases above.
TEST(DataGrid, KeysOnTheViewTakeTheSamePath)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, cPeso));
    // The first key goes to the grid, opens the editor and becomes its text in place of the old
    // 30; the focus then passes to the editor, which gets the second key. The result is 75.
    QTest::keyClicks(&g, QStringLiteral("7"));
    ASSERT_TRUE(g.EditActive());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &g);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits on a queued call
    EXPECT_EQ(g.cellValue(0, cPeso).toDouble(), 75.0);
    EXPECT_TRUE(g.DataChanged());
    QTest::keyClick(&g, Qt::Key_Down);  // leaving the row writes it
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(f.events, (QStringList{"BeforeColEdit(2)", "BeforeColUpdate(2)", "AfterColUpdate(2)", "AfterColEdit(2)",
                                     "BeforeUpdate", "AfterUpdate"}));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND Peso = 75")), 1);
}

// Tab out of a row's last cell writes the row and opens the next row's list
// cell; Return there picks the entry typed and closes that editor once, even
// when the pick's handler shows a box (a modal loop runs the editor's queued
// close and its deferred delete under the pick).
TEST(DataGrid, ReturnInAListCellRightAfterTabToTheNextRow)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    int cajas = 0;
    // Counts the picks and stands in for a message box: the nested loop runs for 10 ms inside the
    // handler, so events queued for the editor are delivered while the pick is still being
    // handled.
    QObject::connect(&g, &DataGrid::ComboSelect, [&cajas](int) {
        ++cajas;
        QEventLoop caja;
        QTimer::singleShot(10, &caja, &QEventLoop::quit);
        caja.exec();
    });
    g.resize(600, 300);
    g.show();
    // The keys are sent to QApplication::focusWidget(), which is set only while the application
    // has an active window, so the test waits for that and not just for the window to show.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, cPeso));
    QTest::keyClicks(&g, QStringLiteral("3"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    // Peso is the last visible cell of row 0, so Tab has to write the row with 33 and go on to the
    // first cell of row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(1, int(cAnimal)));
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G1}' AND Peso = 33")), 1);
    ASSERT_TRUE(g.EditActive());
    auto* combo = qobject_cast<QComboBox*>(g.indexWidget(g.model()->index(1, cAnimal)));
    ASSERT_NE(combo, nullptr);
    // The editor opened on the cell's present name; selecting it makes the typed name replace it
    // and not follow it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Bruno"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Longer than the 10 ms of the handler's loop, so that a second pick or a late close would
    // have happened by the time of the checks.
    QTest::qWait(50);
    EXPECT_EQ(cajas, 1);
    EXPECT_FALSE(g.EditActive());
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(1, int(cAnimal)));
    EXPECT_EQ(g.cellText(1, cAnimal), QStringLiteral("Bruno"));
    // Up leaves row 1 and so writes it, which shows that the pick went into the row and not just
    // into the cell's text.
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G2}' AND IDAnimal = 3")), 1);
}

// A list cell's drop-down reads whole however narrow its column: as wide as
// its longest entry, within the screen.
TEST(DataGrid, ALongListReadsWholeInItsDropDown)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    const QString larga = QStringLiteral("Parto con la cría muerta y la placenta retenida");
    const QString muyLarga = QString(400, QLatin1Char('M'));
    // 600 twips are 40 pixels at 96 dpi, far narrower than either text, so a list that took its
    // width from the column would cut them.
    g.Columns()[cAnimal].setWidth(600);
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    // The first text has to be shown whole; the second, 400 letters, is wider than a screen and
    // tests the upper limit.
    for (const QString& texto : {larga, muyLarga}) {
        SCOPED_TRACE(texto.size());
        g.Columns()[cAnimal].ValueItems().Add(9, texto);
        g.setFocus();
        g.setCurrentIndex(g.model()->index(0, cAnimal));
        QTest::keyClicks(&g, QStringLiteral("P"));
        auto* combo = qobject_cast<QComboBox*>(g.indexWidget(g.model()->index(0, cAnimal)));
        ASSERT_NE(combo, nullptr);
        // Makes sure the case is a real one: were the cell already as wide as the text, the checks
        // on the list would prove nothing.
        ASSERT_LT(combo->width(), combo->fontMetrics().horizontalAdvance(larga));
        combo->showPopup();
        QWidget* lista = combo->view()->window();
        ASSERT_TRUE(lista->isVisible());
        const int pantalla = combo->screen()->availableGeometry().width();
        // The list must be as wide as its text or, when that does not fit, come within 40 pixels
        // of the screen's width; the next check keeps it from going past the screen.
        EXPECT_GE(lista->width(), std::min(combo->fontMetrics().horizontalAdvance(texto), pantalla - 40));
        EXPECT_LE(lista->width(), pantalla);
        combo->hidePopup();
        // Closes the editor before its item is taken away. The removal brings the list back to
        // three items, so the next pass adds value 9 again without a duplicate.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        g.Columns()[cAnimal].ValueItems().Remove(g.Columns()[cAnimal].ValueItems().Count() - 1);
    }
}

// Typing into the empty line with keys: Tab goes along the new row (the row
// is not left, so not written), and a refused cell opens again on the text
// typed, the cursor where it was.
TEST(DataGrid, TabAlongANewRowAndARefusedCellKeepsItsText)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    g.setCurrentIndex(g.model()->index(2, cFecha));
    QTest::keyClicks(&g, QStringLiteral("0"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5/03/2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(2, int(cPeso)));
    EXPECT_TRUE(g.EditActive());
    EXPECT_EQ(g.cellValue(2, cFecha).toDate(), QDate(2024, 3, 5));
    EXPECT_FALSE(f.events.contains(QStringLiteral("BeforeUpdate")));

    // Set while the Peso editor is already open: the handler reads it when Tab tries to leave the
    // cell.
    f.cancelColUpdate = 1;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(2, int(cPeso)));
    // Asked for again because the cell was closed and reopened, so the editor that got the keys
    // may no longer exist.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("99"));

    f.cancelColUpdate = 0;
    // The stored weight has to be 41, so the new keys must replace the refused 99; were they added
    // to it, the cell would read 9941.
    QTest::keyClicks(editor, QStringLiteral("41"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.Update());
    EXPECT_EQ(f.count(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Fecha = '2024-03-05' AND Peso = 41")), 1);
}

}  // namespace

// A row typed on the empty line with keys: Tab goes to the next cell of that
// row (not to the empty line below it), the row is written once, when it is
// left, and Escape on a new row drops it with the cursor where the grid is.
TEST(DataGrid, KeysTypeANewRowCellByCellWithTab)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.setDataSource(f.conn->OpenRecordset(QStringLiteral("SELECT IDAnimal, Fecha, Peso FROM Pesajes WHERE IDAnimal = -1")));
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, 0));
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 19");
    // Looks up the focus for each character: the first one goes to the grid and opens the editor,
    // and the ones after it have to go to that editor.
    auto escribir = [](const QString& texto) {
        for (QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    };
    escribir(QStringLiteral("19"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.cellValue(0, 0).toInt(), 19);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Col(), 1);
    // The grid's own row and the view's current index are kept apart, so both are checked: Tab
    // must move neither of them to the line below.
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(f.count(contar), 0);
    // Moves within the same row through the view, as a click does. The row is not left, so animal
    // 19 must still be missing from the file afterwards.
    g.setCurrentIndex(g.model()->index(0, 2));
    escribir(QStringLiteral("31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.cellValue(0, 0).toInt(), 19);
    EXPECT_EQ(g.cellValue(0, 2).toDouble(), 31.0);
    EXPECT_EQ(f.count(contar), 0);
    QTest::keyClick(&g, Qt::Key_Down);  // leaving the row writes it
    EXPECT_EQ(f.count(contar), 1);
    EXPECT_EQ(g.Row(), 1);
    escribir(QStringLiteral("8"));
    // Two Escapes: the first goes to the editor and ends the cell, the second goes to the grid and
    // drops the row just begun.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(&g, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.currentIndex().row(), g.Row());
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 8")), 0);
}

// An entry grid starts on an empty result: the new line must stay pending
// until its commit, not reach the file as an empty row at the first key.
TEST(DataGrid, TheNewLineOfAnEmptyResultWaitsForItsCommit)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM Pesajes");
    // The second pass holds the layout and binds again first, since the empty line is set up anew
    // by ReBind().
    for (bool rebind : {false, true}) {
        g.setDataSource(f.conn->OpenRecordset(
            QStringLiteral("SELECT IDAnimal, Fecha, Peso FROM Pesajes WHERE IDAnimal = -1")));
        if (rebind) {
            g.HoldFields();
            g.ReBind();
        }
        // Read afresh in each pass, because the first one leaves a row behind: 2 to 3, then 3 to
        // 4.
        const auto antes = f.count(contar);
        ASSERT_TRUE(g.typeText(0, 2, QStringLiteral("3")));
        ASSERT_TRUE(g.leaveCell());
        EXPECT_EQ(f.count(contar), antes) << "rebind " << rebind;
        g.setDataChanged(false);  // dropped: nothing was written
        EXPECT_EQ(f.count(contar), antes) << "rebind " << rebind;
        ASSERT_TRUE(g.typeText(0, 2, QStringLiteral("4")));
        ASSERT_TRUE(g.Update());
        EXPECT_EQ(f.count(contar), antes + 1) << "rebind " << rebind;
    }
}

namespace {

// A column's tip shows over each of its cells, the new-row line included, and
// nowhere else.
TEST(DataGrid, CellTipsBelongToTheirColumn)
{
    GridOnFarm f;
    DataGrid& g = f.grid;
    g.Columns()[cPeso].setCellTip(QStringLiteral("Kilos vivos"));
    QAbstractItemModel* m = g.model();
    // rowCount() includes the empty line, so the loop reaches it without naming its index.
    for (int row = 0; row < m->rowCount(); ++row) {
        EXPECT_EQ(m->data(m->index(row, cPeso), Qt::ToolTipRole).toString(), QStringLiteral("Kilos vivos")) << row;
        EXPECT_FALSE(m->data(m->index(row, cAnimal), Qt::ToolTipRole).isValid()) << row;
    }
    // A null text takes the tip away: the model then gives no value, and the view has nothing to
    // show.
    g.Columns()[cPeso].setCellTip(QString());
    EXPECT_FALSE(m->data(m->index(0, cPeso), Qt::ToolTipRole).isValid());
}

}  // namespace
