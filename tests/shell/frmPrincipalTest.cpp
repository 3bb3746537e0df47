#include "support/FincaPrueba.h"

#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/RegTool.h"
#include "core/ui/WebBrowser.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/CopiasSeguridad.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QImage>
#include <QMdiArea>
#include <QSet>
#include <QTimer>

namespace {

const QString kVersion = QStringLiteral("2024.1.77");

QString ultimoArchivo()
{
    return RegTool::GetSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"));
}

class frmPrincipalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        QCoreApplication::setApplicationVersion(kVersion);
        RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), QString());
        ventana = std::make_unique<frmPrincipal>();
        ventana->show();
        ventana->MDIForm_Load();
    }
    void TearDown() override
    {
        dialogos.limpiar();
        ventana.reset();
        AperturaFinca::CerrarBaseDatos();
    }
    bool ejecutar(int id) { return ventana->dispatcher()->execute(id); }
    // The menu state as the user meets it on the ribbon.
    void esperarEstado(const QString& estado)
    {
        EXPECT_EQ(ventana->estadoMenus(), estado);
        const bool normal = estado == QLatin1String("Normal");
        EXPECT_TRUE(ventana->ribbon()->habilitado(400));
        EXPECT_TRUE(ventana->ribbon()->habilitado(402));
        EXPECT_EQ(ventana->ribbon()->habilitado(401), normal);
        EXPECT_EQ(ventana->ribbon()->habilitado(409), normal);
        EXPECT_EQ(ventana->ribbon()->habilitado(410), !normal);
        EXPECT_EQ(FarmHandles::isFarmOpen(), normal);
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<frmPrincipal> ventana;
};

TEST_F(frmPrincipalTest, ArranqueSinGranja)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral(" - Veskarol  .: Versión 2024.1.77 :."));
    EXPECT_EQ(ventana->statusMessage(), QStringLiteral("Construcción del programa: 77"));
    esperarEstado(QStringLiteral("Inicial"));
    ASSERT_NE(ventana->paginaInicio(), nullptr);
    ventana->paginaInicio()->webInforme->esperarCarga();
    EXPECT_TRUE(ventana->paginaInicio()->webInforme->LocationURL().endsWith(QStringLiteral("VeskarolGauges.html")))
        << ventana->paginaInicio()->webInforme->LocationURL().toStdString();
}

// Create, close, open again through the open command: caption, menus,
// UltimoArchivo and the automatic copy.
TEST_F(frmPrincipalTest, CrearCerrarYAbrirGranja)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Granja Norte.fin"));
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    EXPECT_TRUE(QFile::exists(ruta));
    esperarEstado(QStringLiteral("Normal"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Granja Norte - Veskarol  .: Versión 2024.1.77 :."));
    EXPECT_EQ(ventana->statusMessage(), QStringLiteral("Listo"));
    EXPECT_EQ(ultimoArchivo(), ruta);
    EXPECT_EQ(CParametrosVarios(fincaprueba::conexionAbierta()).ConstruccionBase(), QStringLiteral("77"));

    dialogos.encolarRespuesta(Dialogos::vbOK);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Cerrar Finca Actual"));
    esperarEstado(QStringLiteral("Inicial"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral(" - Veskarol  .: Versión 2024.1.77 :."));

    RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), QString());
    dialogos.limpiar();
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbNo);  // backup reminder
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Granja Norte - Veskarol  .: Versión 2024.1.77 :."));
    EXPECT_EQ(ultimoArchivo(), ruta);
    EXPECT_EQ(ventana->ribbon()->archivoReciente(), ruta);
    const QString copia = AppPaths::programFolder() + QStringLiteral("/BackupVesk/Granja Norte.fin");
    ASSERT_TRUE(QFile::exists(copia));
    EXPECT_TRUE(fincaprueba::abrir(copia)->hasTable(QStringLiteral("Animales"))) << "the copy is a keyed farm";
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_TRUE(dialogos.mensajes()[0].texto.startsWith(QStringLiteral("Es tiempo de sacar backup")));
}

// Files that do not open leave "Inicial", show why, and are not remembered.
TEST_F(frmPrincipalTest, AperturaFallidaQuedaEnInicial)
{
    const QString otraClave = fincaprueba::nuevaRuta(QStringLiteral("Ajena.fin"));
    db::Connection::create(otraClave, QStringLiteral("OtraClave99"))->executeScript(QStringLiteral("CREATE TABLE t (a);"));
    const QString texto = fincaprueba::nuevaRuta(QStringLiteral("Lista.fin"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IDAnimal;Nombre\r\n1;Lucera\r\n");
    }
    // A farm is open when the bad file is chosen: it is closed first.
    const QString buena = fincaprueba::copiarPlantilla(QStringLiteral("Buena.fin"));
    dialogos.encolarRuta(buena);
    dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));

    for (const QString& mala : {otraClave, texto}) {
        RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), QStringLiteral("antes"));
        dialogos.limpiar();
        dialogos.encolarRuta(mala);
        dialogos.encolarRespuesta(Dialogos::vbOK);  // close the open farm, if any
        ejecutar(400);
        esperarEstado(QStringLiteral("Inicial"));
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral(" - Veskarol  .: Versión 2024.1.77 :."));
        EXPECT_EQ(ultimoArchivo(), QStringLiteral("antes")) << mala.toStdString();
        ASSERT_FALSE(dialogos.mensajes().empty());
        const auto& error = dialogos.mensajes().back();
        EXPECT_TRUE(error.texto.startsWith(QStringLiteral("No se pudo abrir la granja"))) << error.texto.toStdString();
        EXPECT_TRUE(error.texto.contains(QStringLiteral("clave"))) << error.texto.toStdString();
        EXPECT_EQ(error.icono, int(Dialogos::vbCritical));
    }
}

// A new farm whose template copy fails opens nothing and stamps nothing.
TEST_F(frmPrincipalTest, NuevaGranjaSinCopiaNoAbreNada)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("no/existe/Granja Sur"));
    dialogos.encolarRuta(ruta);
    ejecutar(402);
    esperarEstado(QStringLiteral("Inicial"));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(ultimoArchivo(), QString());
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_TRUE(dialogos.mensajes().back().texto.startsWith(QStringLiteral("No se pudo crear la granja")));
}

// The start page is drawn in the main window; with VESKAROL_SCREENSHOT_DIR=<folder>
// its picture is kept for a look.
TEST_F(frmPrincipalTest, PantallaInicialSeDibuja)
{
    ventana->resize(1280, 800);
    ASSERT_TRUE(ventana->paginaInicio()->webInforme->esperarCarga());
    QEventLoop espera;
    QTimer::singleShot(1500, &espera, &QEventLoop::quit);
    espera.exec();
    const QImage img = ventana->grab().toImage();
    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        img.save(carpeta + QStringLiteral("/main.png"));
    }
    QWidget* web = ventana->paginaInicio()->webInforme;
    const QRect zona(web->mapTo(ventana.get(), QPoint(0, 0)), web->size());
    QSet<QRgb> colores;
    for (int y = zona.top(); y < zona.bottom() && y < img.height(); y += 3)
        for (int x = zona.left(); x < zona.right() && x < img.width(); x += 3)
            colores.insert(img.pixel(x, y));
    EXPECT_GT(colores.size(), 8) << "the start page area is blank";
}

}  // namespace
