// Reads at the chute over a large farm: 1,000 tags, half through the service
// logic (present females, one sire) and half through the exit logic (other
// present animals), each read looked up by its chip, checked and written in
// its own transaction. Goal: 20 ms per read.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else the generated
// one (bench/support). It is copied first. Each run reads on a day of its
// own after the farm's history, a heat cycle after the run before, and
// checks that every read wrote its row; the exits take animals still on the
// farm, at most a third of those there at the start on a small farm.
#include "capture/LecturaSalida.h"
#include "capture/LecturaServicio.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QDate g_inicio(2025, 1, 1);  // the day after the farm's history

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::database()->connection();
}

QStringList chips(const QString& condicion, int n)
{
    QStringList r;
    db::Statement st = conexion()->prepare(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Presente <> 0 AND EsPajilla = 0 "
                                                          "AND NumeroMicrochip IS NOT NULL AND %1 ORDER BY IDAnimal LIMIT ?")
                                               .arg(condicion));
    st.bindAll({n});
    while (st.next())
        r << st.value(0).toString();
    return r;
}

void BM_LecturasServicioYSalida(benchmark::State& state)
{
    const QDate kDia = g_inicio.addDays(25 * vuelta("LecturasServicioYSalida"));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QString machos = QStringLiteral("Sexo = 0 AND IFNULL(Rep, 0) = 0");
    static const int salidas = std::min<int>(500, chips(machos, 1500).size() / 3);
    const QStringList hembras = chips(QStringLiteral("Sexo <> 0"), 500);
    const QStringList otros = chips(machos, salidas);
    if (hembras.isEmpty() && otros.isEmpty()) {
        state.SkipWithError("No hay animales presentes con chip en la finca.");
        return;
    }
    const qint64 antes = filasEn(*conexion(), {"CaloresServicios", "SalidaAnimales"});
    const qint32 toro = qint32(conexion()->scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Sexo = 0 AND Rep <> 0 LIMIT 1")).toLongLong());
    std::size_t leidas = 0, escritas = 0;
    for (auto _ : state) {
        LecturaServicio servicio(conexion());
        LecturaSalida salida(conexion());
        for (const QString& c : hembras) {
            escritas += servicio.ProcesarMicrochip(c, {toro, 0, {}, kDia, {}}).has_value();
            ++leidas;
        }
        for (const QString& c : otros) {
            escritas += salida.ProcesarMicrochip(c, {1, 1, kDia}).has_value();
            ++leidas;
        }
    }
    state.counters["lecturas"] = double(leidas);
    state.counters["escritas"] = double(escritas);
    state.counters["ms_por_lectura"] = msPorFila(leidas);
    if (escritas != leidas)
        state.SkipWithError(qPrintable(QStringLiteral("Se escribieron %1 de %2 lecturas.").arg(escritas).arg(leidas)));
    else
        comprobarFilas(state, filasEn(*conexion(), {"CaloresServicios", "SalidaAnimales"}) - antes, qint64(escritas));
}
BENCHMARK(BM_LecturasServicioYSalida)->Unit(benchmark::kMillisecond)->Iterations(1);

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-lector-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    conexion()->execute(QStringLiteral("INSERT OR IGNORE INTO ListaDestino (IDDestino, Descripcion) VALUES (1, 'Feria')"));
    if (const QDate ultimo = ultimoDiaFinca(*conexion()); ultimo.isValid())
        g_inicio = ultimo.addDays(1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
