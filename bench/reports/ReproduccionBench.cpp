// The reproduction reports over a large farm, end to end: by time (12
// months to the farm's last calving day), by calving number (1 to 10 over
// the year before it) and the reproduction tree over that year. Each prints
// its stages and the rows read per table once, then runs as the command
// does (the page written, the table stored).
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ReproduccionPorParto.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// The page path for the two reports that go through GenerarReporte; the tree benchmark does not
// use it.
QString g_pagina;
// The end of every interval here: the builders read it directly, while the tree gets it through
// FechasListados.
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Leaves the initial date unset; twelve periods of one month up to g_final describe the range.
ParametrosInforme porTiempo()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.NumeroPeriodos = 12;
    e.Periodicidad = 1;
    e.UnidadPeriodo = QStringLiteral("m");
    return e;
}

// Here the range needs both dates, because the columns are calving numbers 1 to 10 and not
// periods. The start is the same day a year earlier: 2023-12-31 for a final date of 2024-12-31.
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

// Prints row f of the table across all its columns, which are numbered from 1. The label is the
// caller's, so it has to match the row number passed.
void fila(const char* nombre, const TablaIndicadores& t, int f)
{
    std::printf("  %s:", nombre);
    for (int k = 1; k <= t.columnas(); ++k)
        std::printf(" %.1f", t.valor(f, k));
    std::printf("\n");
}

// The first block runs the generator directly with measures and prints two rows as a check on the
// data. The loop then times the complete command, with the page written, as type 1 (by time) and
// subtype 2 (reproduction).
void BM_ReproduccionPorTiempo(benchmark::State& state)
{
    {
        ParametrosInforme e = porTiempo();
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = ReproduccionPorTiempo::Generar(conexion(), e, cuerpo, {}, &m);
        imprimir("Reproducción por tiempo, 12 meses", m);
        fila("servicios de adultas por mes", t, 110);
        fila("partos de adultas por mes", t, 114);
    }
    for (auto _ : state) {
        // Built again in every pass, so each one starts from the same parameters whatever the
        // previous one did to its own.
        ParametrosInforme e = porTiempo();
        // Aborting on failure keeps a report that was not produced from being counted as a fast
        // one.
        if (!basInformes::GenerarReporte(conexion(), e, 1, 2, g_pagina))
            std::abort();
    }
}

// Same two phases with type 7, the division by calving number. Its check row is 115, the interval
// between calvings, one value per calving number.
void BM_ReproduccionPorParto(benchmark::State& state)
{
    {
        ParametrosInforme e = porParto();
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = ReproduccionPorParto::Generar(conexion(), e, cuerpo, {}, &m);
        imprimir("Reproducción por parto 1 a 10", m);
        fila("intervalo entre partos por número", t, 115);
    }
    for (auto _ : state) {
        ParametrosInforme e = porParto();
        if (!basInformes::GenerarReporte(conexion(), e, 7, 2, g_pagina))
            std::abort();
    }
}

// Unlike the other two, the timed loop calls the generator itself and not GenerarReporte, so no
// page path is involved. Its times are therefore not directly comparable with theirs.
void BM_ArbolReproduccion(benchmark::State& state)
{
    {
        // Left at its defaults: the year comes from the dates preparar stores in FechasListados.
        ParametrosInforme e;
        PoblacionPorTiempo::Medidas m;
        const TablaIndicadores t = ArbolReproduccion::Generar(conexion(), e, {}, &m);
        imprimir("Árbol de reproducción, un año", m);
        // The tree's figures are read from column 1, as it covers a single interval with no
        // division into months or calving numbers.
        std::printf("  partos de adultas %.0f, años de hembra adulta %.0f, de hembra en crecimiento %.0f\n",
                    t.valor(114, 1), t.valor(151, 1), t.valor(152, 1));
    }
    for (auto _ : state) {
        // The measured run passes no Medidas, unlike the first call, which collects them for
        // printing.
        ParametrosInforme e;
        ArbolReproduccion::Generar(conexion(), e);
    }
}

// Opens the copy, adds the template's views, reads the last calving day and stores the tree's
// interval. That interval starts a day later than the one in porParto, so both ends count within
// one year: 2024-01-01 to 2024-12-31, against a start of 2023-12-31 there.
void preparar(int argc, char** argv)
{
    // Static, since destroying the object deletes the folder that holds the open farm and the
    // page.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-reproduccion-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    // MAX runs before substr, so the latest Fecha is chosen first and then cut to its
    // ten-character date.
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    // The tree's interval.
    c->execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?, Proyeccion = ?"),
               {g_final.addYears(-1).addDays(1), g_final, g_final});
    std::printf("Fecha final %s; animales %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to precede the run: the benchmarks read g_final, g_pagina and the stored dates without
    // checking them.
    preparar(argc, argv);
    benchmark::RegisterBenchmark("ReproduccionPorTiempo12Meses", BM_ReproduccionPorTiempo)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReproduccionPorParto1a10", BM_ReproduccionPorParto)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ArbolReproduccionUnAnio", BM_ArbolReproduccion)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the farm before the static temporary folder is destroyed at exit.
    FarmHandles::closeFarm();
    return 0;
}
