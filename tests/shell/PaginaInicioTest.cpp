#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/CDatosFinca.h"
#include "core/Reloj.h"
#include "shell/PaginaInicio.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

using namespace PaginaInicio;

namespace {

void escribir(const QString& ruta, const QDateTime& cuando)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.flush();
    ASSERT_TRUE(f.setFileTime(cuando, QFileDevice::FileModificationTime));
}

TEST(PaginaInicio, PatronEscapaElNombre)
{
    EXPECT_EQ(REGEXP_ARCHIVOS_DASHBOARD(false, QStringLiteral("Norte")), QString());
    EXPECT_EQ(REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("  Norte ")), QStringLiteral("^Norte_\\d{8}_\\d{6}\\.htm$"));
    // Blanks only come off: a tab or a no-break space stays in the farm's name.
    EXPECT_TRUE(QRegularExpression(REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral(" Norte\t")))
                    .match(QStringLiteral("Norte\t_20240131_153045.htm")).hasMatch());
    EXPECT_FALSE(QRegularExpression(REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("\u00A0Norte")))
                     .match(QStringLiteral("Norte_20240131_153045.htm")).hasMatch());
    const QString patron = REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Granja (Norte) A+B"));
    EXPECT_TRUE(QRegularExpression(patron).match(QStringLiteral("Granja (Norte) A+B_20240101_101010.htm")).hasMatch());
    const QRegularExpression punto(REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("La.Loma")));
    EXPECT_TRUE(punto.match(QStringLiteral("La.Loma_20240101_101010.htm")).hasMatch());
    EXPECT_FALSE(punto.match(QStringLiteral("LaXLoma_20240101_101010.htm")).hasMatch());
}

TEST(PaginaInicio, EligeElMasRecienteQueCoincide)
{
    const QString carpeta = testenv::newTempDir();
    const QDateTime t(QDate(2024, 5, 1), QTime(8, 0));
    escribir(carpeta + QStringLiteral("/Norte_20240101_000000.htm"), t.addDays(2));  // older name, newer file
    escribir(carpeta + QStringLiteral("/Norte_20240301_000000.htm"), t.addDays(1));
    escribir(carpeta + QStringLiteral("/norte_20240401_000000.htm"), t.addDays(5));  // case differs
    escribir(carpeta + QStringLiteral("/Norte_20240401_000000.html"), t.addDays(5)); // .html
    escribir(carpeta + QStringLiteral("/Sur_20240401_000000.htm"), t.addDays(4));    // another farm

    const QString patron = REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Norte"));
    EXPECT_EQ(ObtenerArchivoMasRecienteEnFolder(carpeta, patron).fileName(), QStringLiteral("Norte_20240101_000000.htm"));
    // No farm open: any file, the newest wins.
    const QString cualquiera = ObtenerArchivoMasRecienteEnFolder(carpeta, QString()).fileName();
    EXPECT_TRUE(cualquiera == QStringLiteral("norte_20240401_000000.htm")
                || cualquiera == QStringLiteral("Norte_20240401_000000.html"));
    EXPECT_FALSE(ObtenerArchivoMasRecienteEnFolder(carpeta, REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Este")))
                     .exists());
}

TEST(PaginaInicio, SinTablerosMuestraLosIndicadores)
{
    QDir(carpetaDashBoards()).removeRecursively();
    QFile::remove(paginaIndicadores());
    const QString direccion = ObtenerArchivoInicio(QStringLiteral("^Nadie_\\d{8}_\\d{6}\\.htm$"));
    EXPECT_EQ(direccion, QStringLiteral("file://") + paginaIndicadores());
    EXPECT_TRUE(QDir(carpetaDashBoards()).exists());
    // The folder and the page are the user's alone.
    const auto modo = [](const QString& ruta) { return int(QFileInfo(ruta).permissions()) & 0x7077; };
    EXPECT_EQ(modo(carpetaDashBoards()), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(modo(paginaIndicadores()), int(QFile::ReadOwner | QFile::WriteOwner));
    QFile f(paginaIndicadores());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Veskarol"));
}

// The open farm's figures, each counted over the whole flock: straws and
// animals gone are not on the farm; births count from 1 January to today.
class IndicadoresFinca : public fincaprueba::FincaTest {
protected:
    IndicadoresFinca() : FincaTest({QDateTime(QDate(2024, 6, 15), QTime(9, 0)), {}}) {}
    void SetUp() override
    {
        FincaTest::SetUp();
        QDir(carpetaDashBoards()).removeRecursively();
        struct Animal {
            int id, sexo, presente, pajilla;
        };
        for (const Animal a : {Animal{1, -1, -1, 0}, {2, -1, -1, 0}, {3, -1, -1, 0}, {4, 0, -1, 0},
                               {5, -1, 0, 0}, {6, 0, -1, -1}})
            finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {a.id, QStringLiteral("A%1").arg(a.id), a.sexo, a.presente, a.pajilla});
        int parto = 0;
        for (const QDate& d : {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 6, 15), QDate(2024, 6, 16)})
            finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (?, 1, ?)"),
                            {++parto, d});
    }
};

TEST_F(IndicadoresFinca, SeCuentanSobreElRebanoPresente)
{
    const Indicadores i = LeerIndicadores(*finca->conexion(), Reloj::Hoy());
    EXPECT_EQ(i.presentes, 4);
    EXPECT_EQ(i.hembras, 3);
    EXPECT_EQ(i.partos, 2);
}

// A dashboard folder that cannot be made is told to the central handler
// under the folder helper; the gauges page is shown all the same.
TEST(PaginaInicio, UnaCarpetaDeTablerosQueNoSePuedeCrearVaAlManejador)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QDir(carpetaDashBoards()).removeRecursively();
    QFile::remove(carpetaDashBoards());
    QDir().mkpath(QFileInfo(carpetaDashBoards()).absolutePath());
    {
        QFile estorbo(carpetaDashBoards());  // a file where the folder should be
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    const QString direccion = ObtenerArchivoInicio(QStringLiteral("^Nadie_\\d{8}_\\d{6}\\.htm$"));
    ControlErrores::setObservador(nullptr);
    QFile::remove(carpetaDashBoards());
    EXPECT_EQ(informados, QStringList{QStringLiteral("basFunciones.CrearFolderSiNoExiste")});
    EXPECT_EQ(direccion, QUrl::fromLocalFile(paginaIndicadores()).toString());
}

// With a farm open and none of its dashboards saved, the start page is
// the gauges page of the program folder; a saved dashboard of the farm
// comes first.
TEST_F(IndicadoresFinca, ConLaGranjaAbiertaSinTablerosEsLaDeMedidores)
{
    QDir(carpetaDashBoards()).removeRecursively();
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La <Loma> & Co")));
    EXPECT_EQ(ObtenerArchivoInicio(), QUrl::fromLocalFile(paginaIndicadores()).toString());

    QDir().mkpath(carpetaDashBoards());
    escribir(carpetaDashBoards() + QStringLiteral("/La <Loma> & Co_20240101_000000.htm"), QDateTime::currentDateTime());
    EXPECT_TRUE(ObtenerArchivoInicio().endsWith(QStringLiteral("_20240101_000000.htm")));
    QDir(carpetaDashBoards()).removeRecursively();
}

// The farm's name that cannot be read goes to the central handler under
// the choice of the page, step 1: retrying reads it again, going on gives
// the gauges page, leaving the empty address.
TEST_F(IndicadoresFinca, UnNombreQueNoSeLeeVaAlManejadorDeLaEleccion)
{
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    QDir(carpetaDashBoards()).removeRecursively();
    QDir().mkpath(carpetaDashBoards());
    escribir(carpetaDashBoards() + QStringLiteral("/La Loma_20240101_000000.htm"), QDateTime::currentDateTime());
    const QString indicadores = QUrl::fromLocalFile(paginaIndicadores()).toString();
    struct Caso {
        int respuesta;
        QString direccion;
    } casos[] = {
        {Dialogos::vbAbort, QString()},
        {Dialogos::vbRetry, QUrl::fromLocalFile(carpetaDashBoards() + QStringLiteral("/La Loma_20240101_000000.htm")).toString()},
        {Dialogos::vbIgnore, indicadores},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(c.respuesta);
        QString direccion;
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("DatosFinca"));
            direccion = ObtenerArchivoInicio();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmPrincipal.ObtenerArchivoInicio")});
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 1);
        EXPECT_EQ(direccion, c.direccion);
        EXPECT_TRUE(dialogos.colasVacias());
    }
    QDir(carpetaDashBoards()).removeRecursively();
}

// Active dashboard charts do not change the start page: still the gauges
// page while the farm has no saved dashboard.
TEST_F(IndicadoresFinca, LosGraficosActivosNoCambianLaPagina)
{
    QDir(carpetaDashBoards()).removeRecursively();
    finca->ejecutar(QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca, LimiteInferior, "
                                   "LimiteSuperior, MostrarValor, Activo) VALUES (23, 0, 10, 1, 1)"));
    EXPECT_EQ(ObtenerArchivoInicio(), QUrl::fromLocalFile(paginaIndicadores()).toString());
}

// Choosing the start page reads nothing of the farm: with its charts and
// animals unreadable nothing is reported and the gauges page is shown.
TEST_F(IndicadoresFinca, LaPaginaNoLeeNadaDeLaGranja)
{
    QDir(carpetaDashBoards()).removeRecursively();
    for (const char* tabla : {"ConfiguracionChart", "Animales"}) {
        SCOPED_TRACE(tabla);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        QString direccion;
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(tabla));
            direccion = ObtenerArchivoInicio();
            informados = rechazo.informados;
        }
        EXPECT_TRUE(informados.isEmpty()) << informados.join(u'|').toStdString();
        EXPECT_TRUE(dialogos.mensajes().empty());
        EXPECT_EQ(direccion, QUrl::fromLocalFile(paginaIndicadores()).toString());
    }
}

TEST(PaginaIndicadoresFinca, SinCifrasLeidasNoInventaNinguna)
{
    const QString pagina = PaginaIndicadoresFinca(QStringLiteral("Norte"), std::nullopt, QDate(2024, 6, 15));
    EXPECT_EQ(pagina.count(QStringLiteral("<div class=\"valor\">–</div>")), 3);
    EXPECT_TRUE(pagina.contains(QStringLiteral("No se pudieron leer los datos de la granja")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Abra una granja")));
}

TEST(PaginaIndicadoresFinca, ElNombreDeLaGranjaSeVeComoSeEscribio)
{
    // Markup and a placeholder's own spelling in the name reach the page as text.
    struct Caso {
        QString nombre, escrito;
    } casos[] = {
        {QStringLiteral("<b>Lola & \"Pía\"</b>"), QStringLiteral("&lt;b&gt;Lola &amp; &quot;Pía&quot;&lt;/b&gt;")},
        {QStringLiteral("Finca {{FECHA}}"), QStringLiteral("Finca {{FECHA}}")},
        {QStringLiteral("{{PRESENTES}} y {{TITULO}}"), QStringLiteral("{{PRESENTES}} y {{TITULO}}")},
    };
    for (const Caso& c : casos) {
        const QString pagina = PaginaIndicadoresFinca(c.nombre, std::nullopt, QDate(2024, 6, 15));
        EXPECT_TRUE(pagina.contains(QStringLiteral("<h1>") + c.escrito + QStringLiteral("</h1>"))) << c.nombre.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("<title>") + c.escrito + QStringLiteral(" - Veskarol</title>")))
            << c.nombre.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("15 de junio de 2024"))) << c.nombre.toStdString();
    }
}

}  // namespace
