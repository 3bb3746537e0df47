// The criteria wizard over a large farm: opening its longest lists
// ("Identificación", "Padre", "Madre") and finishing an inventory listing
// with a qualitative and a range criterion (the ranges stored, the animals
// selected, the listing cut). Cold (farm reopened) and warm.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/custom/AsistenteReportes.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// The clock is pinned to noon of this day and the listing dates end on it, so the figures do not
// shift with the day the benchmark runs.
const QDate kHoy(2024, 12, 31);
QString g_finca;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// What makes a run cold: the farm copy is opened again and the parameters' instance released. The
// operating system's file cache is untouched, so cold is relative to this process, not to the
// disk. g_finca must already be set.
void reabrir()
{
    FarmHandles::openFarm(g_finca);
    CParametrosVarios::LiberarInstancia();
}

// The listing state is shared by the whole program. It is blanked first so that no criterion from
// an earlier iteration carries over, and the reference returned is to that shared state, not to a
// copy.
basListados::EstadoListado& listado()
{
    basListados::estadoListado() = basListados::EstadoListado{};
    basListados::estadoListado().bGenerandoListado = true;
    return basListados::estadoListado();
}

// Finds a tab by its exact caption, accents included, and aborts when there is none rather than
// time the wrong list.
int pestana(const basListados::AsistenteReportes& a, const QString& caption)
{
    for (int i = 0; i < a.Cualitativos().size(); ++i)
        if (a.Cualitativos()[i].caption == caption)
            return i;
    std::abort();
}

const char* const kListas[] = {"Identificación", "Padre", "Madre"};

// The arguments are the warm flag and an index into kListas. Building the wizard and cancelling it
// fall in paused stretches, so the time is about choosing the tab, which fills Lista().
void BM_Lista(benchmark::State& state)
{
    const bool caliente = state.range(0) == 1;
    const QString caption = QString::fromUtf8(kListas[state.range(1)]);
    int entradas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!caliente)
            reabrir();
        basListados::AsistenteReportes a(listado());
        const int i = pestana(a, caption);
        state.ResumeTiming();
        a.ElegirCualitativo(i);
        entradas = int(a.Lista().size());
        state.PauseTiming();
        a.Cancelar();
        state.ResumeTiming();
    }
    state.counters["entradas"] = entradas;
    state.SetLabel(std::string(kListas[state.range(1)]) + (caliente ? " caliente" : " frio"));
}

void BM_Terminar(benchmark::State& state)
{
    const bool caliente = state.range(0) == 1;
    int filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!caliente)
            reabrir();
        // Finishing cuts Personalizado down, so the view is copied into it again before each
        // iteration; otherwise the second would start from rows already cut.
        basListados::GeneraTabla(conexion(), QStringLiteral("vw_ListInventario"));
        basListados::AsistenteReportes a(listado());
        a.ElegirCualitativo(pestana(a, QStringLiteral("Sexo")));
        for (int k = 0; k < a.Lista().size(); ++k)
            if (a.Lista()[k].texto == QStringLiteral("Hembras"))
                a.Marcar(k, true);
        // Two calls on the same box make one range, with 12 as its lower bound and 60 as its
        // upper.
        a.setCaja(0, basListados::AsistenteReportes::kMayor, QStringLiteral("12"));
        a.setCaja(0, basListados::AsistenteReportes::kMenor, QStringLiteral("60"));
        state.ResumeTiming();
        if (a.Terminar() != basListados::AsistenteReportes::Fin::Terminado)
            std::abort();
        state.PauseTiming();
        filas = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toInt();
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    state.SetLabel(caliente ? "caliente" : "frio");
}

// The first matching argument wins over the environment variable. With "finca" the prefix is
// "--finca=", 8 characters, so --finca=/tmp/a.fin gives /tmp/a.fin. An empty result makes
// prepararFinca generate a farm.
QString opcion(int argc, char** argv, const char* nombre, const char* variable)
{
    const std::string prefijo = std::string("--") + nombre + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefijo.c_str(), prefijo.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefijo.size());
    return qEnvironmentVariable(variable);
}

void prepararFinca(int argc, char** argv)
{
    // Static because the farm copy lives in this folder until the program ends, and the folder is
    // deleted with the object.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-criterios-XXXXXX"));
    prepararCarpetaPrograma(dir);
    QString origen = opcion(argc, argv, "finca", "VESKAROL_BENCH_FINCA");
    if (origen.isEmpty()) {
        farmgen::Opciones o;
        o.animales = 20000;
        o.semilla = 7;
        origen = dir.path() + QStringLiteral("/generada.fin");
        farmgen::Generar(AppPaths::templateFarmFile(), origen, o);
    }
    g_finca = dir.path() + QStringLiteral("/criterios.fin");
    if (!QFile::copy(origen, g_finca)) {
        std::fprintf(stderr, "No se pudo copiar %s\n", qPrintable(origen));
        std::exit(1);
    }
    reabrir();
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    // The view is stored in the copy, so it survives each cold reopening. A farm that brings its
    // own view of this name keeps it.
    conexion()->execute(QStringLiteral("CREATE VIEW IF NOT EXISTS vw_ListInventario AS SELECT a.IDAnimal AS Animal, "
                                       "a.Nombre, a.Sexo, a.Nacimiento FROM Animales a WHERE a.Presente <> 0"));
    basFunciones::GuardarFechasListados(kHoy, QDate(1950, 1, 1), kHoy);
    std::printf("Animales presentes: %s; vista de presentes: %s\n",
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente <> 0")).toString()),
                conexion()->hasView(QStringLiteral("sb_Presentes")) ? "sí" : "no");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    // Cold is registered before warm, so in a full run the warm case follows one that has just
    // read the same list. The fixed 3 iterations keep the library from repeating the costly paused
    // setup until it has enough measured time.
    for (int lista = 0; lista < int(std::size(kListas)); ++lista)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("AbrirLista", BM_Lista)->Args({caliente, lista})->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int caliente : {0, 1})
        benchmark::RegisterBenchmark("TerminarSexoYEdad", BM_Terminar)->Arg(caliente)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed here, before the static temporary folder holding the file is removed at exit.
    FarmHandles::closeFarm();
    return 0;
}
