// The animal window on a large farm: opening it on a female with many
// calvings (the selector and parent lists of every animal, her record) and
// visiting each of her calving tabs; the same reads without the window.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7) once per build folder.
// It is copied first; the window may stamp the copy.
#include "animals/FichaAnimal.h"
#include "animals/ResumenParto.h"
#include "animals/frmAnimal.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

qint64 g_hembra = 0;
int g_partos = 0;
QDate g_nacimiento;

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::database()->connection();
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-ficha-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    Reloj::Fijar(QDateTime(QDate(2024, 12, 31), QTime(12, 0)));
    // The female with the most calvings (eight when the farm has one).
    auto st = conexion()->prepare(QStringLiteral("SELECT p.IDAnimal, count(DISTINCT p.IDParto) AS n, a.Nacimiento FROM Partos p "
                                                 "JOIN Animales a ON a.IDAnimal = p.IDAnimal WHERE p.IDParto > 0 "
                                                 "GROUP BY p.IDAnimal ORDER BY abs(n - 8), p.IDAnimal LIMIT 1"));
    if (!st.next()) {
        std::fprintf(stderr, "La finca no tiene hembras con partos.\n");
        std::exit(1);
    }
    g_hembra = st.value(0).toLongLong();
    g_partos = st.value(1).toInt();
    g_nacimiento = db::toDateTime(st.value(2)).date();
    std::printf("Hembra %lld con %d partos\n", static_cast<long long>(g_hembra), g_partos);
}

// The window opened on the female, as another window opens it.
void BM_AbrirFicha(benchmark::State& state)
{
    for (auto _ : state) {
        basDatos::bAbrirFichaAnimal = true;
        basDatos::lIDAnimalFicha = qint32(g_hembra);
        auto* f = new frmAnimal;
        benchmark::DoNotOptimize(f->tabHistoria()->count());
        delete f;
    }
}

// Each calving tab of the open window, chosen as a click chooses it.
void BM_PestanasParto(benchmark::State& state)
{
    basDatos::bAbrirFichaAnimal = true;
    basDatos::lIDAnimalFicha = qint32(g_hembra);
    frmAnimal f;
    const int total = f.tabHistoria()->count();
    for (auto _ : state) {
        for (int i = 5; i < total; ++i)
            f.tabHistoria()->setCurrentIndex(i);
        f.tabHistoria()->setCurrentIndex(0);
    }
    state.counters["pestañas"] = total - 5;
}

// The fixed tabs (location, preventive, curative, ultrasound), each read by
// the animal's own rows.
void BM_PestanasFijas(benchmark::State& state)
{
    basDatos::bAbrirFichaAnimal = true;
    basDatos::lIDAnimalFicha = qint32(g_hembra);
    frmAnimal f;
    for (auto _ : state) {
        for (int i = 1; i <= 4; ++i)
            f.tabHistoria()->setCurrentIndex(i);
        f.tabHistoria()->setCurrentIndex(0);
    }
}

// The reads behind the opening, without widgets.
void BM_LecturasFicha(benchmark::State& state)
{
    for (auto _ : state) {
        auto& c = *conexion();
        benchmark::DoNotOptimize(FichaAnimal::Identificaciones(c).size());
        benchmark::DoNotOptimize(FichaAnimal::Padres(c, false).size());
        benchmark::DoNotOptimize(FichaAnimal::Padres(c, true).size());
        benchmark::DoNotOptimize(FichaAnimal::ListasResena(c).motivosSalida.size());
        benchmark::DoNotOptimize(FichaAnimal::Cargar(conexion(), g_hembra)->partos.size());
    }
}

void BM_ResumenParto(benchmark::State& state)
{
    for (auto _ : state)
        for (int n = 0; n <= g_partos; ++n)
            benchmark::DoNotOptimize(ResumenParto::Cargar(*conexion(), g_hembra, n, g_nacimiento).servicios.size());
}

}  // namespace

BENCHMARK(BM_AbrirFicha)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PestanasParto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PestanasFijas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LecturasFicha)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ResumenParto)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepararFinca(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
