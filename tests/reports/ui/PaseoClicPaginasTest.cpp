// Walks: report pages clicked as a farmer would: a row of the population
// report by time and a chart button of the milk report each open their
// chart.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmAnimal.h"
#include "core/db/Connection.h"
#include "core/ui/ChartControl.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "listings/frmListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using paseo::Paseo;

// Visible report windows in the order the window manager lists them. Hidden ones are left out, so
// a count taken before a command can be compared with one taken after it.
QList<frmInforme*> informes()
{
    QList<frmInforme*> r;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible())
            r << i;
    return r;
}

// Charts are sought among all of the application's widgets, not in the window manager's list that
// informes() uses. A chart that is loaded but hidden does not count, so a test waiting for a size
// of 1 waits until the chart is on screen.
QList<frmGraficas*> graficos()
{
    QList<frmGraficas*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
            r << g;
    return r;
}

// A page in a window's browser, clicked with the real mouse.
class Pagina {
public:
    Pagina(QWidget* ventana, WebBrowser* web) : m_ventana(ventana), m_web(web)
    {
        // Maximised, so the layout holds still between reading a place and
        // clicking it.
        m_ventana->window()->showMaximized();

        // A constructor cannot use gtest's ASSERT macros, which return from the function. A page
        // that fails to load is therefore recorded and the test goes on.
        EXPECT_TRUE(m_web->esperarCarga());
        Paseo::asentar();
    }

    WebBrowser* web() const { return m_web; }

    // Evaluates the script in the page and returns its result as if the call were synchronous.
    // JavaScript null or a missing value comes back as a QVariant holding nothing useful, so
    // callers convert it and then check it.
    QVariant script(const QString& js)
    {
        // runJavaScript returns at once and delivers the value to the callback later. The wait
        // lets events run until the callback has set both locals, which it holds by reference.
        QVariant r;
        bool hecho = false;
        m_web->page()->runJavaScript(js, [&](const QVariant& v) {
            r = v;
            hecho = true;
        });
        Paseo::esperar([&] { return hecho; });
        return r;
    }

    // A real mouse click in the middle of the first element the selector
    // finds, once its place on the screen holds still.
    void clic(const QString& selector)
    {
        // The script returns null when nothing matches. Otherwise it returns the element's centre
        // and the viewport width, in the page's own pixels: a box at left 100, top 200, 40 wide
        // and 20 high gives 120 and 210. An element above or below the view is scrolled in first
        // and measured again, because its old rectangle no longer holds. The selector goes in as a
        // JavaScript literal, so its quotes cannot break the script.
        const QString lugar =
            u"(function(s){var e=document.querySelector(s);if(!e)return null;var b=e.getBoundingClientRect();"
            u"if(b.top<0||b.bottom>window.innerHeight){e.scrollIntoView({block:'nearest'});b=e.getBoundingClientRect();}"
            u"return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})(%1)"_s.arg(WebHTMLDocument::literal(selector));
        // A click on the window's own strip above the page makes it the
        // active child first, as a farmer does; the MDI area then gives it
        // the state of the child active before.
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, QPoint(4, 4));
        Paseo::asentar();
        // A fatal assertion leaves only this method; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(Paseo::clicEnPagina(m_web, lugar)) << selector.toStdString();
    }

private:
    QWidget* m_ventana;
    WebBrowser* m_web;
};

// The report page a command opens with the period dialog's defaults.
frmInforme* abrirInforme(Paseo& p, int comando)
{
    // The count must be read before the command runs, since success is judged by exactly one more
    // visible report. The dialog's answer is also registered before pulsar, because the dialog
    // comes up while the command is being handled.
    const auto antes = informes().size();
    p.alAparecer(u"Fecha del Período"_s, [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
    p.pulsar(comando);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    // The last window listed is taken as the new one. Null means no report is visible, so callers
    // check it before building a Pagina.
    return informes().isEmpty() ? nullptr : informes().back();
}

class PaseoClicPaginas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no walk runs without its
        // farm open.
        ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"ClicPaginas.fin"_s)));
        ASSERT_TRUE(p.esperarRespuestas());
        const QDate hoy = QDate::currentDate();
        // Only the first entry spells out std::tuple; the element type is deduced from it and the
        // other braces convert to it. Sex -1 is female and 0 male, which gives two ewes and one
        // ram. The tests below count on this total of three.
        for (auto [nombre, sexo, anios] : {std::tuple{"Luna", -1, 3}, {"Perla", -1, 2}, {"Trueno", 0, 4}}) {
            const QDate nacimiento = hoy.addYears(-anios);
            // Each animal enters the farm on its day of birth, so it belongs to the inventory for
            // its whole life.
            fincaprueba::conexion().execute(
                u"INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                "VALUES (?, ?, ?, ?, -1, -1, -1)"_s,
                {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        }
        Paseo::asentar();
    }
    Paseo p;
};

TEST_F(PaseoClicPaginas, UnaFilaDelInformePorTiempoSeGrafica)
{
    frmInforme* informe = abrirInforme(p, 821);
    ASSERT_NE(informe, nullptr);
    Pagina pagina(informe, informe->webInforme);
    EXPECT_EQ(PaginaSeguida::actual(), informe->webInforme->Document()) << "the report's page is followed";
    // The row's label is read before the click because the chart's title is compared with it
    // afterwards.
    const QString nombre = pagina.script(u"document.querySelector('#Fila16 td').innerText"_s).toString();
    ASSERT_TRUE(nombre.contains(u"Inv. total"_s));

    // One value cell is clicked, yet the chart is expected to cover the whole row, one point for
    // each of the 12 default periods.
    pagina.clic(u"#Fila16 td:nth-child(4)"_s);
    ASSERT_TRUE(Paseo::esperar([] { return graficos().size() == 1; }));
    frmGraficas* g = graficos().front();
    EXPECT_EQ(g->windowTitle(), nombre);
    const ContenidoGrafico& c = g->MyChart->Content();
    ASSERT_EQ(c.series.size(), 1u);
    ASSERT_EQ(c.series[0].puntos.size(), 12u) << "one point per period";
    // A label holds two dates with two hyphens each and one hyphen between them: 2 + 1 + 2 = 5.
    const QString primero = c.series[0].puntos[0].argumento.toString();
    EXPECT_EQ(primero.count(u'-'), 5) << "start-end, each dated Mmm-dd-yyyy: " << primero.toStdString();
    // Index 11 is the last period. Animals born 2, 3 and 4 years ago are all present by then,
    // hence 3.
    EXPECT_EQ(c.series[0].puntos[11].valor, 3);
    EXPECT_EQ(c.ejeX.titulo, u"Periodo"_s);
    EXPECT_TRUE(c.series[0].etiquetasValor) << "each period's value shows on its point";
    Paseo::captura(u"pagina-fila-grafico"_s, WindowManager::marco(g));
}

TEST_F(PaseoClicPaginas, ElBotonDeUnaColumnaDeLecheSeGrafica)
{
    frmInforme* informe = abrirInforme(p, 1010);
    ASSERT_NE(informe, nullptr);
    Pagina pagina(informe, informe->webInforme);
    // Checked on its own so that a page without the button fails here and not as a missed click.
    ASSERT_TRUE(pagina.script(u"!!document.querySelector('#LecheMes3 img')"_s).toBool());

    pagina.clic(u"#LecheMes3 img"_s);
    ASSERT_TRUE(Paseo::esperar([] { return graficos().size() == 1; }));
    frmGraficas* g = graficos().front();
    EXPECT_TRUE(g->windowTitle().startsWith(u"Producción de Leche - "_s)) << g->windowTitle().toStdString();
    EXPECT_EQ(g->MyChart->Content().series.at(0).puntos.size(), 11u);
    EXPECT_TRUE(g->MyChart->Content().series.at(0).etiquetasValor);
    EXPECT_EQ(g->m_Tipo, 6);
    Paseo::captura(u"pagina-boton-leche"_s, WindowManager::marco(g));
}

// The inventory listing: the text of a row opens that animal, the totals
// header "Sexo" counts the column.
TEST_F(PaseoClicPaginas, ElInventarioAbreElAnimalYCuentaSuColumna)
{
    p.alAparecer(u"Período de proyección"_s, [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.pulsar(808);
    ASSERT_TRUE(p.esperarRespuestas());
    // The cast yields null both when no listing is current and when the current one is of another
    // class, so one check covers both.
    auto* v = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(v, nullptr);
    Pagina pagina(v, v->webListado);
    // The page can be loaded before its rows are in place, so the body's text is polled until the
    // ram's name shows.
    ASSERT_TRUE(Paseo::esperar([&] { return pagina.script(u"document.body.innerText"_s).toString().contains(u"Trueno"_s); }));
    EXPECT_EQ(PaginaSeguida::actual(), v->webListado->Document()) << "the listing's page is followed";

    // No fixed selector reaches a row by its text, so the script finds the trimmed name and gives
    // that element an id for clic() to use. It returns the id of the enclosing row, or an empty
    // string when the name is absent, which fails the next check.
    const QString fila = pagina.script(uR"((function(){var es=document.querySelectorAll('tr[id^=Animal] nobr');
for(var i=0;i<es.length;i++)if(es[i].innerText.trim()==='Trueno'){es[i].id='clicTrueno';return es[i].closest('tr').id;}
return '';})())"_s).toString();
    ASSERT_TRUE(fila.startsWith(u"Animal"_s)) << fila.toStdString();
    pagina.clic(u"#clicTrueno"_s);
    frmAnimal* ficha = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<frmAnimal*>(w); f && f->isVisible())
                ficha = f;
        return ficha != nullptr;
    }));
    // A visible window does not prove that its record is loaded, so the combo's text is waited for
    // separately.
    EXPECT_TRUE(Paseo::esperar([&] { return ficha->cboIdentifica()->currentText() == u"Trueno"_s; }))
        << ficha->cboIdentifica()->currentText().toStdString();
    Paseo::captura(u"pagina-ficha-animal"_s, WindowManager::marco(ficha));
    Paseo::cerrar(ficha);

    // The listing is brought back to the front after the animal's window closes, since the next
    // click needs it as the active child.
    v->activateWindow();
    Paseo::asentar();
    // The header is marked with an attribute of its own, which leaves its totalColumna id as it
    // was.
    ASSERT_TRUE(pagina.script(uR"((function(){var es=document.querySelectorAll('th[id^=totalColumna]');
for(var i=0;i<es.length;i++)if(es[i].innerText.trim()==='Sexo'){es[i].setAttribute('data-clic','1');return true;}
return false;})())"_s).toBool());
    pagina.clic(u"th[data-clic]"_s);
    ASSERT_TRUE(Paseo::esperar([] { return graficos().size() == 1; }));
    frmGraficas* g = graficos().front();
    EXPECT_EQ(g->windowTitle(), u"Sexo"_s);
    // Summing the bars keeps the check free of their order and number: two females and one male
    // make 3.
    double total = 0;
    for (const auto& pt : g->MyChart->Content().series.at(0).puntos)
        total += pt.valor;
    EXPECT_EQ(total, 3) << "every listed animal counted once";
    EXPECT_TRUE(g->MyChart->Content().series.at(0).etiquetasValor) << "each bar shows its count";
    EXPECT_EQ(g->m_Tipo, 4);
}

}  // namespace
