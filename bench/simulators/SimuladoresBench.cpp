// The simulator pages in the real browser (the written ones, the herd CO2
// balance sheets and the ration and mineral pages of the program folder): each kind's whole recalculation
// (one read of its ids, the chain, one write of the changed texts) and the
// time from a real Enter released in a box to the page written. Each page is
// filled with its worked example first, so every step writes.
#include "core/Reloj.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "simulators/EventosSimulador.h"
#include "simulators/PaginasHuellaCO2.h"
#include "simulators/PaginasSimulador.h"
#include "simulators/RecalculoSimulador.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One simulator page with its worked example. entrada must also be a key of valores, because
// BM_Recalculo looks its text up with at(), which throws on a missing key.
struct Pagina {
    const char* nombre;
    QStringList lineas;
    // Being a map, it is walked in the order of the ids, so the boxes are filled in that order and
    // not as listed below.
    std::map<QString, QString> valores;
    QString entrada;  // the box the Enter is released in
};

// A page as it ships in the program folder.
QStringList Fija(const QString& archivo)
{
    // The folder is fixed when the bench is built. A file that cannot be opened gives no lines,
    // and the page is then written empty, without its entry box.
    QFile f(QStringLiteral(VESKAROL_BENCH_SHARE_DIR) + u'/' + archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// Built on the first call, which comes from inside a benchmark when the application already
// exists. The position in the list is the benchmark argument, so the list must hold kTipos
// entries; a new page needs both changed.
std::vector<Pagina>& Paginas()
{
    static std::vector<Pagina> p = {
        {"ProdLeche", PaginasSimulador::PaginaLeche(QDate(2024, 3, 1)),
         {{u"txtInterparto"_s, u"365"_s}, {u"txtDiasSecos"_s, u"65"_s}, {u"txtInventarioPromedioVacas1"_s, u"200"_s},
          {u"txtPromocionA150Dias"_s, u"2"_s}, {u"txtDiasEnProduccion"_s, u"240"_s}},
         u"txtDiasSecos"_s},
        {"ProdCarne", PaginasSimulador::PaginaCarne(),
         {{u"txtNacidosVivosPorParto"_s, u"1.5"_s}, {u"txtMortalidadPredestete"_s, u"10"_s},
          {u"txtPorcentajeDescarteCrias"_s, u"5"_s}, {u"txtPartosHembraPorAno"_s, u"1.2"_s},
          {u"txtAnosHembraAcumulados"_s, u"100"_s}, {u"txtGananciaDiaria"_s, u"200"_s}, {u"txtEdadDestete"_s, u"60"_s},
          {u"txtPesoNacimiento"_s, u"3.5"_s}},
         u"txtPesoNacimiento"_s},
        {"Reproduccion", PaginasSimulador::PaginaReproduccion(QDate(2024, 3, 1)),
         {{u"txtIntervaloPartoServicio"_s, u"60"_s}, {u"txtIntervaloServicioConcepcion"_s, u"25"_s},
          {u"txtPartosVacasGestación"_s, u"150"_s}, {u"txtTasaDescarte"_s, u"20"_s}, {u"txtAnosVaca"_s, u"100"_s},
          {u"txtEdadAptaNovillas"_s, u"8"_s}, {u"txtEdadConcepcionNovillas"_s, u"10"_s},
          {u"txtPartosNovillasGestacion"_s, u"150"_s}, {u"txtAnosNovilla"_s, u"30"_s}},
         u"txtAnosNovilla"_s},
        {"CapCarga", PaginasSimulador::PaginaCapacidadCarga(true),
         {{u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtArea"_s, u"10000"_s},
          {u"txtAforoMetro"_s, u"2"_s}, {u"txtPerdidaPastoreo"_s, u"10"_s}, {u"txtPerdidaMalezas"_s, u"5"_s},
          {u"txtPerdidaClima"_s, u"5"_s}, {u"txtPesoAnimal"_s, u"60"_s}, {u"txtProduccionAnimal"_s, u"2"_s},
          {u"txtMateriaSeca"_s, u"20"_s}, {u"txtSuplementacion"_s, u"10"_s}},
         u"txtSuplementacion"_s},
        {"CapCargaCarne", PaginasSimulador::PaginaCapacidadCarga(false),
         {{u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtArea"_s, u"10000"_s},
          {u"txtAforoMetro"_s, u"2"_s}, {u"txtPesoAnimal"_s, u"30"_s}, {u"txtProduccionAnimal"_s, u"150"_s},
          {u"txtMateriaSeca"_s, u"25"_s}},
         u"txtMateriaSeca"_s},
        {"CaptacionCO2", PaginasSimulador::PaginaCaptacionCO2(false), {{u"txtKgCO2"_s, u"0.5"_s}}, u"txtKgCO2"_s},
        {"Ceba", PaginasSimulador::PaginaCeba(),
         {{u"txtArea"_s, u"10"_s}, {u"txtCapacidadCarga"_s, u"5"_s}, {u"txtMortalidad"_s, u"2"_s},
          {u"txtPesoInicialReal"_s, u"20"_s}, {u"txtPesoFinalDeseado"_s, u"40"_s},
          {u"txtGananciaDiariaPeso"_s, u"200"_s}, {u"txtTiempoMuertoCiclo"_s, u"10"_s},
          {u"txtValorKgCompra"_s, u"5"_s}, {u"txtValorKgVenta"_s, u"6"_s}, {u"txtCostoVariableNovillo"_s, u"30"_s},
          {u"txtCostosFijosAsignables"_s, u"1000"_s}, {u"txtCostosFijos"_s, u"2000"_s}},
         u"txtCostosFijos"_s},
        {"Poblacion", PaginasSimulador::PaginaPoblacion(),
         {{u"txtVacaInvActual"_s, u"100"_s}, {u"txtTD"_s, u"20"_s}, {u"txtNovVientreInvActual"_s, u"15"_s}},
         u"txtTD"_s},
        // The pages of the program folder, two feed rows filled.
        {"NutricionMineralesLeche", Fija(u"NutricionalMineralesLeche.html"_s),
         {{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
          {u"txtMs[0]"_s, u"18"_s}, {u"txtCa[0]"_s, u"0.5"_s}, {u"txtCu[0]"_s, u"8"_s},
          {u"txtAlimento[1]"_s, u"Avena"_s}, {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s},
          {u"txtCa[1]"_s, u"0.8"_s}},
         u"txtLitros"_s},
        {"NutricionLecheEstabulado", Fija(u"NutricionalLecheEstabulado.html"_s),
         {{u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"1.337"_s}, {u"txtPorGrasa"_s, u"6"_s},
          {u"txtPorProteina"_s, u"5"_s}, {u"txtDiasLactancia"_s, u"70"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
          {u"txtMs[0]"_s, u"18"_s}, {u"txtPc[0]"_s, u"20"_s}, {u"txtEnergia[0]"_s, u"6"_s},
          {u"txtAlimento[1]"_s, u"Heno"_s}, {u"txtKgAlimento[1]"_s, u"0.47"_s}, {u"txtMs[1]"_s, u"88"_s},
          {u"txtPc[1]"_s, u"18"_s}, {u"txtEnergia[1]"_s, u"7.5"_s}},
         u"txtLts"_s},
        // The herd CO2 balance sheets with their worked figures.
        {"ArbolCO2Carne", PaginasHuellaCO2::Pagina(u"ArbolCO2Carne"_s),
         {{u"txtKgCO2M2"_s, u"0.3"_s}, {u"txtDiasPastoreo"_s, u"30"_s}, {u"txtDiasRecuperacion"_s, u"35"_s},
          {u"txtAreaHectareas"_s, u"20"_s}, {u"txtPesoVacaKg"_s, u"450"_s}, {u"txtGDPCria"_s, u"0.8"_s},
          {u"txtPorcentajeSuplemento"_s, u"10"_s}, {u"txtPorcentajePC"_s, u"12"_s},
          {u"txtKgsCO2AnoArboles"_s, u"5000"_s}},
         u"txtAreaHectareas"_s},
        {"ArbolCO2Leche", PaginasHuellaCO2::Pagina(u"ArbolCO2Leche"_s),
         {{u"txtKgCO2M2"_s, u"0.3"_s}, {u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s},
          {u"txtAreaHectareas"_s, u"10"_s}, {u"txtPesoVacaKg"_s, u"50"_s}, {u"txtProduccionLecheLt"_s, u"2"_s},
          {u"txtPorcentajeSuplemento"_s, u"20"_s}, {u"txtPorcentajeVacasProduccion"_s, u"80"_s},
          {u"txtPorcentajePC"_s, u"14"_s}, {u"txtKgsCO2AnoArboles"_s, u"5000"_s}},
         u"txtAreaHectareas"_s},
        {"ArbolCO2DobleProposito", PaginasHuellaCO2::Pagina(u"ArbolCO2DobleProposito"_s),
         {{u"txtKgCO2M2"_s, u"0.3"_s}, {u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s},
          {u"txtAreaHectareas"_s, u"10"_s}, {u"txtPesoVacaKg"_s, u"50"_s}, {u"txtPesoPromedioCria"_s, u"15"_s},
          {u"txtProduccionLecheLt"_s, u"1.5"_s}, {u"txtGDPCria"_s, u"0.15"_s},
          {u"txtPorcentajeSuplemento"_s, u"20"_s}, {u"txtPorcentajeVacasProduccion"_s, u"60"_s},
          {u"txtCriaHembrasAno"_s, u"1.5"_s}, {u"txtPorcentajePC"_s, u"14"_s},
          {u"txtKgsCO2AnoArboles"_s, u"5000"_s}},
         u"txtAreaHectareas"_s},
    };
    return p;
}

// Both point at objects that live in main and are set there before the benchmarks run; Cargar uses
// them unchecked.
QTemporaryDir* g_dir = nullptr;
WebBrowser* g_web = nullptr;

// Runs the event loop until listo holds or more than ms milliseconds have passed. The condition is
// tested before the first event is processed, so one that already holds returns at once.
bool esperar(const std::function<bool()>& listo, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!listo()) {
        // Looked at only after the condition has failed, so a result that arrives in the last
        // round still counts as a success.
        if (t.elapsed() > ms)
            return false;
        // Each round handles events for about 5 ms at most, so the condition and the time limit
        // are tested again soon, even when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The page loaded in the browser with its example typed in (by script: the
// measure is of the recalculation, not of the typing).
HTMLDocumentPtr Cargar(const Pagina& p)
{
    // All the pages share this one file. Opening it for writing empties it, so nothing of the
    // previous page remains.
    const QString ruta = g_dir->path() + u"/Reporte.htm"_s;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(p.lineas.join(u"\r\n"_s).toUtf8());
    // Closed before navigating, so that the whole text is on disk when the browser reads it.
    f.close();
    g_web->Navigate(u"file://"_s + ruta);
    if (!g_web->esperarCarga())
        return nullptr;
    HTMLDocumentPtr doc = g_web->Document();
    // An id the page does not have is passed over without an error.
    for (const auto& [id, valor] : p.valores)
        if (HTMLElementPtr e = doc->getElementById(id))
            e->setValue(valor);
    // The example goes in first and the page is followed afterwards. The Enter benchmark depends
    // on this step, since it waits for a recalculation that only its key press asks for.
    PaginaSeguida::asignar(doc);
    EventosSimulador::Seguir(doc);
    return doc;
}

// Times RecalcularArbol called directly on the loaded page, with no key event or event loop wait
// in the figure. Loading the page stays outside the loop, and preparing the box is done with the
// clock paused.
void BM_Recalculo(benchmark::State& state)
{
    const Pagina& p = Paginas()[size_t(state.range(0))];
    state.SetLabel(p.nombre);
    const HTMLDocumentPtr doc = Cargar(p);
    if (!doc) {
        state.SkipWithError("la página no cargó");
        return;
    }
    for (auto _ : state) {
        // A changed box each time, so the write is never empty.
        state.PauseTiming();
        // Fetched again in each iteration with the clock stopped, so the lookup is not part of the
        // figure.
        const HTMLElementPtr e = doc->getElementById(p.entrada);
        if (!e) {
            state.SkipWithError("la página no tiene su casilla");
            return;
        }
        e->setValue(QString::number(int(state.iterations() % 7) + 1) + p.valores.at(p.entrada));
        state.ResumeTiming();
        RecalculoSimulador::RecalcularArbol(doc, QString(), QString());
    }
}

// Times the whole way from the key press to the finished recalculation, including the event
// processing between them. Nothing is paused, so the loop holds only the key and the wait.
void BM_EnterHastaPaginaEscrita(benchmark::State& state)
{
    const Pagina& p = Paginas()[size_t(state.range(0))];
    state.SetLabel(p.nombre);
    const HTMLDocumentPtr doc = Cargar(p);
    if (!doc) {
        state.SkipWithError("la página no cargó");
        return;
    }
    // A browser view can hand its keyboard focus to an inner widget. The key must go to that
    // widget to reach the page; without a proxy the view itself receives it.
    QWidget* destino = g_web->focusProxy() ? g_web->focusProxy() : g_web;
    auto* web = dynamic_cast<WebHTMLDocument*>(doc.get());
    // The key goes to whichever element has the focus in the page, so the entry box is focused
    // before the first Enter. The id passes through literal to become a script string.
    web->evaluar(u"document.getElementById(%1).focus()"_s.arg(WebHTMLDocument::literal(p.entrada)));
    g_web->window()->activateWindow();
    for (auto _ : state) {
        // Read before the key is sent. A recalculation that finishes within keyClick has already
        // raised the counter, and the wait below then ends at once.
        const int antes = RecalculoSimulador::Corridas();
        QTest::keyClick(destino, Qt::Key_Return);
        // Uses the default limit of 5 seconds; past it the page is reported as failed and its
        // remaining iterations are dropped.
        if (!esperar([&] { return RecalculoSimulador::Corridas() > antes; })) {
            state.SkipWithError("el Enter no recalculó la página");
            return;
        }
    }
}

// The kinds are registered before main, when the pages cannot be built yet.
constexpr int kTipos = 13;

// Gives one run to each index from 0 to 12. The benchmarks index Paginas() without a bounds check,
// so kTipos must not exceed the number of pages.
void Todas(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < kTipos; ++i)
        b->Arg(i);
}

}  // namespace

BENCHMARK(BM_Recalculo)->Apply(Todas)->Unit(benchmark::kMillisecond);
// The count is fixed at 20, so the library does not repeat the benchmark to find a suitable number
// of iterations.
BENCHMARK(BM_EnterHastaPaginaEscrita)->Apply(Todas)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opens no farm: the pages come from the page builders and the program folder, and their figures
// from the examples above.
int main(int argc, char** argv)
{
    // Must come before the application is built, which is when Qt reads it. A platform chosen by
    // the caller is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine requires this attribute, and it must be set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application and before the browser. Locals are destroyed in reverse
    // order, so the browser goes first, then the folder with the page it had loaded, then the
    // application.
    QTemporaryDir dir;
    g_dir = &dir;
    WebBrowser web;
    web.resize(1200, 700);
    // Shown before the benchmarks because the Enter benchmark activates this window and sends it a
    // real key.
    web.show();
    g_web = &web;
    // Installed before any page is loaded, since Cargar goes on to follow the events of each page.
    EventosSimulador::Instalar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
