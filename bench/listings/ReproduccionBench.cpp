// The reproduction, lactation, weight, health and fattening listings and the
// herd monitors end to end over a large farm: each code from the period to
// its page (or its chart's data) with the rows it wrote, first after the farm
// is opened (cold) and warm; interval listings over the last three months of
// the farm's history, projection listings at its last day, and the weighing
// history over twelve months. Beside them a plain scan of each event table
// the listings read.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first, and the
// family's views are put into the copy (a farm made before them lacks them).
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/PeriodoListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/reproduction/GraficosMonitor.h"
#include "listings/reproduction/ListadosReproduccion.h"
#include "support/EntornoBench.h"
#include "support/ListadoSinPantalla.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_finca;
QDate g_ultimoDia;
int g_mesesIntervalo = 3;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void reabrir()
{
    FarmHandles::openFarm(g_finca);
    CParametrosVarios::LiberarInstancia();
}

// The period dialog accepted at once: projection listings at the last day,
// interval listings over the months before it.
struct SinPantalla : ListadoSinPantalla {
    void PeriodoProyeccion(basListados::EstadoListado& e) override
    {
        if (basListados::ModoDePeriodo(e.iCodigoListado) == basListados::ModoPeriodo::Proyeccion)
            basFunciones::GuardarFechasListados(g_ultimoDia, QDate(1950, 1, 1), g_ultimoDia);
        else
            basFunciones::GuardarFechasListados(g_ultimoDia, g_ultimoDia.addMonths(-g_mesesIntervalo), g_ultimoDia);
        e.bVerFiltro = false;
    }
    // The chart's own work, without its window.
    bool Grafico(int codigo) override
    {
        basListados::reproduccion::PrepararMonitor(conexion(), codigo);
        puntos = 0;
        for (const auto& s : basListados::reproduccion::DatosMonitor(*conexion(), codigo).series)
            puntos += s.puntos.size();
        return true;
    }
    std::size_t puntos = 0;
};
SinPantalla g_pantalla;

// The rows of the page just written (data rows of its tables).
double filasPagina()
{
    QFile f(basListados::RutaInforme());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return double(f.readAll().count("<TR id='Animal"));
}

void BM_Codigo(benchmark::State& state)
{
    const bool caliente = state.range(0) == 1;
    const int codigo = int(state.range(1));
    g_mesesIntervalo = state.range(2) > 0 ? int(state.range(2)) : 3;
    auto correr = [codigo] {
        const basListados::Fin fin = basListados::PasosListados(codigo);
        if (fin != basListados::Fin::Mostrado && fin != basListados::Fin::Grafico) {
            std::fprintf(stderr, "El listado %d no llegó a su página\n", codigo);
            std::abort();
        }
    };
    if (caliente)
        correr();
    for (auto _ : state) {
        if (!caliente) {
            state.PauseTiming();
            reabrir();
            state.ResumeTiming();
        }
        correr();
    }
    state.SetLabel(caliente ? "caliente" : "frio");
    state.counters["filas"] = basListados::EsGrafico(codigo) ? double(g_pantalla.puntos) : filasPagina();
}

// The weighing history's stages over twelve months: the table built, then
// the selection, the totals and the page, each warm.
void BM_EtapasPesajes(benchmark::State& state)
{
    g_mesesIntervalo = 12;
    basListados::EstadoListado e;
    e.iCodigoListado = 20;
    g_pantalla.PeriodoProyeccion(e);
    auto c = conexion();
    const int etapa = int(state.range(0));
    basListados::GenerarTabla(c, 20);
    for (auto _ : state) {
        switch (etapa) {
        case 0: basListados::GenerarTabla(c, 20); break;
        case 1: basListados::GenerarSeleccionados(c, false); basListados::FiltrarPersonalizado(c); break;
        case 2: basListados::LlenarTotales(c); break;
        default: basListados::reproduccion::EscribirListadoReproduccion(20); break;
        }
    }
    static const char* const nombres[] = {"tabla", "seleccion", "totales", "pagina"};
    state.SetLabel(nombres[etapa]);
}

// A plain scan of an event table: every row's date read once.
const char* const kTablas[] = {"CaloresServicios", "Palpaciones", "Partos",        "ControlLechero", "Secado",
                               "Destetes",         "Pesajes",     "CondicionCorporal", "PreventivaAplicada",
                               "Curativa",         "ControlMastitis", "Abortos",    "Lana", "MedicionUltrasonido"};

void BM_Escaneo(benchmark::State& state)
{
    const QString tabla = QString::fromLatin1(kTablas[state.range(1)]);
    const bool caliente = state.range(0) == 1;
    const QString sql = QStringLiteral("SELECT COUNT(*), MAX(Fecha), SUM(IDAnimal) FROM %1").arg(tabla);
    if (caliente)
        conexion()->scalar(sql);
    double filas = 0;
    for (auto _ : state) {
        if (!caliente) {
            state.PauseTiming();
            reabrir();
            state.ResumeTiming();
        }
        filas = conexion()->scalar(sql).toDouble();
    }
    state.SetLabel((tabla + (caliente ? QStringLiteral(" caliente") : QStringLiteral(" frio"))).toStdString());
    state.counters["filas"] = filas;
}

void registrar()
{
    std::vector<int> codigos = basListados::CodigosDeFamilia(basListados::Familia::Reproduccion);
    for (int c : {49, 50, 51, 53, 70, 75})
        codigos.push_back(c);
    for (int codigo : codigos)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Codigo", BM_Codigo)
                ->Args({caliente, codigo, 0})
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
    for (int caliente : {0, 1})
        benchmark::RegisterBenchmark("Pesajes12Meses", BM_Codigo)
            ->Args({caliente, 20, 12})
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    for (int etapa = 0; etapa < 4; ++etapa)
        benchmark::RegisterBenchmark("EtapasPesajes12Meses", BM_EtapasPesajes)
            ->Arg(etapa)
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    for (int t = 0; t < int(std::size(kTablas)); ++t)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Escaneo", BM_Escaneo)
                ->Args({caliente, t})
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-reproduccion-XXXXXX"));
    prepararCarpetaPrograma(dir);
    g_finca = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("reproduccion.fin"));
    reabrir();
    // The family's views, where the farm was made before them.
    if (!conexion()->hasView(QStringLiteral("sb_FechasListado"))) {
        QFile f(QStringLiteral(VESKAROL_VISTAS_REPRODUCCION));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "No se pudieron leer las vistas de los listados\n");
            std::exit(1);
        }
        conexion()->executeScript(QString::fromUtf8(f.readAll()));
    }
    g_ultimoDia = conexion()->scalar(QStringLiteral("SELECT date(MAX(Fecha)) FROM Pesajes")).toDate();
    Reloj::Fijar(QDateTime(g_ultimoDia, QTime(12, 0)));
    basListados::instalarVentanas(&g_pantalla);
    basListados::reproduccion::RegistrarEscritoresReproduccion();
    std::printf("Último día de la historia: %s; animales presentes: %s\n", qPrintable(g_ultimoDia.toString(Qt::ISODate)),
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente <> 0")).toString()));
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
