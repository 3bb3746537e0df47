// The animated chart's generation over a large farm: 48 monthly periods to
// the farm's last calving day, five indicators of one family (one of them
// delayed), the whole generation in its transaction as the wizard's finish
// runs it. Goals: population within 1 s, reproduction within 2 s, milk
// within 1 s, weaning and growth within 1 s, every family (all five
// calculators) within 3 s, and with the player's read of the table (what
// the wizard's finish does before the chart shows) within 3 s too.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "animated/ReproductorVideodata.h"
#include "animated/basVideodata.h"
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

basVideodata::Peticion peticion(int familia, int principal, std::vector<CIndicadorVideoData> otros)
{
    basVideodata::Peticion p;
    p.fin = g_final;
    p.periodos = 48;
    p.longitud = 1;
    p.unidad = QStringLiteral("m");
    p.principal = principal;
    p.otros = std::move(otros);
    p.familia = familia;
    return p;
}

void generar(benchmark::State& state, const basVideodata::Peticion& p)
{
    qint64 filas = 0;
    for (auto _ : state) {
        const auto r = basVideodata::GenerarVideodata(conexion(), p);
        benchmark::DoNotOptimize(r.fechasFinales);
        filas = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM InformacionVideoData")).toLongLong();
    }
    comprobarFilas(state, filas, 48 * qint64(1 + p.otros.size()));
}

void BM_Poblacion(benchmark::State& state) { generar(state, peticion(1, 16, {{13, 0}, {17, 2}, {21, 0}, {59, 0}})); }
void BM_Reproduccion(benchmark::State& state)
{
    generar(state, peticion(2, 110, {{91, 0}, {112, 2}, {114, 0}, {140, 0}}));
}

void BM_Leche(benchmark::State& state) { generar(state, peticion(3, 152, {{151, 0}, {157, 2}, {160, 0}, {172, 0}})); }
void BM_Carne(benchmark::State& state) { generar(state, peticion(4, 176, {{175, 0}, {178, 2}, {190, 0}, {243, 0}})); }
void BM_Todas(benchmark::State& state) { generar(state, peticion(6, 16, {{110, 0}, {152, 2}, {176, 0}, {255, 0}})); }

// What the wizard's finish does before the chart shows: every family
// generated, then the player's one read of the table and all its periods.
void BM_TodasHastaElReproductor(benchmark::State& state)
{
    const auto p = peticion(6, 16, {{110, 0}, {152, 2}, {176, 0}, {255, 0}});
    int periodos = 0;
    for (auto _ : state) {
        basVideodata::GenerarVideodata(conexion(), p);
        ReproductorVideodata rep = ReproductorVideodata::Leer(*conexion());
        periodos = 0;
        while (!rep.terminado()) {
            benchmark::DoNotOptimize(rep.Avanzar());
            ++periodos;
        }
    }
    state.counters["periodos"] = periodos;
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-videodata-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    std::printf("Fecha final %s; animales %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    benchmark::RegisterBenchmark("Videodata48MesesPoblacion", BM_Poblacion)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Videodata48MesesReproduccion", BM_Reproduccion)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Videodata48MesesLeche", BM_Leche)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Videodata48MesesCria", BM_Carne)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Videodata48MesesTodas", BM_Todas)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Videodata48MesesTodasHastaElReproductor", BM_TodasHastaElReproductor)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
