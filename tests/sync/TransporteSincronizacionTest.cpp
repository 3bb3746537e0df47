/*
 * Runs the synchronisation client against a local HTTPS test server and checks both sides: the
 * status, error and data the caller gets, and the request the server recorded. SetUp starts the
 * server and copies its address and certificate into the configuration, from which cliente()
 * builds a client. A test then programs a reply, makes the call and reads the newest entry of
 * peticiones(), so the programming has to come before the call. The client's log lines gather in
 * registro, which the last test searches for secrets.
 */
#include "support/ServicioSincronizacionPrueba.h"
#include "sync/ServicioSincronizacion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Falla = ServidorHttpPrueba::Falla;
using Metodo = ServicioSincronizacion::Metodo;

// Server and client calls share this pair. The Base64 literals further down are derived from it,
// so changing either value means recomputing them; the log search at the end would otherwise look
// for a text that can no longer occur.
const QString kUsuario = QStringLiteral("finca1");
const QString kClave = QStringLiteral("clave");

class Transporte : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body. The address and certificate
        // are read only once the server has started.
        ASSERT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
        configuracion.direccion = servicio.base();
        configuracion.archivoCA = servicio.certificado();
        configuracion.segundosDatos = 5;
    }
    std::unique_ptr<ServicioSincronizacion> cliente()
    {
        auto c = std::make_unique<ServicioSincronizacion>(configuracion);
        // The callback holds the fixture's pointer, so a client must not outlive the test; each
        // one is a local of the test body.
        c->setRegistro([this](const QString& l) { registro += l; });
        return c;
    }

    ServicioSincronizacionPrueba servicio{kUsuario, kClave, 57};
    ServicioSincronizacion::Configuracion configuracion;
    QString registro;
};

TEST_F(Transporte, AutorizacionBasicaConLasCredencialesEnLatin1)
{
    EXPECT_EQ(ServicioSincronizacion::Autorizacion(QStringLiteral("finca1"), QStringLiteral("clave")),
              "Basic ZmluY2ExOmNsYXZl");
    // An empty password still keeps the colon: "finca1:" is 7 bytes, which is why the Base64 ends
    // in two padding signs.
    EXPECT_EQ(ServicioSincronizacion::Autorizacion(QStringLiteral("finca1"), QString()), "Basic ZmluY2ExOg==");
}

TEST_F(Transporte, AutenticarLeeLaVersionOFallaSinTocarla)
{
    auto c = cliente();
    qint32 version = 0;
    EXPECT_TRUE(c->Autenticar(kUsuario, kClave, version));
    EXPECT_EQ(version, 57);
    const auto p = servicio.peticiones().back();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.ruta, "/rest/autenticacion");
    EXPECT_EQ(p.cabecera("accept"), "application/json");
    EXPECT_EQ(p.cabecera("authorization"), "Basic ZmluY2ExOmNsYXZl");

    // The 12 differs from both 0 and the server's 57, so a refused call that reset or filled the
    // version would show.
    for (int estado : {500, 401}) {
        servicio.programar("GET", QStringLiteral("autenticacion"), {estado, "no"});
        version = 12;
        EXPECT_FALSE(c->Autenticar(kUsuario, kClave, version)) << estado;
        EXPECT_EQ(version, 12);
    }
    // A 200 that is no version: true with the version untouched, which the
    // window reads as a failure when it is 0.
    servicio.programar("GET", QStringLiteral("autenticacion"), {200, "{\"otra\": 1}"});
    version = 0;
    EXPECT_TRUE(c->Autenticar(kUsuario, kClave, version));
    EXPECT_EQ(version, 0);
}

TEST_F(Transporte, EnviarSelectDaLaColeccionSoloConUnArregloEntero)
{
    // With a 200 whose body is not a whole array, the status stays 200 and the error stays empty,
    // so a count of -1 is the only sign of trouble. "[]" is different: it gives a collection of 0
    // objects.
    struct Caso {
        const char* nombre;
        ServidorHttpPrueba::Respuesta respuesta;
        long estado;
        int objetos;  // -1: no collection
        bool conError;
    } casos[] = {
        {"arreglo vacio", {200, "[]"}, 200, 0, false},
        {"dos objetos", {200, "[{\"a\":\"1\"},{\"b\":\"2\"}]"}, 200, 2, false},
        {"objeto", {200, "{\"a\":\"1\"}"}, 200, -1, false},
        {"medio arreglo", {200, "[{\"a\":\"1\"},{\"b\":"}, 200, -1, false},
        {"cuerpo cortado", {200, "[{\"a\":\"1\"},{\"b\":\"2\"},{\"c\":\"3\"}]", {}, Falla::CortarCuerpo}, 200, -1, false},
        {"401", {401, "denegado"}, 401, -1, true},
    };
    auto c = cliente();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        servicio.programar("GET", QStringLiteral("economia"), k.respuesta);
        std::unique_ptr<ObjetosDescarga> datos;
        // The text put in beforehand proves that a call without error clears the string, not
        // merely that it leaves it alone.
        QString error = QStringLiteral("previo");
        const long estado = c->EnviarSelect(c->RecursoTabla(31), -1, 57, kUsuario, kClave, datos, error);
        EXPECT_EQ(estado, k.estado);
        // The objects as they are read: all of them, or a failure.
        int objetos = -1;
        // Two outcomes count as unreadable: no collection at all, or one whose Total() throws.
        // Both leave objetos at -1.
        if (datos) {
            try {
                objetos = datos->Total();
            } catch (const RespuestaIlegible&) {
            }
        }
        EXPECT_EQ(objetos, k.objetos);
        EXPECT_EQ(error.isEmpty(), !k.conError);
        if (k.conError) {
            EXPECT_EQ(error, QString::fromUtf8(k.respuesta.cuerpo));
        }
        const auto p = servicio.peticiones().back();
        EXPECT_EQ(p.ruta, "/rest/economia?versionDesde=-1&versionActual=57");
        EXPECT_EQ(p.cabecera("accept"), "application/json; charset=utf-8");
    }
}

TEST_F(Transporte, EnviarCreateUpdateSoloEs201SinErrorYCadaMetodoLlevaSuTipo)
{
    // For writes only 201 is a success; a 200 comes back as 200 but with an error text. A 201
    // whose body is cut short returns 0, unlike EnviarSelect, which keeps the 200 it received.
    struct Caso {
        Metodo metodo;
        const char* verbo;
        ServidorHttpPrueba::Respuesta respuesta;
        long estado;
        bool conError;
    } casos[] = {
        {Metodo::Post, "POST", {201, ""}, 201, false},
        {Metodo::Put, "PUT", {201, ""}, 201, false},
        {Metodo::Post, "POST", {200, "ya estaba"}, 200, true},
        {Metodo::Patch, "PATCH", {200, "ok"}, 200, true},
        {Metodo::Post, "POST", {500, "fallo"}, 500, true},
        {Metodo::Put, "PUT", {201, "[{\"a\":1}]", {}, Falla::CortarCuerpo}, 0, true},
    };
    auto c = cliente();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.verbo);
        servicio.programar(k.verbo, QStringLiteral("economia"), k.respuesta);
        QString error;
        const long estado = c->EnviarCreateUpdate(c->RecursoTabla(31), "[{\"x\":\"ñ\"}]", k.metodo, kUsuario, kClave, error);
        EXPECT_EQ(estado, k.estado);
        EXPECT_EQ(!error.isEmpty(), k.conError) << error.toStdString();
        const auto p = servicio.peticiones().back();
        EXPECT_EQ(p.metodo, k.verbo);
        EXPECT_EQ(p.ruta, "/rest/economia");
        EXPECT_EQ(p.cabecera("content-type"), "application/json; charset=UTF-8");
        EXPECT_EQ(p.cabecera("accept"), "application/json");
        // The body must arrive byte for byte; the ñ would reveal a change of encoding on the way.
        EXPECT_EQ(p.cuerpo, QByteArray("[{\"x\":\"ñ\"}]"));
    }
}

TEST_F(Transporte, UnServicioInalcanzableOUnaDireccionNoPermitidaTerminanLaCorridaSinEnviarNada)
{
    // Each case spoils one aspect of a copy of the working configuration, so the expected message
    // points to that change alone.
    struct Caso {
        const char* nombre;
        std::function<void(ServicioSincronizacion::Configuracion&)> preparar;
        QString mensaje;
    } casos[] = {
        {"sin direccion", [](auto& c) { c.direccion.clear(); }, MensajesSincronizacion::SinDireccion()},
        {"http sin el permiso",
         [](auto& c) { c.direccion.replace(QStringLiteral("https:"), QStringLiteral("http:")); },
         MensajesSincronizacion::SinHttps()},
        {"http permitido solo al loopback",
         [](auto& c) {
             // The permission for plain http does not reach this host: the message is the one for
             // missing https, not the one for an unreachable service.
             c.direccion = QStringLiteral("http://servicio.example/rest/");
             c.permitirHttpLocal = true;
         },
         MensajesSincronizacion::SinHttps()},
        {"certificado no confiable", [](auto& c) { c.archivoCA.clear(); }, MensajesSincronizacion::Inalcanzable()},
        {"puerto cerrado",
         [](auto& c) {
             // This second server only supplies an address and is gone when the lambda returns.
             // The scheme becomes https so that the address passes the https rule and fails at the
             // connection instead. ASSERT_TRUE leaves just the lambda, not the test.
             ServidorHttpPrueba otro({}, false);
             ASSERT_TRUE(otro.iniciar());
             c.direccion = otro.base().replace(QStringLiteral("http:"), QStringLiteral("https:"));
         },
         MensajesSincronizacion::Inalcanzable()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const auto antes = servicio.peticiones().size();
        ServicioSincronizacion::Configuracion c = configuracion;
        k.preparar(c);
        ServicioSincronizacion s(c);
        s.setRegistro([this](const QString& l) { registro += l; });
        qint32 version = 0;
        try {
            s.Autenticar(kUsuario, kClave, version);
            ADD_FAILURE() << "sin error";
        } catch (const ServicioInalcanzable& e) {
            EXPECT_EQ(e.mensaje(), k.mensaje);
        }
        QString error;
        // The same client is used again after its first failure, and a write must throw as well.
        EXPECT_THROW(s.EnviarCreateUpdate(s.RecursoTabla(31), "[\"secreto\"]", Metodo::Post, kUsuario, kClave, error),
                     ServicioInalcanzable);
        // Neither the authentication nor the write may have added a request.
        EXPECT_EQ(servicio.peticiones().size(), antes);
        EXPECT_FALSE(servicio.todoLoRecibido().contains("secreto"));
    }
    // libcurl's reason is in the log, the secrets are not.
    EXPECT_TRUE(registro.contains(QStringLiteral("Excepcion"))) << registro.toStdString();
    // The log has gathered every case by now. The Base64 form is searched for too, since it gives
    // the password away as surely as the plain text.
    EXPECT_FALSE(registro.contains(kClave));
    EXPECT_FALSE(registro.contains(QStringLiteral("ZmluY2ExOmNsYXZl")));
    EXPECT_FALSE(registro.contains(QStringLiteral("secreto")));
}

}  // namespace
