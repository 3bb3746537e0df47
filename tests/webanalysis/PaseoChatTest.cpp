// Walks: "Chat VSK" (531) from the ribbon against a stand-in expert system
// on the loopback (TLS with the test authority). The desktop's browser is
// replaced by a recorder of the address it would open.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/ServidorHttpPrueba.h"

#include "core/CDatosFinca.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/frmBarra.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "shell/frmPrincipal.h"
#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"
#include "webanalysis/expertsystem/basSistemaExperto.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QTimer>

#include <map>
#include <set>
#include <mutex>

namespace {

using paseo::Paseo;
using Respuesta = ServidorHttpPrueba::Respuesta;
constexpr int kChat = 531;
// With the alias and a colon in front, the base64 form of this value holds a plus sign and ends in
// two equals signs, so the complete walk also pins how the login address carries those characters.
const QString kClave = QStringLiteral("s3cr3t~?");

// Holds the program's clock at nine o'clock of one day for as long as it lives. The destructor
// frees the clock, so a test that an ASSERT ends early does not leave it fixed for the next one.
class RelojFijo {
public:
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// The test and the HTTP server share one script, guion: the server looks up each request's path in
// it, and the test reads back afterwards what was asked, which address would have been opened and
// what the progress window showed. Answers to dialogs and message boxes are laid down before the
// ribbon button is pressed.
class PaseoChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), servidor.base());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), servidor.certificado());
        // The recorder holds this fixture's address, so TearDown has to replace it with an empty
        // one before the fixture is destroyed.
        basSistemaExperto::InstalarAbridor([this](const QString& d) { abiertos.push_back(d); });
        p = std::make_unique<Paseo>();
        ASSERT_TRUE(p->principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Chat.fin"))));
        ASSERT_TRUE(p->esperarRespuestas());
        Paseo::asentar();
        for (const auto& [control, valor] : {std::pair{"txtNomFinca", "El Encinar"}, {"txtAliasFinca", "encinar"},
                                             {"txtCodigoWeb", "77"}, {"cboExplotacion", "Carne"}})
            ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QString::fromUtf8(control), QString::fromUtf8(valor)));
        ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtPassword"), kClave));
        // The progress window, photographed while it shows.
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            // The program makes the progress window itself, so the timer looks for it among the
            // top-level windows every 20 ms. A value shown for a shorter time can be missed, which
            // is why the tests judge the values seen and do not ask for a full series.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<frmBarra*>(w); b && b->isVisible()) {
                    valoresVistos.insert(b->valor());
                    if (!fotografiada) {
                        fotografiada = true;
                        Paseo::captura(QStringLiteral("chat-progreso"), b);
                    }
                }
        });
        vigia.start(20);
    }
    void TearDown() override
    {
        // The timer stops before the program goes; then the recorder and both settings are
        // emptied, so that a later test is not pointed at this server.
        vigia.stop();
        p.reset();
        basSistemaExperto::InstalarAbridor({});
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), QString());
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), QString());
    }
    // The proposed period accepted with Enter from its first day; the
    // filter box shows, and is not read.
    void aceptarIntervalo()
    {
        p->alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
            auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
            // An ASSERT here leaves just this lambda: the test itself goes on, with the dialog not
            // accepted.
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->chkFiltro->isVisible());
            Paseo::captura(QStringLiteral("chat-intervalo"), d);
            Paseo::clic(d->Fecha1->editor());
            Paseo::tecla(Qt::Key_Return);
        });
    }
    void responder(const QByteArray& recurso, Respuesta r)
    {
        std::lock_guard l(mutex);
        guion[recurso] = std::move(r);
    }
    // The service prefix is cut by its length without being compared, which leaves the form used
    // by the keys of guion: /veskseapi/api/Token becomes Token.
    std::vector<QByteArray> rutas() const
    {
        std::vector<QByteArray> r;
        for (const auto& x : servidor.peticiones())
            r.push_back(x.ruta.mid(QByteArray("/veskseapi/api/").size()));
        return r;
    }
    bool barraVisible() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBarra*>(w) && w->isVisible())
                return true;
        return false;
    }
    // Alias and password joined by a colon, as HTTP Basic wants them. The alias must stay equal to
    // the txtAliasFinca that SetUp saves. The complete walk expects this text in the Token call's
    // header and at the end of the login address.
    QByteArray credenciales() const { return (QStringLiteral("encinar:") + kClave).toLatin1().toBase64(); }

    RelojFijo reloj{QDate(2024, 1, 1)};
    std::mutex mutex;
    // One good answer for each of the five calls. The id -3 returned by Granja reappears in the
    // last two paths, so a program that sent another id would meet the 404.
    std::map<QByteArray, Respuesta> guion = {
        {"Token", {200, "{\"Token\":\"tok-9\",\"RefreshToken\":\"r\"}"}},
        {"Granja", {200, "{\"idGranja\":-3}"}},
        {"DatosAnalisis", {200, ""}},
        {"GranjaArbol/CreateGranjaArbol/-3", {200, ""}},
        {"IndicadorCritico/CreateIndicadoresCriticos/-3", {200, ""}},
    };
    // Declared after mutex and guion because its handler uses both: members are destroyed in
    // reverse order, so the server goes first.
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& x) {
        std::lock_guard l(mutex);
        const auto it = guion.find(x.ruta.mid(QByteArray("/veskseapi/api/").size()));
        return it == guion.end() ? Respuesta{404, "no"} : it->second;
    }};
    std::vector<QString> abiertos;
    std::unique_ptr<Paseo> p;
    QTimer vigia;
    std::set<int> valoresVistos;
    bool fotografiada = false;
};

TEST_F(PaseoChat, UnaCorridaCompletaAbreElChatFirmadoComoLaFinca)
{
    aceptarIntervalo();
    p->responder(CInteligenciaArtificialChat::TextoTerminado());
    p->pulsar(kChat);
    ASSERT_TRUE(p->esperarRespuestas(60000));
    Paseo::asentar();
    const std::vector<QByteArray> esperadas = {"Token", "Granja", "DatosAnalisis", "GranjaArbol/CreateGranjaArbol/-3",
                                               "IndicadorCritico/CreateIndicadoresCriticos/-3"};
    EXPECT_EQ(rutas(), esperadas);
    const auto peticiones = servidor.peticiones();
    ASSERT_FALSE(peticiones.empty());
    EXPECT_EQ(peticiones[0].cabecera("authorization"), "Basic " + credenciales());
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], servidor.base() + QStringLiteral("VeskarolChat/public/login/") + QString::fromLatin1(credenciales()));
    EXPECT_FALSE(barraVisible());
    // The password went to the service in its header alone, and to no box
    // or error row.
    for (const QString& m : p->mensajes()) {
        EXPECT_FALSE(m.contains(kClave) || m.contains(QString::fromLatin1(credenciales()))) << m.toStdString();
    }
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores")).toInt(), 0);
    for (const QString& a : p->avisos()) {
        EXPECT_FALSE(a.contains(kClave) || a.contains(QString::fromLatin1(credenciales()))) << a.toStdString();
    }
    for (const int v : valoresVistos)  // whichever the window showed when looked at
        EXPECT_TRUE(v == 0 || v == 10 || v == 20 || v == 30 || v == 65 || v == 100) << v;
}

TEST_F(PaseoChat, CancelarNoEnviaNadaNiMuestraElAvance)
{
    p->alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p->pulsar(kChat);
    ASSERT_TRUE(p->esperarRespuestas());
    Paseo::asentar();
    EXPECT_TRUE(servidor.peticiones().empty());
    // Empty means that no tick of the timer found the progress window visible.
    EXPECT_TRUE(valoresVistos.empty());
    EXPECT_TRUE(abiertos.empty());
}

// Each failure is told by its step, the progress window goes and the chat
// stays closed.
TEST_F(PaseoChat, UnPasoFallidoSeDiceYElChatSeAbreIgual)
{
    const QString credencialesMal = QStringLiteral("Credenciales incorrectas.");
    const QString errores = CInteligenciaArtificialChat::TextoConErrores();
    // llamadas also tells how far a case got: 1 means that the sign-in was refused and nothing
    // more was sent, a higher count that it passed and the chat is expected to open.
    struct Caso {
        const char* nombre;
        QByteArray recurso;
        Respuesta respuesta;
        QStringList cajas;   // the boxes in order, by a part of their text
        QString detalle;     // what the first box says below its lead
        size_t llamadas;
    };
    // A Granja answer without content ends the sends after two calls, while a failure in
    // DatosAnalisis or in the tree is reported and all five calls are still made.
    const std::vector<Caso> casos = {
        {"token sin Token", "Token", {200, "{\"RefreshToken\":\"r\"}"}, {credencialesMal}, {}, 1},
        {"token 401", "Token", {401, ""}, {credencialesMal}, {}, 1},
        {"granja vacía", "Granja", {200, ""}, {QStringLiteral("Hubo errores al enviar los datos de granja"), errores}, {}, 2},
        {"análisis 500 vacío", "DatosAnalisis", {500, ""},
         {QStringLiteral("Hubo errores al enviar los datos del sistema experto"), errores}, {}, 5},
        {"árbol 404", "GranjaArbol/CreateGranjaArbol/-3", {404, "no"},
         {QStringLiteral("Hubo errores al crear el árbol de la granja"), errores},
         QStringLiteral("Hubo un error al traer los datos"), 5},
    };
    const auto original = guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            // The inner block frees the mutex before the button is pressed; held any longer, it
            // would keep the server's handler from answering.
            std::lock_guard l(mutex);
            guion = original;
            guion[c.recurso] = c.respuesta;
        }
        // The server's list keeps growing from case to case, so the calls are counted as a
        // difference.
        const size_t antes = servidor.peticiones().size();
        p->olvidarMensajes();
        aceptarIntervalo();
        for (const QString& caja : c.cajas)
            p->responder(caja);
        p->pulsar(kChat);
        ASSERT_TRUE(p->esperarRespuestas(60000));
        Paseo::asentar();
        EXPECT_EQ(servidor.peticiones().size() - antes, c.llamadas);
        ASSERT_EQ(p->mensajes().size(), c.cajas.size());
        if (!c.detalle.isEmpty()) {
            EXPECT_TRUE(p->mensajes()[0].contains(c.detalle)) << p->mensajes()[0].toStdString();
        } else if (c.llamadas > 1) {
            // An empty answer: the lead text and nothing below it.
            EXPECT_TRUE(p->mensajes()[0].endsWith(QStringLiteral("\r\n\r\n"))) << p->mensajes()[0].toStdString();
        }
        EXPECT_FALSE(barraVisible());
        // A refused sign-in opens nothing; past it the chat opens.
        EXPECT_EQ(abiertos.size(), c.llamadas > 1 ? 1u : 0u);
        abiertos.clear();
    }
}

}  // namespace
