// The group's results as the portal's page gives them: 1,417 named
// elements stored and reduced to whole-year medians and sums, then every
// comparison page by time and every analysis tree written from them, on a
// copy of the large farm (--finca=PATH, $VESKAROL_BENCH_FINCA, or the
// generated one).
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "multifarm/ArbolesWeb.h"
#include "multifarm/PaginasComparacion.h"
#include "multifarm/ResultadosMultifinca.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>

namespace {

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// Shared by the whole program: llenarResultados fills it once before the benchmarks run, and
// BM_ResultadosDelPortal then looks its elements up here by name.
std::map<QString, QString>& pagina()
{
    static std::map<QString, QString> p;
    return p;
}

// 109 indicators of the three families, twelve periods and the whole
// range each: 1,417 rows, with a value and a sum for every one.
void llenarResultados()
{
    auto c = conexion();
    c->execute(QStringLiteral("DELETE FROM MultifincaUltimo"));
    // One transaction for the inserts below, so they cost a single commit instead of one per row.
    db::Transaction t(c);
    const char* familias[] = {"dfpobt", "dfreprodt", "dfprodt"};
    int orden = 0;
    for (int i = 0; i < 109; ++i) {
        // The family rotates with i: 0 gives dfpobtIndicador0, 4 gives dfreprodtIndicador4.
        const QString indicador = QString::fromLatin1(familias[i % 3]) + QStringLiteral("Indicador%1").arg(i);
        ++orden;
        // Both ends count, so each indicator gets 13 names, _0 to _12, and 109 x 13 = 1,417. The
        // 13 rows share one Orden.
        for (int p = 0; p <= 12; ++p) {
            const QString n = indicador + u'_' + QString::number(p);
            c->execute(QStringLiteral("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden, Descripcion) "
                                      "VALUES (?, '', 0, ?, ?)"),
                       {n, orden, indicador});
            // Repeatable figures from 0.5 to 49.5, with the sum under the same name plus "sum": i
            // = 4, p = 5 gives (28 + 15) % 50 + 0.5 = 43.5 and a sum of 99.
            pagina()[n] = QString::number((i * 7 + p * 3) % 50 + 0.5);
            pagina()[n + QStringLiteral("sum")] = QString::number((i + p) * 11);
        }
    }
    // These two rows are only in the table, not in pagina(), so a lookup of their names gives
    // nullopt.
    c->execute(QStringLiteral("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden) VALUES "
                              "('dfdfFechaCorte', '2024-3-31', 0, 0), ('dfdfNumFincas', '25', 0, 0)"));
    t.commit();
}

void BM_ResultadosDelPortal(benchmark::State& state)
{
    // A name missing from the map gives nullopt, which stays distinct from an element with empty
    // text.
    const ResultadosMultifinca::Elemento elemento = [](const QString& n) -> std::optional<QString> {
        const auto it = pagina().find(n);
        return it == pagina().end() ? std::nullopt : std::optional<QString>(it->second);
    };
    for (auto _ : state)
        ResultadosMultifinca::GuardarResultados(conexion(), elemento);
    // Counted after the timed loop, over the whole table.
    state.counters["filas"] = double(conexion()->scalar(QStringLiteral("SELECT count(*) FROM MultifincaUltimo")).toInt());
}

// range(0) is cast to the family unchecked, so the registered arguments must be valid enumerators;
// range(1) is the yes/no option. Every pass writes to the same path, and a failed one aborts the
// run.
void BM_PaginaPorTiempo(benchmark::State& state)
{
    const auto familia = static_cast<PaginasComparacion::Familia>(state.range(0));
    const QString ruta = QDir(AppPaths::programFolder()).filePath(QStringLiteral("Multifinca.htm"));
    for (auto _ : state)
        if (!PaginasComparacion::Generar(*conexion(), familia, state.range(1) != 0, QDate(2024, 4, 10), ruta))
            std::abort();
}

// Takes its arguments as BM_PaginaPorTiempo does, with the tree in range(0).
void BM_ArbolWeb(benchmark::State& state)
{
    const auto arbol = static_cast<ArbolesWeb::Arbol>(state.range(0));
    const QString ruta = QDir(AppPaths::programFolder()).filePath(QStringLiteral("Reporte.htm"));
    for (auto _ : state)
        if (!ArbolesWeb::Imprimir(*conexion(), arbol, state.range(1) != 0, ruta))
            std::abort();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Static, so the folder is removed at program exit, after closeFarm has run.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-portal-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    llenarResultados();
    // Registered first because benchmarks run in that order: the pages and trees then find the
    // table as GuardarResultados leaves it, not with the empty Valor of llenarResultados.
    benchmark::RegisterBenchmark("ResultadosDelPortal1417", BM_ResultadosDelPortal)->Unit(benchmark::kMillisecond);
    // Four families by two options: eight cases. The trees below make six.
    benchmark::RegisterBenchmark("PaginaPorTiempo", BM_PaginaPorTiempo)
        ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ArbolWeb", BM_ArbolWeb)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
