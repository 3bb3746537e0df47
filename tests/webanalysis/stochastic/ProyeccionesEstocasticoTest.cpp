// The run of the projections against a stand-in stochastic service on the
// loopback (TLS with its own authority): what it sends, what each answer
// leads to, and that a failed step says so.

#include "FincaInformes.h"
#include "support/LecturaRechazada.h"
#include "support/ServidorHttpPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "webanalysis/stochastic/CalculadoresEstocasticos.h"
#include "webanalysis/stochastic/ProyeccionesEstocastico.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>

#include <sys/stat.h>

using namespace basEstocastico;
using Falla = ServidorHttpPrueba::Falla;
using Respuesta = ServidorHttpPrueba::Respuesta;

namespace {

// The plus and the ampersand have a meaning of their own in a form body and in a query, so the
// password shows whether each place escapes it: s3cr%2Bt%26x there, but unchanged inside the JSON
// registration.
const char kClave[] = "s3cr+t&x";

// Gives the permission bits alone, without the file type. A file that cannot be examined gives 0,
// which no comparison with 0600 takes for a match.
unsigned modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// What the run asked of the screen.
struct Ventanas : VentanasEstocastico {
    // Set by a test to have PedirPeriodo answer false, which the run takes as the user cancelling
    // the period.
    bool cancelar = false;
    std::vector<int> avances;
    // Title and address of each report window asked for, in order. Nothing is opened, so the tests
    // read the sign-in address from here.
    std::vector<std::pair<QString, QString>> informes;
    bool PedirPeriodo() override { return !cancelar; }
    void MostrarProgreso(const QString&) override {}
    void Avanzar(int v) override { avances.push_back(v); }
    void CerrarProgreso() override {}
    void AbrirInforme(const QString& titulo, const QString& direccion) override { informes.emplace_back(titulo, direccion); }
};

// Everything written to the log while it lives.
struct Registro {
    // Kept in a function static because the message handler is a plain function pointer: its
    // lambda can capture nothing, so it has no object to write to. Two of these alive at once
    // would share the text.
    static QString& texto()
    {
        static QString t;
        return t;
    }
    // Takes over the Qt message handler and keeps the former one in anterior, then empties the
    // text left by an earlier instance. Messages are not passed on to the former handler while
    // this one is in place.
    Registro() : anterior(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        texto() += m + u'\n';
    })) { texto().clear(); }
    ~Registro() { qInstallMessageHandler(anterior); }
    QtMessageHandler anterior;
};

// Joins a farm database, an HTTPS server on the loopback, scripted dialogs and a recording window
// set. A test changes the tables, cfg or the server's script, calls correr, and then compares the
// requests received, the messages shown and the windows opened.
class Proyecciones : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the sql calls below work on the farm it prepares.
        FincaInformes::SetUp();
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        ASSERT_TRUE(carpeta.isValid());
        cfg.direccionServicio = servidor.base() + QStringLiteral("service");
        // The run takes "service" out of this address to build the sign-in page. As base() already
        // ends in a slash, "service/app" leaves two slashes before "app", and the complete run
        // expects exactly that.
        cfg.direccionAplicacion = servidor.base() + QStringLiteral("service/app");
        cfg.dominioCorreo = QStringLiteral("correo.test");
        // Trusts the server's own authority. Clearing this path is how a later test gets the
        // certificate refused.
        cfg.archivoCA = servidor.certificado();
        // Two seconds, so the cases where the server hangs end soon by timeout instead of holding
        // up the test.
        cfg.msEnviar = cfg.msRecibir = 2000;
        cfg.carpeta = carpeta.path();
        identidad(QStringLiteral("1234"));
        // Changes the existing row rather than adding one, so the period of the run is 2024-04-01
        // to 2024-05-01 unless a test deletes the row.
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 4, 1), QDate(2024, 5, 1)});
        sql(QStringLiteral("DELETE FROM ParamEstocastico"));
        // Open days enough that DAA is not 365 (that marks the run).
        sql(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES ('d', 'TD', 0.2), ('i', 'IPEHA', 10)"));
        const qint32 id = animal({"A", -1, QDate(2019, 1, 1)});
        parto(id, 1, QDate(2021, 3, 1));
    }
    void identidad(const QString& codigo, const QString& correo = QString())
    {
        // The old rows go first, so a test can call this once per case without leaving two values
        // for one Control.
        sql(QStringLiteral("DELETE FROM DatosFinca"));
        const std::pair<const char*, QString> filas[] = {{"txtCodigoWeb", codigo}, {"txtAliasFinca", QStringLiteral("la loma")},
                                                         {"txtPassword", QString::fromLatin1(kClave)},
                                                         {"txtMailProp0", correo}, {"txtNomFinca", QStringLiteral("La \"Loma\"")}};
        for (const auto& [k, v] : filas)
            sql(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"), {QString::fromLatin1(k), v});
    }
    // Scripts the answer for one path, replacing an earlier one. The key must equal the path
    // without its query, and the method plays no part. It takes the mutex, so a caller must not
    // already hold it.
    void responder(const QByteArray& ruta, Respuesta r)
    {
        std::lock_guard l(mutex);
        guion[ruta] = std::move(r);
    }
    // Performs one run with the scripted dialogs installed only while it lasts. The messages,
    // windows and requests add up from one call to the next, so a test that runs several cases
    // resets the first two and counts the requests from a mark.
    ResultadoEstocastico correr()
    {
        Dialogos::ServicioInstalado instalado(&dialogos);
        return GenerarIndicadoresEstocasticoService(finca->conexion(), estado(), cfg, ventanas);
    }
    // Method and path of every request since the server started, not just those of the last run.
    // Queries are left out, so the case tables can compare against plain paths.
    std::vector<QByteArray> rutas() const
    {
        std::vector<QByteArray> r;
        for (const auto& p : servidor.peticiones())
            r.push_back(p.metodo + ' ' + p.rutaSinConsulta());
        return r;
    }
    QStringList mostrados() const { return dialogos.textosMostrados(); }

    // Guards guion, which the test writes and the server's handler reads while answering.
    std::mutex mutex;
    std::map<QByteArray, Respuesta> guion;
    // Declared after the mutex and guion, which its handler uses, so that it is destroyed before
    // them. Moving it above them would let the handler outlive what it reads.
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& p) {
        std::lock_guard l(mutex);
        const auto it = guion.find(p.rutaSinConsulta());
        // A scripted answer wins over the defaults below, which by themselves carry a run through
        // to the upload.
        if (it != guion.end())
            return it->second;
        if (p.rutaSinConsulta() == "/service/Token")
            return Respuesta{200, R"({"access_token":"tok-1","token_type":"bearer"})"};
        // An empty list means nothing was uploaded before, so the run does not ask whether to
        // replace it. The upload path has IndicadoresRest instead, does not match this prefix and
        // gets the empty object.
        if (p.rutaSinConsulta().startsWith("/service/api/FincaIndicador/IndicadoresFincaRest"))
            return Respuesta{200, "[]"};
        return Respuesta{200, "{}"};
    }};
    QTemporaryDir carpeta;
    Configuracion cfg;
    Dialogos::ScriptedDialogService dialogos;
    Ventanas ventanas;
};

const QByteArray kRegistro = "/service/api/Account/Register";
const QByteArray kToken = "/service/Token";
// The final slash belongs to the path: the request reads .../IndicadoresFincaRest/?id=1234, and a
// script under a key without the slash would not be found.
const QByteArray kAnteriores = "/service/api/FincaIndicador/IndicadoresFincaRest/";
const QByteArray kSubida = "/service/api/FincaIndicador/IndicadoresRest";

// A complete run: the four exchanges as the service expects them, the set
// uploaded whole, then the report signed in as the farm.
TEST_F(Proyecciones, UnaCorridaCompleta)
{
    // Must be in place before the run, or the check that the password stays out of the log would
    // have nothing to look at.
    Registro log;
    const ResultadoEstocastico r = correr();
    EXPECT_EQ(r.fin, ResultadoEstocastico::Abierto);
    EXPECT_TRUE(r.subido);
    EXPECT_FALSE(r.conErrores);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    const auto p = servidor.peticiones();
    // Stops the test here if the count differs, since the lines below index p from 0 to 3.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].metodo + ' ' + p[0].ruta, "POST " + kRegistro);
    EXPECT_EQ(p[0].cabecera("content-type"), "application/json");
    EXPECT_EQ(p[0].cabecera("accept"), "application/json");
    EXPECT_EQ(QString::fromUtf8(p[0].cuerpo),
              QStringLiteral("{\"UserName\": \"la loma\", \"email\": \"1234@correo.test\", \"Password\": \"s3cr+t&x\", "
                             "\"ConfirmPassword\": \"s3cr+t&x\", \"CodigoWeb\": \"1234\", \"NombreFinca\": \"La \\\"Loma\\\"\", "
                             "\"FechaInicial\": \"2024-04-01\", \"FechaFinal\": \"2024-05-01\"}"));
    EXPECT_EQ(p[1].metodo + ' ' + p[1].ruta, "POST " + kToken);
    EXPECT_EQ(p[1].cabecera("content-type"), "application/x-www-form-urlencoded");
    // Form encoding: the blank of "la loma" becomes a plus, while the password's own plus and
    // ampersand become %2B and %26. Left as they are, the plus would be read as a blank and the
    // ampersand would end the value.
    EXPECT_EQ(p[1].cuerpo, "grant_type=password&userName=la+loma&password=s3cr%2Bt%26x");
    EXPECT_EQ(p[2].metodo + ' ' + p[2].ruta, "GET " + kAnteriores + "?id=1234");
    // The token is the one the default sign-in answer gave, so this also shows that the run read
    // it from that JSON.
    EXPECT_EQ(p[2].cabecera("authorization"), "Bearer tok-1");
    EXPECT_EQ(p[2].cabecera("accept"), "application/json; charset=utf-8");
    EXPECT_EQ(p[3].metodo + ' ' + p[3].ruta, "PUT " + kSubida);
    EXPECT_EQ(p[3].cabecera("authorization"), "Bearer tok-1");
    // The body is the set of this farm and period.
    EstadoEstocastico s;
    // The web code is the only part of the state filled in by hand. The expected set is then
    // computed from the same database and period, so the comparison covers what is sent and not
    // the figures themselves.
    s.finca.codigoWeb = QStringLiteral("1234");
    EXPECT_EQ(QString::fromUtf8(p[3].cuerpo),
              GenerarIndicadoresEstocastico(finca->conexion(), estado(), s, QDate(2024, 4, 1), QDate(2024, 5, 1)));
    // The progress is expected to start at 0, end at 100 and pass through these values in this
    // order, with none repeated.
    EXPECT_EQ(ventanas.avances, (std::vector<int>{0, 10, 20, 40, 60, 80, 100}));
    ASSERT_EQ(ventanas.informes.size(), 1u);
    EXPECT_EQ(ventanas.informes[0].first, QStringLiteral("Damur Estocástico"));
    // "service" taken out of the application's address.
    EXPECT_EQ(ventanas.informes[0].second,
              servidor.base() + QStringLiteral("/app/Account/LoginQuendo/?UserName=la%20loma&Password=s3cr%2Bt%26x"
                                               "&Email=1234%40correo.test&RememberMe=true"));
    // The previous-upload answer kept as received, for the owner only.
    QFile f(carpeta.path() + QStringLiteral("/MensajeEstocastico.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[]");
    // Read and write for the owner and nothing for group or others.
    EXPECT_EQ(modo(f.fileName()), 0600u);
    // The password nowhere but in the requests and the window's address.
    EXPECT_FALSE(log.texto().contains(QString::fromLatin1(kClave)));
    // The escaped form is looked for too, because a logged form body or address would hold the
    // password that way and slip past the plain search.
    EXPECT_FALSE(log.texto().contains(QStringLiteral("s3cr%2Bt")));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores")).toInt(), 0);
}

// The web code and the owner's e-mail go to the service as the farm file
// holds them, blanks and all; only an empty e-mail is made up.
TEST_F(Proyecciones, ElCodigoYElCorreoVanComoSeGuardaron)
{
    const struct {
        const char* codigo;
        const char* correo;
        const char* email;   // the registration's member
        const char* id;      // the previous-upload query
        const char* acceso;  // the sign-in address's Email
    } casos[] = {
        {" 1234 ", " d@x.org ", " d@x.org ", "%201234%20", "%20d%40x.org%20"},
        {"1234", "  ", "  ", "1234", "%20%20"},
        {" 1234", "", " 1234@correo.test", "%201234", "%201234%40correo.test"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo + std::string("|") + c.correo);
        identidad(QString::fromLatin1(c.codigo), QString::fromLatin1(c.correo));
        // A fresh recorder for each case, so that the single report expected below is the one of
        // this run.
        ventanas = Ventanas{};
        // The server keeps the requests of earlier cases. This mark makes p[antes] the
        // registration, p[antes + 2] the query and p[antes + 3] the upload.
        const size_t antes = servidor.peticiones().size();
        const ResultadoEstocastico r = correr();
        EXPECT_EQ(r.fin, ResultadoEstocastico::Abierto);
        const auto p = servidor.peticiones();
        ASSERT_EQ(p.size(), antes + 4) << mostrados().join(u'|').toStdString();
        const QString registro = QString::fromUtf8(p[antes].cuerpo);
        EXPECT_TRUE(registro.contains(QStringLiteral("\"email\": \"%1\"").arg(QLatin1String(c.email)))) << registro.toStdString();
        EXPECT_TRUE(registro.contains(QStringLiteral("\"CodigoWeb\": \"%1\"").arg(QLatin1String(c.codigo))))
            << registro.toStdString();
        EXPECT_EQ(p[antes + 2].ruta, kAnteriores + "?id=" + c.id);
        // The uploaded set must carry the code with its blanks too, or the service would receive
        // two different codes for one farm.
        EXPECT_TRUE(p[antes + 3].cuerpo.startsWith("[ {\"IdFinca\":\"" + QByteArray(c.codigo) + "\", "))
            << p[antes + 3].cuerpo.left(60).toStdString();
        ASSERT_EQ(ventanas.informes.size(), 1u);
        EXPECT_TRUE(ventanas.informes[0].second.endsWith(QStringLiteral("&Email=%1&RememberMe=true").arg(QLatin1String(c.acceso))))
            << ventanas.informes[0].second.toStdString();
    }
}

// What each refusal or failure of the service leads to.
TEST_F(Proyecciones, CadaRespuestaDelServicio)
{
    struct Caso {
        const char* nombre;
        // Sets up what is particular to the case. It is run after the common resets, which would
        // otherwise undo it.
        std::function<void()> preparar;
        ResultadoEstocastico::Fin fin;
        std::vector<QByteArray> enviadas;  // method and path of each request
        QStringList mensajes;
        bool abre;
        // Null where the kept file is not checked. It stays on disk between cases, so a case that
        // does not receive the query's answer could find an older one.
        const char* archivo = nullptr;  // MensajeEstocastico.json afterwards
    };
    const QStringList sinMensajes;
    // A transport failure goes to the exchange's trap: the central handler's
    // box (gone on past, its default).
    const QString manejador = QStringLiteral("Error en los Datos Ingresados por el Usuario.");
    // Only a registration refused with AW02 or CE01 ends the run early; a 409 without a code and
    // the 500 go on to sign in. A failed sign-in skips query and upload but still opens the
    // application. A query that fails or brings no list is followed by the upload, and a failed
    // upload changes the result without keeping the window closed.
    const Caso casos[] = {
        {"registro 409 con AW02: el alias", [&] { responder(kRegistro, {409, R"({"Message":"AW02"})"}); },
         ResultadoEstocastico::RegistroRechazado, {"POST " + kRegistro},
         {Mensajes::AliasAsociado(QStringLiteral("la loma"))}, false},
        {"registro 400 con CE01: el correo", [&] {
             // The message expected names the e-mail, so this case gives one of its own instead of
             // the made-up address.
             identidad(QStringLiteral("1234"), QStringLiteral("d@x.org"));
             // The body is plain text, not JSON, and the code is expected to be recognised all the
             // same.
             responder(kRegistro, {400, "error CE01"});
         }, ResultadoEstocastico::RegistroRechazado, {"POST " + kRegistro},
         {Mensajes::CorreoAsociado(QStringLiteral("d@x.org"))}, false},
        {"registro 409 sin código: sigue", [&] { responder(kRegistro, {409, "ya existe"}); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         sinMensajes, true},
        {"registro 500: sigue", [&] { responder(kRegistro, {500, "aw02"}); }, ResultadoEstocastico::Abierto,
         {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida}, sinMensajes, true},
        {"sesión sin access_token", [&] { responder(kToken, {200, R"({"token_type":"bearer"})"}); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken},
         {Mensajes::CredencialesRechazadas(), Mensajes::ConErrores()}, true},
        {"sesión 401", [&] { responder(kToken, {401, R"({"error":"invalid_grant"})"}); }, ResultadoEstocastico::Abierto,
         {"POST " + kRegistro, "POST " + kToken}, {Mensajes::CredencialesRechazadas(), Mensajes::ConErrores()}, true},
        {"ya subidos y No", [&] {
             // A list with one element is enough for the run to ask about the earlier upload.
             responder(kAnteriores, {200, R"([{"Sigla":"TD"}])"});
             // The answer to that question. With No the upload is left out, the run still ends as
             // Abierto, and the list must remain on disk byte for byte.
             dialogos.encolarRespuesta(Dialogos::vbNo);
         }, ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores},
         {Mensajes::YaSubidos()}, true, R"([{"Sigla":"TD"}])"},
        {"ya subidos y Sí", [&] {
             responder(kAnteriores, {200, R"([{"Sigla":"TD"}])"});
             dialogos.encolarRespuesta(Dialogos::vbYes);
         }, ResultadoEstocastico::Abierto,
         {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida}, {Mensajes::YaSubidos()}, true},
        {"consulta 500: se sube sin preguntar", [&] { responder(kAnteriores, {500, "oops"}); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         sinMensajes, true},
        {"consulta que no es una lista", [&] { responder(kAnteriores, {200, "{}"}); }, ResultadoEstocastico::Abierto,
         {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida}, sinMensajes, true},
        {"consulta colgada", [&] { responder(kAnteriores, {200, "[]", "application/json", Falla::Colgar}); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         {manejador}, true},
        {"subida 500: dicha, y la aplicación se abre", [&] { responder(kSubida, {500, "error"}); },
         ResultadoEstocastico::SubidaFallida,
         {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         {Mensajes::SubidaFallida(), Mensajes::ConErrores()}, true},
        {"subida cortada", [&] { responder(kSubida, {200, "{\"ok\":true,\"mucho\":\"texto\"}", "application/json", Falla::CortarCuerpo}); },
         ResultadoEstocastico::SubidaFallida,
         {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         {manejador, Mensajes::SubidaFallida(), Mensajes::ConErrores()}, true},
        {"DAA de 365: subido y avisado", [&] { sql(QStringLiteral("DELETE FROM ParamEstocastico")); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         {Mensajes::ConErrores()}, true},
        {"registro colgado: sigue", [&] { responder(kRegistro, {200, "", "application/json", Falla::Colgar}); },
         ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida},
         {manejador}, true},
        {"sesión cortada: las credenciales", [&] {
             // The answer would hold a good token if it arrived whole. Cut short, it must count as
             // a failed sign-in, told first by the central handler and then as refused
             // credentials.
             responder(kToken, {200, R"({"access_token":"tok-1"})", "application/json", Falla::CortarCuerpo});
         }, ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken},
         {manejador, Mensajes::CredencialesRechazadas(), Mensajes::ConErrores()}, true},
        {"sesión cortada y reintentada: se envía otra vez", [&] {
             responder(kToken, {200, R"({"access_token":"tok-1"})", "application/json", Falla::CortarCuerpo});
             // Retry sends the sign-in again and the script cuts it again, so the box appears
             // twice. The second answer, Ignore, gives up; that makes two POSTs to Token and two
             // handler messages.
             dialogos.encolarRespuesta(Dialogos::vbRetry);
             dialogos.encolarRespuesta(Dialogos::vbIgnore);
         }, ResultadoEstocastico::Abierto, {"POST " + kRegistro, "POST " + kToken, "POST " + kToken},
         {manejador, manejador, Mensajes::CredencialesRechazadas(), Mensajes::ConErrores()}, true},
    };
    for (const Caso& c : casos) {
        {
            // The lock ends with this block. preparar may call responder, which takes the same
            // mutex, and the server needs it to answer during the run.
            std::lock_guard l(mutex);
            guion.clear();
        }
        // Puts back the identity, because the CE01 case leaves an e-mail of its own.
        identidad(QStringLiteral("1234"));
        // The case of a DAA of 365 empties this table, so the two parameters are written again for
        // whichever case follows.
        sql(QStringLiteral("DELETE FROM ParamEstocastico"));
        sql(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES ('d', 'TD', 0.2), ('i', 'IPEHA', 10)"));
        dialogos.limpiar();
        ventanas = Ventanas{};
        const size_t antes = servidor.peticiones().size();
        c.preparar();
        const ResultadoEstocastico r = correr();
        EXPECT_EQ(r.fin, c.fin) << c.nombre;
        std::vector<QByteArray> enviadas;
        const auto todas = rutas();
        // Skips the requests of the cases before this one.
        for (size_t i = antes; i < todas.size(); ++i)
            enviadas.push_back(todas[i]);
        EXPECT_EQ(enviadas, c.enviadas) << c.nombre;
        EXPECT_EQ(mostrados(), c.mensajes) << c.nombre << ": " << mostrados().join(u'|').toStdString();
        // The run's messages are plain OK boxes under the program's title;
        // only the question has its own.
        for (const auto& m : dialogos.mensajes()) {
            // The question and the other messages are told apart by their text. The handler's box
            // and the failed upload are left out of the check on icon and title.
            if (m.texto == Mensajes::YaSubidos()) {
                EXPECT_EQ(m.titulo, Mensajes::Titulo()) << c.nombre;
                EXPECT_EQ(m.icono, int(Dialogos::SinIcono)) << c.nombre;
            } else if (m.texto != manejador && m.texto != Mensajes::SubidaFallida()) {
                EXPECT_EQ(m.icono, int(Dialogos::SinIcono)) << c.nombre << ": " << m.texto.toStdString();
                EXPECT_TRUE(m.titulo.isEmpty()) << c.nombre << ": " << m.texto.toStdString();
            }
        }
        EXPECT_EQ(ventanas.informes.size(), c.abre ? 1u : 0u) << c.nombre;
        // An answer still queued would mean that a box the case counts on was not shown.
        EXPECT_TRUE(dialogos.colasVacias()) << c.nombre;
        if (c.archivo) {
            QFile f(carpeta.path() + QStringLiteral("/MensajeEstocastico.json"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.nombre;
            EXPECT_EQ(f.readAll(), QByteArray(c.archivo)) << c.nombre;
        }
    }
}

// A read of the run that fails goes to the run's trap (or, while computing,
// to the set's), whose answer decides: past a failed identity the web code
// is missing; a set not computed whole is not uploaded, the closing message
// and the web application follow; leaving ends the run.
TEST_F(Proyecciones, UnaLecturaFallidaVaAlManejadorDeLaCorrida)
{
    // One refused read: the table it hits, the button chosen in the handler's box, the trap that
    // must report it as module.procedure, and what the run does afterwards.
    struct Caso {
        const char* nombre;
        const char* tabla;
        int respuesta;
        const char* trampa;
        std::vector<QByteArray> enviadas;
        QStringList mensajes;
        bool abre;
    };
    const QString manejador = QStringLiteral("Error en los Datos Ingresados por el Usuario.");
    const std::vector<QByteArray> todas{"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores, "PUT " + kSubida};
    // Without the PUT: the query on earlier uploads still goes out when the set then fails to
    // compute.
    const std::vector<QByteArray> sinSubida{"POST " + kRegistro, "POST " + kToken, "GET " + kAnteriores};
    // Retry on the identity sends the four requests, yet the run still closes with ConErrores,
    // since an error did occur. For the parameters, going on and leaving end alike: the trap
    // belongs to the set's computation, so leaving abandons the set and not the run.
    const Caso casos[] = {
        {"identidad, seguir", "DatosFinca", Dialogos::vbIgnore, "basEstocastico.GenerarIndicadoresEstocasticoService", {},
         {manejador, Mensajes::SinCodigoWeb()}, false},
        {"identidad, reintentar", "DatosFinca", Dialogos::vbRetry, "basEstocastico.GenerarIndicadoresEstocasticoService",
         todas, {manejador, Mensajes::ConErrores()}, true},
        {"identidad, salir", "DatosFinca", Dialogos::vbAbort, "basEstocastico.GenerarIndicadoresEstocasticoService", {},
         {manejador}, false},
        {"período, seguir", "FechasListados", Dialogos::vbIgnore, "basEstocastico.GenerarIndicadoresEstocasticoService",
         todas, {manejador, Mensajes::ConErrores()}, true},
        {"parámetros, seguir", "ParamEstocastico", Dialogos::vbIgnore, "basEstocastico.GenerarIndicadoresEstocastico",
         sinSubida, {manejador, Mensajes::ConErrores()}, true},
        {"parámetros, salir", "ParamEstocastico", Dialogos::vbAbort, "basEstocastico.GenerarIndicadoresEstocastico",
         sinSubida, {manejador, Mensajes::ConErrores()}, true},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        ventanas = Ventanas{};
        // Exactly one answer is queued because one box is expected: the refused read must reach a
        // single trap.
        dialogos.encolarRespuesta(c.respuesta);
        const size_t antes = servidor.peticiones().size();
        QStringList informados;
        {
            // The refusal lasts only for this block, so the next case starts with its tables
            // readable. What it reported is copied out before it is destroyed.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
            correr();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QString::fromLatin1(c.trampa)}) << c.nombre;
        std::vector<QByteArray> enviadas;
        const auto rs = rutas();
        for (size_t i = antes; i < rs.size(); ++i)
            enviadas.push_back(rs[i]);
        EXPECT_EQ(enviadas, c.enviadas) << c.nombre;
        EXPECT_EQ(mostrados(), c.mensajes) << c.nombre << ": " << mostrados().join(u'|').toStdString();
        EXPECT_EQ(ventanas.informes.size(), c.abre ? 1u : 0u) << c.nombre;
        EXPECT_TRUE(dialogos.colasVacias()) << c.nombre;
    }
}

// A previous-upload answer that cannot be kept is told under the exchange;
// going on or leaving, the run goes on to compute and upload.
TEST_F(Proyecciones, UnMensajeQueNoSeGuardaSeDiceBajoLaConsulta)
{
    // A directory under the file's name makes opening it for writing fail, whatever the
    // permissions of the user running the test.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("MensajeEstocastico.json")));
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        ventanas = Ventanas{};
        dialogos.encolarRespuesta(respuesta);
        QStringList atrapados;
        // The observer writes to atrapados, a local of this pass of the loop. It has to be removed
        // after the run, or a later error would write to a list that no longer exists.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            atrapados << modulo + u'.' + procedimiento;
        });
        const size_t antes = servidor.peticiones().size();
        const ResultadoEstocastico r = correr();
        ControlErrores::setObservador({});
        // One entry only, and in the exchange's own procedure: the failure must not reach the trap
        // of the run as well.
        EXPECT_EQ(atrapados, QStringList{QStringLiteral("basEstocastico.EnviarSelect")});
        EXPECT_TRUE(r.subido);
        EXPECT_EQ(servidor.peticiones().size() - antes, 4u);
        EXPECT_TRUE(dialogos.colasVacias());
    }
}

// Without a row in FechasListados the period is the year up to today.
// Each of the four exchanges waits twenty minutes a phase.
TEST(ServicioEstocasticoTiempos, CadaFaseEsperaVeinteMinutos)
{
    // Reads the settings as the program does, without the fixture's two seconds. Twenty minutes
    // are 20 x 60 x 1000 = 1200000 ms, for each phase separately.
    const Configuracion c = Configuracion::DeAjustes();
    EXPECT_EQ(c.msResolver, 1200000);
    EXPECT_EQ(c.msConectar, 1200000);
    EXPECT_EQ(c.msEnviar, 1200000);
    EXPECT_EQ(c.msRecibir, 1200000);
}

TEST_F(Proyecciones, SinFechasListadosElAnioHastaHoy)
{
    // Removes the row that SetUp filled in, so the run has to work out the period by itself.
    sql(QStringLiteral("DELETE FROM FechasListados"));
    EXPECT_EQ(correr().fin, ResultadoEstocastico::Abierto);
    ASSERT_FALSE(servidor.peticiones().empty());
    // The expected dates are fixed, 2023-05-01 to 2024-05-01, so the current day has to come from
    // the state the fixture supplies and not from the machine's clock.
    EXPECT_TRUE(servidor.peticiones()[0].cuerpo.endsWith(R"("FechaInicial": "2023-05-01", "FechaFinal": "2024-05-01"})"))
        << servidor.peticiones()[0].cuerpo.toStdString();
}

// Nothing is sent without a web code, an address or a safe one; a cancelled
// period ends silently.
TEST_F(Proyecciones, SinCodigoNiDireccionNoSeEnviaNada)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QStringList mensajes;
    };
    // A code must be a number other than 0. Plain http is refused for either address, on the
    // loopback too, as the configuration does not permit it here. Cancelling is the one case that
    // shows no message.
    const Caso casos[] = {
        {"código 0", [&] { identidad(QStringLiteral("0")); }, {Mensajes::SinCodigoWeb()}},
        {"código vacío", [&] { identidad(QString()); }, {Mensajes::SinCodigoWeb()}},
        {"código con letras", [&] { identidad(QStringLiteral("12a")); }, {Mensajes::SinCodigoWeb()}},
        {"sin fila de código", [&] { sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'")); },
         {Mensajes::SinCodigoWeb()}},
        {"sin dirección", [&] { cfg.direccionServicio.clear(); }, {Mensajes::SinDireccionServicio()}},
        {"sin dirección de la aplicación", [&] { cfg.direccionAplicacion.clear(); }, {Mensajes::SinDireccionAplicacion()}},
        {"http a otra máquina", [&] { cfg.direccionServicio = QStringLiteral("http://192.0.2.1/x"); },
         {Mensajes::DireccionNoSegura()}},
        {"la aplicación por http sin permiso", [&] {
             cfg.direccionAplicacion.replace(QStringLiteral("https:"), QStringLiteral("http:"));
         }, {Mensajes::DireccionNoSegura()}},
        {"http local sin permiso", [&] { cfg.direccionServicio.replace(QStringLiteral("https:"), QStringLiteral("http:")); },
         {Mensajes::DireccionNoSegura()}},
        {"cancelado", [&] { ventanas.cancelar = true; }, {}},
    };
    // Several cases change an address, so each starts from this copy. Otherwise an address cleared
    // by one case would decide the outcome of the next.
    const Configuracion original = cfg;
    for (const Caso& c : casos) {
        cfg = original;
        identidad(QStringLiteral("1234"));
        dialogos.limpiar();
        ventanas = Ventanas{};
        // Comes after the resets, since the cancelled case sets a flag in ventanas.
        c.preparar();
        correr();
        EXPECT_EQ(mostrados(), c.mensajes) << c.nombre;
        EXPECT_TRUE(ventanas.informes.empty()) << c.nombre;
    }
    // Looked at once after the loop: the server has been running throughout, so a request from any
    // of the cases would show up here.
    EXPECT_TRUE(servidor.peticiones().empty());
}

// A service that cannot be reached, or that shows a certificate the program
// does not trust, gets nothing; the sign-in fails as refused credentials
// would, and the web application still opens.
TEST_F(Proyecciones, ServicioInalcanzableOCertificadoNoConfiable)
{
    ServidorHttpPrueba otro([](const ServidorHttpPrueba::Peticion&) { return Respuesta{200, "{}"}; });
    ASSERT_TRUE(otro.iniciar());
    const QString rechazada = otro.base();
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"certificado sin autoridad", [&] { cfg.archivoCA.clear(); }},
        {"conexión rechazada", [&] {
             // Port 1 on the loopback, where no service is expected to listen, so the connection
             // is refused at once instead of waiting for a timeout.
             cfg.direccionServicio = QStringLiteral("https://127.0.0.1:1/service");
         }},
    };
    const Configuracion original = cfg;
    for (const auto& [nombre, preparar] : casos) {
        cfg = original;
        dialogos.limpiar();
        ventanas = Ventanas{};
        preparar();
        const ResultadoEstocastico r = correr();
        EXPECT_EQ(r.fin, ResultadoEstocastico::Abierto) << nombre;
        // Registration and sign-in each reach the central handler first.
        const QString manejador = QStringLiteral("Error en los Datos Ingresados por el Usuario.");
        // No answers are queued, so each handler box takes its default and the run goes on. Query
        // and upload add no boxes, because without a token they are not tried.
        EXPECT_EQ(mostrados(), (QStringList{manejador, manejador, Mensajes::CredencialesRechazadas(), Mensajes::ConErrores()}))
            << nombre << ": " << mostrados().join(u'|').toStdString();
        EXPECT_EQ(ventanas.informes.size(), 1u) << nombre;
    }
    // With the certificate refused, the connection ends during the TLS handshake, before any
    // request or password has been sent.
    EXPECT_TRUE(servidor.peticiones().empty());
    (void)rechazada;
}

}  // namespace
