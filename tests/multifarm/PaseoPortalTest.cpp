// Walk: the portal dialogue in the program's browser window, against a
// stand-in portal on 127.0.0.1 that serves small pages and records what
// the farm's self-submitting pages post.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/ServidorHttpPrueba.h"

#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/basDatos.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "multifarm/EnviarMultifinca.h"
#include "multifarm/FlujoPortal.h"
#include "multifarm/PaginasPortal.h"
#include "multifarm/frmMultifinca.h"
#include "shell/frmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace Qt::StringLiterals;
using paseo::Paseo;
using Respuesta = ServidorHttpPrueba::Respuesta;

// The status is a parameter so the same kind of page can be served as a success or as an error;
// the results page uses 500 to carry a value that must not be stored.
Respuesta html(const QByteArray& cuerpo, int estado = 200)
{
    Respuesta r{estado, "<html><body>" + cuerpo + "</body></html>"};
    r.tipo = "text/html; charset=utf-8";
    return r;
}

// The fields a form posted.
QMap<QString, QString> campos(const QByteArray& cuerpo)
{
    QMap<QString, QString> r;
    // Form encoding writes a space as '+', which QUrlQuery leaves as it is, so the replacement has
    // to come before the decoding. A real plus travels as %2B and survives: "a+b%2Bc" becomes "a
    // b+c".
    const QUrlQuery q(QString::fromUtf8(QByteArray(cuerpo).replace('+', ' ')));
    // A name posted twice keeps its last value, since the map holds one entry per name.
    for (const auto& [k, v] : q.queryItems(QUrl::FullyDecoded))
        r[k] = v;
    return r;
}

class PaseoPortal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server comes first because its address is needed for the portal setting, which in
        // turn has to be in place before the farm opens.
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        // The path is joined with no separator, so base() has to end in a slash. The tests add
        // "/page.php" to the result, giving paths such as /multifinca/carga/carga_basica.php.
        portal = servidor.base() + u"multifinca/carga"_s;
        ProgramSettings::setValue(u"Multifinca/URLPorDefecto"_s, portal);
        ProgramSettings::setValue(u"Multifinca/CodigoPortal"_s, u"TQkwe8367"_s);
        ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"Portal.fin"_s)));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        // With the URLMultifinca row gone from the template farm, the load below ends up with the
        // default address set above. The assertion checks this before a page is opened, so no test
        // runs against another address.
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        plantilla->execute(u"DELETE FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'"_s);
        plantilla->close();
        basDatos::CargarURLMultifinca();
        ASSERT_EQ(basDatos::URLMultifinca(), portal);

        auto& c = fincaprueba::conexion();
        // Names here lack the leading "df" that the posted fields carry: pobtTotAnimales_3 is
        // posted as dfpobtTotAnimales_3, and dftxtCodigoWeb as dfdftxtCodigoWeb.
        c.execute(u"DELETE FROM MultifincaAciento"_s);
        c.execute(u"INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('pobtTotAnimales_3', '5'), "
                  "('dftxtCodigoWeb', '518')"_s);
        // The result rows start with empty values, so a test can tell a stored result from one
        // that was refused. The row ending in _0 has no field of its own in the results page.
        c.execute(u"DELETE FROM MultifincaUltimo"_s);
        c.execute(u"INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden) VALUES "
                  "('dfpobtTotAnimales_3', '', 0, 1), ('dfpobtTotAnimales_0', '', 0, 1), ('dfdfNumFincas', '', 0, 0)"_s);
        c.execute(u"DELETE FROM MensajesTexto"_s);
        // The id and the columns come back in one posted field, lmt4, as "A1|2024|el potrero de
        // Ana's|5|3". The doubled quote is SQL for a single apostrophe, there to show that it
        // reaches the portal unharmed.
        c.execute(u"INSERT INTO MensajesTexto (idMensajeTexto, Animal, \"Año\", Comentario, Dia, Mes) "
                  "VALUES (4, 'A1', 2024, 'el potrero de Ana''s', 5, 3)"_s);
        c.execute(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
        c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', '518')"_s);
        // The row was changed by direct SQL, so the instance is released for the next use to start
        // from the new code.
        CDatosFinca::LiberarInstancia();

        abrirVentana();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, and then the window may
        // not have been made.
        if (ventana)
            ventana->close();
        ProgramSettings::setValue(u"Multifinca/URLPorDefecto"_s, QString());
        // One test sets this address; clearing it here keeps it from reaching the next one.
        ProgramSettings::setValue(u"Multifinca/DireccionPortal"_s, QString());
    }
    // The posts to a page, in order.
    std::vector<QMap<QString, QString>> envios(const QByteArray& ruta)
    {
        std::vector<QMap<QString, QString>> r;
        // The path is matched by its ending and without its query, so "/carga_basica.php" finds
        // the page below /multifinca/carga. Plain GET visits to the same page are left out.
        for (const auto& pet : servidor.peticiones())
            if (pet.metodo == "POST" && pet.rutaSinConsulta().endsWith(ruta))
                r.push_back(campos(pet.cuerpo));
        return r;
    }
    bool esperarEnvio(const QByteArray& ruta, size_t n = 1)
    {
        // Posts come from pages that load and submit by themselves, so the count is polled for up
        // to 20 seconds. It passes on n or more; a test that needs an exact count checks it
        // separately.
        return Paseo::esperar([&] { return envios(ruta).size() >= n; }, 20000);
    }
    // A real click in the middle of the page element the selector finds.
    void clic(const QString& selector)
    {
        // The script's answer arrives later through a callback, so hecho marks its arrival and r
        // is read after the wait. The selector is placed inside a double-quoted script string and
        // so has to use single quotes itself, as in input[type='button'].
        QVariant r;
        bool hecho = false;
        ventana->webInforme->page()->runJavaScript(
            u"(function(k){var e=document.querySelector(k);if(!e)return null;"
            "var b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})(\"%1\")"_s.arg(selector),
            [&](const QVariant& v) {
                r = v;
                hecho = true;
            });
        ASSERT_TRUE(Paseo::esperar([&] { return hecho; }));
        const QVariantList punto = r.toList();
        // An element that was not found gives null, hence an empty list, and the failure names the
        // selector.
        ASSERT_EQ(punto.size(), 2) << selector.toStdString();
        // The script measures in CSS pixels while the click needs widget pixels: a centre at 100
        // with a zoom of 1.25 is clicked at 125.
        const qreal zoom = ventana->webInforme->zoomFactor();
        // Qt's web view takes its input through a child widget, its focus proxy; a click sent to
        // the view itself may not reach the page.
        QWidget* destino = ventana->webInforme->focusProxy() ? ventana->webInforme->focusProxy() : ventana->webInforme;
        ventana->activateWindow();
        QTest::mouseClick(destino, Qt::LeftButton, {},
                          QPoint(int(punto[0].toDouble() * zoom), int(punto[1].toDouble() * zoom)));
    }
    QString valor(const QString& tabla, const QString& columna, const QString& nombre)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // and the row's name is bound. DatosFinca is keyed by Control, the other table used here
        // by NomCampo.
        return fincaprueba::conexion()
            .scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(columna, tabla,
                                                             tabla == u"DatosFinca"_s ? u"Control"_s : u"NomCampo"_s),
                    {nombre})
            .toString();
    }

    // The stand-in portal's pages.
    Respuesta responder(const ServidorHttpPrueba::Peticion& pet)
    {
        // The lock covers the validation counter, which changes with the requests.
        std::lock_guard l(mutex);
        // The full path is compared before the endings: /multifinca/calculo_medianas.php also ends
        // in /calculo_medianas.php and would otherwise get the results page further down.
        const QByteArray ruta = pet.rutaSinConsulta();
        // The portal's own medians page, which tells the page when its data
        // has arrived.
        if (ruta == "/multifinca/calculo_medianas.php")
            return html("Medianas<script>window.addEventListener('load', function () { setTimeout(function () {"
                        "document.dispatchEvent(new Event('datasetcomplete')); }, 200); });</script>");
        // The link is relative, so from this page it leads to
        // /multifinca/carga/HacerMultifinca?codigoGrupo=7.
        if (ruta.endsWith("/lista_grupos.php"))
            return html("<a id='grupo7' href='HacerMultifinca?codigoGrupo=7'>Grupo de lecheria 7</a>");
        if (ruta.endsWith("/HacerMultifinca"))
            return html("Preparando el grupo");
        if (ruta.endsWith("/carga_multifinca.php"))
            return html("<script>location.href='calculo_medianas.php';</script>");
        if (ruta.endsWith("/calculo_medianas.php")) {
            // The error answer still holds a well-formed field, with 99, so a value stored in
            // spite of the status would show.
            if (resultadosCaidos)
                return html("<input name='dfpobtTotAnimales_3' value='99'>", 500);
            // The values come first, the padding and the closing text last, so a body cut short
            // can lack its end and still carry values that look complete.
            Respuesta r = html("<input name='dfpobtTotAnimales_3' value='12'><input name='dfpobtTotAnimales_3sum' "
                               "value='340'><input name='dfdfNumFincas' value='9'>" +
                               QByteArray(4000, ' ') + "<p>Fin de los resultados</p>");
            r.falla = corte;
            return r;
        }
        // A visit gets code 518 and a posted registration gets 519, which lets a test see which of
        // the two answers the farm stored.
        if (ruta.endsWith("/carga_basica.php"))
            return html("<input type='hidden' name='dfdftxtCodigoWeb' value='" +
                        QByteArray(pet.metodo == "POST" ? "519" : "518") + "'>");
        // The first validation sends the farm back to register and the later ones let it pass, so
        // the exchange ends after one round.
        if (ruta.endsWith("/validar_grupos.php"))
            return html(++validaciones == 1 ? "<input type='hidden' name='hdnExisteFinca' value='1'>"
                                            : "<input type='hidden' name='hdnExisteFinca' value='0'>Grupos");
        return html("Portal");
    }
    void abrirVentana()
    {
        ventana = new frmMultifinca(&p.principal());
        ventana->setPausaMs(10);
        // Connected before the window is shown or sent anywhere, so that early states are recorded
        // too.
        QObject::connect(ventana->flujo, &FlujoPortal::Atendida,
                         [this](FlujoPortal::Estado e, bool) { atendidas.push_back(e); });
        ventana->show();
    }
    // The text the window shows.
    QString textoPagina()
    {
        QString r;
        bool hecho = false;
        // The text also arrives by callback, so the call waits for it and returns plain text to
        // the caller.
        ventana->webInforme->page()->toPlainText([&](const QString& t) {
            r = t;
            hecho = true;
        });
        Paseo::esperar([&] { return hecho; });
        return r;
    }
    bool esperarTexto(const QString& texto)
    {
        return Paseo::esperar([&] { return textoPagina().contains(texto); }, 20000);
    }
    size_t pedidos(const ServidorHttpPrueba& s, const QByteArray& ruta)
    {
        // Unlike envios, this counts requests of all methods, and the server is a parameter.
        size_t n = 0;
        for (const auto& pet : s.peticiones())
            n += pet.rutaSinConsulta().endsWith(ruta) ? 1 : 0;
        return n;
    }

    std::mutex mutex;
    int validaciones = 0;
    bool resultadosCaidos = false;
    ServidorHttpPrueba::Falla corte = ServidorHttpPrueba::Falla::Ninguna;
    // The false asks for plain HTTP; the certificate test builds its own server with true. Being
    // declared before p, the server outlives the program that talks to it, since members are
    // destroyed in reverse order.
    ServidorHttpPrueba servidor{[this](const ServidorHttpPrueba::Peticion& pet) { return responder(pet); }, false};
    QString portal;
    Paseo p;
    frmMultifinca* ventana = nullptr;
    // One entry per Atendida signal, in order. A blank page adds one as well, so tests compare
    // counts taken before and after a step.
    std::vector<FlujoPortal::Estado> atendidas;
};

TEST_F(PaseoPortal, DelResultadoALosValoresDelGrupo)
{
    const QString ruta = QDir(AppPaths::programFolder()).filePath(u"MultifincaRest.htm"_s);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The page is written in Latin-1 and opened from disk, so the walk starts from a local file
    // that posts to the portal.
    f.write(PaginasPortal::Latin1(basMultifinca::PaginaMultifincaRest(portal, u"518"_s, QDate(2024, 3, 31))));
    f.close();
    ventana->webInforme->Navigate(QUrl::fromLocalFile(ruta).toString());
    ASSERT_TRUE(ventana->webInforme->esperarCarga());
    Paseo::captura(u"portal-resultado"_s, ventana);

    // "Continuar" goes on to the group list.
    clic(u"input[type='button']"_s);
    ASSERT_TRUE(esperarEnvio("/lista_grupos.php"));
    const auto lista = envios("/lista_grupos.php").front();
    EXPECT_EQ(lista.value(u"dfdftxtCodigoWeb"_s), u"518"_s);
    EXPECT_EQ(lista.value(u"hdnExisteFinca"_s), u"0"_s);
    EXPECT_TRUE(lista.contains(u"dfdfFechaCorte"_s));
    // The post reaching the server does not mean the window has dealt with the answer, so the
    // group list state is awaited as well.
    ASSERT_TRUE(Paseo::esperar([&] {
        return std::find(atendidas.begin(), atendidas.end(), FlujoPortal::Estado::ListaGrupos) != atendidas.end();
    }));
    Paseo::captura(u"portal-grupos"_s, ventana);

    // A group chosen: the farm's values go with its code, then the results.
    ASSERT_TRUE(ventana->webInforme->esperarCarga());
    // Following the link makes the program post the farm's values with the group's code:
    // codigoGrupo=7 in the address returns as the field codigoGrupo.
    clic(u"#grupo7"_s);
    ASSERT_TRUE(esperarEnvio("/carga_multifinca.php"));
    const auto grupo = envios("/carga_multifinca.php").front();
    EXPECT_EQ(grupo.value(u"flag"_s), u"2"_s);
    EXPECT_EQ(grupo.value(u"codigoGrupo"_s), u"7"_s);
    EXPECT_EQ(grupo.value(u"dfpobtTotAnimales_3"_s), u"5"_s);
    EXPECT_EQ(grupo.value(u"dfdftxtCodigoWeb"_s), u"518"_s);
    EXPECT_TRUE(grupo.contains(u"dfdfFechaCorte"_s));
    // This post also marks the point where the results are in the table, as the checks after it
    // read them with no further wait.
    ASSERT_TRUE(esperarEnvio("/portal_multifinca.php"));
    EXPECT_EQ(envios("/portal_multifinca.php").front().value(u"txhMultiCod"_s), u"TQkwe8367"_s);
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_3"_s), u"12"_s);
    // The sum comes from the field whose name ends in "sum": dfpobtTotAnimales_3sum, 340, fills
    // Sumatoria in the row dfpobtTotAnimales_3.
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Sumatoria"_s, u"dfpobtTotAnimales_3"_s).toDouble(), 340);
    // The page sends no field ending in _0; this row takes the 12 given for the one ending in _3.
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_0"_s), u"12"_s);
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfdfNumFincas"_s), u"9"_s);
    Paseo::captura(u"portal-comparacion"_s, ventana);

    // A results page the portal answered with an error stores nothing.
    resultadosCaidos = true;
    // Both counts are taken before navigating, so the earlier visit to the same page is not
    // mistaken for this one.
    const size_t antes = atendidas.size();
    const size_t previos = pedidos(servidor, "/calculo_medianas.php");
    ventana->webInforme->Navigate(portal + u"/calculo_medianas.php"_s);
    ASSERT_TRUE(Paseo::esperar([&] { return pedidos(servidor, "/calculo_medianas.php") == previos + 1; }));
    ventana->webInforme->esperarCarga();
    // A condition that stays false makes a plain 300 ms wait with events running, time for a late
    // store to show itself before its absence is checked.
    Paseo::esperar([] { return false; }, 300);
    EXPECT_EQ(atendidas.size(), antes);
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_3"_s), u"12"_s);
}

TEST_F(PaseoPortal, ElRegistroYUnaFincaQueElPortalOlvida)
{
    PaginasPortal::ListadosMultifinca() = false;
    // The portal leads the browser to its registration page.
    ventana->webInforme->Navigate(portal + u"/carga_basica.php"_s);
    // The visit by GET returns code 518, and the program goes on by itself to validate the farm
    // under it.
    ASSERT_TRUE(esperarEnvio("/validar_grupos.php"));
    EXPECT_EQ(valor(u"DatosFinca"_s, u"Valor"_s, u"txtCodigoWeb"_s), u"518"_s);
    const auto validacion = envios("/validar_grupos.php").front();
    EXPECT_EQ(validacion.value(u"flag"_s), u"2"_s);
    EXPECT_EQ(validacion.value(u"lmt4"_s), u"A1|2024|el potrero de Ana's|5|3"_s);
    EXPECT_EQ(validacion.value(u"dfpobtTotAnimales_3"_s), u"5"_s);

    // The validation says the farm is unknown: the farm's code goes,
    // registration again, posting the run's rows (the old code among them).
    ASSERT_TRUE(esperarEnvio("/carga_basica.php"));
    const auto registro = envios("/carga_basica.php").front();
    // The flag tells the two posts apart: 1 when registering, 2 when validating. The animal totals
    // travel with the validation and are absent here.
    EXPECT_EQ(registro.value(u"flag"_s), u"1"_s);
    EXPECT_EQ(registro.value(u"dfdftxtCodigoWeb"_s), u"518"_s);
    EXPECT_FALSE(registro.contains(u"dfpobtTotAnimales_3"_s));
    // The portal registers it under a new code, and the second validation passes.
    ASSERT_TRUE(esperarEnvio("/validar_grupos.php", 2));
    // The 519 was read from the answer to the registration post, and the second validation already
    // carries it.
    EXPECT_EQ(valor(u"DatosFinca"_s, u"Valor"_s, u"txtCodigoWeb"_s), u"519"_s);
    EXPECT_EQ(envios("/validar_grupos.php")[1].value(u"dfdftxtCodigoWeb"_s), u"519"_s);
    // Time for a further registration to appear; the second validation answered 0, so the count
    // must stay at one.
    Paseo::esperar([] { return false; }, 300);
    EXPECT_EQ(envios("/carga_basica.php").size(), 1u);
    Paseo::captura(u"portal-validado"_s, ventana);

    // The registration address with a query part is no state of the farm's.
    const size_t validaciones = envios("/validar_grupos.php").size();
    // The same page with "?otra=1" is loaded by the browser but sets off no post and leaves the
    // stored code at 519.
    ventana->webInforme->Navigate(portal + u"/carga_basica.php?otra=1"_s);
    ASSERT_TRUE(ventana->webInforme->esperarCarga());
    Paseo::esperar([] { return false; }, 300);
    EXPECT_EQ(envios("/validar_grupos.php").size(), validaciones);
    EXPECT_EQ(envios("/carga_basica.php").size(), 1u);
    EXPECT_EQ(valor(u"DatosFinca"_s, u"Valor"_s, u"txtCodigoWeb"_s), u"519"_s);
}

// The portal's medians page in the window: the main window follows it and
// says the analysis has arrived when the page's data is complete.
TEST_F(PaseoPortal, LaPaginaDeMedianasAvisaQueLlegoElAnalisis)
{
    QString host = servidor.base();
    // The setting is given without its final slash, because the path added below starts with one.
    if (host.endsWith(u'/'))
        host.chop(1);
    ProgramSettings::setValue(u"Multifinca/DireccionPortal"_s, host);
    // The answer is prepared before navigating, since the box appears by itself once the page
    // reports its data, 200 ms after loading.
    p.responder(u"Recibido Análisis Multifinca"_s);
    ventana->webInforme->Navigate(host + u"/multifinca/calculo_medianas.php"_s);
    ASSERT_TRUE(p.esperarRespuestas(20000));
    // The page being followed has to be this window's document, not merely one at the same
    // address.
    EXPECT_EQ(PaginaSeguida::actual(), ventana->webInforme->Document());
}

// A results page cut short, or a connection closed without an answer:
// the program's page says so and nothing is stored.
TEST_F(PaseoPortal, UnaPaginaCortadaMuestraElAvisoYNoGuardaNada)
{
    const QString entrada = QDir(AppPaths::programFolder()).filePath(u"Multifinca.htm"_s);
    // Removed beforehand, so finding it at the end would mean that this test's pages had led to
    // its being written.
    QFile::remove(entrada);
    // A body that breaks off and a connection closed with no reply must end alike; the trace names
    // the failing case.
    for (const auto falla : {ServidorHttpPrueba::Falla::CortarCuerpo, ServidorHttpPrueba::Falla::Cerrar}) {
        SCOPED_TRACE(int(falla));
        corte = falla;
        // From a blank page, so the notice is this case's.
        const size_t vistas = atendidas.size();
        ventana->webInforme->Navigate(u"about:blank"_s);
        // The blank page is itself a handled state. Waiting for its entry keeps it out of the
        // count taken next, which must then not move.
        ASSERT_TRUE(Paseo::esperar([&] { return atendidas.size() == vistas + 1; }));
        const size_t antes = atendidas.size();
        const size_t previos = pedidos(servidor, "/calculo_medianas.php");

        ventana->webInforme->Navigate(portal + u"/calculo_medianas.php"_s);
        ASSERT_TRUE(esperarTexto(u"No se pudo abrir la página del portal"_s));
        // More than before rather than exactly one more, as a browser may repeat a request whose
        // connection was closed.
        EXPECT_GT(pedidos(servidor, "/calculo_medianas.php"), previos);
        EXPECT_TRUE(textoPagina().contains(u"No hubo conexión con el portal, o se cortó"_s));
        EXPECT_TRUE(textoPagina().contains(portal + u"/calculo_medianas.php"_s));
        EXPECT_EQ(atendidas.size(), antes);
        // Empty is the value SetUp left, so neither the direct row nor the one ending in _0 was
        // touched.
        EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_3"_s), QString());
        EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_0"_s), QString());
        EXPECT_FALSE(QFile::exists(entrada));
        Paseo::captura(u"portal-cortado"_s, ventana);
    }
}

// A portal whose certificate the system does not trust: the page is not
// opened, no request travels and nothing is stored.
TEST_F(PaseoPortal, UnCertificadoQueNoEsDeConfianzaNoAbreLaPagina)
{
    ServidorHttpPrueba seguro{[this](const ServidorHttpPrueba::Peticion& pet) { return responder(pet); }, true};
    ASSERT_TRUE(seguro.iniciar()) << seguro.error().toStdString();
    const QString portalSeguro = seguro.base() + u"multifinca/carga"_s;
    // The address changes after SetUp has opened a window, so it is loaded again and the window
    // replaced by one opened under the new address.
    ProgramSettings::setValue(u"Multifinca/URLPorDefecto"_s, portalSeguro);
    basDatos::CargarURLMultifinca();
    ASSERT_EQ(basDatos::URLMultifinca(), portalSeguro);
    ventana->close();
    abrirVentana();

    ventana->webInforme->Navigate(portalSeguro + u"/calculo_medianas.php"_s);
    ASSERT_TRUE(esperarTexto(u"No se pudo abrir la página del portal"_s));
    EXPECT_TRUE(textoPagina().contains(u"certificado de seguridad que no es de confianza"_s));
    // The certificate is refused during the TLS handshake, before an HTTP request is sent, so the
    // server has none on record.
    EXPECT_TRUE(seguro.peticiones().empty());
    EXPECT_TRUE(atendidas.empty());
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_3"_s), QString());
    EXPECT_EQ(valor(u"MultifincaUltimo"_s, u"Valor"_s, u"dfpobtTotAnimales_0"_s), QString());
    Paseo::captura(u"portal-certificado"_s, ventana);
}

}  // namespace
