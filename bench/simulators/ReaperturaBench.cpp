// A saved analysis reopened on the generator's farm, as a selector's
// double-click does it: its page shown in a new report window and loaded
// in the real browser, filled in one write and recomputed. One kind of
// each family, the ration pages with their six feed rows; each must stay
// within 1 s.
#include "support/EntornoBench.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "simulators/AnalisisSimulador.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/EventosSimulador.h"
#include "simulators/GuardarAnalisis.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using AnalisisSimulador::Familia;

namespace {

// One page kind to measure. Guardar fills in id when it stores the case, and BM_ReabrirAnalisis
// needs that id, so a case must be stored before it is reopened.
struct Caso {
    const char* nombre;
    Familia familia;
    QString tipo;
    QStringList ajenos;  // the family's ids the page lacks
    // Pairs of box id and text, laid over the blank ids of the family.
    std::vector<std::pair<QString, QString>> textos;
    qint32 id = 0;
};

// Takes the page's own boxes by value and appends the six feed rows to them. With two boxes and
// six columns the result has 2 + 6 × (2 + 6) = 50 pairs.
std::vector<std::pair<QString, QString>> Filas(std::vector<std::pair<QString, QString>> v,
                                               const QStringList& columnas)
{
    for (int i = 0; i < 6; ++i) {
        v.emplace_back(u"txtAlimento[%1]"_s.arg(i), u"Alimento %1"_s.arg(i + 1));
        v.emplace_back(u"txtKgAlimento[%1]"_s.arg(i), u"0.5"_s);
        // A column comes with its bracket open, so "txtMs[" becomes "txtMs[0]" in the first row.
        // The figure grows with the row, from 10 in the first to 15 in the sixth.
        for (const QString& c : columnas)
            v.emplace_back(c + QString::number(i) + u']', QString::number(10 + i));
    }
    return v;
}

// Handed out by mutable reference because main stores each case through it and the benchmark later
// reads the ids from the same objects.
std::vector<Caso>& Casos()
{
    // The initialisers stop before id, which keeps its default of 0 until the case is saved. The
    // position in this list is the benchmark's argument.
    static std::vector<Caso> c = {
        {"Nutricional", Familia::Nutricional, u"BromatologicoLechePastoreo"_s, {},
         Filas({{u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"2"_s}},
               {u"txtMs["_s, u"txtPc["_s, u"txtPp["_s, u"txtFDN["_s, u"txtFDA["_s, u"txtEnergia["_s})},
        {"Mineral", Familia::Mineral, u"MineralVacaLecha"_s, {u"txtPesoAnimal"_s},
         Filas({{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"2"_s}},
               {u"txtMs["_s, u"txtCa["_s, u"txtP["_s, u"txtMg["_s, u"txtK["_s, u"txtCu["_s})},
        {"CO2Leche", Familia::CO2, u"CO2Leche"_s, {u"txtKgCO2"_s, u"txtArea"_s},
         {{u"txtKgCO2M2"_s, u"0.3"_s}, {u"txtM2"_s, u"10000"_s}, {u"txtAno"_s, u"365"_s},
          {u"txtKgsCO2AnoArboles"_s, u"5000"_s}, {u"txtPorcentajeVacasProduccion"_s, u"80"_s},
          {u"txtAreaHectareas"_s, u"10"_s}, {u"txtPesoVacaKg"_s, u"50"_s}, {u"txtProduccionLecheLt"_s, u"2"_s},
          {u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s}}},
        {"AforoCargaLeche", Familia::Aforo, u"AforoCargaLeche"_s, {},
         {{u"txtDiasPastoreo"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtArea"_s, u"10000"_s},
          {u"txtAforoMetro"_s, u"2"_s}, {u"txtPesoAnimal"_s, u"60"_s}, {u"txtProduccionAnimal"_s, u"2"_s},
          {u"txtMateriaSeca"_s, u"20"_s}, {u"txtSuplementacion"_s, u"10"_s}}},
    };
    return c;
}

// Each case stored once, as its page's save stores it.
bool Guardar(Caso& c)
{
    PaginaModelo p;
    // The family's ids go in blank first and the example texts after them, so boxes without an
    // example are still part of the page.
    for (const QString& id : AnalisisSimulador::IdsDe(c.familia))
        if (!c.ajenos.contains(id))
            p.poner(id, true, QString());
    for (const auto& [id, texto] : c.textos)
        p.poner(id, true, texto);
    if (!AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 1, c.tipo).guardado)
        return false;
    // The save writes the new analysis's id into the page model, so it is read back from there. A
    // missing or non-numeric text converts to 0 and counts as a failure.
    c.id = p.texto(u"hdnIdAnalisis"_s).toInt();
    return c.id > 0;
}

// Deletes the report windows at once, so that windows do not pile up from one iteration to the
// next.
void Cerrar()
{
    // topLevelWidgets returns its own list, so deleting a window does not alter the list being
    // walked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmInforme*>(w))
            delete w;
    // Events left over from the closing run here, while the caller has the clock stopped, and not
    // inside the next timed opening.
    QCoreApplication::processEvents();
}

// Times AbrirAnalisis alone; the check of the filled page and the closing of the window happen
// with the clock paused.
void BM_ReabrirAnalisis(benchmark::State& state)
{
    const Caso& c = Casos()[size_t(state.range(0))];
    state.SetLabel(c.nombre);
    for (auto _ : state) {
        GuardarAnalisis::AbrirAnalisis(c.familia, c.id);
        state.PauseTiming();
        // Shown, filled: the page names the analysis.
        WebBrowser* web = ComandosSimulador::UltimaPagina();
        // With no last page, e stays null and the same test reports it, so a missing page, a
        // missing box and a wrong id all end the run alike.
        const HTMLElementPtr e = web ? web->Document()->getElementById(u"hdnIdAnalisis"_s) : nullptr;
        if (!e || e->value() != QString::number(c.id)) {
            state.SkipWithError("la página no se llenó");
            Cerrar();
            return;
        }
        Cerrar();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to be set
    // earlier. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs shared OpenGL contexts, and the attribute only takes effect if set before
    // the application is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + u"/veskarol-bench-reapertura-XXXXXX"_s);
    abrirCopiaFinca(dir, argc, argv);
    std::printf("Animales presentes: %lld\n",
                FarmHandles::farmConnection()->scalar(u"SELECT count(*) FROM Animales WHERE Presente <> 0"_s).toLongLong());
    EventosSimulador::Instalar();
    // All the cases are stored before any benchmark is registered; one failure ends the program
    // with code 1 and nothing is measured.
    for (Caso& c : Casos())
        if (!Guardar(c)) {
            std::fprintf(stderr, "No se pudo guardar el análisis %s\n", c.nombre);
            return 1;
        }
    // Registered here and not by macro, so that the number of arguments follows the size of
    // Casos().
    auto* b = benchmark::RegisterBenchmark("ReabrirAnalisis", BM_ReabrirAnalisis);
    for (int i = 0; i < int(Casos().size()); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
