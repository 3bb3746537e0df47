#include "support/FincaPrueba.h"
#include "support/VeredictoRetenido.h"

#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/RegTool.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/db/DbError.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/CopiasSeguridad.h"
#include "shell/Ribbon.h"
#include "core/ui/QtDialogService.h"
#include "shell/TraduccionQt.h"
#include "support/TestEnv.h"
#include "shell/basActualizador.h"
#include "shell/basLocalInfo.h"
#include "shell/frmPrincipal.h"
#include "shell/PaginaInicio.h"
#include "core/CDatosFinca.h"
#include "core/FincaActual.h"
#include "core/ui/frmInforme.h"
#include <QMdiSubWindow>
#include <QPointer>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileDialog>
#include <QLocale>
#include <QTest>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QImage>
#include <QMdiArea>
#include <QSet>
#include <QTimer>
#include <QUrl>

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
        EXPECT_FALSE(ventana->ribbon()->habilitado(1463));  // no state enables it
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

// The version label comes from the build: the project version and a
// build number that is not the placeholder 0.
TEST(VersionPrograma, LlevaElNumeroDeConstruccion)
{
    const QString version = basActualizador::VersionPrograma();
    const QStringList partes = version.split(u'.');
    ASSERT_EQ(partes.size(), 4) << version.toStdString();
    bool ok = false;
    EXPECT_GT(partes.last().toInt(&ok), 0) << version.toStdString();
    EXPECT_TRUE(ok);
}

// Qt's file dialog shows its column headers in Spanish.
TEST(TraduccionQt, ElDialogoDeArchivosHablaEspanol)
{
    ASSERT_TRUE(TraduccionQt::instalar());
    EXPECT_TRUE(TraduccionQt::instalar());  // a second call adds nothing
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir Granja"), QDir::tempPath());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(vista);
    QStringList cabeceras;
    for (int c = 0; c < vista->model()->columnCount(); ++c)
        cabeceras << vista->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras.value(0), QStringLiteral("Nombre"));
    EXPECT_FALSE(cabeceras.contains(QStringLiteral("Size")));
    EXPECT_FALSE(cabeceras.contains(QStringLiteral("Date Modified")));
    // Its refusal of a name that is not there, too.
    const QString faltante = QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_EQ(faltante.section(u'\n', 1, 1), QStringLiteral("No se encontró el archivo."));
}

// Whatever the system's locale, a folder's row reads in Spanish: its type
// and its date (the test runs under the C locale).
TEST(TraduccionQt, LasFilasDelDialogoDeArchivosHablanEspanol)
{
    ASSERT_TRUE(TraduccionQt::instalar());
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    const QString carpeta = testenv::newTempDir();
    ASSERT_TRUE(QDir(carpeta).mkdir(QStringLiteral("Potreros")));
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir Granja"), carpeta);
    Dialogos::PrepararDialogoArchivo(dialogo, false);
    auto* archivos = dialogo.findChild<QFileSystemModel*>();
    QAbstractProxyModel* lista = dialogo.proxyModel();
    ASSERT_TRUE(archivos && lista);
    const auto raiz = [&] { return lista->mapFromSource(archivos->index(carpeta)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->rowCount(raiz()) == 1; }, 10000));
    EXPECT_EQ(lista->index(0, 2, raiz()).data().toString(), QStringLiteral("Carpeta"));
    const QDateTime cambio = QFileInfo(carpeta + QStringLiteral("/Potreros")).lastModified();
    EXPECT_EQ(lista->index(0, 3, raiz()).data().toString(),
              QLocale(QLocale::Spanish, QLocale::Mexico).toString(cambio, QLocale::ShortFormat));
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
    EXPECT_EQ(CParametrosVarios(fincaprueba::conexionAbierta()).Valor(QStringLiteral("ConstruccionBase")), QStringLiteral("77"));

    dialogos.encolarRespuesta(Dialogos::vbOK);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Cerrar Finca Actual"));
    esperarEstado(QStringLiteral("Inicial"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral(" - Veskarol  .: Versión 2024.1.77 :."));

    RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), QString());
    // A farm with no backup recorded is asked for one as it opens.
    fincaprueba::abrir(ruta)->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'"));
    dialogos.limpiar();
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Granja Norte - Veskarol  .: Versión 2024.1.77 :."));
    EXPECT_EQ(ultimoArchivo(), ruta);
    // The recent-file list is the one read when the ribbon was built.
    EXPECT_EQ(ventana->ribbon()->archivoReciente(), QString());
    const QString copia = AppPaths::programFolder() + QStringLiteral("/BackupVesk/Granja Norte.fin");
    ASSERT_TRUE(QFile::exists(copia));
    EXPECT_TRUE(fincaprueba::abrir(copia)->hasTable(QStringLiteral("Animales"))) << "the copy is a keyed farm";
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto,
              QStringLiteral("Es tiempo de sacar backup de su base de datos. Desea hacerlo en este momento? "
                             "(Se recomienda grabar en un CD, memoria USB u otro dispositivo externo.)"));
    EXPECT_TRUE(fincaprueba::conexionAbierta()
                    ->scalar(QStringLiteral("SELECT 1 FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna' "
                                            "AND Valor IS NULL"))
                    .isValid());

    // The next start lists it.
    ventana.reset();
    AperturaFinca::CerrarBaseDatos();
    ventana = std::make_unique<frmPrincipal>();
    ventana->show();
    ventana->MDIForm_Load();
    EXPECT_EQ(ventana->ribbon()->archivoReciente(), ruta);
}

// Closing the program gives the user's separators back before the other
// windows unload; a window that refuses keeps the program, and the
// program's separators with it.
class VentanaQueMiraElIdioma : public QWidget {
public:
    bool negarse = false;
    bool vioElDelPrograma = true;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        vioElDelPrograma = QLocale() == basLocalInfo::localePrograma();
        if (negarse)
            e->ignore();
        else
            e->accept();
    }
};

TEST_F(frmPrincipalTest, AlCerrarLosSeparadoresVuelvenAntesQueLasVentanas)
{
    ASSERT_EQ(QLocale(), basLocalInfo::localePrograma());
    VentanaQueMiraElIdioma* hija = nullptr;
    WindowManager::instancia().registrar(QStringLiteral("frmMiraIdioma"), [&] { return hija = new VentanaQueMiraElIdioma; });
    WindowManager::instancia().mostrar(QStringLiteral("frmMiraIdioma"));
    ASSERT_NE(hija, nullptr);
    hija->negarse = true;
    EXPECT_FALSE(ventana->close());
    EXPECT_FALSE(hija->vioElDelPrograma);
    EXPECT_EQ(QLocale(), basLocalInfo::localePrograma());
    hija->negarse = false;
    hija->vioElDelPrograma = true;
    QPointer<VentanaQueMiraElIdioma> vigilada(hija);
    EXPECT_TRUE(ventana->close());
    if (vigilada) {
        EXPECT_FALSE(vigilada->vioElDelPrograma);
    }
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QStringLiteral("frmMiraIdioma")));
    basLocalInfo::CargaConfiguracionRegional();
}

// The main window's place that the settings refuse at closing is the
// unload's own failure: the handler hears it under MDIForm_Unload, and a
// retry writes the place once the file takes it.
TEST_F(frmPrincipalTest, UnaPosicionQueNoSeGuardaVaAlManejadorDelCierre)
{
    ASSERT_TRUE(WindowManager::instancia().descargarTodas());
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, QString::fromLatin1(RegTool::kClaveWinpos), QStringLiteral("frmPrincipal"));
    const QString ajustes = AppPaths::settingsFile();
    const QString aparte = ajustes + QStringLiteral(".aparte");
    QFile::remove(aparte);
    ASSERT_TRUE(!QFileInfo::exists(ajustes) || QFile::rename(ajustes, aparte));
    ASSERT_TRUE(QDir().mkpath(ajustes));  // a folder where the file goes: every write refused
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
        QDir(ajustes).removeRecursively();
        if (QFileInfo::exists(aparte))
            QFile::rename(aparte, ajustes);
    });
    dialogos.encolarRespuesta(ControlErrores::Reintentar);
    EXPECT_TRUE(ventana->close());
    ControlErrores::setObservador(nullptr);
    QDir(ajustes).removeRecursively();
    if (QFileInfo::exists(aparte))
        QFile::rename(aparte, ajustes);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmPrincipal.MDIForm_Unload")});
    EXPECT_FALSE(RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, QString::fromLatin1(RegTool::kClaveWinpos),
                                        QStringLiteral("frmPrincipal"))
                     .toString()
                     .isEmpty());
    basLocalInfo::CargaConfiguracionRegional();
}

// Opening another file over an open farm: the workspace's question answered
// Cancel comes again, and the chosen file opens once it is answered OK. The
// close command takes a Cancel as it is.
TEST_F(frmPrincipalTest, AbrirSobreUnaGranjaPreguntaHastaAceptar)
{
    const QString una = fincaprueba::copiarPlantilla(QStringLiteral("Una.fin"));
    const QString otra = fincaprueba::copiarPlantilla(QStringLiteral("Otra.fin"));
    dialogos.encolarRuta(una);
    dialogos.encolarRespuesta(Dialogos::vbNo);  // no backup now, if asked
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));

    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbCancel);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    EXPECT_EQ(FincaActual::g_RutaGranja(), una);

    dialogos.limpiar();
    dialogos.encolarRuta(otra);
    dialogos.encolarRespuesta(Dialogos::vbCancel);
    dialogos.encolarRespuesta(Dialogos::vbCancel);
    dialogos.encolarRespuesta(Dialogos::vbOK);
    dialogos.encolarRespuesta(Dialogos::vbNo);  // no backup now, if asked
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));
    int preguntas = 0;
    for (const auto& m : dialogos.mensajes())
        preguntas += m.titulo == QStringLiteral("Cerrar Finca Actual");
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(FincaActual::g_RutaGranja(), otra);
    EXPECT_EQ(ultimoArchivo(), otra);
}

// The start page is made at start and by "Pantalla Inicial" only: opening,
// creating or closing a farm, or coming to the front, leaves the window
// shown as it was. Shown again with a farm open it is the farm's newest
// saved dashboard, else the gauges page.
TEST_F(frmPrincipalTest, LaPaginaDeInicioSeHaceAlArrancarYConPantallaInicial)
{
    QDir(PaginaInicio::carpetaDashBoards()).removeRecursively();
    QFile::remove(AppPaths::programFolder() + QStringLiteral("/VeskarolGaugesGranja.html"));
    const auto direccion = [this] {
        if (!ventana->paginaInicio())
            return QString();
        ventana->paginaInicio()->webInforme->esperarCarga();
        return ventana->paginaInicio()->webInforme->LocationURL();
    };
    QPointer<frmInforme> alArrancar = ventana->paginaInicio();
    ASSERT_NE(alArrancar, nullptr);
    EXPECT_TRUE(direccion().endsWith(QStringLiteral("/VeskarolGauges.html"))) << direccion().toStdString();

    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Granja Sur.fin"));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    esperarEstado(QStringLiteral("Normal"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana->paginaInicio(), alArrancar.data()) << "the opening made the start page again";
    EXPECT_FALSE(QFile::exists(AppPaths::programFolder() + QStringLiteral("/VeskarolGaugesGranja.html")));
    if (QMdiSubWindow* marco = WindowManager::marco(alArrancar))
        ventana->mdiArea()->setActiveSubWindow(marco);
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana->paginaInicio(), alArrancar.data()) << "coming to the front made it again";

    // "Pantalla Inicial": the gauges page without a dashboard of the farm,
    // the farm's newest dashboard once it has one.
    ASSERT_TRUE(ejecutar(1444));
    EXPECT_NE(ventana->paginaInicio(), alArrancar.data());
    EXPECT_TRUE(direccion().endsWith(QStringLiteral("/VeskarolGauges.html"))) << direccion().toStdString();
    QDir().mkpath(PaginaInicio::carpetaDashBoards());
    QFile tablero(PaginaInicio::carpetaDashBoards() + u'/' + CDatosFinca::Instancia().NombreFinca().trimmed()
                  + QStringLiteral("_20240101_101010.htm"));
    ASSERT_TRUE(tablero.open(QIODevice::WriteOnly));
    tablero.write("<html><body>tablero</body></html>");
    tablero.close();
    ASSERT_TRUE(ejecutar(1444));
    EXPECT_TRUE(direccion().endsWith(QStringLiteral("_20240101_101010.htm"))) << direccion().toStdString();

    // Closing the farm leaves the page as it stands.
    QPointer<frmInforme> antesDeCerrar = ventana->paginaInicio();
    dialogos.encolarRespuesta(Dialogos::vbOK);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    esperarEstado(QStringLiteral("Inicial"));
    EXPECT_EQ(ventana->paginaInicio(), antesDeCerrar.data());
    QDir(PaginaInicio::carpetaDashBoards()).removeRecursively();
}

// Files that do not open leave "Inicial" and show why; the chosen file is
// remembered all the same.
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
        EXPECT_EQ(ultimoArchivo(), mala);
        ASSERT_FALSE(dialogos.mensajes().empty());
        const auto& error = dialogos.mensajes().back();
        EXPECT_TRUE(error.texto.startsWith(QStringLiteral("No se pudo abrir la granja"))) << error.texto.toStdString();
        EXPECT_TRUE(error.texto.contains(QStringLiteral("clave"))) << error.texto.toStdString();
        EXPECT_EQ(error.icono, int(Dialogos::vbCritical));
    }
}

QByteArray md5(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// A farm with some notes, its automatic copy, and then bytes overwritten
// inside the one page of a table that no opening reads, past its header:
// only a check finds it.
void averiarTrasSuCopia(const QString& ruta)
{
    fincaprueba::abrir(ruta)->executeScript(QStringLiteral(
        "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
        " SELECT printf('%0300d', x) FROM n;"));
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
    const qint64 pagina = fincaprueba::abrir(ruta)
                              ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' "
                                                      "AND name = 'PlantillaIntervalosFiltro'"))
                              .toLongLong();
    ASSERT_GT(pagina, 1);
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((pagina - 1) * db::kFarmPageSize + 512);
        f.write(QByteArray(32, '\x5a'));
    }
}

// A farm damaged after its automatic copy: the copy is offered, "No" leaves
// both files as they are, "Sí" puts the copy in place and opens it.
TEST_F(frmPrincipalTest, GranjaDanadaOfreceSuCopia)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Averiada.fin"));
    averiarTrasSuCopia(ruta);
    if (HasFatalFailure())
        return;
    const QString copia = CopiasSeguridad::rutaCopiaAutomatica(ruta);
    const QByteArray danada = md5(ruta), buena = md5(copia);

    dialogos.encolarRuta(ruta);
    ejecutar(400);  // the question goes unanswered: its default is "No"
    esperarEstado(QStringLiteral("Inicial"));
    ASSERT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_TRUE(dialogos.mensajes()[0].texto.contains(QStringLiteral("¿Restaurar la copia del ")))
        << dialogos.mensajes()[0].texto.toStdString();
    EXPECT_TRUE(dialogos.mensajes()[1].texto.startsWith(QStringLiteral("No se pudo abrir la granja")));
    // A few lines: the farm, that it is damaged, and its good copy.
    const QString error = dialogos.mensajes()[1].texto;
    EXPECT_LE(error.count(u'\n'), 5) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Su copia automática del "))) << error.toStdString();
    EXPECT_EQ(md5(ruta), danada);
    EXPECT_EQ(md5(copia), buena);

    dialogos.limpiar();
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbYes);  // restore
    dialogos.encolarRespuesta(Dialogos::vbOK);   // where the damaged file went
    dialogos.encolarRespuesta(Dialogos::vbNo);   // backup reminder
    ASSERT_TRUE(ejecutar(400));
    esperarEstado(QStringLiteral("Normal"));
    EXPECT_EQ(fincaprueba::conexionAbierta()->scalar(QStringLiteral("SELECT count(*) FROM Anotacion")).toInt(), 3000);
    EXPECT_EQ(md5(copia), buena);
}

// The same farm, checked beside the open farm: the opening shows it, the
// verdict closes it once the open command is over, and the user is told as
// the check before the opening tells it.
TEST_F(frmPrincipalTest, GranjaDanadaHalladaAlLadoSeCierraYOfreceSuCopia)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Averiada al lado.fin"));
    // Rows a first opening adds: they wait for the verdict, and never come.
    fincaprueba::abrir(ruta)->executeScript(
        QStringLiteral("DELETE FROM ListaGrupo WHERE Descripcion = 'Temporal';"
                       "DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna';"));
    averiarTrasSuCopia(ruta);
    if (HasFatalFailure())
        return;
    const QByteArray danada = md5(ruta);
    AperturaFinca::setVerificarAlLadoDesde(0);

    {
        // The farm shows before its verdict.
        fincaprueba::VeredictoRetenido retenido;
        dialogos.encolarRuta(ruta);
        // A farm with no backup recorded is asked for one as it opens: "No".
        dialogos.encolarRespuesta(Dialogos::vbNo);
        ejecutar(400);  // the restore question goes unanswered: its default is "No"
        retenido.esperarLlegada();
        EXPECT_TRUE(FarmHandles::isFarmOpen());
        EXPECT_TRUE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));
        EXPECT_EQ(FarmHandles::farmConnection()->totalChanges(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!FarmHandles::isFarmOpen(), 60000);
    AperturaFinca::setVerificarAlLadoDesde(32LL << 20);
    esperarEstado(QStringLiteral("Inicial"));
    const auto& mensajes = dialogos.mensajes();
    // Nothing the opening's windows left for after the verdict was written,
    // and nothing asked a box of its own but the backup reminder.
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_TRUE(mensajes[0].texto.startsWith(QStringLiteral("Es tiempo de sacar backup"))) << mensajes[0].texto.toStdString();
    EXPECT_TRUE(mensajes[mensajes.size() - 2].texto.contains(QStringLiteral("¿Restaurar la copia del ")))
        << mensajes[mensajes.size() - 2].texto.toStdString();
    const QString error = mensajes.back().texto;
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo abrir la granja"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Su copia automática del "))) << error.toStdString();
    EXPECT_EQ(md5(ruta), danada) << "nothing was written into the damaged farm";
}

// A new farm whose template copy fails goes to the central handler under
// its step; a retry copies again, leaving opens nothing and stamps nothing.
TEST_F(frmPrincipalTest, NuevaGranjaSinCopiaNoAbreNada)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("no/existe/Granja Sur"));
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("mnuNueva_Click") && modulo == QLatin1String("frmPrincipal");
    });
    ejecutar(402);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 2);
    esperarEstado(QStringLiteral("Inicial"));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(ultimoArchivo(), QString());
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_TRUE(dialogos.mensajes().back().texto.startsWith(QStringLiteral("No se pudo crear la granja")));
}

// An automatic copy that cannot be made goes to the central handler under
// its own name, with no box of the opening's own; a retry copies again and
// any other answer goes on opening the farm.
TEST_F(frmPrincipalTest, CopiaAutomaticaFallidaVaAlManejadorYAbreLaGranja)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Granja Copiona.fin"));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    dialogos.encolarRespuesta(Dialogos::vbOK);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    // A file where the copies' folder goes: the folder cannot be made.
    const QString carpeta = AppPaths::backupFolder();
    ASSERT_TRUE(QDir().rename(carpeta, carpeta + QStringLiteral(".aparte")));
    QFile estorbo(carpeta);
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();

    dialogos.limpiar();
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes << modulo + u'.' + procedimiento;
    });
    ejecutar(400);
    ControlErrores::setObservador(nullptr);
    QFile::remove(carpeta);
    QDir().rename(carpeta + QStringLiteral(".aparte"), carpeta);

    EXPECT_EQ(informes, QStringList({"frmPrincipal.SacarCopiaSeguridad", "frmPrincipal.SacarCopiaSeguridad"}));
    for (const auto& m : dialogos.mensajes())
        EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pudo hacer la copia"))) << m.texto.toStdString();
    esperarEstado(QStringLiteral("Normal"));
    EXPECT_EQ(ultimoArchivo(), ruta);
}

// A first window of the farm that fails to open goes to the central handler
// under the opening's own procedure: a retry opens it, and the farm ends open
// with the menus of an open farm.
TEST_F(frmPrincipalTest, VentanaInicialFallidaVaAlManejadorYAbreLaGranja)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Granja Ventanas.fin"));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    dialogos.encolarRespuesta(Dialogos::vbOK);  // "Cerrar Finca Actual"
    ASSERT_TRUE(ejecutar(401));
    int intentos = 0;
    WindowManager::instancia().registrar(QStringLiteral("frmPotreros"), [&]() -> QWidget* {
        if (intentos++ == 0)
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo abrir la ventana"));
        return new QWidget;
    });

    dialogos.limpiar();
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes << modulo + u'.' + procedimiento;
    });
    ejecutar(400);
    ControlErrores::setObservador(nullptr);

    EXPECT_EQ(informes, QStringList{QStringLiteral("frmPrincipal.AbrirFormulariosIniciales")});
    EXPECT_EQ(intentos, 2);
    esperarEstado(QStringLiteral("Normal"));
}

// Command 1433 without a farm: a template copy that fails goes to the
// central handler under the command's name alone; a retry copies again,
// leaving opens nothing and says nothing more.
TEST_F(frmPrincipalTest, SincronizarSinCopiaNoAbreNada)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("no/existe/Finca Web"));
    dialogos.encolarRuta(ruta);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("SincronizacionSistemaCentralizado") &&
                    modulo == QLatin1String("frmPrincipal");
    });
    const size_t antes = dialogos.mensajes().size();
    ejecutar(1433);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 2);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_FALSE(QFile::exists(ruta));
    for (size_t i = antes; i < dialogos.mensajes().size(); ++i)
        EXPECT_FALSE(dialogos.mensajes()[i].texto.startsWith(QStringLiteral("No se pudo crear")))
            << dialogos.mensajes()[i].texto.toStdString();
}

// Command 1433 without a farm: the new file is remembered as the last one
// even when the copy does not open (here a template that is no farm).
TEST_F(frmPrincipalTest, SincronizarRecuerdaLaFincaNuevaAunqueNoAbra)
{
    const QString plantilla = AppPaths::templateFarmFile();
    QFile original(plantilla);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const auto escribir = [&](const QByteArray& contenido) {
        QFile f(plantilla);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    };
    escribir("IDAnimal;Nombre\r\n1;Lucera\r\n");
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Finca Web Nueva.fin"));
    dialogos.encolarRuta(ruta);
    ejecutar(1433);
    escribir(bytes);
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(ultimoArchivo(), ruta);
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_TRUE(dialogos.mensajes().back().texto.startsWith(QStringLiteral("No se pudo abrir la granja")))
        << dialogos.mensajes().back().texto.toStdString();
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

// "Actualizar trazabilidad": a farm value that cannot be read is reported
// under its own step, and going on writes the stays with that value empty.
TEST_F(frmPrincipalTest, TrazabilidadSigueTrasUnValorDeFincaIlegible)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Trazas Norte.fin"));
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    auto c = fincaprueba::conexionAbierta();
    c->execute(QStringLiteral("DELETE FROM Trazabilidad"));
    c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Presente) VALUES ('Trazada', -1)"));
    c->execute(QStringLiteral("DROP TABLE DatosFinca"));
    c->execute(QStringLiteral("CREATE TABLE DatosFinca (Control TEXT, ValorViejo TEXT)"));
    dialogos.limpiar();
    // The missing column is a silent error: the handler goes on by itself.
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("mnuArActualizarTrazabilidad_Click") && modulo == QLatin1String("frmPrincipal");
    });
    const bool ejecutado = ejecutar(407);
    ControlErrores::setObservador(nullptr);
    ASSERT_TRUE(ejecutado);
    EXPECT_EQ(informes, 4);  // each of the four farm values, on its own
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.textosMostrados().constLast(), QStringLiteral("Actualizacion de la trazabilidad terminada"));
    auto t = c->prepare(QStringLiteral("SELECT count(*), max(NombreFinca IS NULL), max(NombreBaseDatos) FROM Trazabilidad t "
                                       "JOIN Animales a ON a.IDAnimal = t.IDAnimal WHERE a.Nombre = 'Trazada'"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toInt(), 1);
    EXPECT_EQ(t.value(1).toInt(), 1);
    EXPECT_EQ(t.value(2).toString(), QStringLiteral("Trazas Norte.fin"));
}

// A farm name that cannot be read goes to the central handler as its own
// step; gone on past, the export goes on with the name empty.
TEST_F(frmPrincipalTest, NombreDeFincaIlegibleSeExportaVacio)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Errores Este.fin"));
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    fincaprueba::conexionAbierta()->executeScript(QStringLiteral("ALTER TABLE DatosFinca RENAME TO DatosFincaViejo;"));
    dialogos.limpiar();
    const QString archivo = testenv::newTempDir() + QStringLiteral("/errores.txt");
    dialogos.encolarRespuesta(Dialogos::vbOK);  // the explanation
    dialogos.encolarRuta(archivo);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    ventana->mnuHeRegistroErrores_Click();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogos.textosMostrados().join(u'|').toStdString();
    const QStringList lineas = QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 3);
    EXPECT_TRUE(lineas.at(0).endsWith(QStringLiteral(", Granja: "))) << lineas.at(0).toStdString();
    EXPECT_TRUE(lineas.constLast().contains(QStringLiteral(";    frmPrincipal;    mnuHeRegistroErrores_Click;    6;    ")))
        << lineas.constLast().toStdString();
    EXPECT_TRUE(dialogos.textosMostrados().constLast().startsWith(QStringLiteral("Se exportaron ")));
}

// The error log that cannot be read goes to the central handler: a retry
// reads it again, leaving writes no file and announces no export.
TEST_F(frmPrincipalTest, RegistroDeErroresIlegibleVaAlManejadorYNoSeAnuncia)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Errores Sur.fin"));
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    dialogos.encolarRuta(ruta);
    ASSERT_TRUE(ejecutar(402));
    fincaprueba::conexionAbierta()->executeScript(
        QStringLiteral("ALTER TABLE RegistroErrores RENAME TO RegistroErroresViejo;"));
    dialogos.limpiar();
    const QString archivo = testenv::newTempDir() + QStringLiteral("/errores.txt");
    dialogos.encolarRespuesta(Dialogos::vbOK);  // the explanation
    dialogos.encolarRuta(archivo);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("mnuHeRegistroErrores_Click") && modulo == QLatin1String("frmPrincipal");
    });
    ventana->mnuHeRegistroErrores_Click();
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 2) << dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(archivo));
    for (const QString& texto : dialogos.textosMostrados()) {
        EXPECT_FALSE(texto.startsWith(QStringLiteral("Se exportaron "))) << texto.toStdString();
        EXPECT_FALSE(texto.startsWith(QStringLiteral("No se pudo exportar"))) << texto.toStdString();
    }
}
