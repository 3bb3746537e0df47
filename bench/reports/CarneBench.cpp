// The meat reports over a large farm, end to end (selection, weighings and
// weanings read, the columns, the indicator table stored, the page
// written): by time, 12 monthly periods to the farm's last weighing; by
// calving number, 1 to 10 over the year to that day. Each prints its stages
// and the rows read per table once, and checks that the kilo totals add up.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/ProduccionCarne.h"
#include "reports/ProduccionCarnePorParto.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_pagina;
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

ParametrosInforme estado(bool porParto)
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = porParto ? 10 : 12;
    if (porParto) {
        e.FechaInicialInforme = g_final.addYears(-1).addDays(1);
        e.PartoDesde = 1;
    }
    return e;
}

void filtro(bool porParto)
{
    auto c = conexion();
    c->execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c->execute(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, Valor TEXT (255))"));
    if (porParto)
        c->execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'NumeroParto', 2, '=1')"));
}

// Rows 243 and 254 are the sums of the ten classes above them.
void sumas(const TablaIndicadores& t)
{
    for (int col = 1; col <= t.columnas(); ++col)
        for (int total : {243, 254}) {
            double s = 0;
            for (int k = total - 10; k < total; ++k)
                s += t.valor(k, col);
            if (std::fabs(s - t.valor(total, col)) > 1e-6) {
                std::fprintf(stderr, "La fila %d no suma en la columna %d\n", total, col);
                std::exit(1);
            }
        }
}

void BM_Carne(benchmark::State& state)
{
    const bool porParto = state.range(0) == 1;
    {
        // Once, outside the timing: stages and rows read.
        filtro(porParto);
        ParametrosInforme e = estado(porParto);
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = porParto ? ProduccionCarnePorParto::Generar(conexion(), e, cuerpo, {}, &m)
                                            : ProduccionCarnePorTiempo::Generar(conexion(), e, cuerpo, {}, &m);
        sumas(t);
        const int ultima = t.columnas();
        std::printf("%s: kilos columnas 1 y %d: %.1f y %.1f; salidas %.1f y %.1f\n  etapas:",
                    porParto ? "por parto 1 a 10" : "por tiempo 12 meses", ultima, t.valor(243, 1),
                    t.valor(243, ultima), t.valor(254, 1), t.valor(254, ultima));
        for (const auto& [n, s] : m.etapas)
            std::printf(" %s %.3f s;", qPrintable(n), s);
        std::printf("\n  filas leídas:");
        for (const auto& [n, f] : m.filasLeidas)
            std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
        std::printf("\n");
    }
    for (auto _ : state) {
        filtro(porParto);
        ParametrosInforme e = estado(porParto);
        if (!basInformes::GenerarReporte(conexion(), e, porParto ? 7 : 1, 4, g_pagina))
            std::abort();
    }
    state.SetLabel(porParto ? "por parto 1 a 10, un año" : "por tiempo, 12 meses");
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-carne-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    // A farm made before the report views gets them from the template.
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        db::Statement st = plantilla->prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name IN ('vw_InformePorTiempo', 'vw_InfEntrada', "
            "'vw_InfSalida', 'vw_destete', 'vw_pesajes') ORDER BY name = 'vw_InformePorTiempo' DESC"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
    }
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Pesajes")).toString(),
                                Qt::ISODate);
    std::printf("Fecha final %s; animales %s; pesajes %s; destetes %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Destetes")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    benchmark::RegisterBenchmark("ProduccionCarne", BM_Carne)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
