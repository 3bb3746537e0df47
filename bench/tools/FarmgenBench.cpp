// Writes sample farms of several sizes, by records and by present animals,
// and reports rows written per second, the records, the present animals and
// the file's size. The flock of 20,000 present animals is the benchmarks'
// fixture (about 100,000 records) and should take well under a few minutes.
#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString plantilla()
{
    static const QString ruta = [] {
        static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-farmgen-XXXXXX"));
        prepararCarpetaPrograma(dir);
        return AppPaths::templateFarmFile();
    }();
    return ruta;
}

void generar(benchmark::State& state, bool porPresentes)
{
    const QString base = plantilla();
    QTemporaryDir dir;
    farmgen::Opciones o;
    if (porPresentes)
        o.presentes = int(state.range(0));
    else
        o.animales = int(state.range(0));
    o.semilla = 7;
    qint64 filas = 0, bytes = 0;
    farmgen::Resumen r;
    int n = 0;
    for (auto _ : state) {
        const QString ruta = dir.path() + QStringLiteral("/f%1.fin").arg(n++);
        r = farmgen::Generar(base, ruta, o);
        filas += r.eventos;
        bytes = QFileInfo(ruta).size();
        state.PauseTiming();
        QFile::remove(ruta);
        state.ResumeTiming();
    }
    state.counters["filas_por_segundo"] = benchmark::Counter(double(filas), benchmark::Counter::kIsRate);
    state.counters["animales"] = double(r.animales);
    state.counters["presentes"] = double(r.presentes);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_GenerarFinca(benchmark::State& state) { generar(state, false); }
BENCHMARK(BM_GenerarFinca)->Arg(2000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GenerarFincaPorPresentes(benchmark::State& state) { generar(state, true); }
BENCHMARK(BM_GenerarFincaPorPresentes)->Arg(2000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
