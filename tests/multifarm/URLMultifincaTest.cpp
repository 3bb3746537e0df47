// The editor of the portal's address on the template of the program folder.

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/basDatos.h"
#include "core/basURLMultifinca.h"
#include "core/db/Connection.h"

#include <QFile>

namespace {

// SetUp stores this as the program's default address. With no row in the template,
// basDatos::URLMultifinca() is expected to fall back to it, which the end of the removal test
// checks.
const QString kDefecto = "https://portal.example/multifinca/carga";

// The editor's dialogs are answered from a script, so every answer must be queued before
// EditarURLMultifinca() is called. What it stored is then read back with SQL over the fixture's
// own connection to the template, never through the editor.
class URLMultifincaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // Seeding comes first because plantilla() opens the template file of that folder. A failed
        // ASSERT here ends SetUp, and the test body is not run.
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        ProgramSettings::setValue("Multifinca/URLPorDefecto", kDefecto);
        // Each test starts with no stored address and no deletion records, whatever the seeded
        // template held.
        plantilla()->execute("DELETE FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'");
        plantilla()->execute("DELETE FROM RegistroEliminado");
        Dialogos::instalar(&dialogos);
    }
    // The installed service is a member of the fixture, so it is taken out before the fixture is
    // destroyed; otherwise the global pointer would dangle.
    void TearDown() override { Dialogos::instalar(nullptr); }
    // Opened on first use and then kept, so the first call must come after the seeding. A test
    // that moves the file has to reset m_plantilla first.
    std::shared_ptr<db::Connection> plantilla()
    {
        if (!m_plantilla)
            m_plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        return m_plantilla;
    }
    // The tests take a null result to mean that no address is stored. A row whose Valor is NULL
    // would look the same, so the removal test counts rows instead.
    QVariant guardada()
    {
        return plantilla()->scalar("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'");
    }
    Dialogos::ScriptedDialogService dialogos;
    std::shared_ptr<db::Connection> m_plantilla;
};

TEST_F(URLMultifincaTest, LasDireccionesQueSePuedenGuardar)
{
    // The empty string passes because an empty answer is the way to remove the address. Case
    // matters in the scheme, and a path may hold neither an empty segment nor a final dot. Hyphens
    // and underscores are accepted in both host and path.
    const std::pair<const char*, bool> casos[] = {
        {"http://portal/", true},
        {"https://portal.example.org/multifinca/carga", true},
        {"http://mi-portal_1.org/ruta-a/b_c/", true},
        {"", true},
        {"http://portal", false},                 // no slash after the host
        {"http://portal:8080/multifinca", false},  // a port
        {"http://portal/carga?x=1", false},
        {"http://portal/a'b", false},
        {"HTTP://portal/", false},
        {"http://portal//carga", false},
        {"http:///portal/", false},
        {"http://portal/carga.", false},
        {"http://portal/ carga", false},
        {"ftp://portal/", false},
    };
    for (const auto& [url, valida] : casos)
        EXPECT_EQ(basURLMultifinca::validarURL(url), valida) << url;
}

TEST_F(URLMultifincaTest, SinFilaSeIngresaYConFilaSePregunta)
{
    // Only an address is queued, with no yes or no before it: without a stored row the editor goes
    // straight to the prompt.
    dialogos.encolarEntrada(QString("https://nuevo.example/multifinca/carga"));
    basURLMultifinca::EditarURLMultifinca();
    EXPECT_EQ(dialogos.solicitudes().at(0).nombre, "");  // the prompt opens empty
    EXPECT_EQ(guardada().toString(), "https://nuevo.example/multifinca/carga");
    // The row needs its guid, since the record of a later deletion refers to it by that value.
    EXPECT_FALSE(plantilla()->scalar("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'").isNull());
    // The stored row wins over the default set in SetUp.
    EXPECT_EQ(basDatos::URLMultifinca(), "https://nuevo.example/multifinca/carga");

    // No to the change question: nothing asked further.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basURLMultifinca::EditarURLMultifinca();
    EXPECT_TRUE(dialogos.solicitudes().empty());

    // An address refused is not written.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarEntrada(QString("http://otro:8080/carga"));
    basURLMultifinca::EditarURLMultifinca();
    // The change question is also among the messages, so the refusal is looked for at the end.
    EXPECT_EQ(dialogos.mensajes().back().texto, "La URL ingresada no es válida. Inténtelo de nuevo por favor");
    EXPECT_EQ(guardada().toString(), "https://nuevo.example/multifinca/carga");
}

TEST_F(URLMultifincaTest, QuitarlaPideDosSiYDejaLaLapida)
{
    dialogos.encolarEntrada(QString("https://nuevo.example/multifinca/carga"));
    basURLMultifinca::EditarURLMultifinca();
    // Read now, because the row is gone by the time the deletion record is looked up.
    const QString guid =
        plantilla()->scalar("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'").toString();

    // Cancel empties the answer; No to the second question keeps the row.
    dialogos.limpiar();
    // The answers follow the dialogs: yes to changing, cancel at the prompt, yes to deleting, no
    // to the confirmation. The delete question is therefore message 1, after the change question
    // at 0.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarEntrada(std::nullopt);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basURLMultifinca::EditarURLMultifinca();
    EXPECT_FALSE(guardada().isNull());
    EXPECT_EQ(dialogos.mensajes().at(1).texto, "Desea eliminar la URL: https://nuevo.example/multifinca/carga?");
    EXPECT_EQ(dialogos.mensajes().at(1).botonPorDefecto, 2);

    dialogos.encolarRespuesta(Dialogos::vbYes);
    // An empty answer takes the same path as the cancelled prompt above, this time confirmed
    // twice.
    dialogos.encolarEntrada(QString());
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basURLMultifinca::EditarURLMultifinca();
    EXPECT_TRUE(plantilla()->scalar("SELECT count(*) FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'").toInt() == 0);
    EXPECT_EQ(plantilla()->scalar("SELECT NombreTabla FROM RegistroEliminado WHERE GuidRegistro = ?", {guid}).toString(),
              "ParametrosVarios");
    EXPECT_EQ(basDatos::URLMultifinca(), kDefecto);
}

TEST_F(URLMultifincaTest, SinPlantillaSePideAbrirUnaFinca)
{
    // The fixture's connection is released before the rename; an open handle would go on using the
    // moved file, and on some platforms would block the move.
    m_plantilla.reset();
    ASSERT_TRUE(QFile::rename(AppPaths::templateFarmFile(), AppPaths::templateFarmFile() + ".aparte"));
    // The failed opening goes to the central handler first: going on gives
    // the message, leaving ends without it.
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    basURLMultifinca::EditarURLMultifinca();
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    basURLMultifinca::EditarURLMultifinca();
    // The file is put back before the first ASSERT that could leave the test. The three messages
    // are the handler's box and the notice from the first call, then the handler's box alone from
    // the second.
    QFile::rename(AppPaths::templateFarmFile() + ".aparte", AppPaths::templateFarmFile());
    ASSERT_EQ(dialogos.mensajes().size(), 3u);
    EXPECT_EQ(dialogos.mensajes()[0].botones, Dialogos::vbAbortRetryIgnore);
    EXPECT_EQ(dialogos.mensajes()[1].texto, "Debe abrir primero una finca para realizar esta operación");
    EXPECT_EQ(dialogos.mensajes()[1].titulo, "URL Multifinca");
    EXPECT_EQ(dialogos.mensajes()[2].botones, Dialogos::vbAbortRetryIgnore);
}

// A write the template refuses and a read that fails go to the central
// handler under their own procedures, with no box of the editor's own.
TEST_F(URLMultifincaTest, LoQueFallaVaAlManejadorSinCajaPropia)
{
    // The trigger refuses only the insertion of this one parameter, so the reads before it still
    // work and the failure falls on the write.
    plantilla()->execute("CREATE TRIGGER prueba_rechazo BEFORE INSERT ON ParametrosVarios "
                         "WHEN NEW.Nombre = 'URLMultifinca' BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    {
        // Retry and then abort: the write fails twice, so the same procedure is reported twice,
        // although only one address was queued.
        TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort});
        trampa.dialogos.encolarEntrada(QString("https://nuevo.example/multifinca/carga"));
        basURLMultifinca::EditarURLMultifinca();
        EXPECT_EQ(trampa.atrapados,
                  QStringList({"basURLMultifinca.ingresarURLMulti", "basURLMultifinca.ingresarURLMulti"}));
        ASSERT_EQ(trampa.dialogos.mensajes().size(), 2u);  // the handler's two boxes only
        EXPECT_EQ(trampa.dialogos.mensajes()[1].botones, Dialogos::vbAbortRetryIgnore);
    }
    plantilla()->execute("DROP TRIGGER prueba_rechazo");
    EXPECT_TRUE(guardada().isNull());

    // With the table renamed the first read already fails, so the report names EditarURLMultifinca
    // and not the procedure that writes.
    plantilla()->execute("ALTER TABLE ParametrosVarios RENAME TO ParametrosVariosAparte");
    {
        TrampaEscuchada trampa({Dialogos::vbIgnore});
        basURLMultifinca::EditarURLMultifinca();
        EXPECT_EQ(trampa.atrapados, QStringList({"basURLMultifinca.EditarURLMultifinca"}));
        EXPECT_EQ(trampa.dialogos.mensajes().size(), 1u);
        EXPECT_TRUE(trampa.dialogos.solicitudes().empty());  // nothing is asked past it
    }
    plantilla()->execute("ALTER TABLE ParametrosVariosAparte RENAME TO ParametrosVarios");
}

// The answer is taken as typed: a blank before it makes it invalid.
TEST_F(URLMultifincaTest, UnaDireccionConUnBlancoAlPrincipioNoSeGuarda)
{
    // Without the blank the address has an accepted form, so the blank alone gets it refused.
    dialogos.encolarEntrada(QStringLiteral(" https://otro.example/multifinca"));
    basURLMultifinca::EditarURLMultifinca();
    EXPECT_TRUE(guardada().isNull());
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().texto, "La URL ingresada no es válida. Inténtelo de nuevo por favor");
}

}  // namespace
