// Writes sample farms of several sizes and reports rows written per second
// and the file's size. The 20,000-animal farm is the benchmarks' fixture and
// should take well under a few minutes.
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

void BM_GenerarFinca(benchmark::State& state)
{
    const QString base = plantilla();
    QTemporaryDir dir;
    farmgen::Opciones o;
    o.animales = int(state.range(0));
    o.semilla = 7;
    qint64 filas = 0, bytes = 0;
    int n = 0;
    for (auto _ : state) {
        const QString ruta = dir.path() + QStringLiteral("/f%1.fin").arg(n++);
        const auto r = farmgen::Generar(base, ruta, o);
        filas += r.eventos;
        bytes = QFileInfo(ruta).size();
        state.PauseTiming();
        QFile::remove(ruta);
        state.ResumeTiming();
    }
    state.counters["filas_por_segundo"] = benchmark::Counter(double(filas), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GenerarFinca)->Arg(2000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
