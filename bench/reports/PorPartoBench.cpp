// The population reports by calving number (calving numbers 1 to 10 over
// the farm's last year) and by productivity (12 monthly columns) over a
// large farm, end to end: the range checked, the selection read once, every
// column, the indicator table stored and the page written. Each prints its
// stages and the rows read per table once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/PoblacionPorParto.h"
#include "reports/PoblacionPorProduc.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by preparar before the benchmarks are registered; both benchmarks write their page to this
// same path.
QString g_pagina;
// The last calving day. Besides ending both reports' ranges, it is stored in FechasListados for
// the views that read their dates there.
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Ten columns, for calving numbers 1 to 1 + 10 - 1 = 10, over the calendar year that ends at
// g_final. From 2024-02-29 addYears(-1) gives 2023-02-28, as Qt moves to the last valid day of the
// month.
ParametrosInforme porParto()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.FechaInicialInforme = g_final.addYears(-1);
    e.PartoDesde = 1;
    e.NumeroPeriodos = 10;
    e.Periodicidad = 1;
    e.UnidadPeriodo = QStringLiteral("m");
    return e;
}

// Sets no initial date: the range is described by the final date and twelve periods of one month.
ParametrosInforme porProductividad()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.NumeroPeriodos = 12;
    e.Periodicidad = 1;
    e.UnidadPeriodo = QStringLiteral("m");
    return e;
}

// Serves both benchmarks because both generators fill PoblacionPorTiempo::Medidas: named stages
// with their seconds, and tables with the rows read from them.
void imprimir(const char* nombre, const PoblacionPorTiempo::Medidas& m)
{
    std::printf("%s\n  etapas:", nombre);
    for (const auto& [n, s] : m.etapas)
        std::printf(" %s %.3f s;", qPrintable(n), s);
    std::printf("\n  filas leídas:");
    for (const auto& [n, f] : m.filasLeidas)
        std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
    std::printf("\n");
}

// Generates the report once with measures, outside the timing, then times whole runs through
// GenerarReporte. The inner block frees the first table and its page text before the timed loop
// starts.
void BM_PoblacionPorParto(benchmark::State& state)
{
    {
        ParametrosInforme e = porParto();
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = PoblacionPorParto::Generar(conexion(), e, cuerpo, {}, &m);
        imprimir("Población por parto 1 a 10", m);
        std::printf("  hembras adultas por parto:");
        // Columns count from 1, so the loop includes columnas() itself.
        for (int k = 1; k <= t.columnas(); ++k)
            std::printf(" %.0f", t.valor(13, k));
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = porParto();
        // Type 7 is the division by calving number and subtype 1 the population report. Each pass
        // gets new parameters, and a failure aborts instead of producing a misleading time.
        if (!basInformes::GenerarReporte(conexion(), e, 7, 1, g_pagina))
            std::abort();
    }
}

// Follows the same two phases as the calving benchmark, with type 2 in the timed calls. Row 16 is
// printed with one decimal because it is an average inventory, not a count.
void BM_PoblacionPorProductividad(benchmark::State& state)
{
    {
        ParametrosInforme e = porProductividad();
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = PoblacionPorProduc::Generar(conexion(), e, cuerpo, {}, &m);
        imprimir("Población por productividad 12 meses", m);
        std::printf("  inventario promedio total por mes:");
        for (int k = 1; k <= t.columnas(); ++k)
            std::printf(" %.1f", t.valor(16, k));
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = porProductividad();
        if (!basInformes::GenerarReporte(conexion(), e, 2, 1, g_pagina))
            std::abort();
    }
}

// Prepares what both reports take for granted, in this order: the farm copy opened, the template's
// views added, the last calving day read, and the listing dates set from that day. The dates
// cannot be stored earlier because they derive from g_final.
void preparar(int argc, char** argv)
{
    // Static, so the folder with the farm copy and the page is deleted at program exit and not
    // when this function returns.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-porparto-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    // Keeps only the ten characters of the ISO date, without a time part. On a farm with no
    // calvings the result is an invalid date.
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    // The data step's views count over the listing dates.
    c->execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?, Proyeccion = ?"),
               {g_final.addYears(-1), g_final, g_final});
    // The texts behind qPrintable are temporaries that live until the end of the full printf
    // statement, so the pointers are valid while it prints.
    std::printf("Fecha final %s; animales %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    // With the iterations fixed at 3, the library does not call the function repeatedly to
    // estimate a count, so its stages are printed once.
    benchmark::RegisterBenchmark("PoblacionPorParto1a10", BM_PoblacionPorParto)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PoblacionPorProductividad12Meses", BM_PoblacionPorProductividad)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must come before main returns, after which the static folder holding the open copy is
    // removed.
    FarmHandles::closeFarm();
    return 0;
}
