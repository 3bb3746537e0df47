// The ADO-shaped connection and its client-side recordsets.
#include "DbTestUtil.h"

#include "core/db/AdoConnection.h"
#include "core/db/SqlFunctions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace dbtest;
namespace err = db::err;

namespace {

// The tests count on the same starting rows, such as three in Pesajes and two in Notas, so a test
// opens its own farm here instead of sharing a connection.
std::shared_ptr<adodb::Connection> openAdo()
{
    return std::make_shared<adodb::Connection>(openFarm(makeFarm()));
}

// Reads through the underlying db connection and not through a recordset, so the answer is what
// the tables hold, while a pending edit still sits in the recordset's cache. Being the same
// connection, it also sees writes inside an open transaction.
qlonglong scalar(adodb::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.connection()->scalar(sql, params).toLongLong();
}

}  // namespace

// Follows a grid's calls by row and column index: setValue changes the cached row, commitRow
// writes it, revertRow drops it and deleteRow acts on the table at once.
TEST(Ado, GridEditsCommitPerRow)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, IDAnimal, Fecha, Peso FROM Pesajes ORDER BY IDPesaje"));
    ASSERT_EQ(rs->rowCount(), 3);
    ASSERT_EQ(rs->columnCount(), 4);
    EXPECT_EQ(rs->columnName(2), QStringLiteral("Fecha"));
    EXPECT_EQ(rs->columnType(2), db::ColumnType::DateTime);

    rs->setValue(0, 3, QStringLiteral("51.5"));
    EXPECT_TRUE(rs->isRowDirty(0));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 51.5")), 0);  // not yet
    rs->commitRow(0);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 51.5")), 1);

    // The new row goes after the last one, so with three rows loaded its index is 3. Nothing is in
    // the table until commitRow.
    const int row = rs->insertRow();
    EXPECT_TRUE(rs->isRowNew(row));
    rs->setValue(row, 1, 2);
    rs->setValue(row, 2, QDate(2024, 3, 10));
    rs->setValue(row, 3, 83.0);
    // A refused value must leave the cell as it was: the date set two lines earlier is still there
    // after the commit.
    EXPECT_DB_ERROR(rs->setValue(row, 2, QStringLiteral("ayer")), err::kConversion);
    rs->commitRow(row);
    EXPECT_FALSE(rs->isRowNew(row));
    // IDPesaje was not set by hand. The commit has to read the generated key back into the cached
    // row, or later edits of that row could not find it in the table.
    EXPECT_EQ(rs->value(row, 0).toLongLong(), 4);  // the key the insert gave
    EXPECT_EQ(rs->value(row, 2).toDate(), QDate(2024, 3, 10));

    // Reverting a row that was not saved removes it altogether, so the count goes from 5 back to
    // 4: the three loaded rows and the one committed above.
    const int dropped = rs->insertRow();
    rs->setValue(dropped, 3, 1.0);
    rs->revertRow(dropped);
    EXPECT_EQ(rs->rowCount(), 4);

    // No commitRow follows: the delete reaches the table by itself, and 4 - 1 leaves 3 rows in
    // both the cache and the table.
    rs->deleteRow(1);
    EXPECT_EQ(rs->rowCount(), 3);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes")), 3);
}

// A fraction typed or computed into a whole-number column is converted as
// the runtime converts it: a half to the even neighbour, the rest to the nearest.
TEST(Ado, AFractionInAWholeNumberColumnRoundsItsHalfToEven)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, IDAnimal, Fecha, Peso FROM Pesajes ORDER BY IDPesaje"));
    ASSERT_EQ(rs->columnType(1), db::ColumnType::Integer);
    // A stored value of -99 marks an input that must be refused, here the text with a decimal
    // comma. The other entries give the whole number expected back: 2.5 lies midway between 2 and
    // 3 and goes to 2, 3.5 goes to 4, and 2.6 has a nearest neighbour, 3.
    const struct {
        QVariant typed;
        qlonglong stored;
    } cases[] = {
        {QStringLiteral("2.5"), 2}, {QStringLiteral("3.5"), 4}, {QStringLiteral("2,5"), -99},
        {2.5, 2},   {3.5, 4},   {-2.5, -2}, {2.6, 3}, {0.5, 0}, {1.5, 2}, {QStringLiteral("41.5"), 42},
        {40.5, 40}, {40.7, 41}, {7.0, 7},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toString().toStdString());
        if (k.stored == -99) {
            EXPECT_DB_ERROR(rs->setValue(0, 1, k.typed), err::kConversion);
            continue;
        }
        // The rounding happens when the value is set, so it can be read back without a commit.
        // Values such as -2 or 42 stay in the cache and are overwritten before the row is saved.
        rs->setValue(0, 1, k.typed);
        EXPECT_EQ(rs->value(0, 1).toLongLong(), k.stored);
    }
    // The loop left 7 in the cell. Setting 2.5 again and committing shows that the table receives
    // the rounded 2 and not the fraction.
    rs->setValue(0, 1, 2.5);
    rs->commitRow(0);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT IDAnimal FROM Pesajes WHERE IDPesaje = ?"), {rs->value(0, 0)}), 2);
}

// Follows the cursor side of the recordset: fields go by name on the current row, and moving off a
// changed row saves it without a call to Update.
TEST(Ado, RecordsetSurfaceMovesClonesAndCommitsOnLeave)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT * FROM Notas ORDER BY Fecha"));
    EXPECT_EQ(rs->RecordCount(), 2);
    // Positions count from 1, while the row indexes of the grid calls count from 0.
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // The clone is taken before the edit, so finding UNO in it proves shared rows and not a copy
    // made at cloning time. Its field name in lower case also shows that names match without
    // regard to case.
    auto copy = rs->Clone();
    rs->setValue(QStringLiteral("Texto"), QStringLiteral("UNO"));
    EXPECT_EQ(rs->EditMode(), adodb::adEditInProgress);
    EXPECT_EQ(copy->value(QStringLiteral("texto")).toString(), QStringLiteral("UNO"));  // clones share the rows
    rs->MoveNext();  // leaving a changed row saves it, as ADO does
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Notas WHERE Texto = 'UNO'")), 1);
    // The cursor is on the second note, "dos". The bookmark must still lead there after AddNew has
    // moved the cursor to a third row.
    const qint64 mark = rs->Bookmark();
    rs->AddNew();
    rs->setValue(QStringLiteral("Texto"), QStringLiteral("tres"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(QStringLiteral("Texto")).toString(), QStringLiteral("dos"));
    // From the second of three rows, the first move reaches "tres" and the second goes past the
    // end, where reading a field raises an error instead of giving an empty value.
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_DB_ERROR(rs->value(QStringLiteral("Texto")), err::kNoCurrentRecord);
    EXPECT_DB_ERROR(rs->Fields(QStringLiteral("NoExiste")), err::kItemNotFound);
}

// Execute gives a recordset for a query and a null pointer for a statement without rows, whose
// affected count comes back through the last argument. Engine errors arrive under the general ADO
// number.
TEST(Ado, ExecuteAndCommandsRaiseEFail)
{
    auto c = openAdo();
    auto rs = c->Execute(QStringLiteral("SELECT Nombre FROM Animales WHERE Sexo = ? ORDER BY Nombre"), {-1});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    // Recordsets from Execute refuse edits, unlike those from OpenRecordset: Supports answers
    // false and AddNew raises.
    EXPECT_FALSE(rs->Supports());
    EXPECT_DB_ERROR(rs->AddNew(), 3251);

    qint64 n = -1;
    EXPECT_FALSE(c->Execute(QStringLiteral("UPDATE Animales SET Peso = 1 WHERE Sexo = ?"), {-1}, &n));
    EXPECT_EQ(n, 2);
    // Two numbers of the same error are checked, so it is caught by hand: number holds the general
    // failure and nativeNumber the precise cause, a key already taken. ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        c->Execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'x')"));
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, err::kAdoFailure);
        EXPECT_EQ(e.nativeNumber, err::kDuplicateKey);
    }

    // With no CommandType set, a bare view name as CommandText is opened as a source of rows.
    c->connection()->executeScript(QStringLiteral("CREATE VIEW vw_DisponibleKardex AS SELECT * FROM Pesajes"));
    adodb::Command cmd;
    cmd.setActiveConnection(c);
    cmd.CommandText = QStringLiteral("vw_DisponibleKardex");
    EXPECT_EQ(cmd.Execute()->RecordCount(), 3);
    cmd.CommandText = QStringLiteral("SELECT * FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ?");
    cmd.CommandType = adodb::adCmdText;
    // Parameters fill the question marks in the order they are appended. Animal 1 has two
    // weighings, and one of them falls on or after 1 February 2024.
    cmd.appendParameter(1);
    cmd.appendParameter(QDate(2024, 2, 1));
    EXPECT_EQ(cmd.Execute()->RecordCount(), 1);
    cmd.CommandText = QStringLiteral("no_existe");
    cmd.CommandType = adodb::adCmdStoredProc;
    // Cleared so that the two values of the previous query do not go along with the unknown
    // procedure name.
    cmd.Parameters.clear();
    EXPECT_DB_ERROR(cmd.Execute(), err::kAdoFailure);

    // Closing the connection also ends the recordsets opened on it: rs was usable until here and
    // now raises.
    c->Close();
    EXPECT_EQ(c->State(), adodb::adStateClosed);
    EXPECT_DB_ERROR(rs->RecordCount(), err::kInvalidObject);
}

// Clones share rows but each cursor answers for its own edits: a pending row is saved when the
// cursor that changed it leaves, not when another one passes over it.
TEST(Ado, CloneMovesNeverCommitAnotherCursorsEdit)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, Peso FROM Pesajes ORDER BY IDPesaje"));
    rs->setValue(0, 1, 49.0);  // the bound cursor's pending row, as a grid leaves it
    auto lookup = rs->Clone();
    // The clone goes to row 2, back to 1, then to row 0, and its last move leaves row 0, the very
    // row with the pending edit. Saving there would write a half-typed grid row.
    lookup->setBookmark(rs->bookmarkAt(2));  // a lookup inside a fetch
    lookup->MovePrevious();
    lookup->MoveFirst();
    lookup->MoveNext();
    EXPECT_TRUE(rs->isRowDirty(0));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 49")), 0);

    rs->MoveNext();  // the owner leaving still saves, as ADO does
    EXPECT_FALSE(rs->isRowDirty(0));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 49")), 1);

    // A clone's own edit is its own to save on leave.
    lookup->MoveFirst();
    lookup->setValue(QStringLiteral("Peso"), 48.0);
    // The roles are swapped: rs steps onto the row the clone changed and leaves it, and the row
    // must stay dirty until the clone itself moves on.
    rs->MoveFirst();
    rs->MoveLast();
    EXPECT_TRUE(lookup->isRowDirty(0));
    lookup->MoveNext();
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 48")), 1);
}

// bookmarkAt and rowOfBookmark are inverses of each other and leave the current row alone, so a
// grid can ask about rows it is not on.
TEST(Ado, BookmarksOfAnyRowWithoutMoving)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, Peso FROM Pesajes ORDER BY IDPesaje"));
    auto walker = rs->Clone();
    QList<qint64> walked;
    // The clone collects the bookmarks by walking, which gives a reference to compare with and
    // keeps rs on its first row.
    for (walker->MoveFirst(); !walker->Eof(); walker->MoveNext())
        walked << walker->Bookmark();
    ASSERT_EQ(walked.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rs->bookmarkAt(i), walked[i]);
        EXPECT_EQ(rs->rowOfBookmark(walked[i]), i);
    }
    EXPECT_EQ(rs->currentRow(), 0);

    // With the middle of three rows gone, the third moves from index 1 + 1 to 1 and the inserted
    // row takes index 2. Bookmarks follow the row and not its position.
    rs->deleteRow(1);
    const int added = rs->insertRow();
    EXPECT_EQ(rs->rowOfBookmark(walked[1]), -1);
    EXPECT_EQ(rs->rowOfBookmark(walked[2]), 1);
    // Positions count from 1, hence the added one. The row has a bookmark although it was not
    // saved.
    rs->setAbsolutePosition(added + 1);
    EXPECT_EQ(rs->bookmarkAt(added), rs->Bookmark());
    EXPECT_EQ(rs->rowOfBookmark(rs->Bookmark()), added);
    EXPECT_DB_ERROR(rs->bookmarkAt(added + 1), err::kNoCurrentRecord);
    // Going to a deleted row raises, whereas asking for its index gives -1.
    EXPECT_DB_ERROR(rs->setBookmark(walked[1]), 3001);
}

// The stamps are filled in by the write itself, even when the query behind the recordset does not
// select those columns.
TEST(Ado, EditsStampModificadoAndNewRowsGetGuidAndCreado)
{
    auto c = openAdo();
    addSyncedTable(*c->connection());
    // The test clock is shared by the whole process, so it is put back in a destructor, which also
    // runs when the test ends early.
    struct ClockReset {
        ~ClockReset() { db::setClockForTests(nullptr); }
    } reset;
    db::setClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });

    // The query leaves out the GUID and the stamps: the write fills them.
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDParto, IDAnimal, Corderos FROM Partos ORDER BY IDParto"));
    rs->AddNew();
    rs->setValue(QStringLiteral("IDAnimal"), 2);
    rs->Update();
    const QVariant id = rs->value(QStringLiteral("IDParto"));
    // Reads the row straight from the table. Joining the stamps to an empty text makes them come
    // back as the stored characters, with no date conversion in between.
    auto row = [&](const QVariant& key) {
        auto st = c->connection()->prepare(
            QStringLiteral("SELECT GuidParto, Creado || '', Modificado || '' FROM Partos WHERE IDParto = ?"));
        st.bindAll({key});
        EXPECT_TRUE(st.next());
        return QStringList{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
    };
    QStringList r = row(id);
    // A random GUID in braces and upper case: the third group starts with 4 for the version and
    // the fourth with 8, 9, A or B for the variant.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"))
                    .match(r[0])
                    .hasMatch())
        << r[0].toStdString();
    EXPECT_EQ(r[1], QStringLiteral("2024-05-06 07:08:09"));
    EXPECT_EQ(r[2], QStringLiteral("2024-05-06 07:08:09"));

    // A later time than before, so an update that wrongly kept or reused the first stamp would
    // show.
    db::setClockForTests([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0, 0)); });
    rs->MoveFirst();
    rs->setValue(QStringLiteral("Corderos"), 3);
    rs->Update();
    r = row(1);
    EXPECT_EQ(r[0], QStringLiteral("{P1}"));
    EXPECT_EQ(r[1], QStringLiteral("2020-01-01"));  // Creado stays
    EXPECT_EQ(r[2], QStringLiteral("2024-06-01 10:00:00"));

    // A Modificado the caller sets is kept.
    auto withStamp = c->OpenRecordset(QStringLiteral("SELECT IDParto, Modificado FROM Partos WHERE IDParto = 1"));
    // The clock still says 1 June 2024, so reading 2023-01-02 back shows that the given date won
    // over the automatic stamp.
    withStamp->setValue(QStringLiteral("Modificado"), QDate(2023, 1, 2));
    withStamp->Update();
    EXPECT_EQ(row(1)[2], QStringLiteral("2023-01-02"));
}

// A recordset marks a row as saved at commitRow and does not learn of a later rollback by itself.
// The caller has to say so with undoCommit, or the edit would be lost while looking saved.
TEST(Ado, CommitRolledBackWithItsTransactionIsPendingAgain)
{
    auto c = openAdo();
    auto conn = c->connection();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, Peso FROM Pesajes ORDER BY IDPesaje"));
    {
        // The transaction is left without a commit, so its destructor rolls the update back.
        db::Transaction tx(conn);
        rs->setValue(0, 1, 60.0);
        rs->commitRow(0);
        EXPECT_FALSE(rs->isRowDirty(0));
    }  // rolled back
    rs->undoCommit(0);
    EXPECT_TRUE(rs->isRowDirty(0));
    EXPECT_EQ(rs->value(0, 1).toDouble(), 60.0);  // as typed, still to save
    // The undo must bring back the original value too: reverting gives 50, not the 60 that was
    // rolled back.
    rs->revertRow(0);
    EXPECT_EQ(rs->value(0, 1).toDouble(), 50.0);  // the cache holds the file's value again

    const int added = rs->insertRow();
    rs->setValue(added, 1, 70.0);
    {
        db::Transaction tx(conn);
        rs->commitRow(added);
    }
    // The row must count as new again, not just as changed, since the next commit has to insert
    // it: there is no row in the table to update.
    rs->undoCommit(added);
    EXPECT_TRUE(rs->isRowNew(added));
    rs->commitRow(added);  // saved once, outside any transaction
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 70")), 1);
    rs->undoCommit(added);  // nothing to undo: a no-op
    EXPECT_FALSE(rs->isRowDirty(added));
    EXPECT_EQ(rs->rowCount(), 4);
}
