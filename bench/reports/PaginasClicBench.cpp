// Clicks on pages in the real browser, from the click to the chart window
// shown: a totals header of the inventory listing of a large farm (every
// present animal, the page's data tables read in one call) and a row of a
// report by time.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/ui/ChartControl.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/ListadosPoblacion.h"
#include "reports/pagina/EventosPaginas.h"
#include "support/EntornoBench.h"
#include "support/ListadoSinPantalla.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The farm's last day. SinPantalla reads it while the listing is made, so main sets it before
// calling PasosListados.
QDate g_final;
// Does not own the browser, which is a local of main; it is valid from the assignment there until
// main returns.
WebBrowser* g_web = nullptr;
QString g_carpeta;

// Answers the listing's two period steps from g_final, so the listing can be written with nobody
// at the screen.
struct SinPantalla : ListadoSinPantalla {
    void PeriodoProyeccion(basListados::EstadoListado& e) override
    {
        // One year with both ends included: for a last day of 2024-12-31, going back a year gives
        // 2023-12-31 and adding a day gives 2024-01-01.
        basFunciones::GuardarFechasListados(g_final, g_final.addYears(-1).addDays(1), g_final);
        e.bVerFiltro = false;
    }
    void PeriodoContable(basListados::EstadoListado& e) override { PeriodoProyeccion(e); }
};

// Polls a condition while keeping the event loop running, which page and window work on this
// thread depends on. The condition is tested first, so one already true returns without handling
// events; after more than ms milliseconds the answer is false.
bool esperar(const std::function<bool()>& listo, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!listo()) {
        if (t.elapsed() > ms)
            return false;
        // Spends at most about 5 ms on pending events before the condition is tested again.
        // AllEvents does not wait for new ones, so a change is noticed quickly and adds little to
        // the measured time.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Loads a page and makes it the followed one, or returns null when the load does not succeed
// within 120 seconds. Callers must test for null before looking up elements.
HTMLDocumentPtr cargar(const QString& ruta)
{
    // The third slash of the file URL comes from the path itself, so ruta has to be absolute.
    g_web->Navigate(u"file://"_s + ruta);
    // A listing of every present animal is a page of several megabytes.
    if (!g_web->esperarCarga(120000))
        return nullptr;
    HTMLDocumentPtr doc = g_web->Document();
    // main installs a receptor that ties pagina::Eventos() to the followed document, so it must be
    // in place before this call.
    PaginaSeguida::asignar(doc);
    return doc;
}

// Finds the first loaded chart window that is visible. Null means "not yet" to the wait in
// medirClic.
frmGraficas* graficoVisible()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
            return g;
    return nullptr;
}

// One click on the element: the page's events, the chart, its window shown.
void medirClic(benchmark::State& state, const HTMLDocumentPtr& doc, const HTMLElementPtr& e)
{
    for (auto _ : state) {
        HTMLEvent ev;
        ev.type = u"click"_s;
        ev.srcElement = e;
        // The event is built by hand and given straight to the page's handler, so the time covers
        // the handler and the chart but not the browser's own delivery of a mouse click.
        pagina::Eventos().onclick(ev);
        // The wait belongs to the measured time, which ends when the window is visible. A timeout
        // marks the benchmark as failed and leaves the loop.
        if (!esperar([] { return graficoVisible() != nullptr; })) {
            state.SkipWithError("no se abrió el gráfico");
            return;
        }
        // Reading the result and closing the window are kept out of the measurement.
        state.PauseTiming();
        // Assigned anew in every pass, so the counter reports the points in the first series of
        // the last chart.
        state.counters["puntos"] = double(graficoVisible()->MyChart->Content().series.at(0).puntos.size());
        // Without this the next pass would find the old window on its first test and stop the
        // clock too early.
        WindowManager::instancia().descargar(graficoVisible());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    (void)doc;
}

void BM_OcurrenciasInventario(benchmark::State& state)
{
    const HTMLDocumentPtr doc = cargar(basListados::RutaInforme());
    // evaluar is called on the concrete class. A failed load and a document of another class both
    // end as null here and skip the benchmark.
    auto* web = doc ? dynamic_cast<WebHTMLDocument*>(doc.get()) : nullptr;
    if (!web) {
        state.SkipWithError("la página del inventario no cargó");
        return;
    }
    // Looks for the header by its text, among the th elements whose id starts with totalColumna,
    // so the benchmark does not depend on the column's position. No match leaves the id empty, and
    // the benchmark is skipped with an error.
    const QString id = web->evaluar(uR"((function(){var es=document.querySelectorAll('th[id^=totalColumna]');
for(var i=0;i<es.length;i++)if(es[i].innerText.trim()==='Sexo')return es[i].id;return '';})())"_s)
                           .toString();
    const HTMLElementPtr e = id.isEmpty() ? nullptr : doc->getElementById(id);
    if (!e) {
        state.SkipWithError("el inventario no tiene la columna Sexo");
        return;
    }
    state.counters["filas"] = double(doc->filasTablas(u"tablaDatos"_s, {0}).size());
    medirClic(state, doc, e);
}

// Writes a small report page by hand, with 12 months across and 40 indicator rows, so the click is
// measured without generating a report. The rows Desde and Hasta carry the first and last day of
// each column's period.
void BM_FilaInforme(benchmark::State& state)
{
    const QString ruta = g_carpeta + u"/Informe.htm"_s;
    QString html = u"<html><body><table><tr id='Desde'><td>Periodo</td>"_s;
    QString hasta = u"<tr id='Hasta'><td></td>"_s;
    for (int m = 1; m <= 12; ++m) {
        html += u"<td>%1</td>"_s.arg(QDate(2024, m, 1).toString(u"MMM-dd-yyyy"_s));
        // The last day of a month is the day before the next one starts: for m = 2, 2024-02-01
        // becomes 2024-03-01 and then 2024-02-29.
        hasta += u"<td>%1</td>"_s.arg(QDate(2024, m, 1).addMonths(1).addDays(-1).toString(u"MMM-dd-yyyy"_s));
    }
    html += u"</tr>"_s + hasta + u"</tr>"_s;
    for (int f = 1; f <= 40; ++f) {
        // A single arg call replaces both %1 markers, so row 27 gets the id Fila27 and the label
        // Indicador 27.
        html += u"<tr id='Fila%1'><td>&nbsp;&nbsp;Indicador %1</td>"_s.arg(f);
        for (int m = 1; m <= 12; ++m)
            html += u"<td id='c%1_%2'>%3</td>"_s.arg(f).arg(m).arg(f * 100 + m);
        html += u"</tr>"_s;
    }
    html += u"</table></body></html>"_s;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no se pudo escribir la página");
        return;
    }
    f.write(html.toUtf8());
    // Closing flushes the buffered text to disk; the browser must find the whole page when it
    // loads it.
    f.close();
    const HTMLDocumentPtr doc = cargar(ruta);
    // Row 27, month 5, a cell whose text is 27 * 100 + 5 = 2705.
    const HTMLElementPtr e = doc ? doc->getElementById(u"c27_5"_s) : nullptr;
    if (!e) {
        state.SkipWithError("la página del informe no cargó");
        return;
    }
    medirClic(state, doc, e);
}

}  // namespace

// Real time is reported because part of the work can happen outside the main thread, where its CPU
// time would miss it.
BENCHMARK(BM_OcurrenciasInventario)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FilaInforme)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv)
{
    // Only a default: a value already in the environment wins. It must be set before QApplication
    // is constructed, since that is when the platform plugin is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt requires this attribute before the application object exists, and Qt WebEngine relies on
    // it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + u"/veskarol-bench-clic-XXXXXX"_s);
    g_carpeta = dir.path();
    abrirCopiaFinca(dir, argc, argv);
    auto c = FarmHandles::database()->connection();
    g_final = ultimoDiaFinca(*c);
    // Static, so the pointer handed to instalarVentanas stays valid for the rest of the program.
    static SinPantalla pantalla;
    basListados::instalarVentanas(&pantalla);
    basListados::poblacion::RegistrarEscritoresPoblacion();
    // The inventory listing of every present animal, written once.
    const basListados::Fin fin = basListados::PasosListados(1);
    std::printf("Inventario: %s\n", fin == basListados::Fin::Mostrado ? "escrito" : "no escrito");
    std::fflush(stdout);

    WebBrowser web;
    web.resize(1200, 700);
    web.show();
    g_web = &web;
    PaginaSeguida::setReceptor([](const HTMLDocumentPtr& d) {
        if (d)
            d->setEventos(&pagina::Eventos());
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The receptor is removed first and the followed page released next, while the browser that
    // supplied the document still exists.
    PaginaSeguida::setReceptor({});
    PaginaSeguida::asignar(nullptr);
    FarmHandles::closeFarm();
    return 0;
}
