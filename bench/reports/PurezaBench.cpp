// The reports by breed purity over a large farm, end to end: the breed
// composition read once, the selection and every source read once for the
// interval, every purity column, the indicator table stored and the page
// written. Population N = 10 on the farm's commonest breed and N = 11 with
// the next commonest as secondary breed; reproduction, milk and meat N = 10
// over the year to the farm's last calving. Each prints its stages and the
// rows read per table once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/GeneticaPoblacion.h"
#include "reports/ProduccionPureza.h"
#include "reports/ReproduccionPorGenetica.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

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

// One report by purity: its computation with the stages and rows it read,
// what to print of its table, and its subtype in basInformes.
struct CasoPureza {
    const char* nombre;
    int intervalos;
    bool secundaria;
    int subtipo;
    std::function<TablaIndicadores(ParametrosInforme&, ProduccionPureza::Medidas&)> generar;
    const char* titulo;
    std::function<void(const TablaIndicadores&, int columna)> imprimir;
};

// The engines of the population and reproduction reports count in their own
// measures; the same two lists.
template <class Generar>
auto conMedidasPoblacion(Generar generar)
{
    return [generar](ParametrosInforme& e, ProduccionPureza::Medidas& m) {
        PoblacionPorTiempo::Medidas p;
        QStringList cuerpo;
        const TablaIndicadores t = generar(conexion(), e, cuerpo, {}, &p);
        m.etapas = p.etapas;
        m.filasLeidas = p.filasLeidas;
        return t;
    };
}

template <class Generar>
auto conMedidasProduccion(Generar generar)
{
    return [generar](ParametrosInforme& e, ProduccionPureza::Medidas& m) {
        QStringList cuerpo;
        return generar(conexion(), e, cuerpo, {}, &m);
    };
}

void correr(benchmark::State& state, const CasoPureza& x)
{
    {
        ParametrosInforme e = estado(x.intervalos, x.secundaria);
        ProduccionPureza::Medidas m;
        const TablaIndicadores t = x.generar(e, m);
        std::printf("%s\n  etapas:", x.nombre);
        for (const auto& [n, s] : m.etapas)
            std::printf(" %s %.3f s;", qPrintable(n), s);
        std::printf("\n  filas leídas:");
        for (const auto& [n, f] : m.filasLeidas)
            std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
        std::printf("\n  %s:", x.titulo);
        for (int k = 1; k <= t.columnas(); ++k)
            x.imprimir(t, k);
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = estado(x.intervalos, x.secundaria);
        if (!basInformes::GenerarReporte(conexion(), e, 5, x.subtipo, g_pagina))
            std::abort();
    }
}

std::vector<CasoPureza> informes()
{
    const auto fila = [](int n, const char* formato) {
        return [n, formato](const TablaIndicadores& t, int k) { std::printf(formato, t.valor(n, k)); };
    };
    return {
        {"Genética 10 intervalos", 10, false, 1, conMedidasPoblacion(&GeneticaPoblacion::Generar),
         "inventario total por columna", fila(16, " %.0f")},
        {"Genética 11 intervalos con raza secundaria", 11, true, 1, conMedidasPoblacion(&GeneticaPoblacion::Generar),
         "inventario total por columna", fila(16, " %.0f")},
        {"Reproducción por pureza, 10 intervalos", 10, false, 2,
         conMedidasPoblacion(&ReproduccionPorGenetica::Generar),
         "servicios de novillas y de adultas, partos de adultas por columna",
         [](const TablaIndicadores& t, int k) {
             std::printf(" %.0f/%.0f/%.0f", t.valor(97, k), t.valor(110, k), t.valor(114, k));
         }},
        {"Leche por pureza, 10 intervalos", 10, false, 3, conMedidasProduccion(&ProduccionPureza::GenerarLeche),
         "fila 155 por columna", fila(155, " %.1f")},
        {"Carne por pureza, 10 intervalos", 10, false, 4, conMedidasProduccion(&ProduccionPureza::GenerarCarne),
         "fila 243 por columna", fila(243, " %.1f")},
    };
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-pureza-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT IDRaza1, COUNT(*) AS n FROM RazaAnimales WHERE IDRaza1 > 0 GROUP BY IDRaza1 ORDER BY n DESC LIMIT 2"));
    if (st.next())
        g_principal = st.value(0).toInt();
    if (st.next())
        g_secundaria = st.value(0).toInt();
    std::printf("Fecha final %s; animales %s; raza principal %d, secundaria %d; filas de RazaAnimales %s; "
                "controles lecheros %s; pesajes %s\n",
                qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()), g_principal,
                g_secundaria, qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    const char* nombres[] = {"Genetica10Intervalos", "Genetica11IntervalosConSecundaria",
                             "ReproduccionPureza10Intervalos", "LechePorPureza10Intervalos",
                             "CarnePorPureza10Intervalos"};
    static const std::vector<CasoPureza> todos = informes();
    for (std::size_t i = 0; i < todos.size(); ++i)
        benchmark::RegisterBenchmark(nombres[i], [i](benchmark::State& s) { correr(s, todos[i]); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
