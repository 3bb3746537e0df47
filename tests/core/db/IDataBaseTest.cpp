// IDataBase, its two implementations, the factory and the farm handles,
// over a farm file copied from the template.
#include "DbTestUtil.h"

#include "core/CDatabaseAdaptador.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFactories.h"
#include "core/basFuncionesCarga.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace dbtest;
namespace err = db::err;

namespace {

// Runs each test against its own copy of the template farm, opened as the global farm through
// FarmHandles and closed again afterwards. The tests take access objects from
// basFactories::CrearDataBase, or build CDatabaseDAO and CDatabaseADODB directly, and compare what
// they read and write with the global handles. Errors are followed along two paths: the rows the
// handler leaves in RegistroErrores, read by reported(), and the observer set in ControlErrores.
// That table is read through the open farm's database, so reported() needs the farm to be open.
// The last test stands outside the fixture because it must begin with no farm open.
class IDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString farm = newPath(QStringLiteral("plantilla.fin"));
        // A fatal failure here leaves SetUp before openFarm. GoogleTest then skips the test body
        // but still calls TearDown, so closeFarm also runs when no farm was opened.
        ASSERT_TRUE(QFile::copy(testenv::shareDir() + QStringLiteral("/pFinca.bkp"), farm)) << "template missing";
        FarmHandles::openFarm(farm);
    }
    void TearDown() override { FarmHandles::closeFarm(); }

    // The handler's rows for a procedure, as recorded in RegistroErrores.
    QStringList reported()
    {
        // Reads through the DAO handle whichever access reported the error. The query has no ORDER
        // BY, so callers compare the text of at most one row, or only the count.
        auto rs = FarmHandles::database()->OpenRecordset(
            QStringLiteral("SELECT Numero, Procedimiento, Objeto FROM RegistroErrores"), dao::dbOpenSnapshot);
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString());
        return out;
    }

    Dialogos::ScriptedDialogService dialogs;  // every box answers its default (Ignore)
    // Members are destroyed in reverse order, so the dialog service declared above outlives this
    // object, which was given its address.
    Dialogos::ServicioInstalado installed{&dialogs};
};

}  // namespace

TEST_F(IDataBaseTest, FactoryBindsTheGlobalsAndReportsItsType)
{
    ASSERT_TRUE(FarmHandles::isFarmOpen());
    // 0 selects ADO. 1 selects DAO, and so does the unlisted 7, which then reports its type as 1
    // and not as 7.
    for (int tipo : {1, 7, 0}) {
        SCOPED_TRACE(tipo);
        // A default variant holds its first alternative, which is neither handle. The factory
        // takes it by reference and fills in the global handle for the type, so std::get below
        // would throw if the wrong kind had been put there.
        IDataBase::DatabaseRef none;
        auto d = basFactories::CrearDataBase(tipo, none);
        EXPECT_EQ(d->ObtenerTipoConexion(), tipo == 0 ? 0 : 1);
        if (tipo == 0)
            EXPECT_EQ(std::get<std::shared_ptr<adodb::Connection>>(none), FarmHandles::connection());
        else
            EXPECT_EQ(std::get<std::shared_ptr<dao::Database>>(none), FarmHandles::database());

        // The five rows with Sexo -1 begin with categories 1 and 3, so one MoveNext lands on 3.
        // The count of 5 is expected straight after opening, before any move to the last row.
        d->OpenRecordset(QStringLiteral("SELECT IDCategoria, Nombre FROM Categorias WHERE Sexo = ? ORDER BY IDCategoria"), {-1});
        EXPECT_FALSE(d->Eof());
        EXPECT_EQ(d->FieldsCount(), 2);
        EXPECT_EQ(d->RecordCount(), 5);
        EXPECT_EQ(d->Fields(QStringLiteral("Nombre")).Value.toString(), QStringLiteral("Hembra Lactante"));
        d->MoveNext();
        EXPECT_EQ(d->Fields(0).Value.toLongLong(), 3);
        d->MoveLast();
        // A relative move: from the fifth row back to the fourth. MoveFirst must then reach
        // category 1 from the middle of the set.
        d->Move(-1);
        d->MoveFirst();
        EXPECT_EQ(d->Fields(0).Value.toLongLong(), 1);
        d->CloseRecordset();
        EXPECT_TRUE(d->Eof());               // nothing open: at the end, no loop runs
        EXPECT_FALSE(d->Fields(0));          // nothing, quietly
        EXPECT_EQ(d->RecordCount(), 0);
        d->MoveNext();                       // no recordset: nothing happens
    }
    // Covers all three rounds, including the calls made after CloseRecordset: none of them may
    // leave a row in the error table.
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(IDataBaseTest, ExecuteNeverRaisesAndKeepsTheErrorNumber)
{
    int tipo = 1;
    IDataBase::DatabaseRef none;
    auto d = basFactories::CrearDataBase(tipo, none);
    // The steps share one object and their order matters, because ErrorNumber keeps the last
    // failure and a success does not clear it. The duplicate key of the first step is still there
    // after the UPDATE and the DELETE, which both return true, and only the syntax error of the
    // fourth step replaces it.
    struct Step {
        const char* sql;
        QVariantList params;
        bool ok;
        long errorAfter;
    } steps[] = {
        {"INSERT INTO Categorias (IDCategoria, Nombre) VALUES (1, 'Repetida')", {}, false, err::kDuplicateKey},
        {"UPDATE Categorias SET Nombre = ? WHERE IDCategoria = ?", {QStringLiteral("Cordera"), 3}, true, err::kDuplicateKey},
        {"DELETE FROM TablaDeTrabajoQueNoEsta", {}, true, err::kDuplicateKey},  // 3078 counts as done
        {"UPDAT Categorias", {}, false, err::kSyntax},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sql);
        EXPECT_EQ(d->Execute(QString::fromUtf8(s.sql), s.params), s.ok);
        EXPECT_EQ(d->ErrorNumber(), s.errorAfter);
    }
    EXPECT_TRUE(reported().isEmpty());  // the DAO side reports nothing

    // The same duplicate key through ADO ends differently: the number is the general kAdoFailure,
    // and the handler writes a row. The table was empty just before, so that single row can only
    // come from this call.
    tipo = 0;
    IDataBase::DatabaseRef none2;
    auto a = basFactories::CrearDataBase(tipo, none2);
    EXPECT_FALSE(a->Execute(QStringLiteral("INSERT INTO Categorias (IDCategoria, Nombre) VALUES (1, 'Repetida')")));
    EXPECT_EQ(a->ErrorNumber(), err::kAdoFailure);
    EXPECT_EQ(reported(), QStringList{QStringLiteral("-2147467259 IDataBase_Execute CDatabaseADODB")});
}

// An object bound to another farm file writes there, never to the open farm.
TEST_F(IDataBaseTest, ExecuteRunsOnTheDatabaseTheObjectIsBoundTo)
{
    const QString other = newPath(QStringLiteral("otra.fin"));
    ASSERT_TRUE(QFile::copy(testenv::shareDir() + QStringLiteral("/pFinca.bkp"), other));
    // QFile::copy carries the permissions of the source over to the copy, so a read-only template
    // would give a file that the updates below could not write.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    auto ado = adodb::Connection::open(other, farmKey());
    auto dao = dao::Database::open(other, farmKey());
    const QString read = QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = ?");
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        // Both handles point at the same second file. The type passed to the factory has to match
        // the alternative held here: ADO for 0, DAO for 1.
        IDataBase::DatabaseRef bound = tipo == 0 ? IDataBase::DatabaseRef(ado) : IDataBase::DatabaseRef(dao);
        auto d = basFactories::CrearDataBase(tipo, bound);
        EXPECT_EQ(bound.index(), tipo == 0 ? 2u : 1u);  // the given object is kept, not the global one
        // Each access writes a row of its own, so neither can hide a failure of the other: type 0
        // sets category 1 to "En la otra 0" and type 1 sets category 2 to "En la otra 1".
        ASSERT_TRUE(d->Execute(QStringLiteral("UPDATE Categorias SET Nombre = ? WHERE IDCategoria = ?"),
                               {QStringLiteral("En la otra %1").arg(tipo), tipo + 1}));
        // Read back through a newly opened connection, so the value must have reached the file and
        // not just the connection that wrote it.
        EXPECT_EQ(openFarm(other)->scalar(read, {tipo + 1}).toString(), QStringLiteral("En la otra %1").arg(tipo));
    }
    // Categories 1 and 2 are the rows changed in the other file; here they must still have the
    // template's names.
    EXPECT_EQ(FarmHandles::database()->connection()->scalar(read, {1}).toString(), QStringLiteral("Hembra Lactante"));
    EXPECT_EQ(FarmHandles::database()->connection()->scalar(read, {2}).toString(), QStringLiteral("Macho Lactante"));
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(IDataBaseTest, OpenRecordsetErrorsGoToTheHandlerAndKeepThePreviousQuery)
{
    CDatabaseDAO d;
    d.setDatabase(FarmHandles::database());
    d.OpenRecordset(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 2"));
    d.OpenRecordset(QStringLiteral("SELECT * FROM NoExiste"));
    // The failed open left the earlier recordset in place, still on the row of category 2.
    EXPECT_EQ(d.Fields(0).Value.toString(), QStringLiteral("Macho Lactante"));
    EXPECT_EQ(reported(), QStringList{QStringLiteral("3078 IDataBase_OpenRecordSet CDatabaseDAO")});

    // Reading past the end is 3021, which the handler passes over.
    d.MoveNext();
    EXPECT_TRUE(d.Eof());
    EXPECT_TRUE(d.Fields(0).Value.isNull());
    // Still the single 3078 row from before: the read past the end added none.
    EXPECT_EQ(reported().size(), 1);

    // After the farm is reopened the old database is invalid: the object
    // binds itself to the new one and carries on.
    FarmHandles::reopenDatabase();
    d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Categorias"));
    EXPECT_EQ(d.Fields(0).Value.toLongLong(), 10);
    // The object now holds the new global handle, although setDatabase was not called again.
    EXPECT_EQ(std::get<std::shared_ptr<dao::Database>>(d.Database()), FarmHandles::database());
}

// Loading a column into a property goes by the column's kind, whichever
// access read it (ADO numbers the kinds differently).
TEST_F(IDataBaseTest, CargarPropiedadLoadsByTheColumnKindThroughEitherAccess)
{
    // Row 1 holds ordinary values, row 2 is NULL in every column but the key, and row 3 has text
    // that is no number, a date with a time, and a false. Booleans are stored as -1 and 0.
    FarmHandles::database()->connection()->executeScript(QStringLiteral(
        "CREATE TABLE Carga (ID INTEGER PRIMARY KEY, Num INTEGER, Real DOUBLE, Texto TEXT, Fecha DATETIME, SiNo BOOLEAN);"
        "INSERT INTO Carga VALUES (1, 7, 2.5, '12', '2024-03-05', -1), (2, NULL, NULL, NULL, NULL, NULL),"
        " (3, 8, 1.5, 'doce', '2024-03-05 08:30:00', 0);"));
    enum Destino { Entero, Real, Logico, Texto };
    // The enum picks the C++ type, and with it the overload of CargarPropiedad. The variable
    // starts from antes, so a value left alone can be told from one that was written, and the
    // result returns as text so that one table serves all four types.
    auto cargar = [](Destino d, const IDataBase::Field& f, const QString& antes) -> QString {
        switch (d) {
        case Entero: { qint32 v = antes.toInt(); basFunciones::CargarPropiedad(f, v); return QString::number(v); }
        case Real: { double v = antes.toDouble(); basFunciones::CargarPropiedad(f, v); return QString::number(v); }
        case Logico: { bool v = antes == u"true"; basFunciones::CargarPropiedad(f, v); return v ? "true" : "false"; }
        case Texto: { QString v = antes; basFunciones::CargarPropiedad(f, v); return v; }
        }
        return {};
    };
    // A NULL gives -1 in a number and empty text in a string. Text is converted when it is
    // numeric, so '12' gives 12, while 'doce' leaves the 5 untouched and reports a type mismatch.
    // With no current row the target gets the same -1 or empty text as for NULL, but the handler
    // is told.
    struct Caso {
        int fila;  // 99: no current row
        const char* columna;
        Destino destino;
        const char* antes;
        const char* despues;
        long error;  // what the handler is told; 0 nothing
    } casos[] = {
        {1, "Num", Entero, "0", "7", 0},
        {2, "Num", Entero, "5", "-1", 0},
        {2, "Real", Real, "5", "-1", 0},
        {2, "Texto", Texto, "antes", "", 0},
        {2, "Fecha", Texto, "antes", "", 0},
        {1, "Fecha", Texto, "", "05/03/2024", 0},
        {3, "Fecha", Texto, "", "05/03/2024 08:30:00", 0},
        {1, "SiNo", Logico, "false", "true", 0},
        {3, "SiNo", Logico, "true", "false", 0},
        {1, "SiNo", Entero, "5", "-1", 0},
        {2, "SiNo", Logico, "true", "true", 0},
        {1, "Texto", Entero, "5", "12", 0},
        {3, "Texto", Entero, "5", "5", ControlErrores::Err::TiposNoCoinciden},
        {3, "Texto", Real, "5", "5", ControlErrores::Err::TiposNoCoinciden},
        {99, "Num", Entero, "5", "-1", ControlErrores::Err::SinRegistroActual},
        {99, "Texto", Texto, "antes", "", ControlErrores::Err::SinRegistroActual},
    };
    QList<long> avisos;
    // The observer captures avisos by reference, so it has to be removed before the list goes out
    // of scope.
    ControlErrores::setObservador([&](long n, const QString&, const QString&) { avisos << n; });
    for (int tipo : {0, 1}) {
        auto d = basFactories::CrearDataBase(tipo);
        for (const Caso& c : casos) {
            SCOPED_TRACE(QStringLiteral("tipo %1, fila %2, %3 <- %4").arg(tipo).arg(c.fila).arg(int(c.destino)).arg(c.columna).toStdString());
            avisos.clear();
            // The keys run from 1 to 3, so 99 opens an empty recordset with no current row.
            d->OpenRecordset(QStringLiteral("SELECT * FROM Carga WHERE ID = ?"), {c.fila});
            const QString leido = cargar(c.destino, d->Fields(QString::fromLatin1(c.columna)), QString::fromLatin1(c.antes));
            EXPECT_EQ(leido, QString::fromUtf8(c.despues));
            // The whole list is compared, so a second notice for the same load would fail too.
            EXPECT_EQ(avisos, c.error ? QList<long>{c.error} : QList<long>{});
        }
    }
    ControlErrores::setObservador(nullptr);
    EXPECT_TRUE(reported().isEmpty());  // both are passed over silently
}

TEST_F(IDataBaseTest, AdoRecordsetBacksAGrid)
{
    CDatabaseADODB d;
    d.setDatabase(FarmHandles::connection());
    d.OpenRecordset(QStringLiteral("SELECT IDCategoria, Nombre FROM Categorias ORDER BY IDCategoria"));
    auto rs = std::get<std::shared_ptr<adodb::Recordset>>(d.rs());
    ASSERT_TRUE(rs);
    // Row 0, column 1 is the name of category 1, since the query sorts by key. The cell is set
    // first and its row committed after, before the DAO object reads the file.
    rs->setValue(0, 1, QStringLiteral("Cordera lactante"));
    rs->commitRow(0);
    auto check = basFactories::CrearDataBase(1);
    check->OpenRecordset(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 1"));
    EXPECT_EQ(check->Fields(0).Value.toString(), QStringLiteral("Cordera lactante"));  // both sides see one file
}

TEST(FarmHandlesTest, OpeningRefusesWrongFilesAndLeavesNothingOpen)
{
    EXPECT_DB_ERROR(FarmHandles::openFarm(newPath(QStringLiteral("falta.fin"))), err::kFileNotFound);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    const QString other = newPath();
    // The pointer to the connection is a temporary, gone at the end of this statement, so the test
    // itself keeps nothing open on the file when openFarm tries it with a different key.
    db::Connection::create(other, QStringLiteral("clave-de-otro"))->executeScript(QStringLiteral("CREATE TABLE t (a)"));
    EXPECT_DB_ERROR(FarmHandles::openFarm(other), err::kBadPassword);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(FarmHandles::connection(), nullptr);
}
