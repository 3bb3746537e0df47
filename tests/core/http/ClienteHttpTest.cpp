#include "core/http/ClienteHttp.h"
#include "support/ServidorHttpPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Falla = ServidorHttpPrueba::Falla;

// One server over TLS whose next answer the test sets.
class ClienteHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = std::make_unique<ServidorHttpPrueba>([this](const ServidorHttpPrueba::Peticion&) { return respuesta; });
        ASSERT_TRUE(servidor->iniciar()) << servidor->error().toStdString();
    }
    http::Peticion peticion(const QByteArray& metodo = "GET") const
    {
        http::Peticion p;
        p.metodo = metodo;
        p.direccion = servidor->base() + QStringLiteral("recurso?versionDesde=-1");
        p.archivoCA = servidor->certificado();
        return p;
    }

    ServidorHttpPrueba::Respuesta respuesta;
    std::unique_ptr<ServidorHttpPrueba> servidor;
};

TEST_F(ClienteHttp, EnviaMetodoCabecerasYCuerpoYLeeLaRespuesta)
{
    for (const QByteArray metodo : {"GET", "POST", "PUT", "PATCH"}) {
        SCOPED_TRACE(metodo.constData());
        respuesta = {201, "[{\"a\":\"ñ\"}]"};
        http::Peticion p = peticion(metodo);
        p.cabeceras = {{"Accept", "application/json"}, {"Authorization", "Basic eHk6eg=="}};
        p.cuerpo = metodo == "GET" ? QByteArray() : QByteArray("[\"cuerpo\"]");
        int progresos = 0;
        p.alProgresar = [&progresos] { ++progresos; };
        const http::Respuesta r = http::Enviar(p);
        EXPECT_TRUE(r.recibida()) << r.motivo.toStdString();
        EXPECT_EQ(r.estado, 201);
        EXPECT_EQ(r.cuerpo, respuesta.cuerpo);
        EXPECT_GT(progresos, 0);
        const auto recibida = servidor->peticiones().back();
        EXPECT_EQ(recibida.metodo, metodo);
        EXPECT_EQ(recibida.ruta, "/recurso?versionDesde=-1");
        EXPECT_EQ(recibida.cabecera("accept"), "application/json");
        EXPECT_EQ(recibida.cabecera("authorization"), "Basic eHk6eg==");
        EXPECT_EQ(recibida.cuerpo, p.cuerpo);
    }
}

// A body read from a source as it goes: within the limit it travels with its
// length, beyond it in chunks, the same bytes either way; a source that gives
// up ends the call as a failure of its own, not of the network.
TEST_F(ClienteHttp, UnCuerpoDeUnaFuenteVaConSuLargoOEnTrozos)
{
    QByteArray cuerpo;
    for (int i = 0; i < 20000; ++i)
        cuerpo += "{\"fila\":\"" + QByteArray::number(i) + "\"},";
    struct Caso {
        qint64 conLargo;
        qint64 abandonaEn;  // -1: never
        bool enTrozos;
    } casos[] = {{qint64(1) << 20, -1, false}, {1000, -1, true}, {0, -1, true}, {1000, 200000, true}, {qint64(1) << 20, 0, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.conLargo);
        SCOPED_TRACE(k.abandonaEn);
        respuesta = {201, "{}"};
        const auto antes = servidor->peticiones().size();
        http::Peticion p = peticion("PUT");
        qint64 dado = 0;
        p.bytesConLargo = k.conLargo;
        p.fuente = [&](char* destino, qint64 n) -> qint64 {
            if (k.abandonaEn >= 0 && dado >= k.abandonaEn)
                return -1;
            const qint64 m = std::min<qint64>(std::min<qint64>(n, 7000), cuerpo.size() - dado);
            std::memcpy(destino, cuerpo.constData() + dado, size_t(m));
            dado += m;
            return m;
        };
        const http::Respuesta r = http::Enviar(p);
        if (k.abandonaEn >= 0) {
            EXPECT_EQ(r.fallo, http::Fallo::Otro);
            EXPECT_EQ(servidor->peticiones().size(), antes);
            continue;
        }
        ASSERT_TRUE(r.recibida()) << r.motivo.toStdString();
        EXPECT_EQ(r.estado, 201);
        const auto recibida = servidor->peticiones().back();
        EXPECT_EQ(recibida.cuerpo, cuerpo);
        EXPECT_EQ(recibida.cabecera("transfer-encoding"), k.enTrozos ? QByteArray("chunked") : QByteArray());
        EXPECT_EQ(recibida.cabecera("content-length"), k.enTrozos ? QByteArray() : QByteArray::number(cuerpo.size()));
    }
}

// A server that refuses bodies in chunks (411, or a close before it reads
// any of the body; or, on a common server that said "100 Continue" itself,
// 411, 417 or a close once it read part of it): one whose source starts
// again goes once more with the
// length a first read counted, the same bytes; without a way back, or with
// a source that gives other than it counted, the call fails as such. A
// caller that knows the server counts first and never tries chunks.
TEST_F(ClienteHttp, UnCuerpoEnTrozosRechazadoVaDeNuevoConSuLargo)
{
    QByteArray cuerpo;
    for (int i = 0; i < 20000; ++i)
        cuerpo += "{\"fila\":\"" + QByteArray::number(i) + "\"},";
    struct Caso {
        const char* nombre;
        ServidorHttpPrueba::Trozos trozos;
        bool rebobina;
        qint64 cambia;  // bytes the second read gives more (or fewer)
        bool contarAntes;
        bool enviado;
        int rechazos;
    } casos[] = {
        {"411", ServidorHttpPrueba::Trozos::Responder411, true, 0, false, true, 1},
        {"cierra", ServidorHttpPrueba::Trozos::Cerrar, true, 0, false, true, 1},
        {"411 tras leer parte", ServidorHttpPrueba::Trozos::LeerY411, true, 0, false, true, 1},
        {"417 tras leer parte", ServidorHttpPrueba::Trozos::LeerY417, true, 0, false, true, 1},
        {"cierra tras leer parte", ServidorHttpPrueba::Trozos::LeerYCerrar, true, 0, false, true, 1},
        {"411 sin volver atras", ServidorHttpPrueba::Trozos::Responder411, false, 0, false, false, 1},
        {"mas largo que lo contado", ServidorHttpPrueba::Trozos::Responder411, true, 10, false, false, 1},
        {"mas corto que lo contado", ServidorHttpPrueba::Trozos::Responder411, true, -10, false, false, 1},
        {"contado antes", ServidorHttpPrueba::Trozos::Responder411, true, 0, true, true, 0},
        {"admitidos", ServidorHttpPrueba::Trozos::Admitir, true, 0, false, true, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        servidor->setTrozos(k.trozos);
        respuesta = {201, "{}"};
        const auto antes = servidor->peticiones().size();
        const int rechazos = servidor->trozosRechazados();
        http::Peticion p = peticion("PUT");
        p.bytesConLargo = 1000;
        qint64 dado = 0;
        int lecturas = 0;
        p.fuente = [&](char* destino, qint64 n) -> qint64 {
            const qint64 largo = cuerpo.size() + (lecturas > 1 ? k.cambia : 0);
            const qint64 m = std::min<qint64>(std::min<qint64>(n, 7000), largo - dado);
            for (qint64 i = 0; i < m; ++i)
                destino[i] = dado + i < cuerpo.size() ? cuerpo[dado + i] : ' ';
            dado += m;
            return m;
        };
        if (k.rebobina)
            p.rebobinar = [&] {
                dado = 0;
                ++lecturas;
                return true;
            };
        p.contarAntes = k.contarAntes;
        const http::Respuesta r = http::Enviar(p);
        EXPECT_EQ(servidor->trozosRechazados() - rechazos, k.rechazos);
        if (!k.enviado) {
            EXPECT_FALSE(r.recibida() && r.estado == 201) << r.estado;
            if (k.cambia) {
                EXPECT_EQ(r.fallo, http::Fallo::Otro) << r.motivo.toStdString();
            }
            continue;
        }
        ASSERT_TRUE(r.recibida()) << r.motivo.toStdString();
        EXPECT_EQ(r.estado, 201);
        EXPECT_EQ(r.trozosRechazados, k.rechazos > 0);
        ASSERT_EQ(servidor->peticiones().size(), antes + 1);
        const auto recibida = servidor->peticiones().back();
        EXPECT_EQ(recibida.cuerpo, cuerpo);
        const bool enTrozos = k.trozos == ServidorHttpPrueba::Trozos::Admitir;
        EXPECT_EQ(recibida.cabecera("transfer-encoding"), enTrozos ? QByteArray("chunked") : QByteArray());
        EXPECT_EQ(recibida.cabecera("content-length"), enTrozos ? QByteArray() : QByteArray::number(cuerpo.size()));
    }
}

// Statuses other than success are answers, not failures of the transport;
// broken answers are failures whatever their status line said.
TEST_F(ClienteHttp, DistingueRespuestasDeFallosDeLaConexion)
{
    struct Caso {
        const char* nombre;
        ServidorHttpPrueba::Respuesta respuesta;
        http::Fallo fallo;
        long estado;
    } casos[] = {
        {"401", {401, "no autorizado"}, http::Fallo::Ninguno, 401},
        {"500", {500, "error"}, http::Fallo::Ninguno, 500},
        {"cuerpo cortado", {200, "[{\"a\":1},{\"b\":2},{\"c\":3}]", {}, Falla::CortarCuerpo}, http::Fallo::Interrumpida, 200},
        {"conexion cerrada sin respuesta", {200, "[]", {}, Falla::Cerrar}, http::Fallo::Interrumpida, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        respuesta = c.respuesta;
        const http::Respuesta r = http::Enviar(peticion());
        EXPECT_EQ(r.fallo, c.fallo) << r.motivo.toStdString();
        EXPECT_EQ(r.estado, c.estado);
        if (c.fallo == http::Fallo::Ninguno)
            EXPECT_EQ(r.cuerpo, c.respuesta.cuerpo);
        else
            EXPECT_FALSE(r.motivo.isEmpty());
    }
}

TEST_F(ClienteHttp, UnServidorQueCallaTerminaEnElPlazoDeSilencio)
{
    respuesta = {200, "[]", {}, Falla::Colgar};
    http::Peticion p = peticion();
    p.segundosSilencio = 1;
    const http::Respuesta r = http::Enviar(p);
    EXPECT_EQ(r.fallo, http::Fallo::Inalcanzable);
    EXPECT_EQ(r.estado, 0);
}

TEST_F(ClienteHttp, RechazaUnCertificadoNoConfiableSinEnviarNada)
{
    http::Peticion p = peticion("POST");
    p.archivoCA.clear();  // the system's authorities only: the test certificate is self-signed
    p.cuerpo = "secreto";
    const http::Respuesta r = http::Enviar(p);
    EXPECT_EQ(r.fallo, http::Fallo::Inalcanzable);
    EXPECT_TRUE(servidor->peticiones().empty());
    EXPECT_FALSE(servidor->todoLoRecibido().contains("secreto"));
}

TEST(ClienteHttpDireccion, SoloHttpsSalvoLoopbackPermitido)
{
    struct Caso {
        const char* direccion;
        bool local;
        http::Fallo fallo;
    } casos[] = {
        {"https://servicio.example/rest/", false, http::Fallo::Ninguno},
        {"http://servicio.example/rest/", false, http::Fallo::SinHttps},
        {"http://servicio.example/rest/", true, http::Fallo::SinHttps},
        {"http://127.0.0.1:8080/rest/", false, http::Fallo::SinHttps},
        {"http://127.0.0.1:8080/rest/", true, http::Fallo::Ninguno},
        {"ftp://127.0.0.1/", true, http::Fallo::SinHttps},
        {"https://usuario:clave@servicio.example/", false, http::Fallo::DireccionNoValida},
        {"no es una direccion", false, http::Fallo::DireccionNoValida},
        {"", false, http::Fallo::DireccionNoValida},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(http::ComprobarDireccion(QString::fromUtf8(c.direccion), c.local), c.fallo) << c.direccion;
}

TEST(ClienteHttpDireccion, HttpLocalSoloConElPermisoYUnPuertoCerradoEsInalcanzable)
{
    ServidorHttpPrueba plano([](const ServidorHttpPrueba::Peticion&) { return ServidorHttpPrueba::Respuesta{200, "[]"}; },
                             false);
    ASSERT_TRUE(plano.iniciar()) << plano.error().toStdString();
    http::Peticion p;
    p.direccion = plano.base() + QStringLiteral("autenticacion");
    EXPECT_EQ(http::Enviar(p).fallo, http::Fallo::SinHttps);
    EXPECT_TRUE(plano.peticiones().empty());
    p.permitirHttpLocal = true;
    const http::Respuesta r = http::Enviar(p);
    EXPECT_TRUE(r.recibida()) << r.motivo.toStdString();
    EXPECT_EQ(r.estado, 200);

    {
        ServidorHttpPrueba otro({}, false);
        ASSERT_TRUE(otro.iniciar());
        p.direccion = otro.base();
    }  // stopped: its port is closed now
    const http::Respuesta sinServidor = http::Enviar(p);
    EXPECT_EQ(sinServidor.fallo, http::Fallo::Inalcanzable);
    EXPECT_FALSE(sinServidor.motivo.isEmpty());
}

}  // namespace
