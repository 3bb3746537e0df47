// The heat-service-conception report over a large farm: the whole report
// (selection, 12 monthly periods to the farm's last day, the indicator table
// stored, the page written), and the four reproduction day counters for
// every female and sire over the same 12 periods, histories loaded
// included. Each prints its stages and the rows read per table once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first; a
// copy made before the report views or the collar events were added gets
// them here (the views from the template, the events from the generator's
// code).
#include "GeneradorFinca.h"
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/CelosPorTiempo.h"
#include "reports/ContadoresReproduccion.h"
#include "reports/LecturaInforme.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_pagina;
// Last day of the last period. preparar sets it, and it must be known before estado is called.
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Twelve periods of one month ending on g_final. Callers take a new copy for each run, since the
// report receives it by non-const reference.
ParametrosInforme estado()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = 12;
    return e;
}

void BM_CelosPorTiempo(benchmark::State& state)
{
    {
        // Untimed run that gathers stages and rows read; it stops at the table, while the timed
        // passes below also write the page.
        ParametrosInforme e = estado();
        CelosPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = CelosPorTiempo::Generar(conexion(), e, cuerpo, {}, &m);
        double eventos = 0;
        // Adds rows 112 to 135 in all twelve columns, 24 x 12 = 288 cells, into the single event
        // total printed below.
        for (int col = 1; col <= 12; ++col)
            for (int fila = 112; fila <= 135; ++fila)
                eventos += t.valor(fila, col);
        std::printf("Celos por tiempo: eventos de collar contados %.0f; último mes: transmisores %.0f, hembras %.0f, "
                    "celos %.0f, servicios %.0f, concepciones %.0f, tasa de preñez %.2f\n  etapas:",
                    eventos, t.valor(91, 12), t.valor(100, 12), t.valor(110, 12), t.valor(140, 12), t.valor(150, 12),
                    t.valor(152, 12));
        for (const auto& [n, s] : m.etapas)
            std::printf(" %s %.3f s;", qPrintable(n), s);
        std::printf("\n  filas leídas:");
        for (const auto& [n, f] : m.filasLeidas)
            std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = estado();
        if (!basInformes::GenerarReporte(conexion(), e, 1, 5, g_pagina))
            std::abort();
    }
}

// Every female's and sire's counters for the 12 periods, from one read of
// the stays and of the histories.
void BM_Contadores(benchmark::State& state)
{
    // There is no separate untimed run here: the first timed pass prints its own figures and the
    // later ones stay silent.
    bool primera = true;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        auto c = conexion();
        struct Estancia {
            qint32 id;
            int sexo, rep;
            QDate entrada, salida, nacimiento;
        };
        // One entry per row of the view, not per animal: an animal with two rows is counted for
        // each of them.
        std::vector<Estancia> estancias;
        {
            // The inner block ends the statement as soon as the rows are in memory, before the
            // histories are loaded.
            db::Statement st = c->prepare(QStringLiteral(
                "SELECT IDAnimal, sexo, rep, FechaEntrada, FechaSalida, nacimiento FROM vw_InformePorTiempo"));
            while (st.next())
                estancias.push_back({st.int32(0), LecturaInforme::SiNo(st, 1), LecturaInforme::SiNo(st, 2),
                                     LecturaInforme::Fecha(st, 3), LecturaInforme::Fecha(st, 4), LecturaInforme::Fecha(st, 5)});
        }
        // Starts with the rows just read from the view; CargarHistorias receives the same list to
        // report its own reads.
        ContadoresDias::FilasLeidas filas{{QStringLiteral("vw_InformePorTiempo"), qint64(estancias.size())}};
        const ContadoresDias::Historias historias = ContadoresDias::CargarHistorias(*c, nullptr, &filas);
        const auto maxima = ContadoresDias::MaximaCrecimientoII(*c);
        // Taken before restart sets the clock back to zero, so that the loading and the counters
        // are timed apart. Nanoseconds divided by 1e9 give seconds.
        const double carga = double(reloj.nsecsElapsed()) / 1e9;
        reloj.restart();
        // Stands in for females with no entry in historias. It is declared outside the loops
        // because h refers to it.
        const ContadoresDias::HistoriaReproductiva vacia;
        const ParametrosInforme e = estado();
        qint64 toro = 0, novilla = 0, vaca = 0, calores = 0;
        for (int k = 0; k < 12; ++k) {
            // Periods are numbered from 0 here, 0 to 11, whereas the columns of TablaIndicadores
            // start at 1.
            const QDate inicio = e.InicioPeriodo(k), fin = e.FinPeriodo(k);
            for (const Estancia& a : estancias) {
                // Rows with sexo 0 end here whatever their rep: only those with rep 1 add days,
                // and none reaches the female counters.
                if (a.sexo == 0) {
                    if (a.rep == 1)
                        toro += ContadoresDias::NumeroDiasToro(inicio, fin, a.entrada, a.salida);
                    continue;
                }
                // A value other than 0 or 1 adds to no counter.
                if (a.sexo != 1)
                    continue;
                const auto it = historias.find(a.id);
                const ContadoresDias::HistoriaReproductiva& h = it == historias.end() ? vacia : it->second;
                // Each female goes through all three counters; nothing here decides beforehand
                // whether she is a novilla or a vaca. That is left to the maturity date, worked
                // out from her birth and maxima, and to her history. The heat count takes only the
                // period and the history, not the dates of the stay.
                novilla += ContadoresDias::NumeroDiasNovillaVacia(inicio, fin, a.entrada, a.salida,
                                                                  ContadoresDias::FechaMadurez(a.nacimiento, maxima), h);
                vaca += ContadoresDias::NumeroDiasVacaVacia(inicio, fin, a.entrada, a.salida, h);
                calores += ContadoresDias::NumeroCaloresPeriodoAnimal(inicio, fin, h);
            }
        }
        // Uses the totals on every pass. Without it the compiler could drop work whose result is
        // printed only the first time.
        benchmark::DoNotOptimize(toro + novilla + vaca + calores);
        if (primera) {
            primera = false;
            std::printf("Contadores (12 períodos): días de toro %lld, días vacíos de borregas %lld, de ovejas %lld, "
                        "celos %lld\n  etapas: carga %.3f s; contadores %.3f s\n  filas leídas:",
                        static_cast<long long>(toro), static_cast<long long>(novilla), static_cast<long long>(vaca),
                        static_cast<long long>(calores), carga, double(reloj.nsecsElapsed()) / 1e9);
            for (const auto& [n, f] : filas)
                std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
            std::printf("\n");
        }
    }
}

void preparar(int argc, char** argv)
{
    // Static for the sake of the benchmarks, which still write the page in this directory after
    // preparar has returned.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-celos-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        // The comparison in ORDER BY yields 1 for vw_InformePorTiempo and 0 for the other two, so
        // with DESC it comes first. The loop then runs the stored CREATE VIEW text only for views
        // the copy lacks; those it already has stay as they are.
        db::Statement st = plantilla->prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name IN ('vw_InformePorTiempo', 'vw_InfEntrada', "
            "'vw_InfSalida') ORDER BY name = 'vw_InformePorTiempo' DESC"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
    }
    // Day of the last heat or service, without its time. It comes before the collar events because
    // they are generated up to this date.
    g_final = QDate::fromString(
        c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM CaloresServicios")).toString(), Qt::ISODate);
    // Only an empty table is filled, so a copy that already has collar events keeps them and none
    // is doubled. One transaction around the writes spares SQLite a commit for each insert.
    if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM GraviloCelos")).toLongLong() == 0) {
        db::Transaction t(c);
        const qint64 n = farmgen::EscribirCelosCollar(*c, g_final, 7);
        t.commit();
        std::printf("Eventos de collar añadidos a la copia: %lld\n", static_cast<long long>(n));
    }
    std::printf("Fecha final %s; animales %s; eventos de collar %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM GraviloCelos")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Comes before the benchmarks run, since they rely on the open farm, g_pagina and g_final.
    preparar(argc, argv);
    // The fixed count also keeps the printouts to one per repetition, as the library needs no
    // trial calls to choose the number of iterations.
    benchmark::RegisterBenchmark("CelosPorTiempo12Meses", BM_CelosPorTiempo)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContadoresReproduccion12Meses", BM_Contadores)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the farm while the temporary directory still exists; its static object is destroyed
    // after main returns.
    FarmHandles::closeFarm();
    return 0;
}
