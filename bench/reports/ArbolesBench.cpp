// The analysis trees over a large farm, end to end, over the year to the
// farm's last calving day: milk, meat, population dynamics and reproduction
// (rows stored and page written). Each prints its stages and the rows read
// per table once.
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
#include "reports/ArbolesAnalisis.h"
#include "reports/PaginasArbol.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by preparar once the temporary directory exists. medir hands the same path to each tree, in
// the untimed run and the timed ones alike.
QString g_pagina;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Seconds per stage and rows per table, in the order in which the run left them in m.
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

using Arbol = void (*)(const std::shared_ptr<db::Connection>&, ParametrosInforme&, const QString&, const Progreso&,
                       PoblacionPorTiempo::Medidas*);

// Runs the tree once before the timed loop, with a Medidas to fill, and prints what it gathered.
// The timed passes get nullptr instead, so they ask for no measures, and they start after one full
// run has already gone over the copy.
void medir(benchmark::State& state, const char* nombre, Arbol arbol, std::initializer_list<int> filas)
{
    {
        ParametrosInforme e;
        PoblacionPorTiempo::Medidas m;
        arbol(conexion(), e, g_pagina, {}, &m);
        imprimir(nombre, m);
        std::printf("  filas:");
        // Looks up the given row numbers in the table that the run above has just stored, so it
        // has to come before the next run. The double quotes make "1" a column name; a bare 1
        // would select the constant.
        for (int f : filas)
            std::printf(" %d=%s;", f,
                        qPrintable(conexion()
                                       ->scalar(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {f})
                                       .toString()));
        std::printf("\n");
    }
    for (auto _ : state) {
        // A new object for each pass: the tree takes it by non-const reference, so whatever one
        // run writes into it must not reach the next.
        ParametrosInforme e;
        arbol(conexion(), e, g_pagina, {}, nullptr);
    }
}

// Gives the reproduction tree the signature of Arbol, since storing the rows and writing the page
// are two calls here. The page comes second because it is made from the connection alone. A page
// that fails stops the program, so no time is reported for half a run.
void reproduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                  const Progreso& progreso, PoblacionPorTiempo::Medidas* m)
{
    ArbolReproduccion::Generar(c, e, progreso, m);
    if (!PaginasArbol::ImprimirArbolReproduccion(*c, ruta))
        std::abort();
}

void preparar(int argc, char** argv)
{
    // Static, so that the directory outlives this function: the benchmarks write g_pagina in it
    // later, and it is removed only at program exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-arboles-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    // The first ten characters drop any time of day: "2023-06-30 00:00:00" is read as 2023-06-30.
    const QDate final_ = QDate::fromString(
        c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(), Qt::ISODate);
    // The period reaches the trees through this table, as medir sets no dates in its
    // ParametrosInforme. Both ends count: with a last calving on 2023-06-30 it runs from
    // 2022-07-01, which is 365 days.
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
    // With a fixed iteration count the library doesn't call the function repeatedly to find one,
    // so the untimed run and its printout happen once per repetition.
    benchmark::RegisterBenchmark("ArbolLecheUnAnio", [](benchmark::State& s) {
        medir(s, "Árbol de leche, un año", &ArbolesAnalisis::ArbolProduccion, {151, 152, 153, 154, 155, 156, 157, 163});
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ArbolCarneUnAnio", [](benchmark::State& s) {
        medir(s, "Árbol de carne, un año", &ArbolesAnalisis::ArbolProduccionCarne,
              {23, 26, 29, 101, 114, 151, 152, 175, 176, 177, 180});
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DinamicaPoblacionalUnAnio", [](benchmark::State& s) {
        medir(s, "Dinámica poblacional, un año", &ArbolesAnalisis::DinamicaPoblacional,
              {12, 13, 61, 64, 67, 101, 151, 152});
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ArbolReproduccionUnAnio", [](benchmark::State& s) {
        medir(s, "Árbol de reproducción, un año", &reproduccion, {99, 100, 101, 114, 115, 151, 152});
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the return, because the static temporary directory is destroyed after main ends.
    FarmHandles::closeFarm();
    return 0;
}
