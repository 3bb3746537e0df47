// The farm's side of the portal dialogue, page by page, on a real farm file
// with the pages' elements given as the browser would read them.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/FlujoPortal.h"
#include "multifarm/MultifincaAciento.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <map>

namespace {

using Estado = FlujoPortal::Estado;
// The address has no slash at its end: the tests join paths such as "/carga_basica.php" straight
// to it, and the same text is the portal address given to the flow in SetUp.
const QString P = "http://127.0.0.1:8123/multifinca/carga";

// Builds the reader through which the flow asks for a page's elements by name. The map is copied
// into the lambda because a page may wait behind its pause, long after the temporary map of the
// call has gone.
ResultadosMultifinca::Elemento pagina(std::map<QString, QString> elementos)
{
    return [elementos](const QString& n) -> std::optional<QString> {
        // An element the page lacks reads as nullopt, which is kept apart from one that is there
        // with an empty text.
        const auto it = elementos.find(n);
        return it == elementos.end() ? std::nullopt : std::optional<QString>(it->second);
    };
}

// Drives one FlujoPortal with the browser replaced by recorders. A test hands a loaded page to
// PaginaCompleta, lets the event loop run through esperar, then looks at the farm tables, the
// answer page on disk and the addresses the flow asked to load.
class FlujoPortalTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        finca->ejecutar("DELETE FROM MultifincaUltimo");  // only the rows each test writes
        carpeta = testenv::newTempDir();
        FlujoPortal::Entorno e;
        e.conexion = [] { return FarmHandles::farmConnection(); };
        e.contexto.sitio = P;
        // The posted page writes this date without leading zeros, as 2024-3-31.
        e.contexto.corte = QDate(2024, 3, 31);
        e.contexto.hoy = QDate(2024, 4, 10);
        e.contexto.codigoPortal = "TQkwe8367";
        e.carpeta = carpeta;
        // The address is recorded and nothing is loaded, so a test that wants the answer page to
        // count as loaded must pass it back to PaginaCompleta itself.
        e.navegar = [this](const QString& d) { navegadas << d; };
        e.liberarDocumento = [this] { ++liberaciones; };
        e.pausaMs = 0;
        flujo = std::make_unique<FlujoPortal>(e);
        QObject::connect(flujo.get(), &FlujoPortal::Atendida, [this](Estado s, bool) { atendidas.push_back(s); });
        // With no row for the code, codigo() starts as null, which the tests read as "no code
        // kept".
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'");
        finca->ejecutar("DELETE FROM MultifincaAciento");
        // A single value row to be posted. The page writer puts "df" before the row's name, so it
        // leaves as dfpobtTotAnimales_3 with value 12.
        finca->ejecutar("INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('pobtTotAnimales_3', '12')");
    }
    // Until `n` pages have been handled (the pauses are timers).
    void esperar(size_t n)
    {
        // The count `n` is the total since the test began, not the pages still to come: after
        // esperar(1), the next page is awaited with esperar(2).
        QEventLoop bucle;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
        // Thirty seconds bound the wait, so a page that is never handled fails the test instead of
        // hanging it.
        limite.start(30000);
        while (atendidas.size() < n && limite.isActive())
            bucle.processEvents(QEventLoop::WaitForMoreEvents, 50);
        // A fatal assertion in a helper returns from the helper alone; the test that called it
        // goes on to its next line.
        ASSERT_GE(atendidas.size(), n);
    }
    QVariant codigo()
    {
        return FarmHandles::farmConnection()->scalar("SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'");
    }
    QString escrita()
    {
        QFile f(flujo->RutaPagina());
        // A page that is missing or cannot be opened reads as empty text, so the checks on its
        // contents fail plainly.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QString carpeta;
    std::unique_ptr<FlujoPortal> flujo;
    QStringList navegadas;
    int liberaciones = 0;
    // Holds the states in the order handled. Pages of no known state are counted too, as Ninguno.
    std::vector<Estado> atendidas;
};

TEST_F(FlujoPortalTest, CadaDireccionNombraSuEstadoExactamente)
{
    struct Caso {
        QString portal, direccion;
        Estado estado;
        const char* grupo;
    };
    // Most addresses must match whole and in the same case, so a query or a capital gives Ninguno,
    // while a bare "#" after the group list is accepted. HacerMultifinca is matched by its
    // beginning, and the group is all that follows "codigoGrupo=", further parameters included:
    // "7&orden=2". With an empty portal the address has to be the path alone.
    const Caso casos[] = {
        {P, P + "/carga_basica.php", Estado::Registrada, ""},
        {P, P + "/carga_basica.php?x=1", Estado::Ninguno, ""},
        {P, P + "/Carga_basica.php", Estado::Ninguno, ""},
        {P, P + "/validar_grupos.php", Estado::Validada, ""},
        {P, P + "/lista_grupos.php", Estado::ListaGrupos, ""},
        {P, P + "/lista_grupos.php#", Estado::ListaGrupos, ""},
        {P, P + "/HacerMultifinca?codigoGrupo=7", Estado::GrupoElegido, "7"},
        {P, P + "/HacerMultifinca?codigoGrupo=7&orden=2", Estado::GrupoElegido, "7&orden=2"},
        {P, P + "/HacerMultifinca", Estado::GrupoElegido, ""},
        {P, P + "/HacerMultifincaOtra", Estado::GrupoElegido, ""},
        {P, P + "/calculo_medianas.php", Estado::Resultados, ""},
        {P, "https://otro.example/multifinca/carga/carga_basica.php", Estado::Ninguno, ""},
        {"", "/carga_basica.php", Estado::Registrada, ""},
        {"", P + "/carga_basica.php", Estado::Ninguno, ""},
    };
    for (const Caso& k : casos) {
        // A new text for each case, so a group found by one address cannot pass for the next
        // one's.
        QString grupo;
        EXPECT_EQ(FlujoPortal::Reconocer(k.portal, k.direccion, &grupo), k.estado) << k.direccion.toStdString();
        EXPECT_EQ(grupo, k.grupo) << k.direccion.toStdString();
    }
}

TEST_F(FlujoPortalTest, ElRegistroGuardaElCodigoYLaValidacionLoOlvida)
{
    // No answers are queued because no dialog is expected; the last check of the test confirms
    // that nothing was caught.
    TrampaEscuchada trampa;
    // A registration page without the code stores nothing.
    flujo->PaginaCompleta(P + "/carga_basica.php", pagina({}));
    esperar(1);
    EXPECT_TRUE(codigo().isNull());
    EXPECT_TRUE(navegadas.isEmpty());

    flujo->PaginaCompleta(P + "/carga_basica.php", pagina({{"dfdftxtCodigoWeb", "518"}}));
    esperar(2);
    // The code is kept in two places, the farm's data and the run's value rows. The row's name has
    // one "df" less than the page's element, since the writer adds it again when the row is
    // posted.
    EXPECT_EQ(codigo().toString(), "518");
    EXPECT_EQ(MultifincaAciento::Leer(*FarmHandles::farmConnection()).back(),
              (std::pair<QString, QString>{"dftxtCodigoWeb", "518"}));
    ASSERT_EQ(navegadas.size(), 1);
    EXPECT_EQ(navegadas[0], QUrl::fromLocalFile(flujo->RutaPagina()).toString());
    EXPECT_TRUE(escrita().contains("action='" + P + "/validar_grupos.php'"));
    EXPECT_TRUE(escrita().contains("name='flag' value='2'"));

    // The answer page is removed once the browser has loaded it.
    flujo->PaginaCompleta(navegadas[0], pagina({}));
    // The file is gone as soon as the call returns; no turn of the event loop is needed for it.
    EXPECT_FALSE(QFile::exists(flujo->RutaPagina()));

    // The answer "0" keeps the code and asks for no page, so the count of addresses stays at 1.
    flujo->PaginaCompleta(P + "/validar_grupos.php", pagina({{"hdnExisteFinca", "0"}}));
    esperar(3);
    EXPECT_EQ(codigo().toString(), "518");
    EXPECT_EQ(navegadas.size(), 1);

    // The answer "1" clears the code from the farm's data and sends the browser back to the
    // registration page, now with flag 1 where the earlier page had flag 2.
    flujo->PaginaCompleta(P + "/validar_grupos.php", pagina({{"hdnExisteFinca", "1"}}));
    esperar(4);
    EXPECT_TRUE(codigo().isNull());
    // The run's value rows keep the old code: the registration page posts it.
    EXPECT_EQ(MultifincaAciento::Leer(*FarmHandles::farmConnection()).back(),
              (std::pair<QString, QString>{"dftxtCodigoWeb", "518"}));
    EXPECT_TRUE(escrita().contains("action='" + P + "/carga_basica.php'"));
    EXPECT_TRUE(escrita().contains("name='dfdftxtCodigoWeb' value='518'"));
    EXPECT_TRUE(escrita().contains("name='flag' value='1'"));
    EXPECT_TRUE(trampa.atrapados.isEmpty()) << trampa.atrapados.join('\n').toStdString();
}

// The registration's code is kept as the page holds it; blanks alone are none.
TEST_F(FlujoPortalTest, ElCodigoSeGuardaComoLoTraeLaPagina)
{
    flujo->PaginaCompleta(P + "/carga_basica.php", pagina({{"dfdftxtCodigoWeb", "  "}}));
    esperar(1);
    EXPECT_TRUE(codigo().isNull());
    // Blanks are ignored only to decide whether there is a code; what is stored still has its
    // trailing blank, in both places.
    flujo->PaginaCompleta(P + "/carga_basica.php", pagina({{"dfdftxtCodigoWeb", "518 "}}));
    esperar(2);
    EXPECT_EQ(codigo().toString(), "518 ");
    EXPECT_EQ(MultifincaAciento::Leer(*FarmHandles::farmConnection()).back(),
              (std::pair<QString, QString>{"dftxtCodigoWeb", "518 "}));
}

TEST_F(FlujoPortalTest, UnaPaginaALaVezEnSuOrden)
{
    // The pause leaves time for a second page to arrive while the first is pending.
    flujo->setPausaMs(50);
    flujo->PaginaCompleta(P + "/carga_basica.php", pagina({{"dfdftxtCodigoWeb", "518"}}));
    EXPECT_TRUE(flujo->Ocupado());
    // The group list completes while the registration waits for its pause.
    flujo->PaginaCompleta(P + "/lista_grupos.php", pagina({}));
    // The list page would release the document, so a count of zero shows that it was queued and
    // not handled on arrival.
    EXPECT_EQ(liberaciones, 0);
    esperar(2);
    EXPECT_EQ(atendidas, (std::vector<Estado>{Estado::Registrada, Estado::ListaGrupos}));
    EXPECT_EQ(liberaciones, 1);
}

TEST_F(FlujoPortalTest, ElGrupoYLosResultados)
{
    flujo->PaginaCompleta(P + "/HacerMultifinca?codigoGrupo=7", pagina({}));
    esperar(1);
    EXPECT_TRUE(escrita().contains("action='" + P + "/carga_multifinca.php'"));
    EXPECT_TRUE(escrita().contains("name='codigoGrupo' value='7'"));
    EXPECT_TRUE(escrita().contains("name='dfpobtTotAnimales_3' value='12'"));
    // The group page carries three kinds of data: the group from the address, the stored value
    // rows and the cut-off date from the context.
    EXPECT_TRUE(escrita().contains("name='dfdfFechaCorte' value='2024-3-31'"));

    // The rows are there before the results arrive, with empty values for the page to fill.
    finca->ejecutar("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria) VALUES ('dfpobtTotAnimales_3', '', 0), "
                    "('dfpobtTotAnimales_0', '', 0), ('dfdfNumFincas', '', 0)");
    flujo->PaginaCompleta(P + "/calculo_medianas.php",
                          pagina({{"dfpobtTotAnimales_3", "12"}, {"dfpobtTotAnimales_3sum", "340"}, {"dfdfNumFincas", "9"}}));
    esperar(2);
    auto c = FarmHandles::farmConnection();
    // The page has no element ending in _0: its 12 and its sum of 340 are taken from
    // dfpobtTotAnimales_3 and dfpobtTotAnimales_3sum.
    EXPECT_EQ(c->scalar("SELECT Valor FROM MultifincaUltimo WHERE NomCampo = 'dfpobtTotAnimales_0'").toString(), "12");
    EXPECT_EQ(c->scalar("SELECT Sumatoria FROM MultifincaUltimo WHERE NomCampo = 'dfpobtTotAnimales_0'").toDouble(), 340);
    EXPECT_EQ(c->scalar("SELECT Valor FROM MultifincaUltimo WHERE NomCampo = 'dfdfNumFincas'").toString(), "9");
    EXPECT_TRUE(escrita().contains("name='txhMultiCod' value='TQkwe8367'"));
    EXPECT_TRUE(escrita().contains("action='" + P + "/../portalmultifinca/portal_multifinca.php'"));
    EXPECT_EQ(liberaciones, 1);

    // A page of no state stores nothing.
    flujo->PaginaCompleta(P + "/otra.php", pagina({{"dfpobtTotAnimales_3", "99"}}));
    // An unrecognised page still counts as handled, which is what lets the test wait for it before
    // checking that 99 was not stored.
    esperar(3);
    EXPECT_EQ(c->scalar("SELECT Valor FROM MultifincaUltimo WHERE NomCampo = 'dfpobtTotAnimales_3'").toString(), "12");
}

// A failed step of a page goes to the central handler under the window's
// trap: a retry stores the code again; a page that cannot be written is not
// loaded, and going on or leaving ends that page.
TEST_F(FlujoPortalTest, UnPasoFallidoVaAlManejadorDeLaVentana)
{
    {
        // The inner block ends the scripted dialogs and the refused read before the code is read
        // back below.
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        // One answer is enough: the retried step succeeds, so the failure is reported once and the
        // queue ends empty.
        dialogos.encolarRespuesta(Dialogos::vbRetry);
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::farmConnection(), "DatosFinca");
        flujo->PaginaCompleta(P + "/carga_basica.php", pagina({{"dfdftxtCodigoWeb", "518"}}));
        esperar(1);
        EXPECT_EQ(rechazo.informados, QStringList{"frmMultifinca.webInforme_DocumentComplete"});
        EXPECT_TRUE(dialogos.colasVacias());
    }
    EXPECT_EQ(codigo().toString(), "518");
    ASSERT_EQ(navegadas.size(), 1);

    // Where the page goes stands a folder: the page cannot be written. Its
    // writer hears it; past it nothing is loaded.
    QFile::remove(flujo->RutaPagina());
    // The file had to be removed first, as a folder cannot be created where a file stands.
    ASSERT_TRUE(QDir().mkpath(flujo->RutaPagina()));
    const struct {
        const char* direccion;
        const char* escritor;
    } casos[] = {{"/HacerMultifinca?codigoGrupo=7", "basInformes.GenerarMultifinca"},
                 {"/calculo_medianas.php", "basInformes.GenerarPortalMultifinca"}};
    for (const auto& k : casos)
        for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
            TrampaEscuchada trampa({respuesta});
            // The loop handles several pages, so each wait is counted from the pages already
            // handled.
            const size_t antes = atendidas.size();
            flujo->PaginaCompleta(P + k.direccion, pagina({}));
            // Even a page ended by vbAbort is reported as handled, so the next one in the loop
            // gets its turn.
            esperar(antes + 1);
            EXPECT_EQ(trampa.atrapados, QStringList{k.escritor}) << k.direccion << respuesta;
            // The one address is that of the registration page above; neither answer adds another.
            EXPECT_EQ(navegadas.size(), 1) << k.direccion << respuesta;
            EXPECT_TRUE(trampa.dialogos.colasVacias()) << k.direccion << respuesta;
        }
}

// The value rows that cannot be read while a page is made go to the
// central handler under the page's writer and its step; going on or
// leaving, no page is loaded.
TEST_F(FlujoPortalTest, UnaLecturaFallidaDeLaPaginaVaAlManejadorDeSuEscritor)
{
    // The validation page needs hdnExisteFinca at "1", since with "0" it makes no page and its
    // writer would not be reached.
    const struct {
        const char* direccion;
        std::map<QString, QString> campos;
        const char* escritor;
        int paso;
    } casos[] = {{"/HacerMultifinca?codigoGrupo=7", {}, "basInformes.GenerarMultifinca", 5},
                 {"/validar_grupos.php", {{"hdnExisteFinca", "1"}}, "basInformes.EnviarDatosMultifinca", 3}};
    for (const auto& k : casos)
        for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
            // The log is emptied so that the newest row read below can come only from this pass.
            finca->ejecutar("DELETE FROM RegistroErrores");
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            dialogos.encolarRespuesta(respuesta);
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::farmConnection(), "MultifincaAciento");
            const size_t antes = atendidas.size();
            flujo->PaginaCompleta(P + k.direccion, pagina(k.campos));
            esperar(antes + 1);
            EXPECT_EQ(rechazo.informados, QStringList{k.escritor}) << k.direccion << respuesta;
            // The step tells where in the writer the read failed: 5 for the group page, 3 for the
            // one sent after validation.
            EXPECT_EQ(finca->escalar("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), k.paso)
                << k.direccion << respuesta;
            EXPECT_TRUE(navegadas.isEmpty()) << k.direccion << respuesta;
            EXPECT_TRUE(dialogos.colasVacias()) << k.direccion << respuesta;
        }
}

}  // namespace
