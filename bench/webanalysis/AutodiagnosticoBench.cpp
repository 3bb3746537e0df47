// The self-diagnosis over a large farm for the year to the farm's last
// calving day: each of the four calculators (rows stored, fields built) and
// the whole page (the four and the file). The page's budget is 3 s.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "support/EntornoBench.h"
#include "webanalysis/IndicadoresSistemaExperto.h"
#include "webanalysis/PaginaSistemaExperto.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Filled by preparar, so the page benchmark must not run before it. Each iteration is handed this
// same path.
QString g_pagina;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

using Calculador = basAnalisisAutomatico::Indicadores (*)(const std::shared_ptr<db::Connection>&, ParametrosInforme&);

// Runs the calculator once before the timed loop, to print the fields it builds. The clock starts
// only when the range-for begins, so neither this run nor its printing counts.
void medir(benchmark::State& state, const char* nombre, Calculador calculador)
{
    {
        ParametrosInforme e;
        std::printf("%s:\n%s", nombre, qPrintable(calculador(conexion(), e).campos));
    }
    for (auto _ : state) {
        // A new state for each iteration, so that nothing a run leaves in it can shorten the next
        // one.
        ParametrosInforme e;
        benchmark::DoNotOptimize(calculador(conexion(), e));
    }
}

void preparar(int argc, char** argv)
{
    // Static because the open farm and g_pagina live in this directory long after preparar
    // returns. A local one would delete them before the first benchmark.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-autodiagnostico-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/IndicadoresSistemaExperto.html");
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    // The first ten characters are the date without any time, which is what Qt::ISODate can parse
    // here.
    const QDate final_ = QDate::fromString(
        c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(), Qt::ISODate);
    // Both ends belong to the period, hence the added day: a last calving on 2023-06-15 gives
    // 2022-06-16 to 2023-06-15, 365 days.
    c->execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {final_.addYears(-1).addDays(1), final_});
    std::printf("Período %s a %s; animales %s\n", qPrintable(final_.addYears(-1).addDays(1).toString(Qt::ISODate)),
                qPrintable(final_.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    const std::pair<const char*, Calculador> calculadores[] = {
        {"PoblacionUnAnio", &basAnalisisAutomatico::CalcularIndicadoresPoblacion},
        {"CarneUnAnio", &basAnalisisAutomatico::CalcularIndicadoresProduccionCarne},
        {"LecheUnAnio", &basAnalisisAutomatico::CalcularIndicadoresProduccionLeche},
        {"ReproduccionUnAnio", &basAnalisisAutomatico::CalcularIndicadoresReproduccion},
    };
    // The lambda copies both values through init-captures, since a structured binding cannot be
    // captured by name before C++20.
    for (const auto& [nombre, calculador] : calculadores)
        benchmark::RegisterBenchmark(nombre, [nombre = nombre, calculador = calculador](benchmark::State& s) {
            medir(s, nombre, calculador);
        })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaginaUnAnio", [](benchmark::State& s) {
        for (auto _ : s) {
            ParametrosInforme e;
            QString error;
            // A page that failed early would pass for a fast one, so a failure stops the whole
            // process instead of being timed.
            if (!basAnalisisAutomatico::GenerarIndicadoresSistemaExpertoHTML(
                    conexion(), e, QStringLiteral("https://127.0.0.1/VeskSE/Captura.aspx"), g_pagina, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                std::abort();
            }
        }
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed here because the static directory holding the copy is removed only after main
    // returns.
    FarmHandles::closeFarm();
    return 0;
}
