// The DAO-shaped database over a real keyed farm file.
#include "DbTestUtil.h"

#include "core/db/DaoDatabase.h"
#include "core/db/SqlFunctions.h"

#include <gtest/gtest.h>

using namespace dbtest;
namespace err = db::err;

namespace {

// Goes through makeFarm on every call, so a test may delete rows, add tables or close the database
// without touching what another test counts.
std::shared_ptr<dao::Database> openDao()
{
    return std::make_shared<dao::Database>(openFarm(makeFarm()));
}

// Opens a fresh snapshot per call, so the answer comes from the table and not from the recordset
// under test. It reads the first column without looking at Eof, so the query must give a row, as
// count(*) does; with none, Value() would raise kNoCurrentRecord.
qlonglong count(dao::Database& d, const QString& sql, const QVariantList& params = {})
{
    auto rs = d.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    return rs->Fields(0).Value().toLongLong();
}

}  // namespace

TEST(Dao, SnapshotNavigationFieldsAndNoCurrentRecord)
{
    auto d = openDao();
    auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM Animales ORDER BY IDAnimal"), dao::dbOpenSnapshot);
    EXPECT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->FieldCount(), 9);
    // A field is found whatever the case of the name asked for, while Name() gives the column's
    // own spelling. Positions count from zero, so 1 is the second column.
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).Value().toString(), QStringLiteral("Aurora"));
    EXPECT_EQ(rs->Fields(1).Name(), QStringLiteral("Nombre"));
    // Type and value are checked as a pair for the first row, Aurora. A day without a time still
    // comes back as a QDateTime at midnight, so the expected value must be one too.
    struct TypeCase {
        const char* field;
        int type;
        QVariant value;
    } types[] = {
        {"IDAnimal", dao::dbLong, qlonglong(1)},
        {"FechaNacimiento", dao::dbDate, QDateTime(QDate(2020, 3, 1), QTime(0, 0))},
        {"Activo", dao::dbBoolean, true},
        {"Peso", dao::dbDouble, 55.5},
        {"Valor", dao::dbCurrency, 120.25},
        {"Nombre", dao::dbText, QStringLiteral("Aurora")},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.field);
        EXPECT_EQ(rs->Fields(QString::fromLatin1(t.field)).Type(), t.type);
        EXPECT_EQ(rs->Fields(QString::fromLatin1(t.field)).Value(), t.value);
    }
    EXPECT_EQ(rs->Fields(QStringLiteral("FechaNacimiento")).Value().toDate(), QDate(2020, 3, 1));

    rs->MoveLast();
    EXPECT_EQ(rs->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Canela"));
    // From the third row, two back is the first. One more step back leaves the rows altogether and
    // sets Bof, where a field can still be named but its value cannot be read.
    rs->Move(-2);
    EXPECT_EQ(rs->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Aurora"));
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_DB_ERROR(rs->Fields(0).Value(), err::kNoCurrentRecord);
    // MoveFirst recovers from Bof, so the loop below sees all three rows and ends at Eof, the
    // position the next checks depend on.
    rs->MoveFirst();
    int seen = 0;
    while (!rs->Eof()) {
        ++seen;
        rs->MoveNext();
    }
    EXPECT_EQ(seen, 3);
    EXPECT_DB_ERROR(rs->Fields(QStringLiteral("Nombre")).Value(), err::kNoCurrentRecord);
    EXPECT_DB_ERROR(rs->MoveNext(), err::kNoCurrentRecord);
    // An unknown name fails at the lookup itself, before a value is asked for, and its error
    // differs from that of a missing record.
    EXPECT_DB_ERROR(rs->Fields(QStringLiteral("NoExiste")), err::kItemNotFound);
    // The recordset stands at Eof here, yet the error is kNotUpdatable: being a snapshot is
    // reported ahead of having no current record.
    EXPECT_DB_ERROR(rs->Edit(), err::kNotUpdatable);

    auto empty = d->OpenRecordset(QStringLiteral("SELECT * FROM Animales WHERE IDAnimal < 0"), dao::dbOpenSnapshot);
    // With no rows, both ends are true at once; in a recordset that has rows, the fresh one above
    // shows both false.
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_DB_ERROR(empty->MoveLast(), err::kNoCurrentRecord);

    // Parameters are values, never SQL.
    auto byName = d->OpenRecordset(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), dao::dbOpenSnapshot,
                                   {QStringLiteral("Bruno' OR '1'='1")});
    // Spliced between quotes, this text would read Nombre = 'Bruno' OR '1'='1' and match all three
    // rows. Bound, it is compared whole with each name and matches none.
    EXPECT_TRUE(byName->Eof());

    rs->Close();
    EXPECT_DB_ERROR(rs->Eof(), err::kInvalidObject);
    // Closing the database also invalidates recordsets still open on it: `empty` was not closed
    // itself, yet its next use raises kInvalidObject.
    d->Close();
    EXPECT_DB_ERROR(empty->Eof(), err::kInvalidObject);
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("DELETE FROM Notas")), err::kInvalidObject);
}

TEST(Dao, DynasetEditsWriteThroughWithKeysFromTheInsert)
{
    auto d = openDao();
    auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM Animales ORDER BY IDAnimal"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs->Updatable());
    // Must run after the recordset is opened. The dynaset took three rows at opening and does not
    // notice this delete, so the count at the end is 3 + 1 added - 1 deleted through it = 3. Run
    // before the opening, it would give 2.
    d->Execute(QStringLiteral("DELETE FROM Animales WHERE IDAnimal = 3"));  // the counter must not reuse 3

    rs->AddNew();
    rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Dalia"));
    rs->setValue(QStringLiteral("FechaNacimiento"), QDate(2023, 5, 2));
    rs->Update();
    // In DAO, Update after AddNew returns to the record that was current before, so the new row
    // has to be reached through its bookmark before its key and defaults can be read.
    rs->setBookmark(rs->LastModified());
    const qlonglong id = rs->value(QStringLiteral("IDAnimal")).toLongLong();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(rs->value(QStringLiteral("Activo")), QVariant(false));  // the column default came back
    EXPECT_EQ(count(*d, QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = 'Dalia' AND FechaNacimiento = ?"),
                    {QDate(2023, 5, 2)}),
              1);

    rs->MoveFirst();
    rs->Edit();
    rs->setValue(QStringLiteral("Peso"), QStringLiteral("61.25"));
    // A text that is no number is refused by setValue, without waiting for Update. The edit stays
    // open with the 61.25 accepted before it, which the Update below then writes.
    EXPECT_DB_ERROR(rs->setValue(QStringLiteral("Peso"), QStringLiteral("mucho")), err::kConversion);
    rs->Update();
    EXPECT_EQ(count(*d, QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal = 1 AND Peso = 61.25")), 1);

    // A refused write keeps the edit open and changes nothing.
    rs->Edit();
    // The edit is on animal 1, whose own value is {A1}; {B2} collides with another row's, so the
    // refusal comes from the table when Update writes.
    rs->setValue(QStringLiteral("GuidAnimal"), QStringLiteral("{B2}"));
    EXPECT_DB_ERROR(rs->Update(), err::kDuplicateKey);
    EXPECT_EQ(rs->EditMode(), dao::dbEditInProgress);
    // Ends the edit that the failed Update left open. The field reads its stored value again, and
    // a further Update has nothing to write and raises kNoEditInProgress.
    rs->CancelUpdate();
    EXPECT_EQ(rs->value(QStringLiteral("GuidAnimal")).toString(), QStringLiteral("{A1}"));
    EXPECT_DB_ERROR(rs->Update(), err::kNoEditInProgress);

    rs->MoveNext();
    // Deletes animal 2, the row after the first. The position stays on the deleted row, where
    // reads raise kRecordDeleted until a move leaves it.
    rs->Delete();
    EXPECT_DB_ERROR(rs->value(QStringLiteral("Nombre")), err::kRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->RecordCount(), 3);  // 1, the stale 3 and 4
    EXPECT_EQ(count(*d, QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal = 2")), 0);
}

TEST(Dao, DynasetKeysForEveryTableShape)
{
    auto d = openDao();
    // The select lists name just the field to edit; in the last two cases the column that picks
    // the row appears in the WHERE alone. The dynaset therefore has to find each row's key by
    // itself to write back.
    struct Case {
        const char* sql;
        const char* field;
        const char* check;
    } cases[] = {
        {"SELECT Texto FROM Notas WHERE Texto = 'dos'", "Texto", "SELECT count(*) FROM Notas WHERE Texto = 'nuevo'"},
        {"SELECT Nombre FROM Razas WHERE Codigo = 'MAN'", "Nombre", "SELECT count(*) FROM Razas WHERE Nombre = 'nuevo'"},
        {"SELECT p.Peso AS Kilos FROM Pesajes p WHERE IDPesaje = 2", "Kilos", "SELECT count(*) FROM Pesajes WHERE Peso = 99"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        auto rs = d->OpenRecordset(QString::fromUtf8(k.sql), dao::dbOpenDynaset);
        ASSERT_TRUE(rs->Updatable());
        rs->Edit();
        // Kilos is an alias and takes a number, the other fields a text. The value is set under
        // the alias, but the check reads Peso, so the write must reach the column behind it.
        rs->setValue(QString::fromLatin1(k.field), QString::fromLatin1(k.field) == u"Kilos" ? QVariant(99) : QVariant(QStringLiteral("nuevo")));
        rs->Update();
        // Exactly one: 0 would mean the write was lost, and more would mean it reached rows other
        // than the edited one.
        EXPECT_EQ(count(*d, QString::fromUtf8(k.check)), 1);
    }
    auto join = d->OpenRecordset(
        QStringLiteral("SELECT a.Nombre, p.Peso FROM Animales a JOIN Pesajes p ON p.IDAnimal = a.IDAnimal"), dao::dbOpenDynaset);
    // Asking for a dynaset over a join or a grouping is no error: it opens for reading,
    // Updatable() is false, and an attempt to add is what fails.
    EXPECT_FALSE(join->Updatable());
    EXPECT_DB_ERROR(join->AddNew(), err::kNotUpdatable);
    auto grouped = d->OpenRecordset(QStringLiteral("SELECT IDAnimal, count(*) AS n FROM Pesajes GROUP BY IDAnimal"),
                                    dao::dbOpenDynaset);
    EXPECT_FALSE(grouped->Updatable());
}

TEST(Dao, ExecuteFollowsTheEngineWithoutFailOnError)
{
    auto d = openDao();
    d->Execute(QStringLiteral("CREATE TABLE Copia (Guid TEXT PRIMARY KEY, Nombre TEXT)"));
    // Takes Aurora's {A1} beforehand so that the copy below collides on one row of its three.
    d->Execute(QStringLiteral("INSERT INTO Copia VALUES ('{A1}', 'ya estaba')"));
    // Rows the table cannot take are left out; the rest go in.
    d->Execute(QStringLiteral("INSERT INTO Copia (Guid, Nombre) SELECT GuidAnimal, Nombre FROM Animales"));
    // Three animals are offered and {A1} is already there, so 2 are counted as affected, and the
    // table holds 1 + 2 = 3.
    EXPECT_EQ(d->RecordsAffected(), 2);
    EXPECT_EQ(count(*d, QStringLiteral("SELECT count(*) FROM Copia")), 3);
    // A single row that cannot go in is a failure, not a silent success.
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("INSERT INTO Copia VALUES ('{A1}', 'otra')")), err::kDuplicateKey);
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("UPDATE NoExiste SET a = 1")), err::kInputTableNotFound);
    // A SELECT that just returns rows is refused here, while the SELECT ... INTO further down is
    // accepted because it makes a table.
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("SELECT * FROM Animales")), 3065);
    // Matching no row is not a failure, and the count goes to 0 instead of keeping that of an
    // earlier statement.
    d->Execute(QStringLiteral("UPDATE Animales SET Nombre = ? WHERE IDAnimal = 999"), {QStringLiteral("nadie")});
    EXPECT_EQ(d->RecordsAffected(), 0);

    // SELECT ... INTO makes the table with the source's column types.
    d->Execute(QStringLiteral("SELECT IDAnimal, FechaNacimiento AS Nacio, Activo, Nombre || '!' AS Grito INTO Personalizado "
                              "FROM Animales WHERE Sexo = ?"),
               {-1});
    auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM Personalizado ORDER BY IDAnimal"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs->RecordCount(), 2);
    // Nacio is an alias, so the date type has to be carried over from the source column
    // FechaNacimiento; its new name says nothing of it.
    EXPECT_EQ(rs->Fields(QStringLiteral("Nacio")).Type(), dao::dbDate);
    EXPECT_EQ(rs->Fields(QStringLiteral("Activo")).Value(), QVariant(true));
    EXPECT_EQ(rs->Fields(QStringLiteral("Grito")).Value().toString(), QStringLiteral("Aurora!"));
    // An existing target is neither replaced nor added to; a caller that wants it made again has
    // to drop it first.
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("SELECT * INTO Personalizado FROM Animales")), err::kTableExists);
    EXPECT_TRUE(d->TableDefs().Item(QStringLiteral("Personalizado")).DateCreated().isValid());
}

TEST(Dao, QueryDefsAreSavedViewsAndQueries)
{
    auto d = openDao();
    // Creation dates come from the program's clock, which a test can pin.
    const QDateTime pinned(QDate(2023, 4, 5), QTime(6, 7, 8));
    // Both definitions must be created while this clock is in place, since each creation date is
    // compared with it exactly. Passing nullptr further down takes it off again.
    db::setClockForTests([pinned] { return pinned; });
    // The farm's own number of definitions is taken as the base, so the test checks differences
    // and not a fixed count.
    const int before = d->QueryDefs().Count();
    auto q = d->CreateQueryDef(QStringLiteral("vw_Hembras"), QStringLiteral("SELECT * FROM Animales WHERE Sexo = -1"));
    EXPECT_TRUE(q.isView());
    EXPECT_EQ(d->QueryDefs().Count(), before + 1);
    // Found whatever the case of the name, and SQL() gives back the select as it was passed in,
    // without the statement that creates the view.
    const auto item = d->QueryDefs().Item(QStringLiteral("VW_HEMBRAS"));
    EXPECT_EQ(item.SQL(), QStringLiteral("SELECT * FROM Animales WHERE Sexo = -1"));
    EXPECT_EQ(item.DateCreated(), pinned);
    EXPECT_EQ(d->OpenRecordset(QStringLiteral("vw_Hembras"), dao::dbOpenSnapshot)->RecordCount(), 2);

    // SQLite does not allow parameters inside a view, so a definition with a ? is kept as a saved
    // query, and its values are given each time it is opened.
    auto p = d->CreateQueryDef(QStringLiteral("cns_PesosDe"), QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ?"));
    EXPECT_FALSE(p.isView());
    EXPECT_EQ(p.OpenRecordset(dao::dbOpenSnapshot, {1})->RecordCount(), 2);
    EXPECT_EQ(d->QueryDefs().Item(QStringLiteral("cns_PesosDe")).DateCreated(), pinned);
    db::setClockForTests(nullptr);

    EXPECT_DB_ERROR(d->CreateQueryDef(QStringLiteral("vw_Hembras"), QStringLiteral("SELECT 1")), err::kObjectExists);
    // Tables and saved definitions share their names: an existing table blocks a new definition
    // with the same error as an existing view does.
    EXPECT_DB_ERROR(d->CreateQueryDef(QStringLiteral("Animales"), QStringLiteral("SELECT 1")), err::kObjectExists);
    EXPECT_DB_ERROR(d->CreateQueryDef(QStringLiteral("mal.nombre"), QStringLiteral("SELECT 1")), err::kInvalidName);
    EXPECT_DB_ERROR(d->QueryDefs().Item(QStringLiteral("no_existe")), err::kItemNotFound);
    // One Delete serves both kinds, the view and the saved query, and the count returns to where
    // it began.
    d->QueryDefs().Delete(QStringLiteral("vw_Hembras"));
    d->QueryDefs().Delete(QStringLiteral("cns_PesosDe"));
    EXPECT_EQ(d->QueryDefs().Count(), before);
    EXPECT_DB_ERROR(d->QueryDefs().Delete(QStringLiteral("vw_Hembras")), err::kItemNotFound);
}

TEST(Dao, TableDefsIndexesAndRelationsForTheUpdater)
{
    auto d = openDao();
    auto tables = d->TableDefs();
    // The whole list is compared, so a table of the engine's own showing up here would fail the
    // test.
    EXPECT_EQ(tables.names(), (QStringList{QStringLiteral("Animales"), QStringLiteral("Notas"), QStringLiteral("Pesajes"),
                                           QStringLiteral("Razas")}));
    const auto animales = tables.Item(QStringLiteral("animales"));
    EXPECT_TRUE(animales.LastUpdated().isValid());
    const auto id = animales.field(QStringLiteral("IDAnimal"));
    EXPECT_EQ(id.Type, dao::dbLong);
    // Attributes is a set of bits, so the flag is masked out; comparing the whole value would
    // break as soon as another bit was set.
    EXPECT_TRUE(id.Attributes & dao::dbAutoIncrField);
    EXPECT_EQ(animales.field(QStringLiteral("FechaNacimiento")).Type, dao::dbDate);
    EXPECT_EQ(animales.Indexes().first().Name, QStringLiteral("PrimaryKey"));
    EXPECT_DB_ERROR(tables.Item(QStringLiteral("NoExiste")), err::kItemNotFound);

    // The definition is built up in memory first, with its fields and index; the table exists from
    // tables.Append on, and appending the same definition again raises kTableExists.
    auto td = d->CreateTableDef(QStringLiteral("Lluvias"));
    auto key = td.CreateField(QStringLiteral("IDLluvia"), dao::dbLong);
    key.Attributes = dao::dbAutoIncrField;
    td.appendField(key);
    auto fecha = td.CreateField(QStringLiteral("Fecha"), dao::dbDate);
    fecha.Required = true;
    td.appendField(fecha);
    auto mm = td.CreateField(QStringLiteral("Milimetros"), dao::dbDouble);
    mm.DefaultValue = QStringLiteral("0");
    td.appendField(mm);
    auto ix = td.CreateIndex(QStringLiteral("ix_Lluvias_Fecha"));
    ix.Unique = true;
    ix.appendField(QStringLiteral("Fecha"));
    td.appendIndex(ix);
    tables.Append(td);
    EXPECT_DB_ERROR(tables.Append(td), err::kTableExists);
    // Gives Fecha alone: IDLluvia comes from the counter and Milimetros has its default. The same
    // day again breaks the unique index, which shows that the index was really created with the
    // table.
    d->Execute(QStringLiteral("INSERT INTO Lluvias (Fecha) VALUES (?)"), {QDate(2024, 4, 1)});
    EXPECT_DB_ERROR(d->Execute(QStringLiteral("INSERT INTO Lluvias (Fecha) VALUES (?)"), {QDate(2024, 4, 1)}),
                    err::kDuplicateKey);

    auto lluvias = tables.Item(QStringLiteral("Lluvias"));
    // On a table that already exists, appendField changes the file at once, without another
    // Append. The checks below make sure that the three earlier fields, the default and the index
    // are still there.
    lluvias.appendField(lluvias.CreateField(QStringLiteral("Observaciones"), dao::dbText));
    EXPECT_EQ(lluvias.Fields().size(), 4);
    EXPECT_EQ(lluvias.field(QStringLiteral("Milimetros")).DefaultValue.toString(), QStringLiteral("0"));
    QStringList names;
    for (const auto& i : lluvias.Indexes())
        names << i.Name;
    EXPECT_TRUE(names.contains(QStringLiteral("ix_Lluvias_Fecha")));

    auto rel = d->CreateRelation(QStringLiteral("AnimalesPesajes"), QStringLiteral("Animales"), QStringLiteral("Pesajes"));
    auto f = rel.CreateField(QStringLiteral("IDAnimal"));
    // A relation field has two names: the one it was created with belongs to Animales, and
    // ForeignName is the matching column in Pesajes. Here they happen to be equal.
    f.ForeignName = QStringLiteral("IDAnimal");
    rel.Fields << f;
    d->Relations().Append(rel);
    EXPECT_EQ(d->Relations().Count(), 1);
    EXPECT_EQ(d->Relations().Item(0).ForeignTable, QStringLiteral("Pesajes"));
    EXPECT_DB_ERROR(d->Relations().Append(rel), err::kObjectExists);

    tables.Delete(QStringLiteral("Lluvias"));
    EXPECT_FALSE(tables.contains(QStringLiteral("Lluvias")));
    EXPECT_DB_ERROR(tables.Delete(QStringLiteral("Lluvias")), err::kItemNotFound);
}

TEST(Dao, NewPasswordChecksTheOldOne)
{
    const QString path = makeFarm();
    auto d = dao::Database::open(path, farmKey());
    // A wrong old password must leave the key as it was: the next call still gives farmKey() as
    // the old one and succeeds.
    EXPECT_DB_ERROR(d->NewPassword(QStringLiteral("no-es"), QStringLiteral("otra")), err::kBadPassword);
    d->NewPassword(farmKey(), QStringLiteral("otra"));
    d->Close();
    // Opening the file again by its path shows that the new password is in the file itself and not
    // just in the connection that changed it.
    EXPECT_NO_THROW(dao::Database::open(path, QStringLiteral("otra")));
}

TEST(Dao, DynasetWritesStampModificadoAndCreado)
{
    auto d = openDao();
    addSyncedTable(*d->connection());
    // Takes the fixed clock off when the test ends, even through an exception or a failed
    // assertion, so later tests do not run with it.
    struct ClockReset {
        ~ClockReset() { db::setClockForTests(nullptr); }
    } reset;
    db::setClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM Partos"), dao::dbOpenDynaset);
    rs->Edit();
    rs->setValue(QStringLiteral("Corderos"), 1);
    rs->Update();
    // Only Corderos was set, so the stamp comes from Update itself. Creado keeps the day the row
    // already had, as an edit must not touch it.
    EXPECT_EQ(rs->value(QStringLiteral("Modificado")).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(rs->value(QStringLiteral("Creado")).toDate(), QDate(2020, 1, 1));

    rs->AddNew();
    rs->setValue(QStringLiteral("IDAnimal"), 3);
    rs->setValue(QStringLiteral("GuidParto"), QVariant());  // left null: the default still fires
    rs->Update();
    rs->setBookmark(rs->LastModified());
    EXPECT_TRUE(rs->value(QStringLiteral("GuidParto")).toString().startsWith(u'{'));
    // A new row gets both stamps. The fixed clock makes them equal to the second, which a running
    // clock could not promise.
    EXPECT_EQ(rs->value(QStringLiteral("Creado")).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(rs->value(QStringLiteral("Modificado")).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
}
