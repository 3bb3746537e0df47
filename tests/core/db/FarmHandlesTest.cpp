// The farm handles over a farm file copied from the template, and the
// owners' loading of a column into a property.
#include "DbTestUtil.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesCarga.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace dbtest;
namespace err = db::err;

namespace {

// Runs each test on its own copy of the template, opened through FarmHandles. The open farm lives
// outside the fixture, so TearDown has to close it or it would stay open for the next test.
class CargarPropiedadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString farm = newPath(QStringLiteral("plantilla.fin"));
        // A failed copy returns from here before the open; googletest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(QFile::copy(testenv::shareDir() + QStringLiteral("/pFinca.bkp"), farm)) << "template missing";
        FarmHandles::openFarm(farm);
    }
    void TearDown() override { FarmHandles::closeFarm(); }

    Dialogos::ScriptedDialogService dialogs;  // every box answers its default (Ignore)
    // Declared after dialogs because it points to it: members are destroyed in reverse, so this
    // one goes first. Both exist before SetUp and outlast TearDown, which covers opening and
    // closing the farm.
    Dialogos::ServicioInstalado installed{&dialogs};
};

}  // namespace

// Loading a column into a property goes by the column's kind; an
// expression without a declared type goes by its value's.
TEST_F(CargarPropiedadTest, LoadsByTheColumnKind)
{
    auto c = FarmHandles::farmConnection();
    // Row 2 is null in every column but its ID. Rows 1 and 3 differ where conversion matters: '12'
    // reads as a number and 'doce' does not, and only row 3's date has a time.
    c->executeScript(QStringLiteral(
        "CREATE TABLE Carga (ID INTEGER PRIMARY KEY, Num INTEGER, Real DOUBLE, Texto TEXT, Fecha DATETIME, SiNo BOOLEAN);"
        "INSERT INTO Carga VALUES (1, 7, 2.5, '12', '2024-03-05', -1), (2, NULL, NULL, NULL, NULL, NULL),"
        " (3, 8, 1.5, 'doce', '2024-03-05 08:30:00', 0);"));
    enum Destino { Entero, Real, Logico, Texto };
    // Parses antes into a variable of the target type, loads column 0 over it and returns the
    // result as text, so one table can compare four types. The statement must already stand on a
    // row.
    auto cargar = [](Destino d, const db::Statement& st, const QString& antes) -> QString {
        switch (d) {
        case Entero: { qint32 v = antes.toInt(); basFunciones::CargarPropiedad(st, 0, v); return QString::number(v); }
        case Real: { double v = antes.toDouble(); basFunciones::CargarPropiedad(st, 0, v); return QString::number(v); }
        case Logico: { bool v = antes == u"true"; basFunciones::CargarPropiedad(st, 0, v); return v ? "true" : "false"; }
        case Texto: { QString v = antes; basFunciones::CargarPropiedad(st, 0, v); return v; }
        }
        return {};
    };
    // A null gives -1 in a number and an empty string in text. Text that is no number leaves the
    // old value and reports an error: 'doce' into 5 stays 5. Num + 1 has no declared type, so its
    // value decides: 7 + 1 loads as 8.
    struct Caso {
        int fila;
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
        {1, "Num + 1", Entero, "0", "8", 0},
        {1, "'x' || Texto", Texto, "", "x12", 0},
    };
    QList<long> avisos;
    ControlErrores::setObservador([&](long n, const QString&, const QString&) { avisos << n; });
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("fila %1, %2 <- %3").arg(k.fila).arg(int(k.destino)).arg(k.columna).toStdString());
        avisos.clear();
        // The column is spliced into the SQL because a bound parameter cannot stand for a name or
        // an expression; the row's ID is bound. Parameters count from 1, while the column loaded
        // is number 0.
        auto st = c->prepare(QStringLiteral("SELECT %1 FROM Carga WHERE ID = ?").arg(QString::fromLatin1(k.columna)));
        st.bindInt64(1, k.fila);
        ASSERT_TRUE(st.next());
        EXPECT_EQ(cargar(k.destino, st, QString::fromLatin1(k.antes)), QString::fromUtf8(k.despues));
        // An expected 0 means an empty list, so a stray report fails the case, as does the right
        // error told twice.
        EXPECT_EQ(avisos, k.error ? QList<long>{k.error} : QList<long>{});
    }
    ControlErrores::setObservador(nullptr);
}

TEST(FarmHandlesTest, OpeningRefusesWrongFilesAndLeavesNothingOpen)
{
    EXPECT_DB_ERROR(FarmHandles::openFarm(newPath(QStringLiteral("falta.fin"))), err::kFileNotFound);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    const QString other = newPath();
    // The connection is a temporary, let go at the end of this statement, before openFarm tries
    // the file. The file exists and is a database, so only its key is wrong.
    db::Connection::create(other, QStringLiteral("clave-de-otro"))->executeScript(QStringLiteral("CREATE TABLE t (a)"));
    EXPECT_DB_ERROR(FarmHandles::openFarm(other), err::kBadPassword);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(FarmHandles::connection(), nullptr);
}
