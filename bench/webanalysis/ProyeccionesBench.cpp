// The projections' indicator set over a large farm for the month up to the
// farm's last calving day: the parameters, the four calculators (rows
// stored) and the derived values. The budget is 3 s.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"
#include "webanalysis/stochastic/CalculadoresEstocasticos.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// The period set by preparar. conjunto passes it on as arguments, while calculador hands its
// function no dates.
QDate g_inicio, g_fin;

void preparar(int argc, char** argv)
{
    // Static so that the copied farm outlives preparar; the benchmarks work on it until main
    // closes it.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-proyecciones-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    g_fin = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                              Qt::ISODate);
    // Unlike a span of whole days, this keeps the day of the month: 2023-06-15 gives 2023-05-15.
    // Where the earlier month is shorter Qt takes its last day, so 2023-03-31 gives 2023-02-28.
    g_inicio = g_fin.addMonths(-1);
    c->execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {g_inicio, g_fin});
    std::printf("Período %s a %s; animales %s\n", qPrintable(g_inicio.toString(Qt::ISODate)),
                qPrintable(g_fin.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()));
}

// Prints the text of one complete run first, outside the timed loop, then measures the same call
// over the same period.
void conjunto(benchmark::State& state)
{
    {
        ParametrosInforme e;
        basEstocastico::EstadoEstocastico s;
        s.finca.codigoWeb = QStringLiteral("1");
        std::printf("%s\n", qPrintable(basEstocastico::GenerarIndicadoresEstocastico(conexion(), e, s, g_inicio, g_fin)));
    }
    for (auto _ : state) {
        ParametrosInforme e;
        // Both state objects start empty in each iteration, so a run cannot draw on figures that
        // the one before left behind.
        basEstocastico::EstadoEstocastico s;
        benchmark::DoNotOptimize(basEstocastico::GenerarIndicadoresEstocastico(conexion(), e, s, g_inicio, g_fin));
    }
}

using Calculador = QString (*)(const std::shared_ptr<db::Connection>&, ParametrosInforme&, basEstocastico::EstadoEstocastico&);

// Times one calculator alone, from an empty state and with no untimed run ahead of it, so the
// first iteration also bears any first-use cost.
void calculador(benchmark::State& state, Calculador f)
{
    for (auto _ : state) {
        ParametrosInforme e;
        basEstocastico::EstadoEstocastico s;
        benchmark::DoNotOptimize(f(conexion(), e, s));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    const std::pair<const char*, Calculador> calculadores[] = {
        {"PoblacionUnMes", &basEstocastico::CalcularIndicadoresPoblacion},
        {"CarneUnMes", &basEstocastico::CalcularIndicadoresProduccionCarne},
        {"LecheUnMes", &basEstocastico::CalcularIndicadoresProduccionLeche},
        {"ReproduccionUnMes", &basEstocastico::CalcularIndicadoresReproduccion},
    };
    // f is copied into the lambda because the benchmark runs later, after this loop has ended.
    for (const auto& [nombre, f] : calculadores)
        benchmark::RegisterBenchmark(nombre, [f = f](benchmark::State& s) { calculador(s, f); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    // conjunto already has the signature a benchmark needs, so it is registered without a lambda.
    benchmark::RegisterBenchmark("ConjuntoUnMes", conjunto)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The farm is closed before the static temporary directory goes at program exit.
    FarmHandles::closeFarm();
    return 0;
}
