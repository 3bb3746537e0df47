// File helpers: opening another farm file quietly, the workbook template,
// and the two open-file dialog helpers.
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/basFuncionesArchivos.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/ui/basFuncionesDialogos.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using fincaprueba::copiarPlantilla;

TEST(Archivos, AbrirBaseDatosAccessCallaLosTresFallosEsperados)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);

    EXPECT_NE(basFunciones::AbrirBaseDatosAccess(copiarPlantilla()), nullptr);
    EXPECT_EQ(basFunciones::AbrirBaseDatosAccess(QStringLiteral("/no/existe/finca.fin")), nullptr);

    // A file under another key answers nothing, without a message.
    const QString ajena = copiarPlantilla(QStringLiteral("ajena.fin"));
    {
        auto b = dao::Database::open(ajena, ProgramSettings::farmDatabasePassword());
        b->NewPassword(ProgramSettings::farmDatabasePassword(), QStringLiteral("otra clave"));
        b->Close();
    }
    EXPECT_EQ(basFunciones::AbrirBaseDatosAccess(ajena), nullptr);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST(Archivos, LibroDesdePlantilla)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    ASSERT_TRUE(AppPaths::seedProgramFolder());
    const QString plantilla = AppPaths::programFolder() + QStringLiteral("/Plantilla.excel");
    const QString destino = testenv::newTempDir() + QStringLiteral("/libro.xlsx");

    // Cancelled, then no template: both reach the caller.
    EXPECT_THROW(basFunciones::CrearLibroExcelDesdePlantilla(), db::Error);
    QFile::remove(plantilla);
    dialogos.encolarRuta(destino);
    try {
        basFunciones::CrearLibroExcelDesdePlantilla();
        ADD_FAILURE() << "sin plantilla";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, 53);
    }

    QFile f(plantilla);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plantilla");
    f.close();
    dialogos.encolarRuta(destino);
    EXPECT_EQ(basFunciones::CrearLibroExcelDesdePlantilla(), destino);
    EXPECT_EQ(basFunciones::RutaLibroExcelDestino(), destino);
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("plantilla"));
    EXPECT_EQ(dialogos.solicitudes().back().titulo, QStringLiteral("Nombre de la hoja de cálculo destino"));
}

// The listing commands' destination: an open dialog that takes a new name
// too; a workbook that exists is replaced by the template, unasked.
TEST(Archivos, LibroDeUnComandoSeEligeConElDialogoDeAbrir)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    ASSERT_TRUE(AppPaths::seedProgramFolder());
    QFile f(AppPaths::programFolder() + QStringLiteral("/Plantilla.excel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plantilla");
    f.close();
    const QString destino = testenv::newTempDir() + QStringLiteral("/existente.xlsx");
    QFile viejo(destino);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("datos anteriores");
    viejo.close();

    dialogos.encolarRuta(destino);
    EXPECT_EQ(basFunciones::ElegirLibroDesdePlantilla(QStringLiteral("ExportarListadoExcel")), destino);
    ASSERT_EQ(dialogos.solicitudes().size(), 1u);
    const Dialogos::Solicitud& s = dialogos.solicitudes().front();
    EXPECT_EQ(s.tipo, Dialogos::Solicitud::Abrir);
    EXPECT_EQ(s.titulo, QStringLiteral("Nombre de la hoja de cálculo destino"));
    EXPECT_EQ(s.texto, QStringLiteral("Archivos de excel 2007|*.xlsx"));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("plantilla"));
    EXPECT_TRUE(dialogos.mensajes().empty());

    // Cancelled: nothing, and no message.
    EXPECT_TRUE(basFunciones::ElegirLibroDesdePlantilla(QStringLiteral("ExportarListadoExcel")).isEmpty());
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// A template that cannot be written there goes to the command's trap:
// going on takes the chosen name all the same, leaving ends with none.
TEST(Archivos, UnLibroQueNoSeEscribeObedeceAlManejador)
{
    ASSERT_TRUE(AppPaths::seedProgramFolder());
    QFile f(AppPaths::programFolder() + QStringLiteral("/Plantilla.excel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plantilla");
    f.close();
    // A folder that is not there: the copy cannot be written.
    const QString destino = testenv::newTempDir() + QStringLiteral("/no existe/libro.xlsx");
    for (const auto& [respuesta, esperado] : {std::pair{5, destino}, {3, QString()}}) {
        SCOPED_TRACE(respuesta);
        TrampaEscuchada trampa({respuesta});
        basFunciones::RutaLibroExcelDestino().clear();
        trampa.dialogos.encolarRuta(destino);
        EXPECT_EQ(basFunciones::ElegirLibroDesdePlantilla(QStringLiteral("ExportarListadoExcel")), esperado);
        EXPECT_EQ(basFunciones::RutaLibroExcelDestino(), esperado);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPrincipal.ExportarListadoExcel")});
        EXPECT_FALSE(QFileInfo::exists(destino));
    }
}

TEST(Archivos, DialogosDeAbrir)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);

    dialogos.encolarRuta(QStringLiteral("/tmp/otra.fin"));
    EXPECT_EQ(basFunciones::SeleccionarArchivoConFiltro(QStringLiteral("Archivo de Finca Veskarol"), QStringLiteral("fin"),
                                                        QStringLiteral("Transferencia de elementos"), {}, {}),
              QStringLiteral("/tmp/otra.fin"));
    const Dialogos::Solicitud& s = dialogos.solicitudes().back();
    EXPECT_EQ(s.titulo, QStringLiteral("Transferencia de elementos"));
    EXPECT_TRUE(s.texto.contains(QStringLiteral("*.fin")));
    EXPECT_EQ(s.carpeta, AppPaths::programFolder());
    EXPECT_EQ(basFunciones::SeleccionarArchivoConFiltro(QStringLiteral("X"), QStringLiteral("x"), {}, {}, {}), QString());

    // A cancel answers the initial name, or nothing with CancelError.
    EXPECT_EQ(basFunciones::SeleccionarArchivoAbrir(QStringLiteral("Abrir"), QStringLiteral("inicial.xlsx"),
                                                    QStringLiteral("Libros|*.xlsx")),
              QStringLiteral("inicial.xlsx"));
    EXPECT_EQ(basFunciones::SeleccionarArchivoAbrir(QStringLiteral("Abrir"), QStringLiteral("inicial.xlsx"),
                                                    QStringLiteral("Libros|*.xlsx"), true),
              QString());
}

}  // namespace
