// Compacting a farm file: data and key kept, the file shrinks, and a failure
// at any step leaves the farm file as it was.

#include "support/FincaPrueba.h"
#include "QtPrinters.h"

#include "core/CDataBaseTools.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"

#include <QFileInfo>

namespace {

// A farm with a marked row and the room that many deleted rows leave.
QString fincaConHuecos()
{
    const QString ruta = fincaprueba::copiarPlantilla();
    auto c = db::Connection::open(ruta, ProgramSettings::farmDatabasePassword());
    // Fills Anotacion with 4000 rows of 500 characters, about 2 MB, and deletes them. SQLite keeps
    // the freed pages in the file, which is the room that compacting must give back. The ñ in the
    // marked row shows whether text outside ASCII survives.
    c->executeScript(QStringLiteral(
        "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 4000)"
        " SELECT printf('%0500d', x) FROM n;"
        "DELETE FROM Anotacion;"
        "INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Marca', 'ñandú');"));
    // Brings what is still in the write-ahead log into the file itself, so that the size measured
    // before compacting includes the freed pages.
    c->checkpoint();
    c->close();
    return ruta;
}

// Opening with the farm's key is a check in itself: a file rewritten with another key would fail
// here before the first query.
void esperarDatosIntactos(const QString& ruta)
{
    auto c = db::Connection::open(ruta, ProgramSettings::farmDatabasePassword());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='Marca'")).toString(), QStringLiteral("ñandú"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo")).toInt(), 254);
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(Compactar, KeepsDataAndKeyAndShrinksTheFile)
{
    const QString ruta = fincaConHuecos();
    const qint64 antes = QFileInfo(ruta).size();
    CDataBaseTools().Compactar(ruta);
    EXPECT_LT(QFileInfo(ruta).size(), antes);
    EXPECT_FALSE(QFileInfo::exists(CDataBaseTools::rutaCopia(ruta)));
    esperarDatosIntactos(ruta);
    try {
        // Must throw: reaching the next line means the key was lost. The error number is checked
        // as well, so that another kind of failure does not pass for a refused key.
        db::Connection::open(ruta, QStringLiteral("otra clave"));
        ADD_FAILURE() << "the compacted file opened with another key";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kBadPassword);
    }
    // AUTOINCREMENT counters carry over: a new key never reuses a deleted one.
    auto c = db::Connection::open(ruta, ProgramSettings::farmDatabasePassword());
    c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES ('nueva')"));
    // Anotacion is empty, so without the carried counter the new row would get number 1.
    EXPECT_GT(c->lastInsertRowId(), 4000);
}

// One run per step, the parameter being the step before which the failure is raised.
class FalloEnPaso : public ::testing::TestWithParam<CDataBaseTools::Paso> {};

TEST_P(FalloEnPaso, LeavesTheOriginalUntouchedAndNoCopyBehind)
{
    const QString ruta = fincaConHuecos();
    CDataBaseTools t;
    // The hook is called with the step about to run and throws at the chosen one. GetParam is
    // static, so the lambda needs no capture.
    t.setAntesDePaso([](CDataBaseTools::Paso p) {
        if (p == GetParam())
            throw db::Error(db::err::kDiskError, QStringLiteral("fallo provocado"));
    });
    EXPECT_THROW(t.Compactar(ruta), db::Error);
    // When a late step fails a copy already exists, so Compactar has to delete it while the error
    // travels on to the caller.
    EXPECT_FALSE(QFileInfo::exists(CDataBaseTools::rutaCopia(ruta)));
    esperarDatosIntactos(ruta);
}

// Reemplazar is the hardest case: the copy is complete and checked, yet the original must still be
// in place. A new step has to be added here by hand.
INSTANTIATE_TEST_SUITE_P(Compactar, FalloEnPaso,
                         ::testing::Values(CDataBaseTools::Paso::Abrir, CDataBaseTools::Paso::Exportar,
                                           CDataBaseTools::Paso::AbrirCopia, CDataBaseTools::Paso::Integridad,
                                           CDataBaseTools::Paso::Conteos, CDataBaseTools::Paso::Reemplazar));

TEST(Compactar, CommandAsksForTheFileReopensTheOpenFarmAndReports)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    const QString ruta = fincaConHuecos();
    // The same file is the program's open farm while it is compacted, so the command has to
    // release it and leave it open again at the end.
    fincaprueba::FincaAbierta finca(ruta);
    dialogos.encolarRuta(ruta);
    CDataBaseTools::Compartido().CompactAndRepairDataBase();
    ASSERT_EQ(dialogos.solicitudes().size(), 1u);
    EXPECT_EQ(dialogos.solicitudes().front().titulo, QStringLiteral("Compactar base de datos"));
    EXPECT_TRUE(dialogos.solicitudes().front().texto.contains(QStringLiteral("*.fin")));
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("La base de datos se ha compactado y reparado correctamente.")});
    EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::vbInformation);
    ASSERT_TRUE(FarmHandles::isFarmOpen());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='Marca'")).toString(), QStringLiteral("ñandú"));

    dialogos.limpiar();
    CDataBaseTools::Compartido().CompactAndRepairDataBase();  // cancelled choice: nothing happens
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}

TEST(Compactar, AFileThatIsNoFarmIsReportedAndKept)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/texto.fin");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una finca");
    // Closing writes the buffered bytes out before Compactar looks at the file.
    f.close();
    EXPECT_THROW(CDataBaseTools().Compactar(ruta), db::Error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no es una finca"));
}

}  // namespace
