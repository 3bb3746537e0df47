// Walk of the drone report: the period dialog, the progress window and over
// it the paddock dialog, and the page in a report window, whose protein row
// charts over the intervals when clicked; Cancel of the paddock dialog still
// gives the page.
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/ChartControl.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "drones/frmPotreroDron.h"
#include "reports/basInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

using paseo::ultimoInforme;

// Looks through all widgets, not just the top-level ones, because a chart may sit inside a frame
// of the main window. The order of the list means nothing, so callers go by its size or by which
// charts are new.
QList<frmGraficas*> graficos()
{
    QList<frmGraficas*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
            r << g;
    return r;
}

// The page answers later, through the callback, so this runs the wait until hecho is set. The flag
// is separate from the value because a script may rightly answer null.
QVariant script(WebBrowser* web, const QString& js)
{
    QVariant r;
    bool hecho = false;
    web->page()->runJavaScript(js, [&](const QVariant& v) {
        r = v;
        hecho = true;
    });
    Paseo::esperar([&] { return hecho; });
    return r;
}

// A real mouse click in the middle of the element, once the report window
// is the active child.
void clicEnPagina(frmInforme* ventana, const QString& selector)
{
    ventana->window()->showMaximized();
    ASSERT_TRUE(ventana->webInforme->esperarCarga());
    Paseo::asentar();
    WebBrowser* web = ventana->webInforme;
    // The script gives the centre of the element and the width of the viewport, in page
    // coordinates, or null when nothing matches. It scrolls only if the element is cut off above
    // or below, and then measures again, since the first rectangle no longer holds.
    const QString lugar =
        QStringLiteral("(function(s){var e=document.querySelector(s);if(!e)return null;var b=e.getBoundingClientRect();"
                       "if(b.top<0||b.bottom>window.innerHeight){e.scrollIntoView({block:'nearest'});b=e.getBoundingClientRect();}"
                       "return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})(%1)")
            .arg(WebHTMLDocument::literal(selector));
    // A press near the window's own corner makes it the active child before the page gets its
    // click; with two reports open, the page events follow the active one.
    QTest::mouseClick(ventana, Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    ASSERT_TRUE(Paseo::clicEnPagina(web, lugar)) << selector.toStdString();
}

// The progress window while it shows; null when none is up.
frmBarra* barraVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<frmBarra*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Reports from earlier runs stay open and are counted too, so tests take the number before
// pressing the button and wait for one more.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

// Reads the report file on disk, not what a window shows. Each report writes the same file again,
// so this is the page of the latest run, whichever window is active. Empty when the file cannot be
// opened.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Opens a copy of the template farm, so the rows a test adds stay in that copy. The one analysis
// is dated from today's date, not a fixed day, to keep it in the last interval of the default
// period whenever the test runs.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Dron.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    const QDate hoy = QDate::currentDate();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, Potasio) VALUES (0, ?, 6.5, 12, 1)"),
        {hoy.addDays(-1)});
}

// Accepts the period dialog with the values it opens with. It serves one appearance, so each run
// of the report registers it again before pressing the button.
void periodoAceptado(Paseo& p)
{
    p.alAparecer(QStringLiteral("frmPeriodoInforme"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtNumeroPeriodos);
        Paseo::clic(d->cmdAceptar);
    });
}

TEST(PaseoInformeDron, ElPeriodoYElPotreroDanLaPaginaDelDron)
{
    Paseo p;
    abrirFinca(p);
    periodoAceptado(p);
    p.alAparecer(QStringLiteral("frmInformeDron"), [](QWidget* w) {
        ASSERT_NE(qobject_cast<frmInformeDron*>(w), nullptr);
        // The progress window came up first, at 0; the dialog stands over it.
        frmBarra* barra = barraVisible();
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(barra->valor(), 0);
        EXPECT_EQ(w->parentWidget(), barra);
        Paseo::captura(QStringLiteral("dron-potrero"), w);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    const int antes = informes();
    p.pulsar(506);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Dron por tiempo</H2>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("id='Fila3'")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<TD>12</TD>")));
    Paseo::captura(QStringLiteral("dron-pagina"));

    // The protein row, clicked in its last interval, charts over every
    // interval: yesterday's 12 in the last, 0 elsewhere.
    frmInforme* informe = ultimoInforme();
    ASSERT_NE(informe, nullptr);
    // Fila3 is the protein row, and its last cell belongs to the interval that holds yesterday.
    clicEnPagina(informe, QStringLiteral("#Fila3 td:last-child"));
    ASSERT_TRUE(Paseo::esperar([] { return graficos().size() == 1; }));
    frmGraficas* g = graficos().front();
    EXPECT_TRUE(g->windowTitle().contains(QStringLiteral("Proteina"))) << g->windowTitle().toStdString();
    // The header row has one th that is no interval, hence the minus one.
    const int intervalos = script(informe->webInforme, QStringLiteral("document.querySelectorAll('#Desde th').length - 1")).toInt();
    ASSERT_GT(intervalos, 0);
    const ContenidoGrafico& c = g->MyChart->Content();
    ASSERT_EQ(c.series.size(), 1u);
    ASSERT_EQ(int(c.series[0].puntos.size()), intervalos) << "one point per interval";
    EXPECT_EQ(c.series[0].puntos.back().valor, 12);
    // Stops before the last point, which was checked above as the one with the 12.
    for (int i = 0; i + 1 < intervalos; ++i)
        EXPECT_EQ(c.series[0].puntos[size_t(i)].valor, 0) << i;
    EXPECT_EQ(c.ejeX.titulo, QStringLiteral("Periodo"));
    // Five hyphens fit two dates with two each and one more between them.
    EXPECT_EQ(c.series[0].puntos.front().argumento.toString().count(u'-'), 5)
        << "each point spans its interval's first and last day";
    Paseo::captura(QStringLiteral("dron-fila-proteina"), WindowManager::marco(g));
}

// Two report windows: the one the farmer activates is the one whose page
// the main window's page events act on.
TEST(PaseoInformeDron, LaVentanaActivadaEsLaDeLosEventosDePagina)
{
    Paseo p;
    abrirFinca(p);
    // Runs the whole report once and returns its window, with the page already loaded.
    auto abrir = [&p] {
        periodoAceptado(p);
        p.alAparecer(QStringLiteral("frmInformeDron"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
        const int antes = informes();
        p.pulsar(506);
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
        // Loaded before the next report writes the page file again.
        frmInforme* v = ultimoInforme();
        EXPECT_TRUE(v && v->webInforme->esperarCarga());
        return v;
    };
    frmInforme* primero = abrir();
    // A second analysis the same day: the second page averages 16.
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, Potasio) VALUES (0, ?, 6.5, 20, 1)"),
        {QDate::currentDate().addDays(-1)});
    frmInforme* segundo = abrir();
    ASSERT_NE(primero, nullptr);
    ASSERT_NE(segundo, nullptr);
    ASSERT_NE(primero, segundo);

    // Going back to the first window is the point of the third case: it must chart 12 again,
    // although the page file now holds the second report, with (12 + 20) / 2 = 16.
    const std::pair<frmInforme*, double> casos[] = {{primero, 12}, {segundo, 16}, {primero, 12}};
    for (const auto& [ventana, esperado] : casos) {
        // Charts from earlier cases stay open, so the new one is found as the chart missing from
        // this list.
        const QList<frmGraficas*> antes = graficos();
        clicEnPagina(ventana, QStringLiteral("#Fila3 td:last-child"));
        EXPECT_EQ(PaginaSeguida::actual(), ventana->webInforme->Document());
        frmGraficas* nuevo = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            for (frmGraficas* g : graficos())
                if (!antes.contains(g))
                    nuevo = g;
            return nuevo != nullptr;
        }));
        const ContenidoGrafico& c = nuevo->MyChart->Content();
        ASSERT_EQ(c.series.size(), 1u);
        EXPECT_EQ(c.series[0].puntos.back().valor, esperado) << (ventana == primero ? "first" : "second");
    }
}

// Cancelar in the paddock dialog runs the report all the same: over every
// paddock before any was accepted, over the paddock accepted last after.
TEST(PaseoInformeDron, CancelarElPotreroCorreConElUltimoAceptado)
{
    Paseo p;
    abrirFinca(p);
    // Runs the report with the given button of the paddock dialog and returns the page's text.
    // With no potrero named, the tree is left as the dialog shows it.
    const auto correr = [&p](const QString& boton, const QString& potrero = {}) {
        periodoAceptado(p);
        p.alAparecer(QStringLiteral("frmInformeDron ") + boton, [boton, potrero](QWidget* w) {
            auto* d = qobject_cast<frmInformeDron*>(w);
            ASSERT_NE(d, nullptr);
            if (!potrero.isEmpty()) {
                // The search goes down through the tree because a paddock can hang from another.
                // Exactly one match is required, or the click could land on the wrong one.
                const auto items = d->Arbol()->findItems(potrero, Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(items.size(), 1);
                // The item's rectangle is in viewport coordinates, so the click goes to the
                // viewport and not to the tree itself.
                QTest::mouseClick(d->Arbol()->viewport(), Qt::LeftButton, {},
                                  d->Arbol()->visualItemRect(items.front()).center());
            }
            Paseo::clicBoton(boton, w);
        });
        const int antes = informes();
        p.pulsar(506);
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; })) << boton.toStdString();
        frmInforme* v = ultimoInforme();
        EXPECT_TRUE(v && v->webInforme->esperarCarga());
        return pagina();
    };
    // Must come before any run that accepts: from then on, Cancelar uses the accepted paddock.
    EXPECT_TRUE(correr(QStringLiteral("Cancelar")).contains(QStringLiteral("<TD>12</TD>")));

    // Gives the tree an item named Alto to pick; the analysis below gives that paddock its own
    // protein figure.
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (7, 'Alto', NULL, -1)"));
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, Potasio) VALUES (7, ?, 6.5, 30, 1)"),
        {QDate::currentDate().addDays(-1)});
    // The mean over both is (12 + 30) / 2 = 21, a figure neither paddock has alone, so it tells
    // this case from the next two.
    EXPECT_TRUE(correr(QStringLiteral("Cancelar")).contains(QStringLiteral("<TD>21</TD>")));  // both paddocks
    EXPECT_TRUE(correr(QStringLiteral("Aceptar"), QStringLiteral("Alto")).contains(QStringLiteral("<TD>30</TD>")));
    // Nothing is picked this time, and the page still shows Alto's 30 rather than 21: the accepted
    // choice outlives its dialog.
    EXPECT_TRUE(correr(QStringLiteral("Cancelar")).contains(QStringLiteral("<TD>30</TD>")));
}

}  // namespace
