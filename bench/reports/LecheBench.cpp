// The milk reports over a large farm, end to end (selection, the columns,
// the indicator table stored, the page written): twelve months to the
// farm's last calving, and calving numbers 1 to 3 over the year before it.
// Each prints its stages and the rows read per table once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/ProduccionLeche.h"
#include "reports/ProduccionLechePorParto.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// preparar sets both globals once, before a benchmark runs. This one is the path every timed pass
// writes its page to, so a later pass replaces the page of the one before.
QString g_pagina;
// Both parameter builders count back from this day. It comes from MAX(Fecha) of Partos; with no
// calvings the text is empty and the date invalid.
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Builds new parameters on every call, so nothing a pass leaves in them can reach the next pass.
ParametrosInforme porTiempo()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = 12;
    return e;
}

ParametrosInforme porParto()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    // A fixed 365 days, not a calendar year: from 2024-12-31 this gives 2024-01-01, where
    // addYears(-1) would give 2023-12-31.
    e.FechaInicialInforme = g_final.addDays(-365);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.PartoDesde = 1;
    e.NumeroPeriodos = 3;
    return e;
}

// Drops and recreates Filtro so the reports start from a table with no rows. IF EXISTS covers a
// farm that has no such table, and also the second benchmark, which finds the one the first
// created.
void vaciarFiltro()
{
    auto c = conexion();
    c->execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c->execute(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, Valor TEXT (255))"));
}

// Prints one column as a plausibility check, the last one, since columns are numbered from 1 to
// columnas().
void imprimir(const char* nombre, const TablaIndicadores& t, const ProduccionLeche::Medidas& m)
{
    const int n = t.columnas();
    std::printf("%s: columna %d: inventario %.0f, en ordeño %.0f, litros/control %.2f, secados %.0f, litros "
                "lactancia %.0f\n  etapas:",
                nombre, n, t.valor(151, n), t.valor(152, n), t.valor(155, n), t.valor(169, n), t.valor(172, n));
    for (const auto& [e, s] : m.etapas)
        std::printf(" %s %.3f s;", qPrintable(e), s);
    std::printf("\n  filas leídas:");
    // %lld needs exactly a long long among variadic arguments, hence the cast.
    for (const auto& [tabla, f] : m.filasLeidas)
        std::printf(" %s %lld;", qPrintable(tabla), static_cast<long long>(f));
    std::printf("\n");
}

// Runs one report in two ways. First generar is called directly, with Medidas to collect stages
// and rows, outside the timed loop; then the loop times GenerarReporte, which also writes the
// page. The benchmark timer starts only when the loop begins, so the first run and its printing do
// not count.
template <typename Estado, typename Generar>
void medir(benchmark::State& state, const char* nombre, Estado estado, Generar generar, int tipo)
{
    vaciarFiltro();
    {
        ParametrosInforme e = estado();
        ProduccionLeche::Medidas m;
        QStringList cuerpo;
        // m is empty when the argument list is written, but imprimir takes it by reference and its
        // body starts after generar has returned, so it prints the filled measures.
        imprimir(nombre, generar(conexion(), e, cuerpo, {}, &m), m);
    }
    for (auto _ : state) {
        ParametrosInforme e = estado();
        // tipo picks the way the report is divided (1 by time, 7 by calving number) and the 3 is
        // the milk subtype, shared by both benchmarks. A failed report ends the process, so no
        // time is given for a page that was not made.
        if (!basInformes::GenerarReporte(conexion(), e, tipo, 3, g_pagina))
            std::abort();
    }
}

void BM_LechePorTiempo(benchmark::State& state)
{
    medir(state, "12 meses", porTiempo, ProduccionLeche::GenerarPorTiempo, 1);
}

void BM_LechePorParto(benchmark::State& state)
{
    medir(state, "partos 1 a 3", porParto, ProduccionLechePorParto::Generar, 7);
}

// Opens the farm copy, completes its schema from the template and fixes the final date. The order
// matters: conexion() needs the open farm, and the parameter builders need g_final.
void preparar(int argc, char** argv)
{
    // Static because QTemporaryDir deletes its folder when destroyed; the farm copy and the page
    // must last beyond this function.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-leche-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    // A farm made before the report views gets them from the template.
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        // In SQLite a comparison yields 1 or 0, so the descending sort keys are (1,0) for
        // vw_InformePorTiempo, (0,1) for vw_ControlLechero and (0,0) for sb_DiasProduccion, which
        // are created in that order. The sql column holds the CREATE statement, ready to execute;
        // views the farm already has are left alone.
        db::Statement st = plantilla->prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name IN ('vw_InformePorTiempo', "
            "'vw_ControlLechero', 'sb_DiasProduccion') ORDER BY name = 'vw_InformePorTiempo' DESC, "
            "name = 'vw_ControlLechero' DESC"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
        // And the index of first milkings.
        const QString indice = QStringLiteral("ix_ControlLechero_Primero");
        // The count turns into false at 0 and true otherwise, so the index is created from the
        // template's statement only when its name is absent.
        if (!c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"), {indice}).toBool())
            c->execute(plantilla->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {indice}).toString());
    }
    // The first ten characters are the date part of an ISO text, so "2024-05-17 00:00:00" would be
    // parsed as 2024-05-17.
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    std::printf("Fecha final %s; animales %s; controles %s; primeros ordeños %s; secados %s\n",
                qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE EsPrimero <> 0")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Secado")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Runs before benchmark::Initialize and sees the full command line, including --finca.
    preparar(argc, argv);
    benchmark::RegisterBenchmark("LechePorTiempo12Meses", BM_LechePorTiempo)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LechePorParto1a3", BM_LechePorParto)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The farm is closed while its folder still exists: the static QTemporaryDir is destroyed only
    // after main returns.
    FarmHandles::closeFarm();
    return 0;
}
