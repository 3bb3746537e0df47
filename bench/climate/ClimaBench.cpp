// The climate reports over a large farm: the drone analyses of twelve
// monthly intervals from the sources to the page (aim: within 1 s) and the
// rainfall of ten years, the years and each year's twelve months (aim:
// within 0.5 s). The copy gets 5,000 drone analyses, 5,000 forage
// measurements and 3,650 days of rain when it has none.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7).
#include "climate/InformeLluvias.h"
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/InformeDron.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Last day of both the reports and the generated rows. preparar dates its rows backwards from
// here, so moving one without the other would leave the drone report's intervals empty.
const QDate kFinal(2024, 12, 31);

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Unit, periodicity and count together ask for twelve one-month intervals ending at kFinal.
// Generated analyses lie 0 to 364 days back, from 2 January to 31 December 2024.
void BM_DronDoceMeses(benchmark::State& state)
{
    for (auto _ : state) {
        ParametrosInforme e;
        e.FechaFinalInforme = kFinal;
        e.UnidadPeriodo = QStringLiteral("m");
        e.Periodicidad = 1;
        e.NumeroPeriodos = 12;
        QStringList cuerpo;
        InformeDron::Generar(conexion(), e, cuerpo);
        benchmark::DoNotOptimize(cuerpo);
    }
}

void BM_LluviasDiezAnos(benchmark::State& state)
{
    for (auto _ : state) {
        auto c = conexion();
        const QList<int> anos = InformeLluvias::Anos(*c);
        double total = 0;
        // The sum mixes row counts with rainfall amounts and means nothing in itself; it makes the
        // result of both queries count as used.
        for (int a : anos) {
            total += double(InformeLluvias::TotalesDelAno(*c, a).size());
            for (double m : InformeLluvias::DoceMeses(*c, a))
                total += m;
        }
        benchmark::DoNotOptimize(total);
        // Set again in each iteration, so the printed figure is the last one's.
        state.counters["años"] = double(anos.size());
    }
}

void preparar(int argc, char** argv)
{
    // Static because the farm stays open inside this folder after the function returns; the folder
    // is removed only when the program ends.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-clima-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    // A copy made before the rainfall views gets them from the template.
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        // The comparison yields 1 for vw_lluvias and 0 for the other, so descending order creates
        // vw_lluvias first.
        db::Statement st = plantilla->prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name IN ('vw_lluvias', 'vw_lluvias_total') "
            "ORDER BY name = 'vw_lluvias' DESC"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
    }
    // A fixed seed repeats the same rows on each run. The three tables draw from one sequence, so
    // a table that already has rows, and is skipped, shifts the values of those after it.
    QRandomGenerator azar(7);
    // One commit for up to 13,650 inserts, instead of one per row.
    db::Transaction t(c);
    // Paddocks run from 1 to 40. Every third row, 1,667 of the 5,000, gets zero potassium and
    // makes no draw for it.
    if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricoDron")).toLongLong() == 0)
        for (int i = 0; i < 5000; ++i)
            c->execute(QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, FDN, FDA, Potasio, "
                                      "Boro) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {1 + int(azar.bounded(40)), kFinal.addDays(-int(azar.bounded(365))), 5 + azar.bounded(3.0),
                        8 + azar.bounded(10.0), 40 + azar.bounded(20.0), 25 + azar.bounded(10.0),
                        i % 3 == 0 ? 0.0 : azar.bounded(3.0), azar.bounded(1.0)});
    if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM Aforos")).toLongLong() == 0)
        for (int i = 0; i < 5000; ++i)
            c->execute(QStringLiteral("INSERT INTO Aforos (IDPotrero, Fecha, Aforo) VALUES (?, ?, ?)"),
                       {1 + int(azar.bounded(40)), kFinal.addDays(-int(azar.bounded(365))), 800 + azar.bounded(1500.0)});
    // One row a day without gaps: i = 0 is 31 December 2024 and i = 3649 is 4 January 2015, so ten
    // calendar years appear, the first three days short.
    if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toLongLong() == 0)
        for (int i = 0; i < 3650; ++i)
            c->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, ?)"),
                       {kFinal.addDays(-i), azar.bounded(30.0)});
    t.commit();
    // Counted from the tables, since a farm with rows of its own keeps them and may differ from
    // the generated amounts.
    std::printf("Dron %s; aforos %s; lluvias %s\n",
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricoDron")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Aforos")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both benchmarks share this one prepared copy, which is not renewed between iterations.
    preparar(argc, argv);
    benchmark::RegisterBenchmark("DronDoceMeses", BM_DronDoceMeses)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LluviasDiezAnos", BM_LluviasDiezAnos)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before the static folder holding the copy is destroyed at exit.
    FarmHandles::closeFarm();
    return 0;
}
