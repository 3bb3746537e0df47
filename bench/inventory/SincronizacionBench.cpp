// The recipients window on a generated farm: opening it (its header lists)
// and binding an OPU session of 200 rows, every present female offered as a
// recipient and every finding on both ovaries, in ms per opening (goal
// 1,000 or less). The farm is a copy of --finca=PATH, else of
// $VESKAROL_BENCH_FINCA, else of the generated one (bench/support).
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "inventory/frmSincronizacion.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kFilas = 200;
const QString kCodigo = QStringLiteral("OPU-BENCH");

qint64 g_hembras = 0;

// One session in the second paddock of the farm with its rows, written once
// before the runs.
void sembrarSesion(db::Connection& c)
{
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDPotrero, FechaSincronizacion)"
                             " VALUES (?, (SELECT min(IDPotrero) FROM Potreros WHERE IDPotrero > 0), '2025-06-02')"),
              {kCodigo});
    const qint64 sesion = c.lastInsertRowId();
    c.execute(QStringLiteral("INSERT INTO VitSincronizacion (IDVitSesionOPU, IDAnimal, CondicionCorporal, Observaciones)"
                             " SELECT ?, IDAnimal, 3, 'bench' FROM Animales WHERE Sexo = -1 AND Presente = -1"
                             " ORDER BY IDAnimal LIMIT ?"),
              {sesion, kFilas});
    g_hembras = c.scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Sexo = -1 AND Presente = -1")).toLongLong();
}

void BM_Sincronizacion_AbrirYCargarSesion(benchmark::State& state)
{
    qint64 filas = 0;
    for (auto _ : state) {
        frmSincronizacion w;
        w.cboSesionOPU->setEditText(kCodigo);
        w.cboSesionOPU_LostFocus();
        filas = w.grdDatos->model()->rowCount();
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = double(filas);
    state.counters["hembras_ofrecidas"] = double(g_hembras);
    // The new-row line follows the session's rows.
    if (filas < kFilas)
        state.SkipWithError("La sesión no mostró sus filas.");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-receptoras-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    sembrarSesion(*FarmHandles::farmConnection());
    benchmark::RegisterBenchmark("BM_Sincronizacion_AbrirYCargarSesion", BM_Sincronizacion_AbrirYCargarSesion)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    FarmHandles::closeFarm();
    return 0;
}
