// The supplies windows opened on a generated farm with its ledgers: the
// stock-count, entries and exits windows and the compact kardex editor, each
// on its default month (up to the ledger's last day) and then on a whole
// year, printing rows and ms (goal 1 s or less each). The farm is a copy of
// --finca=PATH, else of $VESKAROL_BENCH_FINCA, else of the generated one of
// 20,000 present animals (bench/support).
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "inventory/frmKardex.h"
#include "inventory/frmKardexEntradas.h"
#include "inventory/frmKardexInventario.h"
#include "inventory/frmKardexSalidas.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QDate g_ultimo;

template <class Ventana>
void abrirVentana(benchmark::State& state, bool anio)
{
    Reloj::Fijar(QDateTime(g_ultimo, QTime(12, 0)));
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Ventana w;
        if constexpr (std::is_same_v<Ventana, frmKardex>) {
            w.AlistarRejilla(frmKardex::Salidas);
        } else if (anio) {
            w.dtpKardexDesde->setDate(g_ultimo.addYears(-1));
        }
        filas = w.grdKardex->ApproxCount();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["filas"] = filas;
    std::printf("%s %s: %d filas\n", Ventana::staticMetaObject.className(), anio ? "año" : "mes", filas);
}

void BM_Inventario_Mes(benchmark::State& s) { abrirVentana<frmKardexInventario>(s, false); }
void BM_Inventario_Anio(benchmark::State& s) { abrirVentana<frmKardexInventario>(s, true); }
void BM_Entradas_Mes(benchmark::State& s) { abrirVentana<frmKardexEntradas>(s, false); }
void BM_Entradas_Anio(benchmark::State& s) { abrirVentana<frmKardexEntradas>(s, true); }
void BM_Salidas_Mes(benchmark::State& s) { abrirVentana<frmKardexSalidas>(s, false); }
void BM_Salidas_Anio(benchmark::State& s) { abrirVentana<frmKardexSalidas>(s, true); }
void BM_KardexCompacto_Mes(benchmark::State& s) { abrirVentana<frmKardex>(s, false); }

BENCHMARK(BM_Inventario_Mes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inventario_Anio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Entradas_Mes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Entradas_Anio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Salidas_Mes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Salidas_Anio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KardexCompacto_Mes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-ventanas-kardex-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = FarmHandles::connection()->connection();
    // The ledger's last day: the windows open on the month that ends on it.
    g_ultimo = QDate::fromString(
        c->scalar(QStringLiteral("SELECT date(max(Fecha)) FROM (SELECT max(Fecha) AS Fecha FROM SalidasKardex "
                                 "UNION ALL SELECT max(Fecha) FROM EntradasKardex UNION ALL SELECT max(Fecha) FROM "
                                 "InventarioKardex)"))
            .toString(),
        Qt::ISODate);
    if (!g_ultimo.isValid())
        g_ultimo = QDate::currentDate();
    benchmark::RunSpecifiedBenchmarks();
    FarmHandles::closeFarm();
    return 0;
}
