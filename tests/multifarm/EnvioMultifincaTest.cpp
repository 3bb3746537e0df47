// The multi-farm bodies over a real farm file.

#include "support/FincaPrueba.h"

#include "core/FarmHandles.h"
#include "core/JSON.h"
#include "core/db/Connection.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/MultifincaAciento.h"
#include "support/ServidorHttpPrueba.h"

#include "core/CDatosFinca.h"
#include "core/ParametrosInforme.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace {

using namespace Qt::StringLiterals;

// Checks the JSON bodies built from a farm's tables and the HTTP requests that carry them. The
// first tests call the body builders directly; those on EnvioAlServicio send through a real
// transport to a local server, then read back the request it received. Rows go in through SQL or
// small helpers, and the code under test reads them through the shared farm connection. Bodies are
// compared as bytes where member order, repeated names or escaping matter, and through Leer where
// only the values do. Several uploads also change shared state, such as the saved farm code or the
// listing dates, which is checked after the call.
class EnvioMultifincaTest : public fincaprueba::FincaTest {};

// Parses a body and fails the test when there is no value or when the parser left an error text,
// even beside a value. It still returns a collection, empty on failure, so callers assert on
// count() before they index it. Items are numbered from 1.
JSON::JsonColeccion Leer(const QByteArray& cuerpo)
{
    auto c = JSON::ParsearJson(QString::fromUtf8(cuerpo));
    EXPECT_TRUE(c.has_value() && JSON::UltimoError().isEmpty()) << cuerpo.toStdString();
    return c ? *c : JSON::JsonColeccion{};
}

TEST(CamposCapitulo, LasListasTienenSusCampos)
{
    // Chapters run from 1 to 5; the numbers on either side, 0 and 6, must give an empty list.
    const std::vector<std::pair<int, int>> casos = {{1, 22}, {2, 20}, {3, 82}, {4, 24}, {5, 19}, {0, 0}, {6, 0}};
    for (const auto& [capitulo, campos] : casos)
        EXPECT_EQ(basMultifinca::CamposCapitulo(capitulo).size(), campos) << capitulo;
    QStringList tres = basMultifinca::CamposCapitulo(3);
    // The list counts from 0: index 23 closes the first 24 fields, 52 stands 29 further on and the
    // last, 81, another 29 after that, which makes the 82 fields.
    EXPECT_EQ(tres[23], u"prodtLeche305"_s);
    EXPECT_EQ(tres[24 + 28], u"prodtPesoHembras40meses"_s);
    EXPECT_EQ(tres.last(), u"prodtPesoMachos40meses"_s);
    // removeDuplicates() returns how many entries it took out, so 0 means all names differ. It
    // alters the list, so it comes after the checks by position.
    EXPECT_EQ(tres.removeDuplicates(), 0);
}

TEST_F(EnvioMultifincaTest, ElCapituloLlevaDocePeriodosDelMasRecienteAlMasAntiguo)
{
    auto c = FarmHandles::farmConnection();
    // The suffix is the period: _12 is the newest month and _1 the oldest. PraderaZinc belongs to
    // another chapter, so it must not show up in chapter 1.
    MultifincaAciento::Reemplazar(c, {{u"pobtTotAnimales_12"_s, u"120"_s},
                                      {u"pobtTotHembras_12"_s, u"Ab\"c\\d\ne"_s},
                                      {u"pobtTotMachos_12"_s, QString()},
                                      {u"pobtTotAnimales_1"_s, u"100"_s},
                                      {u"PraderaZinc_12"_s, u"3"_s}});
    // A null QString given to Reemplazar comes out as an empty member, so the row that has no
    // value at all is written with SQL.
    c->execute(u"INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('pobtNumVientres_12', NULL)"_s);
    // The newest period is the month before the given day: 15 May 2024 gives April 2024 for period
    // 12 and May 2023 for period 1.
    const QByteArray cuerpo = basMultifinca::CuerpoCapitulo(*c, 1, u"518"_s, QDate(2024, 5, 15));
    // An empty text goes as an empty member; a row without value sends none.
    EXPECT_TRUE(cuerpo.startsWith("[{\"dfdftxtCodigoWeb\":\"518\",\"dfpobtTotAnimales\":\"120\","
                                  "\"dfpobtTotHembras\":\"Ab\\\"c\\\\d\\ne\",\"dfpobtTotMachos\":\"\","
                                  "\"anno\":\"2024\",\"mes\":\"4\"},"))
        << cuerpo.toStdString();
    const auto objetos = Leer(cuerpo);
    // Object i holds period 13 - i, so item(1) is period 12 and item(12) is period 1. The
    // assertion stops the test before a short body is indexed.
    ASSERT_EQ(objetos.count(), 12);
    // Chapter values are escaped, not stripped: quote, backslash and line break all come back
    // after parsing. CuerpoConsulta follows another rule and removes them.
    EXPECT_EQ(objetos.item(1)["dfpobtTotHembras"].aTexto(), u"Ab\"c\\d\ne"_s);
    // A period without rows: the code, year and month only.
    EXPECT_EQ(objetos.item(2).objeto()->count(), 3);
    EXPECT_EQ(objetos.item(12)["anno"].aTexto(), u"2023"_s);
    EXPECT_EQ(objetos.item(12)["mes"].aTexto(), u"5"_s);
    EXPECT_EQ(objetos.item(12)["dfpobtTotAnimales"].aTexto(), u"100"_s);

    // The end of a month steps back by whole months: March 2023 to February 2024.
    const auto marzo = Leer(basMultifinca::CuerpoCapitulo(*c, 5, QString(), QDate(2024, 3, 31)));
    QStringList meses;
    for (const auto& o : marzo)
        meses << o["anno"].aTexto() + u'-' + o["mes"].aTexto();
    EXPECT_EQ(meses.join(u' '), u"2024-2 2024-1 2023-12 2023-11 2023-10 2023-9 2023-8 2023-7 2023-6 2023-5 "
                                "2023-4 2023-3"_s);
    EXPECT_EQ(marzo.item(1)["dfdftxtCodigoWeb"].aTexto(), QString());
    // The row that chapter 1 passed over is picked up here, as chapter 5 is the one that lists it.
    EXPECT_EQ(marzo.item(1)["dfPraderaZinc"].aTexto(), u"3"_s);
}

TEST_F(EnvioMultifincaTest, ElCapituloEscribeSusFilasEnElOrdenDeLaTabla)
{
    auto c = FarmHandles::farmConnection();
    // Stored against the chapter's own order, one name in other letters:
    // each member goes as its row stands, in the table's order.
    MultifincaAciento::Reemplazar(c, {{u"pobtTotMachos_12"_s, u"7"_s},
                                      {u"PraderaZinc_12"_s, u"3"_s},
                                      {u"POBTTOTANIMALES_12"_s, u"9"_s},
                                      {u"pobtNumHembrasLactantes_12"_s, u"2"_s}});
    const QByteArray cuerpo = basMultifinca::CuerpoCapitulo(*c, 1, u"518"_s, QDate(2024, 5, 15));
    // Names match a chapter's fields whatever their case, but the member keeps the spelling of the
    // row. PraderaZinc, stored second, is skipped without disturbing the order of the others.
    EXPECT_TRUE(cuerpo.startsWith("[{\"dfdftxtCodigoWeb\":\"518\",\"dfpobtTotMachos\":\"7\","
                                  "\"dfPOBTTOTANIMALES\":\"9\",\"dfpobtNumHembrasLactantes\":\"2\","
                                  "\"anno\":\"2024\",\"mes\":\"4\"},"))
        << cuerpo.toStdString();
}

TEST_F(EnvioMultifincaTest, LaConsultaSeEnviaComoObjetosConSusReglas)
{
    auto c = FarmHandles::farmConnection();
    // A query without rows still yields a valid body, the empty array.
    EXPECT_EQ(basMultifinca::CuerpoConsulta(*c, u"SELECT 1 AS a WHERE 0"_s, u"518"_s), "[]");

    // Each column tries one rule. NULL and '-' leave a date column out but become "0" in the
    // others. The two day counts are rounded with a half going to the even whole, 2.5 to 2 and 3.5
    // to 4, while Real keeps its 1.25.
    const QByteArray cuerpo = basMultifinca::CuerpoConsulta(
        *c,
        u"SELECT 'otro' AS numIdFinca, NULL AS fUltParto, '-' AS ultPesaje, "
        "'2024-03-05 10:20:30' AS fUltServicio, '2024-03-05' AS ultControl, NULL AS Nulo, '-' AS Guion, "
        "2.5 AS diasAbiertos, 3.5 AS diasLactancia, 'Ab\"c\\d' || char(13) || char(10) || 'ñ' || char(9) AS Texto, "
        "7 AS Entero, "
        "1.25 AS Real"_s,
        u"518"_s);
    // A text loses its double quotes, backslashes and line breaks; a tab is
    // still escaped.
    EXPECT_EQ(cuerpo, QString(u"[{\"numIdFinca\":\"518\",\"numIdFinca\":\"otro\","
                              "\"fUltServicio\":\"2024-03-05T10:20:30 +0000\","
                              "\"ultControl\":\"2024-03-05T00:00:00 +0000\",\"Nulo\":\"0\",\"Guion\":\"0\","
                              "\"diasAbiertos\":\"2\",\"diasLactancia\":\"4\",\"Texto\":\"Abcdñ\\t\","
                              "\"Entero\":\"7\",\"Real\":\"1.25\"}]"_s)
                          .toUtf8());
    // A date column's forms: a stored day, with its time, the work table's
    // "d/MM/yyyy"; what is no real day or time goes as it stands.
    const std::pair<const char*, const char*> fechas[] = {
        {"2024-03-05", "2024-03-05T00:00:00 +0000"},     {" 2024-03-05 ", "2024-03-05T00:00:00 +0000"},
        {"2024-12-31T23:59:59", "2024-12-31T23:59:59 +0000"}, {"7/03/2021", "2021-03-07T00:00:00 +0000"},
        {"17/11/2021", "2021-11-17T00:00:00 +0000"},     {"0999-01-02", "0999-01-02T00:00:00 +0000"},
        {"2024-02-30", "2024-02-30"},                    {"2024-03-05 24:00:00", "2024-03-05 24:00:00"},
        {"2024-03-05 10:20", "2024-03-05 10:20"},        {"7/3/2021", "7/3/2021"},
    };
    // The value is pasted into the SQL as a quoted literal, which works because none of the
    // samples holds a single quote or a question mark. The forms are strict: "7/03/2021" is
    // converted but "7/3/2021" is not, as its month lacks the second digit, and a time needs its
    // seconds.
    for (const auto& [guardada, enviada] : fechas)
        EXPECT_EQ(basMultifinca::CuerpoConsulta(*c, u"SELECT ? AS ultPesaje"_s.replace(u'?', u'\'' + QString::fromUtf8(guardada) + u'\''),
                                                u"5"_s),
                  u"[{\"numIdFinca\":\"5\",\"ultPesaje\":\"%1\"}]"_s.arg(QString::fromUtf8(enviada)).toUtf8())
            << guardada;
    const auto dos = Leer(basMultifinca::CuerpoConsulta(*c, u"SELECT 1 AS a UNION ALL SELECT 2"_s, u"5"_s));
    ASSERT_EQ(dos.count(), 2);
    EXPECT_EQ(dos.item(2)["a"].aTexto(), u"2"_s);
}

// The uploads that read the farm, against the stand-in service.
class EnvioAlServicio : public fincaprueba::FincaTest {
protected:
    using Respuesta = ServidorHttpPrueba::Respuesta;
    // The order matters: the farm is opened first, and the server must be running before its
    // address and certificate are read. The transport is built last, from the completed
    // configuration.
    void SetUp() override
    {
        FincaTest::SetUp();
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        configuracion.direccion = servidor.base();
        configuracion.archivoCA = servidor.certificado();
        configuracion.msEnviar = configuracion.msRecibir = 2000;
        configuracion.carpeta = carpeta.path();
        transporte = std::make_unique<TransporteMultifinca>(configuracion);
    }
    // Sets the answer for every later request until the next call. The handler takes the same
    // mutex, so it never copies an answer that is half replaced.
    void responder(Respuesta r)
    {
        std::lock_guard l(mutex);
        respuesta = std::move(r);
    }
    // Deleting before inserting leaves one row for the control whether or not the farm already had
    // it.
    void dato(const QString& control, const QString& valor)
    {
        finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
        finca->ejecutar(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
        // Drops the shared CDatosFinca instance, so that values it read before the change are not
        // used after it.
        CDatosFinca::LiberarInstancia();
    }
    // Reads the table itself rather than CDatosFinca, so it shows what was really stored. An empty
    // text and a null value both compare equal to QString().
    QString codigoGuardado()
    {
        return FarmHandles::farmConnection()
            ->scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s)
            .toString();
    }

    // The mutex and the answer are declared before the server because its handler uses both.
    // Members are destroyed in reverse order, so they outlive the server.
    std::mutex mutex;
    Respuesta respuesta{201, "[{\"dfdftxtCodigoWeb\":\"518\"}]"};
    // Returns a copy made under the lock; the same answer serves whatever route or method is asked
    // for.
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion&) {
        std::lock_guard l(mutex);
        return respuesta;
    }};
    QTemporaryDir carpeta;
    TransporteMultifinca::Configuracion configuracion;
    std::unique_ptr<TransporteMultifinca> transporte;
};

TEST_F(EnvioAlServicio, UnaFincaNuevaGuardaSuCodigoYLoUsaDespues)
{
    // An empty code stands for a farm the service does not know yet.
    dato(u"txtCodigoWeb"_s, QString());
    dato(u"txtAliasFinca"_s, u"alias"_s);
    dato(u"txtPassword"_s, u"clave"_s);
    dato(u"cboMpio"_s, u"Ab\"c\\d\nñ"_s);
    dato(u"txtLatitud"_s, QString());
    transporte->setCredenciales(QString(), u"alias"_s, u"clave"_s);
    const auto c = FarmHandles::farmConnection();
    // With false as third argument the farm is sent as new, with POST; true sends it with PUT. The
    // cut-off is the last day of the month before the given date, here 29 February in a leap year.
    const auto envio = basMultifinca::EnviarAServidor(*transporte, c, false, QDate(2024, 3, 15));
    EXPECT_TRUE(envio.resultado.enviado());
    EXPECT_FALSE(envio.sinCodigo);

    const auto p = servidor.peticiones().back();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.ruta, "/multifincadatosfinca");
    // The login joins code, alias and password with colons. A farm without a code logs in as "0".
    EXPECT_EQ(p.cabecera("authorization"), "Basic " + QByteArray("0:alias:clave").toBase64());
    const auto cuerpo = Leer(p.cuerpo);
    ASSERT_EQ(cuerpo.count(), 1);
    const auto& o = cuerpo.item(1);
    // A value loses its double quotes, backslashes and line breaks.
    EXPECT_EQ(o["dfdfcboMpio"].aTexto(), u"Abcdñ"_s);
    EXPECT_TRUE(o["dfdftxtLatitud"].esVacio());
    EXPECT_TRUE(o["dfdftxtCodigoWeb"].esVacio());
    EXPECT_EQ(o["dfdfFechaCorte"].aTexto(), u"2024-02-29T00:00:00 +0000"_s);
    EXPECT_EQ(o["dfdfTotalAnimales"].aTexto(), u"0"_s);
    // The upload also moves the shared report state to the cut-off date, so a report that reads it
    // afterwards sees the new end.
    EXPECT_EQ(ParametrosInforme::actual().FechaFinalInforme, QDate(2024, 2, 29));
    // The body carried the password: its record is gone.
    EXPECT_FALSE(QFile::exists(transporte->ArchivoPeticion()));

    // The code from the answer reaches both the table and the transport: the chapter sent next
    // carries 518 in its login and in its body, with no new call to setCredenciales.
    EXPECT_EQ(codigoGuardado(), u"518"_s);
    basMultifinca::EnviarMultifincaCapitulo(*transporte, *c, 1, QDate(2024, 5, 15));
    const auto capitulo = servidor.peticiones().back();
    EXPECT_EQ(capitulo.cabecera("authorization"), "Basic " + QByteArray("518:alias:clave").toBase64());
    EXPECT_EQ(Leer(capitulo.cuerpo).item(1)["dfdftxtCodigoWeb"].aTexto(), u"518"_s);
    // Masking out the owner's read and write bits must leave nothing, so neither the group nor
    // others may open the request record that remains.
    EXPECT_EQ(QFile::permissions(transporte->ArchivoPeticion()) & ~(QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());

    // The alias and password go whole: the transport logs in with them as
    // stored.
    dato(u"txtAliasFinca"_s, u"al\\ias"_s);
    dato(u"txtPassword"_s, u"cla\"ve"_s);
    // The object is copied into a variable because the collection it comes from is destroyed at
    // the end of the statement.
    const auto datos = Leer(basMultifinca::CuerpoDatosFinca(*c, QDate(2024, 3, 15))).item(1);
    EXPECT_EQ(datos["dfdftxtAliasFinca"].aTexto(), u"al\\ias"_s);
    EXPECT_EQ(datos["dfdftxtPassword"].aTexto(), u"cla\"ve"_s);
}

TEST_F(EnvioAlServicio, ElCodigoSoloLlegaDeUnaRespuestaLegible)
{
    // An existing farm keeps its code whatever the answer, and is sent with PUT.
    dato(u"txtCodigoWeb"_s, u"77"_s);
    transporte->setCredenciales(u"77"_s, u"alias"_s, u"clave"_s);
    const auto c = FarmHandles::farmConnection();
    // A first of January steps back over the year: the cut-off is 31 December 2024.
    auto envio = basMultifinca::EnviarAServidor(*transporte, c, true, QDate(2025, 1, 1));
    EXPECT_TRUE(envio.resultado.enviado());
    EXPECT_EQ(servidor.peticiones().back().metodo, "PUT");
    EXPECT_EQ(Leer(servidor.peticiones().back().cuerpo).item(1)["dfdfFechaCorte"].aTexto(),
              u"2024-12-31T00:00:00 +0000"_s);
    // The server answered with 518, yet the farm's own 77 stays in the table and in the transport.
    EXPECT_EQ(codigoGuardado(), u"77"_s);
    EXPECT_EQ(transporte->Codigo(), u"77"_s);

    dato(u"txtCodigoWeb"_s, QString());
    // The code lives in two places, so both are emptied to make the farm new again.
    transporte->setCodigo(QString());
    // Answers that give no code: an empty array, an object outside an array, an object without the
    // member, two objects, a good body with status 500 and a body cut short. Only one object in an
    // array, received whole with a success status, counts.
    const std::vector<Respuesta> sinCodigo = {
        {201, "[]"}, {201, "{\"dfdftxtCodigoWeb\":\"518\"}"}, {201, "[{\"otro\":\"518\"}]"},
        {201, "[{\"dfdftxtCodigoWeb\":\"518\"},{\"dfdftxtCodigoWeb\":\"519\"}]"},
        {500, "[{\"dfdftxtCodigoWeb\":\"518\"}]"},
        {201, "[{\"dfdftxtCodigoWeb\":\"518\"}]", "application/json", ServidorHttpPrueba::Falla::CortarCuerpo},
    };
    for (const auto& r : sinCodigo) {
        responder(r);
        envio = basMultifinca::EnviarAServidor(*transporte, c, false, QDate(2025, 1, 1));
        EXPECT_TRUE(envio.sinCodigo) << r.cuerpo.toStdString();
        EXPECT_EQ(codigoGuardado(), QString());
        // The transport reports an empty code as "0", the same text its login uses.
        EXPECT_EQ(transporte->Codigo(), u"0"_s);
    }
}

TEST_F(EnvioAlServicio, ElCodigoSeGuardaComoLoTraeLaRespuesta)
{
    const auto c = FarmHandles::farmConnection();
    // Blanks and tabs around a code are kept as received, in the table and in later requests. A
    // code made only of blanks counts as none, so nothing is stored and the transport goes back to
    // "0".
    const struct {
        const char* respuesta;
        QString guardado;
        bool sinCodigo;
        QString codigo;  // the one later requests carry
    } casos[] = {
        {"[{\"dfdftxtCodigoWeb\":\" 518 \"}]", u" 518 "_s, false, u" 518 "_s},
        {"[{\"dfdftxtCodigoWeb\":\"519\\t\"}]", u"519\t"_s, false, u"519\t"_s},
        {"[{\"dfdftxtCodigoWeb\":\"   \"}]", QString(), true, u"0"_s},
    };
    for (const auto& caso : casos) {
        // Each case starts as a new farm; otherwise the code left by the case before could pass
        // for this one's result.
        dato(u"txtCodigoWeb"_s, QString());
        transporte->setCodigo(QString());
        responder({201, caso.respuesta});
        const auto envio = basMultifinca::EnviarAServidor(*transporte, c, false, QDate(2025, 1, 1));
        EXPECT_EQ(envio.sinCodigo, caso.sinCodigo) << caso.respuesta;
        EXPECT_EQ(codigoGuardado(), caso.guardado) << caso.respuesta;
        EXPECT_EQ(transporte->Codigo(), caso.codigo) << caso.respuesta;
    }
}

TEST_F(EnvioAlServicio, DatosAdicionalesYContacto)
{
    auto c = FarmHandles::farmConnection();
    transporte->setCodigo(u"518"_s);
    // With both tables empty the bodies differ in shape. Additional data makes one object per row,
    // hence "[]", while the e-mail data is a single object with a member per row, so the farm code
    // still goes.
    EXPECT_EQ(basMultifinca::CuerpoDatosAdicionales(*c, u"518"_s), "[]");
    EXPECT_EQ(basMultifinca::CuerpoDatosEmail(*c, u"518"_s), "[{\"numIdFinca\":\"518\"}]");

    // Here NULL and '-' both become "0" and the quote is removed. In the e-mail data below, a NULL
    // goes as an empty text instead.
    finca->ejecutar(u"INSERT INTO DatosFincaAdicionales (CodParametro, NomParametro, ValParametro) "
                    "VALUES ('P1', 'Ab\"c', NULL), ('P2', '-', '3')"_s);
    finca->ejecutar(u"INSERT INTO DatosEmail (Control, Valor) VALUES ('txtCorreoElectronico', 'a@b.c'), "
                    "('txtRemitente', NULL)"_s);
    EXPECT_TRUE(basMultifinca::EnviarMultifincaDatosAdicionales(*transporte, *c).enviado());
    auto p = servidor.peticiones().back();
    EXPECT_EQ(p.ruta, "/multifincadatosfincaadicionales");
    EXPECT_EQ(p.cuerpo, "[{\"fincaID\":\"518\",\"codParametro\":\"P1\",\"nombreParametro\":\"Abc\","
                        "\"valParametro\":\"0\"},{\"fincaID\":\"518\",\"codParametro\":\"P2\","
                        "\"nombreParametro\":\"0\",\"valParametro\":\"3\"}]");
    EXPECT_TRUE(basMultifinca::EnviarMultifincaDatosEmail(*transporte, *c).enviado());
    p = servidor.peticiones().back();
    EXPECT_EQ(p.ruta, "/listdatosemail");
    EXPECT_EQ(p.cuerpo, "[{\"numIdFinca\":\"518\",\"txtCorreoElectronico\":\"a@b.c\",\"txtRemitente\":\"\"}]");

    // Reminders, active or not, with the listing period left at today.
    EXPECT_TRUE(basMultifinca::EnviarMultifincaMensajesEmail(*transporte, c, QDate(2024, 5, 15)).enviado());
    EXPECT_EQ(servidor.peticiones().back().cuerpo, "[]");
    // The second reminder is inactive and names no animal. It is sent all the same, with "0" for
    // the animal and for its '-' comment.
    finca->ejecutar(u"INSERT INTO MensajesEmail (Activa, Animal, \"Año\", Comentario, Dia, Mes) "
                    "VALUES (1, 'A7', 2024, 'Vacunar \"ya\"', 3, 6), (0, NULL, 2024, '-', 4, 6)"_s);
    EXPECT_TRUE(basMultifinca::EnviarMultifincaMensajesEmail(*transporte, c, QDate(2024, 5, 15)).enviado());
    p = servidor.peticiones().back();
    EXPECT_EQ(p.ruta, "/listdatosmensajescorreo");
    const auto avisos = Leer(p.cuerpo);
    ASSERT_EQ(avisos.count(), 2);
    EXPECT_EQ(avisos.item(1).objeto()->miembros().front().first, u"numIdFinca"_s);
    EXPECT_EQ(avisos.item(1)["comentario"].aTexto(), u"Vacunar ya"_s);
    EXPECT_EQ(avisos.item(1)["anno"].aTexto(), u"2024"_s);
    EXPECT_EQ(avisos.item(2)["animal"].aTexto(), u"0"_s);
    EXPECT_EQ(avisos.item(2)["comentario"].aTexto(), u"0"_s);
    // The upload leaves the three listing dates at the given day. Only the first ten characters
    // are compared, so a stored time of day makes no difference.
    for (const char* columna : {"Proyeccion", "Inicial", "Final"})
        EXPECT_EQ(finca->escalar(u"SELECT substr(%1, 1, 10) FROM FechasListados"_s.arg(QLatin1String(columna))).toString(),
                  u"2024-05-15"_s)
            << columna;
}

}  // namespace

namespace {

TEST_F(EnvioAlServicio, ElListadoDeAnimalesLlevaSusVeinticincoColumnas)
{
    auto c = FarmHandles::farmConnection();
    transporte->setCodigo(u"518"_s);
    // No animals: the empty array is still posted.
    EXPECT_TRUE(basMultifinca::EnviarMultifincaDatosListados(*transporte, c, QDate(2024, 2, 29)).enviado());
    EXPECT_EQ(servidor.peticiones().back().ruta, "/listdatos");
    EXPECT_EQ(servidor.peticiones().back().cuerpo, "[]");
    // The listing starts one year before the given date. 29 February 2024 has no match in 2023, so
    // it becomes the 28th.
    EXPECT_EQ(finca->escalar(u"SELECT substr(Inicial, 1, 10) FROM FechasListados"_s).toString(), u"2023-02-28"_s);

    // Sexo -1 is female and 0 male. The fourth animal has Presente 0 and must be left out, which
    // gives three rows.
    finca->ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                    "(1, 'Vaca \"1\"', -1, -1, '2020-01-10'), (2, 'Toro', 0, -1, '2019-03-01'), "
                    "(3, 'Cría', 0, -1, '2024-01-10'), (4, 'Vendida', -1, 0, '2020-01-10')"_s);
    finca->ejecutar(u"INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1, 2, '2024-01-10', 3)"_s);
    // The days open run from the calving to this service: 10 January to 1 March 2024 is 21 + 29 +
    // 1 = 51.
    finca->ejecutar(u"INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) "
                    "VALUES (1, '2024-03-01', -1, 2)"_s);
    // The blanks around the description are there to be trimmed: the listing must show it without
    // them.
    finca->ejecutar(u"INSERT INTO ListaHallazgos (IDHallazgo, Descripcion) VALUES (99, '  Cuerpo lúteo ')"_s);
    finca->ejecutar(u"INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado, IDHallazgoOvarico) "
                    "VALUES (1, '2024-04-01', 30, '2024-12-01', 99)"_s);
    // The days in milk run from the calving to this control: 10 January to 1 May 2024 is 21 + 29 +
    // 31 + 30 + 1 = 112.
    finca->ejecutar(u"INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (1, '2024-05-01', 12.5)"_s);
    // Both weights end in a half and go to the even whole, 450.5 to 450 and 45.5 to 46. The hour
    // of the first weighing is dropped from the date sent.
    finca->ejecutar(u"INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-05-02 08:30:00', 450.5), "
                    "(3, '2024-05-02', 45.5)"_s);
    finca->ejecutar(u"INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (1, '2024-04-20', 3.5)"_s);

    ASSERT_TRUE(basMultifinca::EnviarMultifincaDatosListados(*transporte, c, QDate(2024, 5, 15)).enviado());
    const auto p = servidor.peticiones().back();
    const auto filas = Leer(p.cuerpo);
    ASSERT_EQ(filas.count(), 3) << p.cuerpo.toStdString();
    // Rows are looked up by name, so the test does not depend on their order. The pointers refer
    // to elements of filas, which must stay alive and unchanged while they are used.
    std::map<QString, const JSON::JsonValue*> porNombre;
    for (const auto& o : filas)
        porNombre[o["nomAnimal"].aTexto()] = &o;
    // The name goes without its double quotes.
    ASSERT_EQ(porNombre.count(u"Vaca 1"_s), 1u) << p.cuerpo.toStdString();
    const auto& vaca = *porNombre[u"Vaca 1"_s];
    const auto& miembros = vaca.objeto()->miembros();
    EXPECT_EQ(miembros.front().first, u"numIdFinca"_s);
    // The 25 columns of the listing plus the farm code put in front of them.
    EXPECT_EQ(miembros.size(), 26u) << p.cuerpo.toStdString();
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"numIdFinca", u"518"_s}, {"numUltimoParto", u"2"_s}, {"fUltParto", u"2024-01-10T00:00:00 +0000"_s},
        {"diasAbiertos", u"51"_s}, {"fUltServicio", u"2024-03-01T00:00:00 +0000"_s}, {"toroUltServicio", u"Toro"_s},
        {"palpacionFecha", u"2024-04-01T00:00:00 +0000"_s}, {"palpacionHallazgo", u"Cuerpo lúteo"_s},
        {"partoEsperado", u"2024-12-01T00:00:00 +0000"_s}, {"ultControl", u"2024-05-01T00:00:00 +0000"_s},
        {"litrosUltimoCl", u"12.5"_s}, {"diasLactancia", u"112"_s}, {"lactante", u"L"_s},
        {"fechaUltimaCondicion", u"2024-04-20T00:00:00 +0000"_s}, {"condicion", u"3.5"_s},
        {"ultPesaje", u"2024-05-02T00:00:00 +0000"_s}, {"ultPesajeKg", u"450"_s}, {"ultCria", u"Cría"_s}};
    for (const auto& [clave, valor] : esperados)
        EXPECT_EQ(vaca[clave].aTexto(), valor) << clave;

    // A male: no female dates at all, the rest "0"; a half to the even whole.
    const auto& toro = *porNombre[u"Toro"_s];
    for (const char* fecha : {"fUltParto", "fUltServicio", "palpacionFecha", "partoEsperado", "ultControl",
                              "fechaUltimaCondicion", "ultPesaje"})
        EXPECT_TRUE(toro[fecha].esVacio()) << fecha;
    EXPECT_EQ(toro["diasAbiertos"].aTexto(), u"0"_s);
    EXPECT_EQ(toro["ultPesajeKg"].aTexto(), u"0"_s);
    // The seven empty dates are left out of the object altogether, so 19 of the 26 members remain.
    EXPECT_EQ(toro.objeto()->count(), 26 - 7);
    EXPECT_EQ((*porNombre[u"Cría"_s])["ultPesajeKg"].aTexto(), u"46"_s);
    EXPECT_EQ(finca->escalar(u"SELECT substr(Inicial, 1, 10) FROM FechasListados"_s).toString(), u"2023-05-15"_s);
}

}  // namespace
