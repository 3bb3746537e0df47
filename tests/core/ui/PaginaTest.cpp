// The page window and its document: one body of checks runs on the page
// shown by the embedded browser and on the in-memory document.
#include "core/ui/IHTMLDocument.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/frmInforme.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The markup is uneven on purpose for both engines: tags and attributes in mixed case, a table
// without TBODY, a bare ampersand and a hidden input that has a name but no id. The total starts
// at 12, the sum of 5 and 7, and changes only when sumar runs.
const char* const kPagina = R"HTML(<!DOCTYPE html>
<HTML><HEAD><META charset="utf-8"><TITLE>Simulador</TITLE>
<LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>
<script src='js/Utils.js' type='text/javascript'></script>
<script>
function sumar() {
  var a = parseFloat(document.getElementById('txtA').value) || 0;
  var b = parseFloat(document.getElementById('txtB').value) || 0;
  document.getElementById('spnTotal').innerText = String(a + b);
}
</script></HEAD>
<BODY>
<table id="tablaDatos1" border="1">
<tr><th id="totalColumna0" tipoDato="Cadena" onclick="sortReport(0,'Cadena')">Nombre</th><th>Peso</th></tr>
<tr id="Animal000000001234"><td><nobr>Ñandú</nobr></td><td idmes="3">12.5</td></tr>
<tr id="Animal000000000007"><td><nobr>Áurea</nobr></td><td IDMES="4">8</td></tr>
</table>
<p>Producción: <input id="txtA" name="txtA" value="5" onkeyup="sumar()">
 + <input id="txtB" name="nmB" value="7"> = <span id="spnTotal" name="Total">12</span></p>
<label id="lblPeso">Peso & condición</label>
<input type="hidden" name="TipoArbol" value="ProdLeche">
</BODY></HTML>
)HTML";

// Records what the page sends back.
struct Receptor : IHTMLDocumentEvents {
    std::vector<HTMLEvent> teclas;
    std::vector<HTMLEvent> clics;
    // What eventoActual returned while the key handler was running, kept to compare with the empty
    // event found after the dispatch.
    HTMLEvent actualDuranteTecla;
    QString tagDuranteTecla, valorDuranteTecla;
    // Not owned. While it is null, the key handler does not ask for the current event.
    IHTMLDocument* doc = nullptr;
    // The answer onclick gives to the page; false cancels the click on a link.
    bool respuestaClic = false;

    QString tagDuranteClic;
    bool onclick(const HTMLEvent& ev) override
    {
        clics.push_back(ev);
        // Read inside the handler because the element may no longer exist afterwards, for instance
        // once a link has been followed.
        tagDuranteClic = ev.srcElement ? ev.srcElement->tagName() : QString();
        return respuestaClic;
    }
    void onkeyup(const HTMLEvent& ev) override
    {
        teclas.push_back(ev);
        // The main window reads the page inside its handler.
        tagDuranteTecla = ev.srcElement ? ev.srcElement->tagName() : QString();
        valorDuranteTecla = ev.srcElement ? ev.srcElement->value() : QString();
        if (doc)
            actualDuranteTecla = doc->eventoActual();
    }
};

using testenv::esperarHasta;

// How a test reaches a page: shown in the page window, or parsed in memory.
class Motor {
public:
    // The fixture deletes the engines through a pointer to this base, so the destructor must be
    // virtual.
    virtual ~Motor() = default;
    virtual HTMLDocumentPtr cargar(const QString& html) = 0;
    // Each engine uses half of the arguments: the one in memory takes the element and keyCode, the
    // browser takes the id and the Qt key. A caller must pass pairs that agree, such as
    // Qt::Key_Return with 13.
    virtual void soltarTecla(const HTMLElementPtr& el, const QString& id, Qt::Key tecla, int keyCode) = 0;
    virtual void pulsar(const HTMLElementPtr& el, const QString& id) = 0;
    // When false, the page's own scripts have no effect, and checks of their results must be left
    // out.
    virtual bool correScripts() const = 0;
};

class MotorMemoria : public Motor {
public:
    HTMLDocumentPtr cargar(const QString& html) override
    {
        // The HTML comes from the string; the address only gives the document a URL that ends like
        // that of the browser's page.
        m_doc = MemoryHTMLDocument::desdeTexto(html, QStringLiteral("file:///tmp/Reporte.htm"));
        return m_doc;
    }
    void soltarTecla(const HTMLElementPtr& el, const QString&, Qt::Key, int keyCode) override
    {
        m_doc->keyup(el, keyCode);
    }
    void pulsar(const HTMLElementPtr& el, const QString&) override { m_doc->click(el); }
    bool correScripts() const override { return false; }

private:
    // Kept under its concrete type because keyup and click are called on it to deliver the events.
    std::shared_ptr<MemoryHTMLDocument> m_doc;
};

class MotorNavegador : public Motor {
public:
    HTMLDocumentPtr cargar(const QString& html) override
    {
        // The page lies in a program folder beside its styles and scripts.
        const QString carpeta = testenv::newTempDir();
        QDir().mkpath(carpeta + "/styles");
        QDir().mkpath(carpeta + "/js");
        // The page names its style sheet and script by relative paths, so they load only from
        // these subfolders beside it.
        QFile::copy(testenv::shareDir() + "/styles/Estilos.css", carpeta + "/styles/Estilos.css");
        QFile::copy(testenv::shareDir() + "/js/Utils.js", carpeta + "/js/Utils.js");
        QFile f(carpeta + "/Reporte.htm");
        // ASSERT needs a function that returns void, so the checks in this one are EXPECT.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        // Closed before the browser navigates, so the whole page is on disk when it is read.
        f.close();

        m_ventana = std::make_unique<frmInforme>();
        m_ventana->resize(800, 600);
        m_ventana->show();
        m_ventana->webInforme->Navigate("file://" + carpeta + "/Reporte.htm");
        EXPECT_TRUE(m_ventana->webInforme->esperarCarga());
        return m_ventana->webInforme->Document();
    }
    void soltarTecla(const HTMLElementPtr&, const QString& id, Qt::Key tecla, int) override
    {
        // A real key press into the focused input.
        ejecutarEnPagina(QStringLiteral("document.getElementById('%1').focus()").arg(id));
        m_ventana->activateWindow();
        // Qt WebEngine handles the keyboard in an inner widget, which the view exposes as its
        // focus proxy. The key must go there; the view itself is the fallback when there is no
        // proxy.
        QWidget* destino = m_ventana->webInforme->focusProxy();
        if (!destino)
            destino = m_ventana->webInforme;
        QTest::keyClick(destino, tecla);
    }
    void pulsar(const HTMLElementPtr&, const QString& id) override
    {
        // A click made by the DOM needs no screen position, so the element does not have to be
        // visible or scrolled into view.
        ejecutarEnPagina(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    bool correScripts() const override { return true; }

    // Turns the asynchronous runJavaScript into a call that waits: the event loop runs until the
    // callback has stored the result and set hecho. A script without a result gives an invalid
    // QVariant.
    QVariant ejecutarEnPagina(const QString& js)
    {
        QVariant r;
        bool hecho = false;
        m_ventana->webInforme->page()->runJavaScript(js, [&](const QVariant& v) {
            r = v;
            hecho = true;
        });
        esperarHasta([&] { return hecho; });
        return r;
    }
    frmInforme* ventana() const { return m_ventana.get(); }

private:
    std::unique_ptr<frmInforme> m_ventana;
};

enum class TipoMotor { Memoria, Navegador };

// Runs every check once for each engine, so the document in memory and the shown page have to give
// the same answers.
class PaginaTest : public ::testing::TestWithParam<TipoMotor> {
protected:
    void SetUp() override
    {
        if (GetParam() == TipoMotor::Memoria)
            motor = std::make_unique<MotorMemoria>();
        else
            motor = std::make_unique<MotorNavegador>();
        doc = motor->cargar(QString::fromUtf8(kPagina));
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use doc
        // without checking it.
        ASSERT_TRUE(doc);
    }

    // Declared before doc so that it is destroyed after it: the document goes first, while the
    // window that shows its page still exists.
    std::unique_ptr<Motor> motor;
    HTMLDocumentPtr doc;
};

TEST_P(PaginaTest, ReadsElementsByIdNameAndPosition)
{
    auto a = doc->getElementById("txtA");
    ASSERT_TRUE(a);
    // Tag names come back in capitals, although the page writes input in lower case.
    EXPECT_EQ(a->tagName(), "INPUT");
    EXPECT_EQ(a->value(), "5");
    EXPECT_EQ(a->name(), "txtA");

    // getElementById falls back to the name.
    auto b = doc->getElementById("nmB");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id(), "txtB");
    EXPECT_FALSE(doc->getElementById("noExiste"));

    EXPECT_EQ(doc->allItem(0)->tagName(), "HTML");
    EXPECT_GT(doc->allLength(), 15);
    // The hidden input has a name but no id, so this lookup has to consider names as well.
    auto tipo = doc->allItem(QStringLiteral("TipoArbol"));
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->value(), "ProdLeche");
    EXPECT_TRUE(tipo->id().isEmpty());
    EXPECT_FALSE(doc->allItem(QStringLiteral("nada")));
    // Positions run from 0 to allLength() - 1, and the first one past the end gives a null
    // pointer.
    EXPECT_FALSE(doc->allItem(doc->allLength()));

    EXPECT_EQ(doc->getElementById("lblPeso")->innerText(), QString::fromUtf8("Peso & condición"));
    EXPECT_EQ(doc->getElementById("spnTotal")->name(), "Total");
    // Only the end is compared, because the folder differs between the engines.
    EXPECT_TRUE(doc->URL().endsWith("Reporte.htm")) << doc->URL().toStdString();
}

TEST_P(PaginaTest, WalksTablesRowsCellsAndParents)
{
    auto tabla = doc->getElementById("tablaDatos1");
    ASSERT_TRUE(tabla);
    const auto filas = html::filasCuerpo(tabla);
    // The header row lies in the body too, as the table has no THEAD, so the data rows start at
    // index 1.
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[1]->id(), "Animal000000001234");
    const auto celdas = html::celdas(filas[1]);
    ASSERT_EQ(celdas.size(), 2);
    EXPECT_EQ(celdas[0]->innerText(), QString::fromUtf8("Ñandú"));
    // Attribute names are found regardless of case, both in the page and in the request: idmes is
    // asked for as IDMES here, and IDMES as idmes below.
    EXPECT_EQ(celdas[1]->getAttribute("IDMES"), "3");
    EXPECT_EQ(html::celdas(filas[2])[1]->getAttribute("idmes"), "4");
    // A missing attribute gives a null string, which a caller can tell from one that is present
    // but empty.
    EXPECT_TRUE(celdas[1]->getAttribute("tipoDato").isNull());
    EXPECT_EQ(html::celdas(filas[0])[0]->getAttribute("tipodato"), "Cadena");

    // A cell's text wrapped in NOBR: its parent is the cell, then the row.
    auto nobr = celdas[0]->children().value(0);
    ASSERT_TRUE(nobr);
    EXPECT_EQ(nobr->tagName(), "NOBR");
    EXPECT_EQ(nobr->parentElement()->tagName(), "TD");
    EXPECT_EQ(nobr->parentElement()->parentElement()->id(), "Animal000000001234");
    // A row put straight into a table lies in an implied TBODY.
    EXPECT_EQ(filas[0]->parentElement()->tagName(), "TBODY");
    EXPECT_TRUE(celdas[0]->innerHTML().contains(QString::fromUtf8("<nobr>Ñandú</nobr>")))
        << celdas[0]->innerHTML().toStdString();
}

// Whole columns of the numbered tables in one read: the cells asked for,
// in the order asked, "" for a cell a row lacks.
TEST_P(PaginaTest, ReadsNumberedTablesWholeInOneCall)
{
    const QList<QStringList> esperado = {{"12.5", QString::fromUtf8("Ñandú"), ""}, {"8", QString::fromUtf8("Áurea"), ""}};
    // Columns 1, 0 and 5 are asked for in that order, so the weight comes before the name, and the
    // missing sixth cell gives an empty text. The final 1 skips the header row.
    EXPECT_EQ(doc->filasTablas("tablaDatos", {1, 0, 5}, 1), esperado);
    EXPECT_EQ(doc->filasTablas("tablaDatos", {0}).size(), 3);
    // The text is the part of the id before the number: tablaDatos finds tablaDatos1. No id starts
    // with tablaValores, so the result is empty.
    EXPECT_TRUE(doc->filasTablas("tablaValores", {0}).isEmpty());
}

TEST_P(PaginaTest, WritesValuesTextsAndMarkup)
{
    auto a = doc->getElementById("txtA");
    a->setValue("21.5");
    // The element is looked up again, so the value must have reached the page and not just the
    // handle it was set through.
    EXPECT_EQ(doc->getElementById("txtA")->value(), "21.5");

    auto total = doc->getElementById("spnTotal");
    total->setInnerText(QString::fromUtf8("1 < 2 ñ"));
    EXPECT_EQ(total->innerText(), QString::fromUtf8("1 < 2 ñ"));
    // The text was written as plain text, so its < appears escaped in the markup and does not open
    // a tag.
    EXPECT_EQ(total->innerHTML(), QString::fromUtf8("1 &lt; 2 ñ"));

    auto label = doc->getElementById("lblPeso");
    label->setInnerHTML("<b id='negrita'>Kg</b>");
    EXPECT_EQ(label->innerText(), "Kg");
    // Markup written this way becomes real elements, which can be found by id at once.
    ASSERT_TRUE(doc->getElementById("negrita"));
    EXPECT_EQ(doc->getElementById("negrita")->parentElement()->id(), "lblPeso");

    label->setAttribute("data-x", "7");
    EXPECT_EQ(label->getAttribute("DATA-X"), "7");
}

TEST_P(PaginaTest, KeyUpAndClickReachTheBoundObject)
{
    Receptor r;
    r.doc = doc.get();
    doc->setEventos(&r);
    EXPECT_EQ(doc->eventos(), &r);

    auto a = doc->getElementById("txtA");
    a->setValue("10");
    motor->soltarTecla(a, "txtA", Qt::Key_Return, 13);
    // The browser delivers the key later, through the event loop, whereas the document in memory
    // has already called the handler, so there the wait ends at once.
    ASSERT_TRUE(esperarHasta([&] { return !r.teclas.empty(); }));
    const HTMLEvent& ev = r.teclas.front();
    EXPECT_EQ(ev.type, "keyup");
    EXPECT_EQ(ev.keyCode, 13);
    ASSERT_TRUE(ev.srcElement);
    EXPECT_EQ(ev.srcElement->tagName(), "INPUT");
    EXPECT_EQ(ev.srcElement->id(), "txtA");
    EXPECT_EQ(ev.srcElement->value(), "10");
    EXPECT_EQ(r.tagDuranteTecla, "INPUT");
    EXPECT_EQ(r.valorDuranteTecla, "10");
    ASSERT_TRUE(r.actualDuranteTecla.srcElement);
    EXPECT_EQ(r.actualDuranteTecla.keyCode, 13);
    EXPECT_FALSE(doc->eventoActual().srcElement);  // only during the dispatch

    if (motor->correScripts()) {
        // The page's own script ran on the same key.
        EXPECT_TRUE(esperarHasta([&] { return doc->getElementById("spnTotal")->innerText() == "17"; }));
    }

    motor->pulsar(doc->getElementById("txtB"), "txtB");
    ASSERT_TRUE(esperarHasta([&] { return !r.clics.empty(); }));
    EXPECT_EQ(r.clics.front().srcElement->id(), "txtB");

    // The document outlives r, which is a local of this test, so it must be detached before the
    // test ends.
    doc->setEventos(nullptr);
    motor->soltarTecla(a, "txtA", Qt::Key_Tab, 9);
    // Nothing signals an event that does not come, so a fixed pause gives a stray one time to
    // arrive before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(r.teclas.size(), 1u);
}

// What only a shown page does: its local styles and scripts load, the
// sorting script orders Spanish names, clicks on links are cancelled for a
// handler that answers false, and elements of an earlier page go empty.
TEST(PaginaNavegador, LocalFilesScriptsLinksAndStaleElements)
{
    MotorNavegador motor;
    const QString pagina = QString::fromUtf8(kPagina).replace(
        "</BODY>", "<a id='enlace' href='about:blank'>Salir</a></BODY>");
    HTMLDocumentPtr doc = motor.cargar(pagina);
    ASSERT_TRUE(doc);

    // Estilos.css paints the header cells; Utils.js gives sortReport.
    EXPECT_EQ(motor.ejecutarEnPagina("getComputedStyle(document.querySelector('th')).fontWeight").toString(), "700");
    EXPECT_EQ(motor.ejecutarEnPagina("typeof sortReport").toString(), "function");

    // A click on the header sorts the rows: Áurea before Ñandú.
    motor.pulsar(nullptr, "totalColumna0");
    auto filas = html::filasCuerpo(doc->getElementById("tablaDatos1"));
    ASSERT_EQ(filas.size(), 3);
    // The row of Áurea was last and now follows the header row at index 0.
    EXPECT_EQ(filas[1]->id(), "Animal000000000007");

    Receptor r;
    doc->setEventos(&r);
    // A handle to an element of the first page, used again after another page has replaced it.
    auto viejo = doc->getElementById("txtA");
    motor.pulsar(nullptr, "enlace");
    ASSERT_TRUE(esperarHasta([&] { return !r.clics.empty(); }));
    EXPECT_EQ(r.tagDuranteClic, "A");
    // Leaves time for a navigation to show itself, so the unchanged address below proves that the
    // click was cancelled.
    QTest::qWait(300);
    EXPECT_TRUE(motor.ventana()->webInforme->url().toString().endsWith("Reporte.htm"));
    EXPECT_TRUE(viejo->isAlive());

    // A handler that allows the click: the link is followed.
    r.respuestaClic = true;
    motor.pulsar(nullptr, "enlace");
    ASSERT_TRUE(esperarHasta([&] { return r.clics.size() == 2; }));
    r.respuestaClic = true;  // the prediction now lets the next click through
    ASSERT_TRUE(esperarHasta([&] { return motor.ventana()->webInforme->url().toString() == "about:blank"; }));
    // The address can change before the load has finished; the old handle is examined only once
    // the new page is in place.
    motor.ventana()->webInforme->esperarCarga();
    EXPECT_FALSE(viejo->isAlive());
    // A handle whose page is gone answers with an empty value instead of the last one it knew.
    EXPECT_EQ(viejo->value(), "");
    EXPECT_FALSE(doc->getElementById("txtA"));
    doc->setEventos(nullptr);
}

// A click handler reads the page while it runs inside a queued event, as
// every page click does: each read answers, none sits out its time-out.
TEST(PaginaNavegador, ElManejadorDeUnClicLeeLaPaginaSinEsperar)
{
    struct Lector : IHTMLDocumentEvents {
        QStringList padres;
        bool onclick(const HTMLEvent& ev) override
        {
            // Eight reads for each click. One that fails is recorded as ninguno, so a single lost
            // answer already breaks the comparison with eight times P below.
            for (int i = 0; i < 8 && ev.srcElement; ++i) {
                const HTMLElementPtr p = ev.srcElement->parentElement();
                padres << (p ? p->tagName() : QStringLiteral("ninguno"));
            }
            return true;
        }
    };
    MotorNavegador motor;
    HTMLDocumentPtr doc = motor.cargar(QString::fromUtf8(kPagina));
    ASSERT_TRUE(doc);
    // A read that waited its whole time-out comes back empty.
    auto web = std::dynamic_pointer_cast<WebHTMLDocument>(doc);
    ASSERT_TRUE(web);
    // The time-out is far longer than a normal read. Eight reads that each sat it out would take
    // 160 seconds and miss the 60 allowed for each click below.
    web->setTiempoEsperaMs(20000);
    Lector lector;
    doc->setEventos(&lector);
    for (int vez = 0; vez < 3; ++vez) {
        lector.padres.clear();
        motor.pulsar(nullptr, QStringLiteral("txtB"));
        ASSERT_TRUE(esperarHasta([&] { return lector.padres.size() == 8; }, 60000)) << vez;
        EXPECT_EQ(lector.padres, QStringList(8, QStringLiteral("P"))) << vez;
    }
    doc->setEventos(nullptr);
}

// The followed page is that of the page window activated last.
TEST(PaginaNavegador, ActivationHandsTheDocumentToTheMainWindow)
{
    HTMLDocumentPtr recibido;
    // The lambda refers to a local variable, so the receiver is reset at the end of the test.
    PaginaSeguida::setReceptor([&](const HTMLDocumentPtr& d) { recibido = d; });
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* a = new frmInforme;
    auto* b = new frmInforme;
    QMdiSubWindow* sa = area.addSubWindow(a);
    QMdiSubWindow* sb = area.addSubWindow(b);
    sa->show();
    sb->show();
    // sb was shown last, so activating sa first makes a real change of window, and the step back
    // to sb makes another.
    area.setActiveSubWindow(sa);
    EXPECT_TRUE(esperarHasta([&] { return recibido == a->webInforme->Document(); }, 3000));
    area.setActiveSubWindow(sb);
    EXPECT_TRUE(esperarHasta([&] { return recibido == b->webInforme->Document(); }, 3000));
    EXPECT_EQ(PaginaSeguida::actual(), b->webInforme->Document());
    // Closing the window keeps the document followed.
    sb->close();
    // Deleting the subwindow also destroys b, which must not be used from here on. The document
    // survives because shared pointers still hold it.
    delete sb;
    EXPECT_EQ(PaginaSeguida::actual().get(), recibido.get());
    PaginaSeguida::setReceptor(nullptr);
}

namespace {

// Global because a Qt message handler is a plain function and cannot capture anything.
QStringList g_consola;

void anotarConsola(QtMsgType, const QMessageLogContext& contexto, const QString& texto)
{
    // Source file and text are joined in one entry, so a single search covers both. Qt may leave
    // the file name null.
    g_consola << QString::fromUtf8(contexto.file ? contexto.file : "") + u' ' + texto;
}

}  // namespace

// A page's console lines reach the log without the login its address
// carries: neither in the text nor as the line's source file.
TEST(PaginaNavegador, LaConsolaNoDejaPasarLaConsultaDeLaDireccion)
{
    const QString carpeta = testenv::newTempDir();
    QFile f(carpeta + QStringLiteral("/consola.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line logs the page's own address and the second an address written in its text, so
    // a query can reach the log in two ways, besides the source file of each line.
    f.write("<html><body><script>console.log('pagina ' + location.href);"
            "console.error('fallo en https://servicio.example/api?usuario=ana&clave=secreta#x');</script></body></html>");
    f.close();
    QUrl direccion = QUrl::fromLocalFile(f.fileName());
    // The query is set apart from the path, because a question mark inside a local file name would
    // be encoded as part of it.
    direccion.setQuery(QStringLiteral("usuario=ana&clave=secreta"));

    g_consola.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(anotarConsola);
    WebBrowser web;
    web.load(direccion);
    // The error is written after the other line, so once it has arrived, both are there to be
    // searched.
    const bool vistas = esperarHasta([] { return g_consola.filter(QStringLiteral("fallo en")).size() == 1; });
    // The previous handler goes back before the assertions, since a failed ASSERT leaves the test
    // at once.
    qInstallMessageHandler(anterior);
    ASSERT_TRUE(vistas) << g_consola.join(u'\n').toStdString();
    EXPECT_EQ(g_consola.filter(QStringLiteral("secreta")), QStringList());
    EXPECT_EQ(g_consola.filter(QStringLiteral("pagina file://")).size(), 1) << g_consola.join(u'\n').toStdString();
    // Only the query and fragment are cut; the rest of the address stays readable in the log.
    EXPECT_EQ(g_consola.filter(QStringLiteral("https://servicio.example/api")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, PaginaTest,
                         ::testing::Values(TipoMotor::Memoria, TipoMotor::Navegador),
                         [](const auto& info) {
                             return info.param == TipoMotor::Memoria ? "Memoria" : "Navegador";
                         });

}  // namespace
