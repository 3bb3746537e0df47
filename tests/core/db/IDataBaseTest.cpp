// IDataBase, its two implementations, the factory and the farm handles,
// over a farm file copied from the template.
#include "DbTestUtil.h"

#include "core/CDatabaseADODB.h"
#include "core/CDatabaseDAO.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFactories.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace dbtest;
namespace err = db::err;

namespace {

class IDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString farm = newPath(QStringLiteral("plantilla.fin"));
        ASSERT_TRUE(QFile::copy(testenv::shareDir() + QStringLiteral("/pFinca.bkp"), farm)) << "template missing";
        FarmHandles::openFarm(farm);
    }
    void TearDown() override { FarmHandles::closeFarm(); }

    // The handler's rows for a procedure, as recorded in RegistroErrores.
    QStringList reported()
    {
        auto rs = FarmHandles::database()->OpenRecordset(
            QStringLiteral("SELECT Numero, Procedimiento, Objeto FROM RegistroErrores"), dao::dbOpenSnapshot);
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString());
        return out;
    }

    Dialogos::ScriptedDialogService dialogs;  // every box answers its default (Ignore)
    Dialogos::ServicioInstalado installed{&dialogs};
};

}  // namespace

TEST_F(IDataBaseTest, FactoryBindsTheGlobalsAndReportsItsType)
{
    ASSERT_TRUE(FarmHandles::isFarmOpen());
    for (int tipo : {1, 7, 0}) {
        SCOPED_TRACE(tipo);
        IDataBase::DatabaseRef none;
        auto d = basFactories::CrearDataBase(tipo, none);
        EXPECT_EQ(d->ObtenerTipoConexion(), tipo == 0 ? 0 : 1);
        if (tipo == 0)
            EXPECT_EQ(std::get<std::shared_ptr<adodb::Connection>>(none), FarmHandles::connection());
        else
            EXPECT_EQ(std::get<std::shared_ptr<dao::Database>>(none), FarmHandles::database());

        d->OpenRecordset(QStringLiteral("SELECT IDCategoria, Nombre FROM Categorias WHERE Sexo = ? ORDER BY IDCategoria"), {-1});
        EXPECT_FALSE(d->Eof());
        EXPECT_EQ(d->FieldsCount(), 2);
        EXPECT_EQ(d->RecordCount(), 5);
        EXPECT_EQ(d->Fields(QStringLiteral("Nombre")).Value.toString(), QStringLiteral("Hembra Lactante"));
        d->MoveNext();
        EXPECT_EQ(d->Fields(0).Value.toLongLong(), 3);
        d->MoveLast();
        d->Move(-1);
        d->MoveFirst();
        EXPECT_EQ(d->Fields(0).Value.toLongLong(), 1);
        d->CloseRecordset();
        EXPECT_TRUE(d->Eof());               // nothing open: at the end, no loop runs
        EXPECT_FALSE(d->Fields(0));          // nothing, quietly
        EXPECT_EQ(d->RecordCount(), 0);
        d->MoveNext();                       // no recordset: nothing happens
    }
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(IDataBaseTest, ExecuteNeverRaisesAndKeepsTheErrorNumber)
{
    int tipo = 1;
    IDataBase::DatabaseRef none;
    auto d = basFactories::CrearDataBase(tipo, none);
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

    tipo = 0;
    IDataBase::DatabaseRef none2;
    auto a = basFactories::CrearDataBase(tipo, none2);
    EXPECT_FALSE(a->Execute(QStringLiteral("INSERT INTO Categorias (IDCategoria, Nombre) VALUES (1, 'Repetida')")));
    EXPECT_EQ(a->ErrorNumber(), err::kAdoFailure);
    EXPECT_EQ(reported(), QStringList{QStringLiteral("-2147467259 IDataBase_Execute CDatabaseADODB")});
}

TEST_F(IDataBaseTest, OpenRecordsetErrorsGoToTheHandlerAndKeepThePreviousQuery)
{
    CDatabaseDAO d;
    d.setDatabase(FarmHandles::database());
    d.OpenRecordset(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 2"));
    d.OpenRecordset(QStringLiteral("SELECT * FROM NoExiste"));
    EXPECT_EQ(d.Fields(0).Value.toString(), QStringLiteral("Macho Lactante"));
    EXPECT_EQ(reported(), QStringList{QStringLiteral("3078 IDataBase_OpenRecordSet CDatabaseDAO")});

    // Reading past the end is 3021, which the handler passes over.
    d.MoveNext();
    EXPECT_TRUE(d.Eof());
    EXPECT_TRUE(d.Fields(0).Value.isNull());
    EXPECT_EQ(reported().size(), 1);

    // After the farm is reopened the old database is invalid: the object
    // binds itself to the new one and carries on.
    FarmHandles::reopenDatabase();
    d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Categorias"));
    EXPECT_EQ(d.Fields(0).Value.toLongLong(), 10);
    EXPECT_EQ(std::get<std::shared_ptr<dao::Database>>(d.Database()), FarmHandles::database());
}

TEST_F(IDataBaseTest, AdoRecordsetBacksAGrid)
{
    CDatabaseADODB d;
    d.setDatabase(FarmHandles::connection());
    d.OpenRecordset(QStringLiteral("SELECT IDCategoria, Nombre FROM Categorias ORDER BY IDCategoria"));
    auto rs = std::get<std::shared_ptr<adodb::Recordset>>(d.rs());
    ASSERT_TRUE(rs);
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
    db::Connection::create(other, QStringLiteral("clave-de-otro"))->executeScript(QStringLiteral("CREATE TABLE t (a)"));
    EXPECT_DB_ERROR(FarmHandles::openFarm(other), err::kBadPassword);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(FarmHandles::connection(), nullptr);
}
