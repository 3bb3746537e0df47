// A month's valuation of the generated flock (20,000 present animals unless
// told otherwise): the set-based reads alone, then the whole run with its
// writes, first as new rows and then over the month's stored rows.

#include "animals/CAnimalValorizacion.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kAnio = 2024;
constexpr int kMes = 11;

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::farmConnection();
}

// What a run reads: the rows of the tables it scans.
void filasLeidas(benchmark::State& state)
{
    auto c = conexion();
    state.counters["animales"] = double(filasEn(*c, {"Animales"}));
    state.counters["partos"] = double(filasEn(*c, {"Partos"}));
    state.counters["valorizaciones"] = double(filasEn(*c, {"AnimalValorizacion"}));
}

void BM_Valorizacion_Calculo(benchmark::State& state)
{
    auto c = conexion();
    CAnimalValorizacion v(*c);
    std::vector<CAnimalValorizacion::Fila> filas;
    for (auto _ : state) {
        if (!v.Calcular(kAnio, kMes, filas)) {
            state.SkipWithError(v.Error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(filas.data());
    }
    state.counters["filas_calculadas"] = double(filas.size());
    filasLeidas(state);
}

void BM_Valorizacion_MesCompleto(benchmark::State& state)
{
    auto c = conexion();
    CAnimalValorizacion v(*c);
    double msCalculo = 0, msTotal = 0;
    for (auto _ : state) {
        // The reads alone, apart, so the time measured is the run's.
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        std::vector<CAnimalValorizacion::Fila> filas;
        v.Calcular(kAnio, kMes, filas);
        msCalculo += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        t.restart();
        if (!v.GenerarValorizacion(kAnio, kMes)) {
            state.SkipWithError(v.Error().toStdString().c_str());
            return;
        }
        msTotal += double(t.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    std::printf("etapas: lectura y calculo %.1f ms, corrida con escrituras %.1f ms, %d filas escritas\n", msCalculo / n,
                msTotal / n, v.FilasEscritas());
    state.counters["ms_lectura"] = msCalculo / n;
    state.counters["filas_escritas"] = double(v.FilasEscritas());
    filasLeidas(state);
}

BENCHMARK(BM_Valorizacion_Calculo)->Iterations(3)->Unit(benchmark::kMillisecond);
// The first run inserts the month, the next ones update it in place.
BENCHMARK(BM_Valorizacion_MesCompleto)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    c->execute(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES (0, ?, ?, 500000), (3, ?, ?, 40000)"),
               {kAnio, kMes, kAnio, kMes});
    CParametrosVarios::Escribir(*c, QStringLiteral("EdadDeSalvamento"), QStringLiteral("72"));
    CParametrosVarios::Escribir(*c, QStringLiteral("ValorDeSalvamento"), QStringLiteral("120"));
    benchmark::RunSpecifiedBenchmarks();
    FarmHandles::closeFarm();
    return 0;
}
