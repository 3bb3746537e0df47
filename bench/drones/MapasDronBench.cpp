// A 4000 × 3000 drone photo from its file to each painted map window (aim:
// within 1 s); a mineral option change, 40 000 cells with 13 estimates each
// (aim: within 0.2 s); 1 000 steps of the baseline calibration (aim:
// within 2 s).

#include "drones/MapaDron.h"
#include "drones/mapas/frmMapaDron.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString& foto()
{
    // Declared before the path so that it exists when the lambda writes the photo into it; being
    // static, it keeps the file until the process exits.
    static QTemporaryDir dir;
    static const QString ruta = [] {
        QImage im(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator azar(7);
        for (int y = 0; y < im.height(); ++y) {
            auto* linea = reinterpret_cast<QRgb*>(im.scanLine(y));
            for (int x = 0; x < im.width(); ++x)
                linea[x] = qRgb(40 + int(azar.bounded(40)), 90 + int(azar.bounded(80)), 20 + int(azar.bounded(40)));
        }
        const QString r = dir.filePath(QStringLiteral("potrero.jpg"));
        QImageWriter w(r, "jpeg");
        w.setQuality(90);
        w.write(im);
        return r;
    }();
    return ruta;
}

void BM_MapaPintado(benchmark::State& state)
{
    // The benchmark argument is the enum's numeric value, so the registered arguments 0 to 3 must
    // stay valid values of MapaDron::Tipo.
    const auto tipo = static_cast<MapaDron::Tipo>(state.range(0));
    const QString ruta = foto();
    for (auto _ : state) {
        frmMapaDron v(tipo);
        v.m_RutaArchivo = ruta;
        v.show();
        if (!v.ProcesarImagen()) {
            state.SkipWithError("no se leyó la foto");
            return;
        }
        v.PintarProteina();
        v.repaint();
        benchmark::DoNotOptimize(v.Pintura().vegetacion);
    }
}

void BM_CambioDeMineral(benchmark::State& state)
{
    frmMapaDron v(MapaDron::Tipo::MineralV4);
    v.m_RutaArchivo = foto();
    v.show();
    if (!v.ProcesarImagen()) {
        state.SkipWithError("no se leyó la foto");
        return;
    }
    // The photo is read and painted once before the loop, leaving only the option change and its
    // repaint to be timed.
    v.PintarProteina();
    int mineral = 0;
    for (auto _ : state) {
        // The index advances before it is used, so the first option picked is 1, and it wraps to 0
        // after the last one.
        mineral = (mineral + 1) % MapaDron::kMinerales;
        v.optVariable_Click(mineral);
        v.repaint();
    }
}

void BM_MilPasosDeCalibracion(benchmark::State& state)
{
    // Mean energy 5: from a baseline 1 MJ lower, 1 000 steps of 0.001.
    RejillaDron r(10, 10);
    // Cell coordinates start at 1. All 100 cells get the same values, so an average over the grid
    // equals the figure of a single cell.
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 10; ++y) {
            CeldaDron& c = r.Celda(x, y);
            c.RojoAjustado = 3.136 / 0.0339;
            c.VerdeAzulAjustado = 200.5;
            c.Clase = 4;
            c.Azul = 50;
        }
    for (auto _ : state) {
        // Fresh figures for each iteration, shared by all the callback's calls within it.
        MapaDron::Cifras cifras;
        // Calibrar proposes a baseline and the callback answers with the proportion that painting
        // the whole grid with it yields. Every call repaints all 100 cells, so 1 000 steps come to
        // about 100 000 cell evaluations per iteration. The optional returned here always holds a
        // value.
        const auto r1 = MapaDron::Calibrar(4.0, [&](double base) -> std::optional<double> {
            MapaDron::Entradas e;
            e.energiaBase = base;
            MapaDron::Pintar(MapaDron::Tipo::CO2, r, 1, 10, 1, 10, e, cifras);
            return cifras.proporcion;
        });
        // Using the step count keeps the compiler from dropping the calibration as unused work.
        benchmark::DoNotOptimize(r1.pasos);
    }
}

}  // namespace

BENCHMARK(BM_MapaPintado)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CambioDeMineral)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MilPasosDeCalibracion)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Must run before QApplication is constructed, which is when Qt loads its platform plugin; a
    // platform set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
