/*
 * Runs the transport client against a local HTTPS server whose answers are scripted by resource
 * name, and checks what each side saw. A test scripts an answer, builds a client from the shared
 * configuration, sends a request, then looks at the returned status or collection, the requests
 * the server recorded and the files left in a temporary folder. Changes to the configuration must
 * come before the client is built. Two tests need no server: they check the resource names, the
 * authorization header and the time limits.
 */
#include "multifarm/TransporteMultifinca.h"
#include "support/ServidorHttpPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/ProgramSettings.h"
#include "core/http/ClienteHttp.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

namespace {

// Permission bits of a file, or 0 when it cannot be examined, so a missing file fails a comparison
// with 0600 instead of passing unnoticed.
unsigned modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

using Falla = ServidorHttpPrueba::Falla;
using Respuesta = ServidorHttpPrueba::Respuesta;

// The stand-in service answers each resource as the test scripts it.
class Transporte : public ::testing::Test {
protected:
    // The server has to be running before its address and certificate are copied into the
    // configuration. The two-second limits keep the stalled answers from holding a test for the
    // default twenty minutes.
    void SetUp() override
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ASSERT_TRUE(carpeta.isValid());
        configuracion.direccion = servidor.base();
        configuracion.archivoCA = servidor.certificado();
        configuracion.msEnviar = configuracion.msRecibir = 2000;
        configuracion.carpeta = carpeta.path();
    }
    // Replaces any earlier answer for the resource, under the lock that the server's handler also
    // takes, so a test can change the script between requests.
    void responder(const QByteArray& recurso, Respuesta r)
    {
        std::lock_guard l(mutex);
        guion[recurso] = std::move(r);
    }
    // Takes the configuration as it stands at the call. The empty code makes the authorization
    // begin with "0" until setCodigo gives another.
    std::unique_ptr<TransporteMultifinca> cliente()
    {
        auto t = std::make_unique<TransporteMultifinca>(configuracion);
        t->setCredenciales(QString(), QStringLiteral("alias"), QStringLiteral("clave"));
        return t;
    }

    // The lock and the script are declared before the server because members are destroyed in
    // reverse order: the server, whose handler uses both, goes first.
    std::mutex mutex;
    std::map<QByteArray, Respuesta> guion;
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& p) {
        std::lock_guard l(mutex);
        // The path loses its leading slash to match the script's keys: "/listdatos" is looked up
        // as "listdatos". A resource with no script gets a 201 with an empty array, which counts
        // as a successful send.
        const auto it = guion.find(p.rutaSinConsulta().mid(1));
        return it == guion.end() ? Respuesta{201, "[]"} : it->second;
    }};
    QTemporaryDir carpeta;
    TransporteMultifinca::Configuracion configuracion;
};

TEST(TransporteMultifincaTabla, RecursosYAutorizacion)
{
    // The indices run from 1 to 11; 0 and 12, just outside, give an empty name rather than an
    // error.
    const std::vector<std::pair<int, const char*>> casos = {
        {1, "multifincapoblacion"}, {5, "multifincapradera"}, {6, "listdatos"},
        {10, "configuracionchart"}, {11, "colorrango"}, {0, ""}, {12, ""},
    };
    for (const auto& [indice, recurso] : casos)
        EXPECT_EQ(TransporteMultifinca::RecursoMultifinca(indice), QLatin1String(recurso)) << indice;
    // A farm without a code authenticates with "0" as the first part.
    EXPECT_EQ(TransporteMultifinca::Autorizacion(QString(), QStringLiteral("alias"), QStringLiteral("clave")),
              "Basic " + QByteArray("0:alias:clave").toBase64());
    EXPECT_EQ(TransporteMultifinca::Autorizacion(QStringLiteral("518"), QStringLiteral("a"), QStringLiteral("b")),
              "Basic " + QByteArray("518:a:b").toBase64());
    // Only an empty code is none: one with blanks, a tab or a no-break space goes as stored.
    for (const char* codigo : {" 518 ", "518\t", "\u00A0518", "  "})
        EXPECT_EQ(TransporteMultifinca::Autorizacion(QString::fromUtf8(codigo), QStringLiteral("a"), QStringLiteral("b")),
                  "Basic " + (QString::fromUtf8(codigo).toLatin1() + ":a:b").toBase64())
            << codigo;
}

// Resolve, connect, send and receive: twenty minutes each, a slow service
// being no failure; the silence may only be shortened (the tests' stalled
// server), and each limit reaches the request in whole seconds.
TEST(TransporteMultifincaTabla, CadaFaseEsperaVeinteMinutos)
{
    const QString clave = QStringLiteral("Multifinca/SegundosSilencio");
    struct Caso {
        QVariant ajuste;
        int silencio;  // ms of sending and receiving
    };
    // The setting is in seconds and can only lower the limit: unset gives 1200000 ms, 5000 s is
    // held at 1200 s, and 1 s gives 1000 ms. Resolving and connecting ignore it.
    for (const Caso& k : {Caso{QVariant(), 1200000}, Caso{5000, 1200000}, Caso{1, 1000}}) {
        ASSERT_TRUE(ProgramSettings::setValue(clave, k.ajuste));
        const TransporteMultifinca::Configuracion c = TransporteMultifinca::DeAjustes();
        EXPECT_EQ(c.msResolver, 1200000) << k.ajuste.toString().toStdString();
        EXPECT_EQ(c.msConectar, 1200000);
        EXPECT_EQ(c.msEnviar, k.silencio);
        EXPECT_EQ(c.msRecibir, k.silencio);
    }
    // The setting outlives this test, so it is put back to the unset value of the first case.
    ProgramSettings::setValue(clave, QVariant());
    http::Peticion p;
    p.fijarTiempos(1200000, 1200000, 1200000, 1200000);
    EXPECT_EQ(p.segundosConexion, 1200);
    EXPECT_EQ(p.segundosSilencio, 1200);
    // Each pair gives its larger limit, rounded up to whole seconds: 0 and 1500 ms give 2 s for
    // connecting, 200 and 2001 ms give 3 s of silence. Rounding down would cut a wait short.
    p.fijarTiempos(0, 1500, 200, 2001);
    EXPECT_EQ(p.segundosConexion, 2);
    EXPECT_EQ(p.segundosSilencio, 3);
}

TEST_F(Transporte, LaComprobacionDevuelveElEstadoLeidoEntero)
{
    // Any status read with its whole body comes back unchanged, errors included, and the body need
    // not be JSON. Zero is kept for a request that got no complete answer.
    const std::vector<std::pair<Respuesta, long>> casos = {
        {{200, "[]"}, 200},
        {{202, "otra cosa"}, 202},
        {{409, "[]"}, 409},
        {{401, "no"}, 401},
        {{500, "no"}, 500},
        // A cut answer is no answer, whatever its status line said.
        {{202, "[{\"a\":\"bbbbbbbbbbbbbbbbbbbbbb\"}]", "application/json", Falla::CortarCuerpo}, 0},
        {{200, "[]", "application/json", Falla::Colgar}, 0},
    };
    for (const auto& [respuesta, esperado] : casos) {
        responder("autenticacion", respuesta);
        auto t = cliente();
        EXPECT_EQ(t->ValidarCodigoWeb(), esperado) << respuesta.estado << " " << int(respuesta.falla);
    }
    const auto p = servidor.peticiones().front();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.ruta, "/autenticacion");
    EXPECT_EQ(p.cabecera("accept"), "application/json");
    EXPECT_EQ(p.cabecera("authorization"), "Basic " + QByteArray("0:alias:clave").toBase64());
}

TEST_F(Transporte, UnServidorNoFiableOAusenteEsUnFallo)
{
    // Without the test authority the stand-in's certificate is not trusted.
    configuracion.archivoCA.clear();
    EXPECT_EQ(cliente()->ValidarCodigoWeb(), 0);
    // The connection ends during the TLS handshake, so no request, and with it no credentials,
    // reached the server.
    EXPECT_TRUE(servidor.peticiones().empty());

    // Listening without a port number takes a free one; leaving the block closes it, which gives
    // an address where the connection is refused.
    quint16 cerrado = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        cerrado = s.serverPort();
    }
    configuracion.direccion = QStringLiteral("https://127.0.0.1:%1/").arg(cerrado);
    EXPECT_EQ(cliente()->ValidarCodigoWeb(), 0);
}

// A request left without an answer goes to the operation's trap under its
// own name: retry sends it again, go on and leave end it without a status.
TEST_F(Transporte, UnaPeticionSinRespuestaVaAlManejadorYReintentar)
{
    responder("autenticacion", {200, "[{\"a\":\"bcdefghijk\"}]", "application/json", Falla::CortarCuerpo});
    responder("listdatos", {201, "[{\"a\":\"bcdefghijk\"}]", "application/json", Falla::CortarCuerpo});
    // The replies are used in order: retry and then go on for the check, leave for the send. That
    // makes three trapped failures from two calls.
    TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbIgnore, Dialogos::vbAbort});
    auto t = cliente();
    EXPECT_EQ(t->ValidarCodigoWeb(), 0);
    EXPECT_FALSE(t->EnviarCreateUpdate(QStringLiteral("listdatos"), "[]", false).enviado());
    EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("basMultifinca.EnviarSelect"),
                                      QStringLiteral("basMultifinca.EnviarSelect"),
                                      QStringLiteral("basMultifinca.EnviarCreateUpdate")}));
    EXPECT_EQ(trampa.dialogos.mensajes().size(), 3u);
    // The retry asked once more.
    ASSERT_EQ(servidor.peticiones().size(), 3u);
    EXPECT_EQ(servidor.peticiones()[1].ruta, "/autenticacion");
    EXPECT_TRUE(trampa.dialogos.colasVacias());
}

TEST_F(Transporte, UnaDireccionRechazadaNoEnviaNada)
{
    // The second argument makes this server speak plain HTTP, so its address is accepted only when
    // local HTTP is allowed.
    ServidorHttpPrueba plano([](const ServidorHttpPrueba::Peticion&) { return Respuesta{200, "[]"}; }, false);
    ASSERT_TRUE(plano.iniciar());
    // Allowing local HTTP does not open other hosts: the third case has the permission and is
    // still refused, because its host is not loopback.
    const std::vector<std::tuple<QString, bool, QString>> casos = {
        {QString(), false, MensajesMultifinca::SinDireccion()},
        {plano.base(), false, MensajesMultifinca::SinHttps()},
        {QStringLiteral("http://servicio.example/rest/"), true, MensajesMultifinca::SinHttps()},
        {plano.base(), true, QString()},
    };
    for (const auto& [direccion, permitir, mensaje] : casos) {
        configuracion.direccion = direccion;
        configuracion.permitirHttpLocal = permitir;
        auto t = cliente();
        EXPECT_EQ(t->ErrorDireccion(), mensaje) << direccion.toStdString();
        const long estado = t->ValidarCodigoWeb();
        EXPECT_EQ(estado, mensaje.isEmpty() ? 200 : 0);
        // This holds for the accepted address too: the request goes out, but the server answers
        // 200 and a send needs a 201.
        EXPECT_FALSE(t->EnviarCreateUpdate(QStringLiteral("listdatos"), "[]", false).enviado());
    }
    // Only the allowed loopback address was asked, twice.
    EXPECT_EQ(plano.peticiones().size(), 2u);
    EXPECT_EQ(plano.peticiones().back().metodo, "POST");
}

TEST_F(Transporte, ElEnvioEsUn201LeidoEnteroYGuardaLosArchivosPrivados)
{
    auto t = cliente();
    t->setCodigo(QStringLiteral("518"));
    responder("multifincadatosfinca", {201, "[{\"dfdftxtCodigoWeb\":\"518\"}]"});
    const QByteArray cuerpo = "[{\"dfdftxtNomFinca\":\"Ab\\\"c\"}]";
    // The last argument chooses the method: true sends a PUT, false a POST, as the loop further
    // down shows.
    const auto r = t->EnviarCreateUpdate(QStringLiteral("multifincadatosfinca"), cuerpo, true);
    EXPECT_TRUE(r.enviado());
    ASSERT_TRUE(r.coleccion.has_value());
    EXPECT_EQ(r.coleccion->count(), 1);
    const auto p = servidor.peticiones().back();
    EXPECT_EQ(p.metodo, "PUT");
    // The body must arrive byte for byte, with the escaped quote neither undone nor escaped again.
    EXPECT_EQ(p.cuerpo, cuerpo);
    EXPECT_EQ(p.cabecera("content-type"), "application/json; charset=UTF-8");
    EXPECT_EQ(p.cabecera("authorization"), "Basic " + QByteArray("518:alias:clave").toBase64());
    // The request and the answer hold farm data, so both files are readable and writable by their
    // owner alone.
    for (const QString& archivo : {t->ArchivoPeticion(), t->ArchivoRespuesta()})
        EXPECT_EQ(modo(archivo), 0600u) << archivo.toStdString();
    QFile respuesta(t->ArchivoRespuesta());
    ASSERT_TRUE(respuesta.open(QIODevice::ReadOnly));
    EXPECT_EQ(respuesta.readAll(), "[{\"dfdftxtCodigoWeb\":\"518\"}]");
    // Closed so that the later open reads from the start what the file holds after the failed
    // sends.
    respuesta.close();

    // Anything but a whole 201 is a failure and leaves the last answer's file.
    const std::vector<Respuesta> fallos = {
        {400, "mal"}, {500, "[]"}, {200, "[]"}, {401, "[]"},
        {201, "[{\"a\":\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"}]", "application/json", Falla::CortarCuerpo},
        {201, "[]", "application/json", Falla::Colgar},
    };
    // A 200 fails here although ValidarCodigoWeb returns it as a status. The same client sends
    // them all, so each failure had its chance to overwrite the stored answer.
    for (const auto& f : fallos) {
        responder("listdatos", f);
        const auto fr = t->EnviarCreateUpdate(QStringLiteral("listdatos"), "[]", false);
        EXPECT_FALSE(fr.enviado()) << f.estado << " " << int(f.falla);
    }
    EXPECT_EQ(servidor.peticiones().back().metodo, "POST");
    ASSERT_TRUE(respuesta.open(QIODevice::ReadOnly));
    EXPECT_EQ(respuesta.readAll(), "[{\"dfdftxtCodigoWeb\":\"518\"}]");
}

TEST_F(Transporte, UnaRespuestaIlegibleNoDaColeccion)
{
    // An object, a bare number, an empty body and an array cut off after a whole element: only a
    // complete array gives a collection, and the good first element is not kept.
    const std::vector<QByteArray> ilegibles = {"{\"dfdftxtCodigoWeb\":\"518\"}", "518", "",
                                               "[{\"dfdftxtCodigoWeb\":\"518\"}, {\"x\":"};
    auto t = cliente();
    for (const QByteArray& cuerpo : ilegibles) {
        responder("multifincadatosfinca", {201, cuerpo});
        const auto r = t->EnviarCreateUpdate(QStringLiteral("multifincadatosfinca"), "[]", false);
        // The status stays 201 even though nothing could be read, so a caller that needs the rows
        // must test the collection as well.
        EXPECT_EQ(r.estado, 201);
        EXPECT_FALSE(r.coleccion.has_value()) << cuerpo.toStdString();
    }
}

}  // namespace
