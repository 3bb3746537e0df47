// The expert system's request client against a stand-in service on the
// loopback (TLS with the test authority): validation, the headers in their
// order, the credential kinds, statuses and the transport's failures.

#include "support/ServidorHttpPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include "webanalysis/expertsystem/http/CHttpRequest.h"
#include "webanalysis/expertsystem/http/CHttpRequestBuilder.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Respuesta = ServidorHttpPrueba::Respuesta;

class ClienteSistemaExperto : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString(); }

    void responder(Respuesta r)
    {
        std::lock_guard l(mutex);
        respuesta = std::move(r);
    }
    CHttpRequest peticion(const QString& ruta = QStringLiteral("api/Token"))
    {
        CHttpRequest p;
        p.SetUrl(servidor.base() + ruta).SetSeguridad(servidor.certificado(), false);
        return p;
    }
    // The header lines of the last request as they came, in order.
    QList<QByteArray> lineasCabecera() const
    {
        const QByteArray todo = servidor.todoLoRecibido();
        const QByteArray ultimo = todo.mid(todo.lastIndexOf(QByteArray("HTTP/1.1\r\n")));
        QList<QByteArray> r = ultimo.left(ultimo.indexOf("\r\n\r\n")).split('\n');
        r.removeFirst();
        for (QByteArray& l : r)
            l = l.trimmed();
        return r;
    }

    std::mutex mutex;
    Respuesta respuesta{200, "{\"Token\":\"t\"}"};
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion&) {
        std::lock_guard l(mutex);
        return respuesta;
    }};
};

TEST_F(ClienteSistemaExperto, LaValidacionNoEnviaNadaYSusMensajesQuedan)
{
    const QString url = QStringLiteral("Debe ingresar la URL del request.\r\n");
    const QString cuerpo = QStringLiteral("Debe ingresar el contenido que va a enviar al servidor.\r\n");
    CHttpRequest vacia;
    QString salida;
    EXPECT_EQ(vacia.SendPost(salida), 0);
    EXPECT_EQ(salida, url + cuerpo);
    // The same object keeps failing with its first messages.
    vacia.SetUrl(servidor.base() + QStringLiteral("api/Granja")).SetValue(QStringLiteral("{}"));
    EXPECT_EQ(vacia.SendPost(salida), 0);
    EXPECT_TRUE(salida.startsWith(url + cuerpo)) << salida.toStdString();
    CHttpRequest sinUrl;
    EXPECT_EQ(sinUrl.SendGet(salida, 200), 0);
    EXPECT_EQ(salida, url);
    EXPECT_TRUE(servidor.peticiones().empty());

    // A GET needs no body, and one set is not sent.
    CHttpRequest get = peticion();
    get.SetValue(QStringLiteral("{\"no\":\"va\"}"));
    EXPECT_EQ(get.SendGet(salida, 200), 200);
    EXPECT_EQ(salida, QStringLiteral("{\"Token\":\"t\"}"));
    ASSERT_EQ(servidor.peticiones().size(), 1u);
    EXPECT_EQ(servidor.peticiones()[0].metodo, "GET");
    EXPECT_TRUE(servidor.peticiones()[0].cuerpo.isEmpty());
}

TEST_F(ClienteSistemaExperto, LasCabecerasVanEnOrdenConUnaDeCredenciales)
{
    struct Caso {
        int tipo;
        QString credenciales, prefijo;
        QByteArray linea;  // the credentials header as sent; empty: none
    };
    const std::vector<Caso> casos = {
        {1, QStringLiteral("YTpi"), QStringLiteral("Basic"), "Authorization: Basic YTpi"},
        {1, QStringLiteral("YTpi"), QStringLiteral("  Basic "), "Authorization: Basic YTpi"},
        {1, QString(), QStringLiteral("Basic"), "Authorization: Basic"},  // "Basic " goes, trimmed by the reader
        {2, QStringLiteral("x"), QString(), "Authentication: x"},
        {3, QStringLiteral("x"), QString(), "Cred: x"},
        {4, QStringLiteral("tok"), QString(), "Token: tok"},
        {4, QString(), QString(), ""},
        {0, QStringLiteral("x"), QString(), ""},
        {5, QStringLiteral("x"), QString(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        SCOPED_TRACE(c.credenciales.toStdString());
        CHttpRequest p = peticion(QStringLiteral("api/Granja"));
        p.SetAccessHeader(c.tipo).SetCredentials(c.credenciales, c.prefijo).SetValue(QStringLiteral("{\"a\":\"1\"}"));
        QString salida;
        ASSERT_EQ(p.SendPost(salida), 200);
        QList<QByteArray> nuestras;
        for (const QByteArray& l : lineasCabecera())
            for (const char* nombre : {"Accept:", "Content-Type:", "Authorization:", "Authentication:", "Cred:", "Token:"})
                if (l.startsWith(nombre))
                    nuestras << l;
        QList<QByteArray> esperadas = {"Accept: application/json", "Content-Type: application/json; charset=UTF-8"};
        if (!c.linea.isEmpty())
            esperadas << c.linea;
        EXPECT_EQ(nuestras, esperadas);
        EXPECT_EQ(servidor.peticiones().back().cuerpo, "{\"a\":\"1\"}");
    }
    // "Basic" with nothing after it still ends in its blank on the wire.
    EXPECT_TRUE(servidor.todoLoRecibido().contains("Authorization: Basic \r\n"));
}

TEST_F(ClienteSistemaExperto, UnPostDaElCuerpoYUnGetInesperadoElAviso)
{
    QString salida;
    responder({500, "fallo interno"});
    CHttpRequest post = peticion(QStringLiteral("api/Granja"));
    post.SetValue(QStringLiteral("{}"));
    EXPECT_EQ(post.SendPost(salida), 500);
    EXPECT_EQ(salida, QStringLiteral("fallo interno"));
    EXPECT_EQ(post.Fallo(), http::Fallo::Ninguno);

    responder({201, "[{\"x\":1}]"});
    CHttpRequest get = peticion();
    EXPECT_EQ(get.SendGet(salida, 200), 201);
    EXPECT_EQ(salida, CHttpRequest::TextoErrorDatos());
    EXPECT_EQ(salida, QStringLiteral("Hubo un error al traer los datos"));
}

TEST_F(ClienteSistemaExperto, LosFallosDelTransporteSonFallosConSuMensaje)
{
    // A call without an answer goes to the send's trap under its name first
    // (its default answer goes on); retry sends it again.
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        atrapados << modulo + u'.' + procedimiento;
    });
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QString salida;
    // An authority the client does not trust.
    {
        CHttpRequest p;
        p.SetUrl(servidor.base() + QStringLiteral("api/Token"));
        EXPECT_EQ(p.SendGet(salida, 200), 0);
        EXPECT_EQ(salida, QStringLiteral("No envió las credenciales para conectarse al servicio."));
    }
    EXPECT_TRUE(servidor.peticiones().empty());

    // A stalled answer ends at the time-out, the window served meanwhile.
    {
        responder({200, "{}", "application/json", ServidorHttpPrueba::Falla::Colgar});
        int esperas = 0;
        CHttpRequest p = peticion();
        p.SetTimeOuts(1000, 1000, 1000, 1000).SetAlEsperar([&] { ++esperas; });
        EXPECT_EQ(p.SendGet(salida, 200), 0);
        EXPECT_EQ(salida, QStringLiteral("El servicio no respondió a tiempo."));
        EXPECT_EQ(p.Fallo(), http::Fallo::Inalcanzable);
        EXPECT_GT(esperas, 0);
    }
    // A body cut short.
    {
        responder({200, "{\"Token\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"}", "application/json",
                   ServidorHttpPrueba::Falla::CortarCuerpo});
        CHttpRequest p = peticion();
        EXPECT_EQ(p.SendGet(salida, 200), 0);
        EXPECT_EQ(salida, QStringLiteral("La respuesta del servicio llegó incompleta."));
    }
    // Nobody listening.
    {
        quint16 cerrado = 0;
        {
            QTcpServer s;
            ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
            cerrado = s.serverPort();
        }
        CHttpRequest p;
        p.SetUrl(QStringLiteral("https://127.0.0.1:%1/api/Token").arg(cerrado));
        EXPECT_EQ(p.SendGet(salida, 200), 0);
        EXPECT_TRUE(salida.startsWith(QStringLiteral("No se pudo conectar con el servicio"))) << salida.toStdString();
    }
    // Plain http anywhere but an allowed loopback never leaves.
    {
        CHttpRequest p;
        p.SetUrl(QStringLiteral("http://127.0.0.1:1/api/Token"));
        EXPECT_EQ(p.SendGet(salida, 200), 0);
        EXPECT_EQ(salida, QStringLiteral("La dirección del servicio debe usar https."));
    }
    EXPECT_EQ(atrapados, QStringList(3, QStringLiteral("CHttpRequest.SendGet")));
    // A post cut short and retried: sent twice.
    {
        atrapados.clear();
        responder({201, "{\"Token\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"}", "application/json",
                   ServidorHttpPrueba::Falla::CortarCuerpo});
        const size_t antes = servidor.peticiones().size();
        dialogos.encolarRespuesta(Dialogos::vbRetry);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        CHttpRequest p = peticion();
        p.SetValue(QStringLiteral("{}"));
        EXPECT_EQ(p.SendPost(salida), 0);
        EXPECT_EQ(servidor.peticiones().size(), antes + 2);
        EXPECT_EQ(atrapados, QStringList(2, QStringLiteral("CHttpRequest.SendPost")));
        EXPECT_TRUE(dialogos.colasVacias());
    }
    ControlErrores::setObservador({});
}

// The builder's own steps: an unknown method code leaves it unopened, and
// the time-outs give the service twenty minutes to connect and twenty of
// silence, long enough for its analysis of a large flock.
TEST(ConstructorPeticion, MetodosYTiempos)
{
    const std::vector<std::pair<int, QByteArray>> casos = {{1, "POST"}, {2, "PUT"}, {3, "PATCH"}, {4, "GET"}};
    for (const auto& [codigo, metodo] : casos) {
        CHttpRequestBuilder b;
        b.SetOperacionUrl(QStringLiteral("https://x/"), codigo);
        EXPECT_TRUE(b.Abierta());
        EXPECT_EQ(b.GetHttpRequest().metodo, metodo);
    }
    for (const int codigo : {0, 5}) {
        CHttpRequestBuilder b;
        b.SetOperacionUrl(QStringLiteral("https://x/"), codigo);
        EXPECT_FALSE(b.Abierta());
        EXPECT_TRUE(b.GetHttpRequest().direccion.isEmpty());
    }
    CHttpRequestBuilder b;
    EXPECT_EQ(b.GetHttpRequest().segundosConexion, 1200);
    EXPECT_EQ(b.GetHttpRequest().segundosSilencio, 1200);
    EXPECT_EQ(b.GetHttpRequest().segundosTotal, 0);
    b.SetHeaderToken(QString());
    EXPECT_TRUE(b.GetHttpRequest().cabeceras.empty());
}

}  // namespace
