// The indicator window: the template's texts for a page element, the
// literature search address, and the figures a tree page offers.
#include "support/FincaPrueba.h"

#include "animals/AnalisisSensibilidad.h"
#include "animals/IndicadorFactores.h"
#include "animals/frmFactsIndicArbol.h"
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "core/ui/WebBrowser.h"
#include "core/CatalogoAjustes.h"
#include "core/ui/ChartControl.h"
#include "core/DialogService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWebEnginePage>

#include <optional>

#include <stdexcept>

using fincaprueba::FincaAnimales;
using namespace IndicadorFactores;

// The expected queries show how the address is built: "ovinos", a "+", the factor with its blanks
// as "+" and, when a country is given, one more "+" and the country. An accented letter travels as
// its UTF-8 bytes, so "ñ" becomes %C3%B1, while the plain capitals of "ÑANDÚ" stay capitals:
// %C3%B1AND%C3%BA.
TEST(IndicadorFactoresTest, DireccionesDeBusqueda)
{
    const QString sitio = QStringLiteral("https://buscador.example");
    struct Caso {
        const char* factor;
        const char* pais;  // nullptr: no country stored
        const char* consulta;
    } casos[] = {
        {"Manejo del destete", nullptr, "hl=es&q=ovinos+Manejo+del+destete"},
        {"Año de señal", nullptr, "hl=es&q=ovinos+A%C3%B1o+de+se%C3%B1al"},
        // Capitals travel as the small letter's code.
        {"ÑANDÚ Ácaros", nullptr, "hl=es&q=ovinos+%C3%B1AND%C3%BA+%C3%A1caros"},
        // "&" and "#" stay inside the query; "+" goes as typed.
        {"Sal & agua #2 +1", nullptr, "hl=es&q=ovinos+Sal+%26+agua+%232++1"},
        // The country as stored: its blank is no "+".
        {"Parásitos", "Costa Rica", "hl=es&q=ovinos+Par%C3%A1sitos+Costa%20Rica"},
        // A country stored empty still adds its "+".
        {"Parásitos", "", "hl=es&q=ovinos+Par%C3%A1sitos+"},
        {"", nullptr, "hl=es&q=ovinos+"},
    };
    for (const Caso& c : casos) {
        // A null pointer and an empty text must stay apart here. The first gives an optional
        // without a value and the query ends at the factor; the second gives an optional holding
        // an empty text and the query ends in "+".
        const std::optional<QString> pais = c.pais ? std::optional(QString::fromUtf8(c.pais)) : std::nullopt;
        const QUrl u = UrlBusqueda(sitio, QString::fromUtf8(c.factor), pais);
        // Both sides are compared in encoded form. The default form of toString would turn escapes
        // such as %C3%B1 back into letters and the texts would no longer match.
        EXPECT_EQ(u.toString(QUrl::FullyEncoded), sitio + QStringLiteral("/scholar?") + QString::fromLatin1(c.consulta)) << c.factor;
        EXPECT_EQ(u.host(), QStringLiteral("buscador.example"));
    }
}

namespace {
// Puts one known indicator, id 1 with two factors, into the farm opened by the base fixture. The
// tests that open the window put their rows in the template file instead, because the window reads
// from there.
class IndicadorTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        // The test's own indicators in place of the ones the template ships.
        ejecutar(QStringLiteral("DELETE FROM ProductividadFactores"));
        ejecutar(QStringLiteral("DELETE FROM ProductividadIndicadores"));
        // ValoresNormales stays Null on purpose, so that the text is also checked for a part with
        // nothing stored.
        ejecutar(QStringLiteral("INSERT INTO ProductividadIndicadores (IDIndicador, CodIndicador, NomIndicador, Descripcion, ValoresNormales) "
                                "VALUES (1, 'lblPesoDestete', 'Peso al destete', 'Kilos por cría', NULL)"));
        // The factor 'Otro' belongs to indicator 2, which has no row. A read that forgot to filter
        // by indicator would return three factors instead of two.
        ejecutar(QStringLiteral("INSERT INTO ProductividadFactores (IDIndicador, NomFactor) VALUES (1, 'Nutrición'), (1, 'Edad al destete'), "
                                "(2, 'Otro')"));
    }
};
}  // namespace

TEST_F(IndicadorTest, TextosYFactoresDeLaPlantilla)
{
    const Indicador i = Leer(*con(), QStringLiteral("lblPesoDestete"));
    ASSERT_TRUE(i.encontrado);
    EXPECT_EQ(i.nombre, QStringLiteral("Peso al destete"));
    // The headings' blanks and the CR LF pairs are part of the expected text. The Null normal
    // values leave their heading in place with nothing below it.
    EXPECT_EQ(i.texto, QStringLiteral(" DESCRIPCION\r\nKilos por cría\r\n\r\n VALORES NORMALES \r\n"));
    EXPECT_EQ(i.factores.size(), 2);
    // The quotes must be matched as part of the code. Pasted into the statement, this text would
    // make the condition true for any row, and the stored indicator would be found.
    EXPECT_FALSE(Leer(*con(), QStringLiteral("x' OR '1'='1")).encontrado);

    // The country: nothing without its row or with a Null value, the text
    // as stored otherwise, an empty one too.
    ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'cboPais'"));
    // The country checks build on one another: the row is deleted, then inserted with Null, then
    // updated twice. The updates would touch nothing without the insert before them.
    EXPECT_EQ(Pais(*con()), std::nullopt);
    ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('cboPais', NULL)"));
    EXPECT_EQ(Pais(*con()), std::nullopt);
    ejecutar(QStringLiteral("UPDATE DatosFinca SET Valor = '' WHERE Control = 'cboPais'"));
    // A null QString equals an empty one, but an optional without a value equals neither. This
    // passes only if Pais returns a value, and that value is an empty text.
    EXPECT_EQ(Pais(*con()), QString());
    ejecutar(QStringLiteral("UPDATE DatosFinca SET Valor = 'Costa Rica' WHERE Control = 'cboPais'"));
    EXPECT_EQ(Pais(*con()), QStringLiteral("Costa Rica"));
}

TEST_F(IndicadorTest, PaginaDeArbolOfreceSusCifras)
{
    // The window reads the program folder's template.
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        // The factors must go before the indicator, because they are found through its id. With
        // the indicator deleted first, the inner SELECT would return nothing and the old factors
        // would remain.
        plantilla->execute(QStringLiteral("DELETE FROM ProductividadFactores WHERE IDIndicador IN (SELECT IDIndicador FROM "
                                          "ProductividadIndicadores WHERE CodIndicador = 'lblPesoDestete')"));
        plantilla->execute(QStringLiteral("DELETE FROM ProductividadIndicadores WHERE CodIndicador = 'lblPesoDestete'"));
        // An id the template's own indicators leave free.
        plantilla->execute(QStringLiteral("INSERT INTO ProductividadIndicadores (IDIndicador, CodIndicador, NomIndicador) "
                                          "VALUES (9077, 'lblPesoDestete', 'Peso al destete')"));
        plantilla->execute(QStringLiteral("INSERT INTO ProductividadFactores (IDIndicador, NomFactor) VALUES (9077, 'a'), (9077, 'b')"));
        plantilla->close();
    }
    // Two spans have a name and the third has none, so the list of variables is expected to hold
    // two entries. The hidden TipoArbol field is what sets this page apart from the plain one
    // further down.
    const auto pagina = MemoryHTMLDocument::desdeTexto(QStringLiteral(
        "<html><body><input type='hidden' id='TipoArbol' value='ProdCarne'><span id='lblPesoDestete' name='Peso destete'>30</span>"
        "<span id='lblGananciaDiaria' name='Ganancia diaria'>0.2</span><span id='x'>sin nombre</span></body></html>"));
    frmFactsIndicArbol* w = frmFactsIndicArbol::Abrir(pagina, QStringLiteral("lblPesoDestete"), QStringLiteral("Peso destete"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdGraficar->isEnabled());
    ASSERT_EQ(w->cboVariable->count(), 2);
    EXPECT_EQ(w->cboVariable->itemText(1), QStringLiteral("Ganancia diaria"));
    // The entry's data is the element's position in the page, not its id. The position leads back
    // to the right element only while the page keeps its elements in the same order.
    EXPECT_EQ(pagina->allItem(w->cboVariable->itemData(1).toInt())->id(), QStringLiteral("lblGananciaDiaria"));
    w->Form_Activate();
    w->Form_Activate();
    // The title comes from the template's NomIndicador, "Peso al destete", not from the name given
    // to Abrir, "Peso destete".
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Peso al destete"));
    EXPECT_EQ(w->lvwFactores->count(), 2);  // filled again, not appended
    w->close();

    // The span has a name, yet without a TipoArbol field the page offers no variable and the chart
    // button stays off.
    const auto simple = MemoryHTMLDocument::desdeTexto(QStringLiteral("<html><body><span id='a' name='A'>1</span></body></html>"));
    frmFactsIndicArbol* v = frmFactsIndicArbol::Abrir(simple, QStringLiteral("a"), QStringLiteral("A"));
    EXPECT_FALSE(v->cmdGraficar->isEnabled());
    EXPECT_EQ(v->cboVariable->count(), 0);
    v->close();
}

// A double-click on a factor opens the search with the farm's country as
// stored: none without its row or with a Null value, "+" and the text
// otherwise, an empty text too.
TEST_F(IndicadorTest, BuscarUnFactorLlevaElPaisComoEstaGuardado)
{
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        plantilla->execute(QStringLiteral("DELETE FROM ProductividadFactores WHERE IDIndicador IN (SELECT IDIndicador FROM "
                                          "ProductividadIndicadores WHERE CodIndicador = 'lblPesoDestete')"));
        plantilla->execute(QStringLiteral("DELETE FROM ProductividadIndicadores WHERE CodIndicador = 'lblPesoDestete'"));
        plantilla->execute(QStringLiteral("INSERT INTO ProductividadIndicadores (IDIndicador, CodIndicador, NomIndicador) "
                                          "VALUES (9077, 'lblPesoDestete', 'Peso al destete')"));
        // A single factor, so that row 0 of the list is certain to be the one searched for.
        plantilla->execute(QStringLiteral("INSERT INTO ProductividadFactores (IDIndicador, NomFactor) VALUES (9077, 'Pasto')"));
        plantilla->close();
    }
    // Nothing listens there: the search page is never reached.
    const QString sitio = ajustes::Texto(ajustes::programa::SitioAcademico);
    ASSERT_TRUE(ajustes::Guardar(ajustes::programa::SitioAcademico, QStringLiteral("http://127.0.0.1:9")));
    // Puts the stored address back on every way out of the test, including an ASSERT that returns
    // early. Later tests would otherwise search at the local address.
    const auto restaurar = qScopeGuard([&] { ajustes::Guardar(ajustes::programa::SitioAcademico, sitio); });
    // The order matters, since the cases share one database: the second inserts the row that the
    // third and fourth update.
    const struct {
        const char* sql;
        const char* consulta;
    } casos[] = {
        {"DELETE FROM DatosFinca WHERE Control = 'cboPais'", "hl=es&q=ovinos+Pasto"},
        {"INSERT INTO DatosFinca (Control, Valor) VALUES ('cboPais', NULL)", "hl=es&q=ovinos+Pasto"},
        {"UPDATE DatosFinca SET Valor = '' WHERE Control = 'cboPais'", "hl=es&q=ovinos+Pasto+"},
        {"UPDATE DatosFinca SET Valor = 'Chile' WHERE Control = 'cboPais'", "hl=es&q=ovinos+Pasto+Chile"},
    };
    const auto pagina = MemoryHTMLDocument::desdeTexto(
        QStringLiteral("<html><body><span id='lblPesoDestete' name='Peso destete'>30</span></body></html>"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        ejecutar(QString::fromUtf8(c.sql));
        frmFactsIndicArbol* w = frmFactsIndicArbol::Abrir(pagina, QStringLiteral("lblPesoDestete"), QStringLiteral("Peso destete"));
        ASSERT_NE(w, nullptr);
        w->Form_Activate();
        ASSERT_EQ(w->lvwFactores->count(), 1);
        // Taken after the indicator window has opened, so that window is in the list and the only
        // newcomer after the double-click should be the search.
        const QList<QWidget*> abiertas = WindowManager::instancia().cargadas();
        QListWidgetItem* factor = w->lvwFactores->item(0);
        // The item's rectangle is in the coordinates of the list's viewport, which is why the
        // mouse events go to the viewport and not to the list itself.
        const QPoint punto = w->lvwFactores->visualItemRect(factor).center();
        QTest::mouseClick(w->lvwFactores->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(w->lvwFactores->viewport(), Qt::LeftButton, {}, punto);
        frmInforme* busqueda = nullptr;
        // The cast gives null for a window of another kind, so the assertion below also fails if
        // something else opened instead of a report window.
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (!abiertas.contains(v))
                busqueda = qobject_cast<frmInforme*>(v);
        ASSERT_NE(busqueda, nullptr);
        EXPECT_EQ(busqueda->windowTitle(), QStringLiteral("Búsqueda Google Académico"));
        // The address asked for: the page itself never loads.
        EXPECT_EQ(busqueda->webInforme->page()->requestedUrl().query(QUrl::FullyEncoded), QString::fromLatin1(c.consulta));
        // Unloaded before the next case. A search window left behind would be in the next list of
        // open windows and could not be told from a new one.
        WindowManager::instancia().descargar(busqueda);
        w->close();
    }
}

// A recomputation of a sample that fails is step 8 of the run: "retry"
// recomputes that sample and the chart has every point, "go on" leaves that
// sample's indicator at 0, "leave" ends with no chart; the page goes back
// as it was every time, also when the failing one is the recomputation that
// puts a sample's page back.
TEST_F(IndicadorTest, UnaMuestraQueNoSeRecalculaEsElPasoOchoDeLaCorrida)
{
    const struct {
        int respuesta;
        int falla;  // the recomputation that fails: 0 the first sample's, 1 its page put back
        bool grafico;
        // The replaced recomputation returns twice the input, so 0.36 means the first sample ran
        // with 0.18 and 0.4 means the second ran with 0.2. When no chart is expected this value is
        // not looked at.
        double primerIndicador;
        int fallas = 1;  // 2: the page's recomputation after leaving fails too
    } casos[] = {
        {Dialogos::vbRetry, 0, true, 0.36},
        {Dialogos::vbIgnore, 0, true, 0},
        {Dialogos::vbAbort, 0, false, 0},
        {Dialogos::vbAbort, 1, false, 0},
        {Dialogos::vbAbort, 0, false, 0, 2},
    };
    // The recomputation function is shared beyond this test, so the present one is kept and put
    // back at the end.
    AnalisisSensibilidad::Recalculo antes = AnalisisSensibilidad::Recalculador();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta * 10 + c.falla);
        // A new page for each case, because the recomputation writes into it and the run changes
        // its input.
        const auto pagina = MemoryHTMLDocument::desdeTexto(QStringLiteral(
            "<html><body><input type='hidden' id='TipoArbol' value='ProdCarne'><span id='lblPesoDestete' name='Peso destete'>30</span>"
            "<span id='lblGananciaDiaria' name='Ganancia diaria'>0.2</span><input id='txtGananciaDiaria' value='0.2'>"
            "</body></html>"));
        int llamadas = 0;
        AnalisisSensibilidad::Recalculador() = [&](const QString& indicador, const QString&) -> HTMLElementPtr {
            const int llamada = llamadas++;
            // Calls from falla up to falla + fallas - 1 throw. With 0 and 1 only call 0 fails, so
            // a retry, being call 1, succeeds; with 1 and 1 the first sample passes and the next
            // call fails; with 0 and 2 both calls fail.
            if (llamada >= c.falla && llamada < c.falla + c.fallas)
                throw std::runtime_error("fallo");
            const HTMLElementPtr e = pagina->getElementById(QStringLiteral("lblPesoDestete"));
            e->setInnerText(QString::number(2 * pagina->getElementById(QStringLiteral("txtGananciaDiaria"))->value().toDouble()));
            // An empty indicator asks for the page to be recomputed without reading a result, so
            // there is no element to return.
            return indicador.isEmpty() ? HTMLElementPtr() : e;
        };
        // The log is emptied so that the check below sees the failures of this case alone.
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        // One answer for each failure expected, as each one asks again. Leaving with two failures
        // needs two answers.
        for (int i = 0; i < c.fallas; ++i)
            m_dialogos.encolarRespuesta(c.respuesta);
        frmFactsIndicArbol* w = frmFactsIndicArbol::Abrir(pagina, QStringLiteral("lblPesoDestete"), QStringLiteral("Peso destete"));
        ASSERT_NE(w, nullptr);
        w->cboVariable->setCurrentIndex(w->cboVariable->findText(QStringLiteral("Ganancia diaria")));
        w->txtIntervalo->setText(QStringLiteral("2"));
        const QList<QWidget*> abiertas = WindowManager::instancia().cargadas();
        QTest::mouseClick(w->cmdGraficar, Qt::LeftButton);
        // The rows are joined with commas, so the comparison checks their number too: two failures
        // must give the same text twice, one failure only once.
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Objeto || '/' || Paso) FROM RegistroErrores "
                                         "WHERE Procedimiento = 'cmdGraficar_Click'"))
                      .toString(),
                  QStringList(c.fallas, QStringLiteral("cmdGraficar_Click/frmFactsIndicArbol/8")).join(u','));
        EXPECT_EQ(pagina->getElementById(QStringLiteral("txtGananciaDiaria"))->value(), QStringLiteral("0.2"));
        frmGraficas* grafico = nullptr;
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (!abiertas.contains(v))
                grafico = qobject_cast<frmGraficas*>(v);
        ASSERT_EQ(grafico != nullptr, c.grafico);
        if (grafico) {
            const auto& puntos = grafico->MyChart->Content().series.at(0).puntos;
            // Still two points after "go on": the failed sample keeps its place in the series with
            // a 0 instead of dropping out.
            ASSERT_EQ(puntos.size(), 2u);
            EXPECT_NEAR(puntos[0].valor, c.primerIndicador, 1e-9);
            EXPECT_NEAR(puntos[1].valor, 0.4, 1e-9);
            WindowManager::instancia().descargar(grafico);
        }
        w->close();
    }
    AnalisisSensibilidad::Recalculador() = antes;
}

// A failed read of the indicator and a failed run go to the central handler
// under the window's procedures, never to a box of the window's own.
TEST_F(IndicadorTest, LosFallosDeLaVentanaVanAlManejador)
{
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        // Without this table the read of the indicator's factors fails. Renaming keeps the rows,
        // so the reverse rename is enough to restore them.
        plantilla->execute(QStringLiteral("ALTER TABLE ProductividadFactores RENAME TO ProductividadFactoresAparte"));
        plantilla->close();
    }
    // The template is the process's own: the tests after this one read it whole.
    const auto devolver = qScopeGuard([] {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        plantilla->execute(QStringLiteral("ALTER TABLE ProductividadFactoresAparte RENAME TO ProductividadFactores"));
        plantilla->close();
    });
    const auto pagina = MemoryHTMLDocument::desdeTexto(QStringLiteral(
        "<html><body><input type='hidden' id='TipoArbol' value='ProdCarne'><span id='lblPesoDestete' name='Peso destete'>30</span>"
        "<span id='lblGananciaDiaria' name='Ganancia diaria'>0.2</span><input id='txtGananciaDiaria' value='0.2'>"
        "</body></html>"));
    AnalisisSensibilidad::Recalculo antes = AnalisisSensibilidad::Recalculador();
    // The first recomputation fails; the one that puts the page back runs.
    int llamadas = 0;
    // Unlike the recomputation in the test above, this one leaves the page's figures alone: here
    // only the route of the failure matters, not the values.
    AnalisisSensibilidad::Recalculador() = [&](const QString& indicador, const QString&) -> HTMLElementPtr {
        if (llamadas++ == 0)
            throw std::runtime_error("fallo");
        return pagina->getElementById(indicador);
    };
    // More answers than the two failures looked for, since the test does not fix how many times a
    // dialog may ask.
    for (int i = 0; i < 6; ++i)
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    frmFactsIndicArbol* w = frmFactsIndicArbol::Abrir(pagina, QStringLiteral("lblPesoDestete"), QStringLiteral("Peso destete"));
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    w->cboVariable->setCurrentIndex(w->cboVariable->findText(QStringLiteral("Ganancia diaria")));
    ASSERT_TRUE(w->cmdGraficar->isEnabled());
    // findText gives -1 when the variable is not in the list, and the run would then start with
    // nothing chosen. This stops the test before the click.
    ASSERT_GE(w->cboVariable->currentIndex(), 0);
    QTest::mouseClick(w->cmdGraficar, Qt::LeftButton);
    AnalisisSensibilidad::Recalculador() = antes;
    // DISTINCT folds repeated failures of one procedure into one entry. The order of the joined
    // text is not relied on, so the checks look for each name inside it.
    const QString vistos =
        escalar(QStringLiteral("SELECT group_concat(DISTINCT Procedimiento || '/' || Objeto) FROM RegistroErrores")).toString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("Form_Activate/frmFactsIndicArbol"))) << vistos.toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("cmdGraficar_Click/frmFactsIndicArbol"))) << vistos.toStdString();
    // A message starting with "No se pudo" would be the window's own box rather than the
    // handler's.
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo"))) << t.toStdString();
    // A failed run must leave the button usable, so that the user can try again.
    EXPECT_TRUE(w->cmdGraficar->isEnabled());
    w->close();
}
