// The breed registry on a generated farm: opening the check-list (the
// period, the refill of SeleccionIlvo from its view and the grid's read of
// the rows) and listing 61 end to end (Personalizado copied from the
// evaluation view, then the page). Each should stay within a second on
// 20,000 present animals. --finca=PATH, else a generated farm.
#include "support/EntornoBench.h"

#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/pipeline/TablasListado.h"
#include "registry/CSeleccionIlvo.h"
#include "registry/ListadosIlvo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace {

QDate g_hoy;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void BM_AbrirListaChequeo(benchmark::State& state)
{
    std::size_t filas = 0;
    for (auto _ : state) {
        CSeleccionIlvo s(conexion());
        s.Llenar(0, g_hoy);
        filas = s.Filas().size();
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_AbrirListaChequeo)->Unit(benchmark::kMillisecond)->Iterations(3);

// Its parts: the view read alone, and the rows the grid reads after a refill.
void BM_VistaSola(benchmark::State& state)
{
    qint64 filas = 0;
    for (auto _ : state)
        filas = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM cns_SeleccionIlvo)")).toLongLong();
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_VistaSola)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LecturaDeLaGrilla(benchmark::State& state)
{
    CSeleccionIlvo s(conexion());
    s.Llenar(0, g_hoy);
    std::size_t filas = 0;
    for (auto _ : state)
        filas = s.Filas().size();
    state.counters["filas"] = double(filas);
}
BENCHMARK(BM_LecturaDeLaGrilla)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Listado61(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        if (!basListados::GeneraTabla(conexion(), QStringLiteral("vw_SeleccionIlvoParaRegistro"))) {
            state.SkipWithError("Personalizado no se pudo copiar");
            return;
        }
        bytes = ListadosIlvo::PaginaEvaluacion(*conexion()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["caracteres"] = double(bytes);
}
BENCHMARK(BM_Listado61)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-registro-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_hoy = ultimoDiaFinca(*conexion());
    Reloj::Fijar(QDateTime(g_hoy, QTime(12, 0)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
