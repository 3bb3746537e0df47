// The whole upload run over a real farm file against the stand-in service.

#include "support/FincaPrueba.h"

#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "indicators/IndicadoresFincaMultifinca.h"
#include "multifarm/EnviarMultifinca.h"
#include "support/ServidorHttpPrueba.h"
#include "support/TrampaEscuchada.h"

#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace {

using namespace Qt::StringLiterals;
using Respuesta = ServidorHttpPrueba::Respuesta;
using Falla = ServidorHttpPrueba::Falla;

// Runs the whole upload against a loopback TLS server whose answers are scripted per resource,
// then judges it by the requests that arrived, the result returned and what the farm file holds
// afterwards. SetUp points the transport at the server and leaves the farm without a web code, so
// a run starts as a new farm unless a test stores one. Each test scripts its answers, calls enviar
// and reads the request log. Log, script and counters carry over between runs of the same test, so
// later indexes and totals include the earlier runs.
class EnviarMultifincaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        configuracion.direccion = servidor.base();
        configuracion.archivoCA = servidor.certificado();
        configuracion.msEnviar = configuracion.msRecibir = 2000;
        configuracion.carpeta = carpeta.path();
        dato(u"txtCodigoWeb"_s, QString());
        dato(u"txtAliasFinca"_s, u"alias"_s);
        dato(u"txtPassword"_s, u"clave"_s);
    }
    // Takes the resource without its leading slash and replaces its answer until the next call for
    // it. The lock is the one the server's handler takes, so an answer can't change while a
    // request is reading it.
    void responder(const QByteArray& recurso, Respuesta r)
    {
        std::lock_guard l(mutex);
        guion[recurso] = std::move(r);
    }
    // Delete before insert leaves one row per control. The shared CDatosFinca instance is released
    // afterwards so that values loaded earlier don't outlive the change.
    void dato(const QString& control, const QString& valor)
    {
        finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
        finca->ejecutar(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
        CDatosFinca::LiberarInstancia();
    }
    // Builds a fresh transport on each call, so a change to configuracion takes effect on the next
    // run. The cut-off date is fixed, which keeps the result independent of the day the test runs.
    basMultifinca::ResultadoEnvio enviar()
    {
        TransporteMultifinca t(configuracion);
        basMultifinca::AvanceEnvio avance;
        avance.alEmpezarEnvios = [this] { ++ventanas; };
        avance.alAvanzar = [this](int n) { barra += n; };
        return basMultifinca::EnviarMultifinca(t, FarmHandles::farmConnection(), QDate(2024, 5, 15), avance,
                                               &indicadores);
    }
    std::vector<QByteArray> rutas() const
    {
        std::vector<QByteArray> r;
        for (const auto& p : servidor.peticiones())
            r.push_back(p.metodo + ' ' + p.ruta);
        return r;
    }

    // Declared, like guion, before servidor: members are destroyed in reverse order, so both
    // outlive the handler that uses them.
    std::mutex mutex;
    // The default script is a new farm: 202 at the check, then code 518 on registration.
    std::map<QByteArray, Respuesta> guion = {{"autenticacion", {202, "[]"}},
                                             {"multifincadatosfinca", {201, "[{\"dfdftxtCodigoWeb\":\"518\"}]"}}};
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& p) {
        std::lock_guard l(mutex);
        // Drops the query and the leading slash, so "/autenticacion" looks up "autenticacion". A
        // resource with no entry gets 201 and an empty list, which counts as a successful upload.
        const auto it = guion.find(p.rutaSinConsulta().mid(1));
        return it == guion.end() ? Respuesta{201, "[]"} : it->second;
    }};
    QTemporaryDir carpeta;
    TransporteMultifinca::Configuracion configuracion;
    IndicadoresFincaMultifinca indicadores;
    int ventanas = 0;
    int barra = 0;
};

TEST_F(EnviarMultifincaTest, UnaFincaNuevaSeRegistraYEnviaTodoConSuCodigo)
{
    const auto r = enviar();
    EXPECT_TRUE(r.completo());
    EXPECT_EQ(r.Mensaje(), QString());
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(u", "_s).toStdString();
    const std::vector<QByteArray> esperadas = {
        "GET /autenticacion", "POST /multifincadatosfinca", "POST /multifincapoblacion",
        "POST /multifincareproduccion", "POST /multifincaproduccion", "POST /multifincapradera",
        "POST /listdatos", "POST /configuracionchart", "POST /colorrango",
        "POST /listdatosmensajescorreo", "POST /multifincadatosfincaadicionales", "POST /listdatosemail"};
    EXPECT_EQ(rutas(), esperadas);
    const auto peticiones = servidor.peticiones();
    // The farm has no code yet, and the check sends 0 in its place.
    EXPECT_EQ(peticiones[0].cabecera("authorization"), "Basic " + QByteArray("0:alias:clave").toBase64());
    // Starts at 2 because request 0 is the check and request 1 the registration that brings the
    // code; from there on the header must carry 518.
    for (size_t i = 2; i < peticiones.size(); ++i)
        EXPECT_EQ(peticiones[i].cabecera("authorization"), "Basic " + QByteArray("518:alias:clave").toBase64());
    EXPECT_EQ(CDatosFinca(FarmHandles::farmConnection()).CodigoWeb(), u"518"_s);
    EXPECT_EQ(ventanas, 1);
    // Eleven for each of the nine uploads after the farm's data.
    EXPECT_EQ(barra, 99);

    // The next run finds an existing farm: PUT, and the code unchanged.
    responder("autenticacion", {200, "[]"});
    // Answers with a different code, 9, to prove that an existing farm keeps its stored 518.
    responder("multifincadatosfinca", {201, "[{\"dfdftxtCodigoWeb\":\"9\"}]"});
    EXPECT_TRUE(enviar().completo());
    // The first run made requests 0 to 11, so the second run's check is 12 and its farm data 13.
    EXPECT_EQ(servidor.peticiones()[13].metodo, "PUT");
    EXPECT_EQ(CDatosFinca(FarmHandles::farmConnection()).CodigoWeb(), u"518"_s);
}

TEST_F(EnviarMultifincaTest, UnaComprobacionRechazadaNoEnviaNada)
{
    for (int estado : {409, 401, 500}) {
        responder("autenticacion", {estado, "[]"});
        const auto r = enviar();
        EXPECT_FALSE(r.aceptada());
        EXPECT_EQ(r.estadoComprobacion, estado);
        EXPECT_EQ(r.Mensaje(), u"Error sincronizado a multifinca"_s);
        // The dashboard's upload says nothing more.
        EXPECT_EQ(r.Mensaje(false), QString());
    }
    // One check for each of the three statuses, with no upload after any of them.
    EXPECT_EQ(servidor.peticiones().size(), 3u);
    EXPECT_EQ(ventanas, 0);

    // A new farm the service gives no code stops before the indicators.
    responder("autenticacion", {202, "[]"});
    // An accepted status whose body lacks dfdftxtCodigoWeb; the farm still has no code from SetUp.
    responder("multifincadatosfinca", {201, "{}"});
    const auto r = enviar();
    EXPECT_TRUE(r.sinCodigo);
    EXPECT_FALSE(r.completo());
    EXPECT_EQ(r.Mensaje(), u"El servicio multifinca no devolvió el código de la finca."_s);
    EXPECT_EQ(r.Mensaje(false), r.Mensaje());
    EXPECT_EQ(rutas().back(), "POST /multifincadatosfinca");
    EXPECT_EQ(ventanas, 0);
}

TEST_F(EnviarMultifincaTest, LosEnviosFallidosSeNombran)
{
    // Every upload after the check answered 500: the run walks them all.
    responder("autenticacion", {200, "[]"});
    // With a stored code and 200 at the check, the run takes the existing farm's path.
    dato(u"txtCodigoWeb"_s, u"518"_s);
    const std::vector<const char*> todos = {
        "multifincadatosfinca", "multifincapoblacion", "multifincareproduccion", "multifincaproduccion",
        "multifincapradera", "listdatos", "configuracionchart", "colorrango", "listdatosmensajescorreo",
        "multifincadatosfincaadicionales", "listdatosemail"};
    for (const char* recurso : todos)
        responder(recurso, {500, "error"});
    auto r = enviar();
    EXPECT_FALSE(r.completo());
    // Eleven resources fail but ten names appear, since configuracionchart and colorrango share
    // "resumen de indicadores".
    EXPECT_EQ(r.Mensaje(), u"No se pudo completar el envío multifinca: datos de la finca, capítulo 1 (población), "
                           "capítulo 2 (reproducción), capítulo 3 (producción), capítulo 5 (praderas), "
                           "listado de animales, resumen de indicadores, "
                           "recordatorios, datos adicionales, contacto de correo"_s);
    // The check plus eleven uploads: a failed one doesn't stop those after it.
    EXPECT_EQ(servidor.peticiones().size(), 12u);

    // Only chapter 3 cut short.
    for (const char* recurso : todos)
        responder(recurso, {201, "[]"});
    // The status is 201 but the body is cut off, so a good status alone must not count as sent.
    responder("multifincaproduccion", {201, "[{\"a\":\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"}]", "application/json",
                                       Falla::CortarCuerpo});
    r = enviar();
    EXPECT_EQ(r.Mensaje(), u"No se pudo completar el envío multifinca: capítulo 3 (producción)"_s);

    // A refused address sends nothing and is no accepted farm.
    configuracion.direccion.clear();
    const size_t antes = servidor.peticiones().size();
    EXPECT_FALSE(enviar().aceptada());
    EXPECT_EQ(servidor.peticiones().size(), antes);
}

// An upload that fails goes to the central handler under its own name and
// step: retry runs it again, leave ends it unsent and the run goes on.
TEST_F(EnviarMultifincaTest, UnEnvioQueFallaVaAlManejadorConSuNombre)
{
    // Without their tables these two uploads fail on the farm's side, while reading, and not
    // through an answer of the service.
    finca->ejecutar(u"DROP TABLE DatosFincaAdicionales"_s, {});
    finca->ejecutar(u"DROP TABLE ColorRango"_s, {});
    TrampaEscuchada trampa;
    // The colour bands' query, left; the additional data, retried then left.
    trampa.dialogos.encolarRespuesta(Dialogos::vbAbort);
    // Answers are used in the order queued, and the colour bands come before the additional data.
    trampa.dialogos.encolarRespuesta(Dialogos::vbRetry);
    trampa.dialogos.encolarRespuesta(Dialogos::vbAbort);
    const auto r = enviar();
    // Two entries, the first failure and the failed retry; the colour bands, left at once, give
    // one.
    EXPECT_EQ(trampa.atrapados.count(u"basMultifinca.EnviarMultifincaDatosAdicionales"_s), 2) << trampa.atrapados.join(u' ').toStdString();
    EXPECT_EQ(trampa.atrapados.count(u"basMultifinca.EnviarMultifincaArchivo"_s), 1);
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    // A retried upload is still named only once.
    EXPECT_EQ(r.fallidos, (QStringList{u"resumen de indicadores"_s, u"datos adicionales"_s}));
    // The run went on to the last upload.
    EXPECT_EQ(rutas().back(), "POST /listdatosemail");
}

TEST(PaginaMultifincaRest, LlevaElCodigoYLaFechaEscapados)
{
    // The code holds a quote and a less-than sign because the value sits in a single-quoted
    // attribute, which a bare quote would end early.
    const QString pagina = basMultifinca::PaginaMultifincaRest(u"https://portal.example"_s, u"5'<8"_s,
                                                               QDate(2024, 2, 29));
    EXPECT_TRUE(pagina.contains(u"action='https://portal.example/lista_grupos.php'"_s));
    EXPECT_TRUE(pagina.contains(u"name='dfdftxtCodigoWeb' value='5&#39;&lt;8'"_s));
    EXPECT_TRUE(pagina.contains(u"name='dfdfFechaCorte' value='2024-02-29'"_s));
    EXPECT_TRUE(pagina.contains(u"VALUE='Continuar'"_s));
}

}  // namespace
