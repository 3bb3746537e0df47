// The reproduction report by breed purity over a large farm, end to end: the
// breed composition read once, the selection and every event source read
// once for the year, every purity column computed in memory, the indicator
// table stored and the page written. N = 10 over one year on the farm's
// commonest breed; prints its stages and the rows read per table once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/ReproduccionPorGenetica.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_pagina;
QDate g_final;
qint32 g_principal = 0, g_secundaria = 0;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

ParametrosInforme estado(int intervalos, bool secundaria)
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.FechaInicialInforme = g_final.addDays(-365);
    e.NumeroPeriodos = intervalos;
    e.Periodicidad = 1;
    e.UnidadPeriodo = QStringLiteral("m");
    e.IDRazaPrincipal = qint16(g_principal);
    if (secundaria)
        e.ListaRazasSecundarias = QStringLiteral(", %1").arg(g_secundaria);
    return e;
}

void correr(benchmark::State& state, int intervalos, bool secundaria, const char* nombre)
{
    {
        ParametrosInforme e = estado(intervalos, secundaria);
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = ReproduccionPorGenetica::Generar(conexion(), e, cuerpo, {}, &m);
        std::printf("%s\n  etapas:", nombre);
        for (const auto& [n, s] : m.etapas)
            std::printf(" %s %.3f s;", qPrintable(n), s);
        std::printf("\n  filas leídas:");
        for (const auto& [n, f] : m.filasLeidas)
            std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
        std::printf("\n  servicios de novillas y de adultas, partos de adultas por columna:");
        for (int k = 1; k <= t.columnas(); ++k)
            std::printf(" %.0f/%.0f/%.0f", t.valor(97, k), t.valor(110, k), t.valor(114, k));
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = estado(intervalos, secundaria);
        if (!basInformes::GenerarReporte(conexion(), e, 5, 2, g_pagina))
            std::abort();
    }
}

void BM_Reproduccion10(benchmark::State& state) { correr(state, 10, false, "Reproducción por pureza, 10 intervalos"); }

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-pureza-repro-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    // A farm made before the report views gets them from the template, in
    // the template's order (a view after those it reads).
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        db::Statement st = plantilla->prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
    }
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT IDRaza1, COUNT(*) AS n FROM RazaAnimales WHERE IDRaza1 > 0 GROUP BY IDRaza1 ORDER BY n DESC LIMIT 2"));
    if (st.next())
        g_principal = st.value(0).toInt();
    if (st.next())
        g_secundaria = st.value(0).toInt();
    std::printf("Fecha final %s; animales %s; raza principal %d, secundaria %d; filas de RazaAnimales %s\n",
                qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()), g_principal,
                g_secundaria, qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    benchmark::RegisterBenchmark("ReproduccionPureza10Intervalos", BM_Reproduccion10)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
