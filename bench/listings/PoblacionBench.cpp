// The population listings end to end on a large farm (the view into the
// work tables, every animal kept, the totals and the page through the
// frame): the inventory, the adult females, the males and the open adult
// females; the history page of the animal with the most events; beside them
// a plain scan of each event table the views read. Each runs cold (the farm
// reopened first) and warm.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first; a
// farm made before these views existed gets them from the schema file.
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/HistorialAnimal.h"
#include "listings/population/ListadosPoblacion.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QDate kHoy(2024, 12, 31);
QString g_finca;
qint32 g_animal = 0;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void reabrir()
{
    FarmHandles::openFarm(g_finca);
    CParametrosVarios::LiberarInstancia();
}

template <typename F>
void frioCaliente(benchmark::State& state, F&& f)
{
    const bool caliente = state.range(0) == 1;
    if (caliente)
        f();
    for (auto _ : state) {
        if (!caliente) {
            state.PauseTiming();
            reabrir();
            state.ResumeTiming();
        }
        f();
    }
    state.SetLabel(caliente ? "caliente" : "frio");
}

// The road of a listing after its dialogs: the view copied, every animal
// selected, the rows kept, the totals, the page.
void listado(int codigo)
{
    auto c = conexion();
    if (!basListados::GenerarTabla(c, codigo) || !basListados::GenerarSeleccionados(c, false) ||
        !basListados::FiltrarPersonalizado(c) || !basListados::LlenarTotales(c) ||
        !basListados::poblacion::ListadoPoblacion(codigo))
        std::abort();
}

void BM_Listado(benchmark::State& state)
{
    const int codigo = int(state.range(1));
    frioCaliente(state, [codigo] { listado(codigo); });
    state.counters["filas"] = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toDouble();
    state.SetLabel("listado " + std::to_string(codigo) + (state.range(0) ? " caliente" : " frio"));
}

void BM_Historia(benchmark::State& state)
{
    frioCaliente(state, [] {
        if (!basListados::poblacion::ListHistorialAnimal(g_animal))
            std::abort();
    });
    state.counters["bytes"] = double(QFile(basListados::RutaInforme()).size());
}

const char* const kTablas[] = {"Animales", "Pesajes", "Partos", "CaloresServicios", "Palpaciones", "ControlLechero",
                               "CondicionCorporal", "Secado", "Pastoreo"};

void BM_Recorrido(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kTablas[state.range(1)]));
    frioCaliente(state, [&] {
        db::Statement st = conexion()->prepare(sql);
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            benchmark::DoNotOptimize(sqlite3_column_bytes(raw, 0));
    });
    state.SetLabel(std::string(kTablas[state.range(1)]) + (state.range(0) ? " caliente" : " frio"));
}

void registrar()
{
    for (int codigo : {1, 3, 5, 9})
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Listado", BM_Listado)->Args({caliente, codigo})->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int caliente : {0, 1})
        benchmark::RegisterBenchmark("HistoriaAnimal", BM_Historia)->Arg(caliente)->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int t = 0; t < int(std::size(kTablas)); ++t)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Recorrido", BM_Recorrido)->Args({caliente, t})->Iterations(3)->Unit(benchmark::kMillisecond);
}

// The views of the population listings, for a farm made before them.
void asegurarVistas()
{
    QFile f(QStringLiteral(VESKAROL_VISTAS_POBLACION));
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    auto c = conexion();
    static const QRegularExpression nombre(QStringLiteral("^\\s*CREATE VIEW (\\w+)"), QRegularExpression::MultilineOption);
    QString sql = QString::fromUtf8(f.readAll());
    sql.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    for (const QString& sentencia : sql.split(u';')) {
        const auto m = nombre.match(sentencia);
        if (m.hasMatch() && !c->hasView(m.captured(1)))
            c->execute(sentencia.trimmed());
    }
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-poblacion-XXXXXX"));
    prepararCarpetaPrograma(dir);
    g_finca = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("poblacion.fin"));
    reabrir();
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    asegurarVistas();
    basFunciones::GuardarFechasListados(kHoy, QDate(2024, 1, 1), kHoy);
    g_animal = conexion()
                   ->scalar(QStringLiteral(
                       "SELECT IDAnimal FROM (SELECT IDAnimal FROM Partos UNION ALL SELECT IDAnimal FROM CaloresServicios "
                       "UNION ALL SELECT IDAnimal FROM Palpaciones UNION ALL SELECT IDAnimal FROM ControlLechero "
                       "UNION ALL SELECT IDAnimal FROM Pesajes) GROUP BY IDAnimal ORDER BY COUNT(*) DESC LIMIT 1"))
                   .toInt();
    std::printf("Animales presentes: %s; historia del animal %d\n",
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente <> 0")).toString()),
                g_animal);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
