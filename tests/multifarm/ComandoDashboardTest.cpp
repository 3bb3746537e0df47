// Command 529 against the loopback TLS stand-in of the dashboard service,
// the upload stubbed: the question, the login page opened logged in, and
// every unreadable answer closing the window with its one message.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/SecretosAusentes.h"
#include "support/ServidorHttpPrueba.h"

#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ProgramSettings.h"
#include "core/db/DbError.h"
#include "core/Reloj.h"
#include "core/ui/WebBrowser.h"
#include "indicators/ComandosDashboard.h"
#include "indicators/frmSeleccionGenerica.h"
#include "listings/frmListado.h"
#include "multifarm/ComandoDashboard.h"
#include "multifarm/DashboardGranja.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <mutex>

namespace {

using namespace Qt::StringLiterals;
using Respuesta = ServidorHttpPrueba::Respuesta;
using Falla = ServidorHttpPrueba::Falla;

const QByteArray kPagina = "<!DOCTYPE html><html><head><title>Tablero de finca1</title></head>"
                           "<body><h1>Tablero</h1></body></html>";

class ComandoDashboardTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, servidor.base());
        ProgramSettings::setValue(u"Multifinca/ArchivoCertificados"_s, servidor.certificado());
        dato(u"txtAliasFinca"_s, u"finca1"_s);
        dato(u"txtPassword"_s, u"clave"_s);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<basListados::frmListado*>(w))
                w->close();
        for (const char* clave : {"Multifinca/DireccionDashboard", "Multifinca/ArchivoCertificados",
                                  "Multifinca/PermitirHttpLocal"})
            ProgramSettings::setValue(QString::fromLatin1(clave), QVariant());
        Reloj::Liberar();
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    void dato(const QString& control, const QString& valor)
    {
        finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
        finca->ejecutar(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
        CDatosFinca::LiberarInstancia();
    }
    basListados::frmListado* generar(bool subida = true)
    {
        ComandoDashboard::Dependencias d;
        d.subir = [this, subida] {
            ++subidas;
            return subida;
        };
        d.guardar = [this](WebBrowser* w) { guardado = CWebBrowserBehaviour(carpeta, u"La Loma"_s).Guardar(w); };
        return ComandoDashboard::mnuDashBoard_Click(nullptr, d);
    }
    // The browser loads asynchronously; a ceiling, never a pace.
    // A loaded machine can take long to start the browser: the cap is only
    // there so a fault ends the test.
    static bool esperar(const std::function<bool()>& condicion)
    {
        QElapsedTimer t;
        t.start();
        while (!condicion() && t.elapsed() < 90000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condicion();
    }
    static int ventanasAbiertas()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<basListados::frmListado*>(w) && w->isVisible())
                ++n;
        return n;
    }

    std::mutex mutex;
    Respuesta respuesta{200, kPagina, "text/html; charset=utf-8"};
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion&) {
        std::lock_guard l(mutex);
        return respuesta;
    }};
    Dialogos::ScriptedDialogService dialogos;
    QString carpeta = testenv::newTempDir() + u"/DashBoards"_s;
    QString guardado;
    int subidas = 0;
};

// The farm's data that cannot be read goes to the central handler under the
// command's name and step 1; leaving opens nothing.
TEST_F(ComandoDashboardTest, LosDatosDeLaFincaQueNoSeLeenVanAlManejadorDelComando)
{
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::farmConnection(), u"DatosFinca"_s);
        EXPECT_EQ(generar(), nullptr);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{u"frmPrincipal.mnuDashBoard_Click"_s});
    EXPECT_EQ(finca->escalar(u"SELECT Paso FROM RegistroErrores WHERE Procedimiento = 'mnuDashBoard_Click'"_s).toInt(), 1);
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_EQ(ventanasAbiertas(), 0);
    EXPECT_TRUE(dialogos.colasVacias());
}

TEST_F(ComandoDashboardTest, UnNoOUnaSubidaFallidaNoAbrenNada)
{
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_EQ(generar(), nullptr);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    const auto& pregunta = dialogos.mensajes().front();
    EXPECT_EQ(pregunta.texto, u"¿Está seguro que desea sincronizar el dashboard?"_s);
    EXPECT_EQ(pregunta.botones, int(Dialogos::vbYesNo));
    EXPECT_EQ(pregunta.icono, int(Dialogos::SinIcono));
    EXPECT_EQ(subidas, 0);

    // The upload said why itself: nothing more is shown or asked.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_EQ(generar(false), nullptr);
    EXPECT_EQ(subidas, 1);
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_EQ(ventanasAbiertas(), 0);

    // An upload that throws goes to the central handler and opens nothing.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ComandoDashboard::Dependencias d;
    d.subir = []() -> bool { throw db::Error(db::err::kEngine, u"sin conexión"_s); };
    EXPECT_EQ(ComandoDashboard::mnuDashBoard_Click(nullptr, d), nullptr);
    EXPECT_EQ(finca->escalar(u"SELECT count(*) FROM RegistroErrores WHERE Procedimiento = 'mnuDashBoard_Click'"_s).toInt(),
              1);
    EXPECT_TRUE(servidor.peticiones().empty());
    EXPECT_EQ(ventanasAbiertas(), 0);
}

// The page window's browser goes straight to the login address: the
// service's answer, logged in, is the page.
TEST_F(ComandoDashboardTest, ElNavegadorVaDerechoALaDireccionDeEntrada)
{
    ServidorHttpPrueba plano([](const ServidorHttpPrueba::Peticion&) { return Respuesta{200, kPagina, "text/html"}; },
                             false);
    ASSERT_TRUE(plano.iniciar());
    ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, plano.base());
    ProgramSettings::setValue(u"Multifinca/PermitirHttpLocal"_s, true);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basListados::frmListado* v = generar();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), u"Dashboard de la granja"_s);
    EXPECT_TRUE(v->cmdGuardar->isVisibleTo(v));
    ASSERT_TRUE(esperar([v] { return v->webListado->title() == u"Tablero de finca1"_s; }))
        << v->webListado->title().toStdString();
    ASSERT_FALSE(plano.peticiones().empty());
    EXPECT_EQ(plano.peticiones()[0].metodo, "GET");
    EXPECT_EQ(plano.peticiones()[0].ruta, "/login/externoVesk/ZmluY2ExOmNsYXZl");
    EXPECT_TRUE(v->webListado->LocationURL().endsWith(u"/login/externoVesk/ZmluY2ExOmNsYXZl"_s));
    EXPECT_TRUE(servidor.peticiones().empty());  // nothing fetched behind the browser
    v->close();

    // Both empty: the colon alone.
    dato(u"txtAliasFinca"_s, QString());
    dato(u"txtPassword"_s, QString());
    dialogos.encolarRespuesta(Dialogos::vbYes);
    v = generar();
    ASSERT_NE(v, nullptr);
    // Asked for among the browser's requests (its icon may come after it).
    ASSERT_TRUE(esperar([&] {
        const auto peticiones = plano.peticiones();
        return std::any_of(peticiones.begin(), peticiones.end(),
                           [](const auto& x) { return x.ruta == "/login/externoVesk/Og=="; });
    }));
    EXPECT_EQ(dialogos.mensajes().size(), 2u);  // the two questions, nothing more
}

TEST_F(ComandoDashboardTest, LaPaginaAbiertaSeGuardaConElNombreDeLaGranja)
{
    // Over loopback http (the test setting), so the browser fetches the
    // page's own script from the same service.
    ServidorHttpPrueba plano(
        [](const ServidorHttpPrueba::Peticion& p) {
            if (p.ruta == "/chart.js")
                return Respuesta{200, "document.title = 'Tablero listo';", "application/javascript"};
            return Respuesta{200,
                             "<!DOCTYPE html><html><head><title>Tablero</title><script src=\"/chart.js\"></script>"
                             "</head><body><h1>Tablero</h1></body></html>",
                             "text/html; charset=utf-8", Falla::Ninguna, {{"Set-Cookie", "sesion=abc; Path=/"}}};
        },
        false);
    ASSERT_TRUE(plano.iniciar());
    ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, plano.base());
    ProgramSettings::setValue(u"Multifinca/PermitirHttpLocal"_s, true);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basListados::frmListado* v = generar();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(esperar([v] { return v->webListado->title() == u"Tablero listo"_s; }));
    // The page's own request goes in the session the login opened. The
    // browser may also ask for the site's icon, whenever it likes.
    std::vector<ServidorHttpPrueba::Peticion> pedidas;
    for (const auto& p : plano.peticiones())
        if (p.ruta != "/favicon.ico")
            pedidas.push_back(p);
    ASSERT_EQ(pedidas.size(), 2u);
    EXPECT_EQ(pedidas[1].ruta, "/chart.js");
    EXPECT_EQ(pedidas[1].cabecera("cookie"), "sesion=abc");

    Reloj::Fijar(QDateTime(QDate(2024, 1, 31), QTime(15, 30, 45)));
    dialogos.encolarRuta(carpeta + u"/Dashboard de la granja.htm"_s);
    v->cmdGuardar->click();
    ASSERT_EQ(guardado, carpeta + u"/La Loma_20240131_153045.htm"_s) << dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(QFile::permissions(guardado) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    QFile f(guardado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("externoVesk"));
    // The saved-pages choice (530) lists it.
    frmSeleccionGenerica eleccion;
    CSeleccionGenericaDashBoard(carpeta, u"^La Loma_\\d{8}_\\d{6}\\.htm$"_s).ConfigurarForm(eleccion);
    ASSERT_EQ(eleccion.lista()->count(), 1);
    EXPECT_EQ(eleccion.lista()->item(0)->text(), u"La Loma_20240131_153045.htm"_s);
    v->close();
}

// An address the program may not use says why and opens nothing; what the
// service answers at a usable one is the browser's to show.
TEST_F(ComandoDashboardTest, UnaDireccionRechazadaNoAbreNadaYLaRespuestaEsDelServicio)
{
    struct Caso {
        const char* nombre;
        QString direccion;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"http sin el ajuste", u"http://127.0.0.1:%1/"_s.arg(servidor.puerto()), DashboardGranja::SinHttps()},
        {"sin dirección", u" "_s, DashboardGranja::SinDireccion()},
    };
    dato(u"txtPassword"_s, u"Cl4v3-Tablero"_s);
    const QString base64 = QString::fromLatin1(QByteArray("finca1:Cl4v3-Tablero").toBase64());
    secretos::CapturaStderr errores;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, c.direccion);
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbYes);
        EXPECT_EQ(generar(), nullptr);
        EXPECT_EQ(dialogos.textosMostrados().last(), c.mensaje);
        EXPECT_EQ(ventanasAbiertas(), 0);
    }
    EXPECT_TRUE(servidor.peticiones().empty());

    // A refusal of the service: its page in the window, no message of ours.
    ServidorHttpPrueba plano(
        [](const ServidorHttpPrueba::Peticion&) {
            return Respuesta{500, "<html><head><title>Error del servicio</title></head></html>", "text/html"};
        },
        false);
    ASSERT_TRUE(plano.iniciar());
    ProgramSettings::setValue(u"Multifinca/DireccionDashboard"_s, plano.base());
    ProgramSettings::setValue(u"Multifinca/PermitirHttpLocal"_s, true);
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    basListados::frmListado* v = generar();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(esperar([v] { return v->webListado->title() == u"Error del servicio"_s; }));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    v->close();
    secretos::ComprobarAusentes({u"Cl4v3-Tablero"_s, base64}, *finca->conexion(), dialogos.textosMostrados(),
                                errores.texto());
}

// "Visualizar" lists the farm's saved pages in a window that does not block.
TEST_F(ComandoDashboardTest, VisualizarNoBloquea)
{
    QWidget principal;
    frmSeleccionGenerica* d = ComandosDashboard::mnuDashBoardView_Click(&principal, carpeta, u"^La Loma_\\d{8}_\\d{6}\\.htm$"_s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowModality(), Qt::NonModal);
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->windowTitle(), u"Seleccione el Dashboard a visualizar"_s);
    d->close();
}

}  // namespace
