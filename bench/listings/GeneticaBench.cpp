// The genetic evaluation listings on a large farm, each end to end as the
// farmer runs it (period accepted, no criteria): heritability of weight (67),
// of 305-day milk (68), of prolificacy (71), the adjusted weights (36), the
// relative value of females (37) and the custom analysis of variance by
// breed (69); beside them the analyses alone over the built work tables.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first; the
// copy gets the genetic views of this build's template when it lacks them.
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/genetics/AnalisisGenetico.h"
#include "listings/genetics/AsistenteAnova.h"
#include "listings/genetics/PaginasGeneticas.h"
#include "listings/genetics/PesosAjustados.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "support/EntornoBench.h"
#include "support/ListadoSinPantalla.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QDate kHoy(2024, 12, 31);

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

struct SinPantalla : ListadoSinPantalla {
    void PeriodoProyeccion(basListados::EstadoListado& e) override
    {
        basFunciones::GuardarFechasListados(kHoy, QDate(2020, 1, 1), kHoy);
        e.bVerFiltro = false;
    }
};

// Listing 71's rows (the current adult females with listing 3's columns):
// its source belongs to the population listings; here a stand-in with the
// columns the analysis and the page read, prolificacy from the calvings.
const char* const kVista71 = R"(
CREATE VIEW IF NOT EXISTS vw_ListVigenteVacas AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       'Calculado' AS TipoParto,
       (CAST(strftime('%Y', '2024-12-31') AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12 AS Edad,
       up.NumUltimoParto AS NumeroParto, up.FechaUltimoParto AS FechaParto,
       (SELECT ROUND(AVG((x.IDCria > 0) + (x.IDCria2 > 0) + (x.IDCria3 > 0)), 2) FROM Partos x
         WHERE x.IDAnimal = a.IDAnimal AND x.IDParto > 0) AS Prolificidad,
       'Calculado' AS DiasAbiertos, NULL AS NumServicio, NULL AS FechaServicio, 'Calculado' AS ToroUltServicio,
       'Calculado' AS PartoEsperado, NULL AS FechaControl, NULL AS Litros, 'Calculado' AS DiasLactancia,
       NULL AS Acumulado, NULL AS LS, NULL AS FechaCondicion, NULL AS Condicion
FROM Animales a
INNER JOIN sb_Presentes pr ON pr.IDAnimal = a.IDAnimal
INNER JOIN sb_UltimoParto up ON up.IDAnimal = a.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
WHERE a.Sexo = -1;
)";

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-genetica-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    auto c = conexion();
    if (!c->columnNames(QStringLiteral("ANOVA")).contains(QStringLiteral("Heredabilidad")))
        c->execute(QStringLiteral("ALTER TABLE ANOVA ADD COLUMN Heredabilidad REAL"));
    if (!c->hasView(QStringLiteral("vw_ListValRelativoVacas"))) {
        QFile f(QStringLiteral(VESKAROL_VISTAS_GENETICA));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "No se pudo leer %s\n", VESKAROL_VISTAS_GENETICA);
            std::exit(1);
        }
        c->executeScript(QString::fromUtf8(f.readAll()));
    }
    if (!c->hasView(QStringLiteral("vw_ListPersonalizado"))) {
        QFile f(QStringLiteral(VESKAROL_VISTAS_PERSONALIZADO));
        if (f.open(QIODevice::ReadOnly))
            c->executeScript(QString::fromUtf8(f.readAll()));
    }
    c->executeScript(QString::fromUtf8(kVista71));
    basFunciones::GuardarFechasListados(kHoy, QDate(2020, 1, 1), kHoy);
    std::printf("Animales: %s, reproductores con hijos: %s\n",
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT IDPadre) FROM Animales WHERE IDPadre > 0"))
                               .toString()));
}

double filas(const QString& tabla)
{
    return conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toDouble();
}

// A coded listing from its period to its page.
void BM_Listado(benchmark::State& state)
{
    const int codigo = int(state.range(0));
    for (auto _ : state)
        if (basListados::PasosListados(codigo) != basListados::Fin::Mostrado)
            state.SkipWithError("el listado no se mostró");
    state.counters["filas"] = filas(QStringLiteral("Personalizado"));
    state.counters["reproductores"] = filas(QStringLiteral("HEREDABILIDAD"));
    state.counters["bytes"] = double(QFile(basListados::RutaInforme()).size());
}

// The heritability alone, over the work table its listing built.
void BM_Heredabilidad(benchmark::State& state)
{
    const int codigo = int(state.range(0));
    const QString rasgo = codigo == 67 ? QStringLiteral("PesoAjustado")
                          : codigo == 68 ? QStringLiteral("Acumulado305T")
                                         : QStringLiteral("Prolificidad");
    basListados::GenerarTabla(conexion(), codigo);
    for (auto _ : state)
        basListados::GenerarAnova(conexion(), rasgo);
    state.counters["filas"] = filas(QStringLiteral("Personalizado"));
    state.counters["reproductores"] = filas(QStringLiteral("HEREDABILIDAD"));
}

// The stages of 67: the work tables from the view (with the computed
// columns), the totals, the page alone, the view's bare scan, the
// selection of every animal, the ordered read of the weighings, the last
// weighing's view, and the listing's own source (the weighings picked in
// memory, then its temporary view's scan).
void BM_Etapa(benchmark::State& state)
{
    const int etapa = int(state.range(0));
    basListados::GenerarTabla(conexion(), 67);
    basListados::GenerarAnova(conexion(), QStringLiteral("PesoAjustado"));
    for (auto _ : state) {
        if (etapa == 0)
            basListados::GenerarTabla(conexion(), 67);
        else if (etapa == 1)
            basListados::LlenarTotales(conexion());
        else if (etapa == 4) {
            basListados::GenerarSeleccionados(conexion(), false);
            basListados::FiltrarPersonalizado(conexion());
        } else if (etapa == 3 || etapa >= 5) {
            // The view's bare scan, and beside it what an in-memory
            // interpolation would read instead: every weighing in order, and
            // the last weighing the view joins.
            if (etapa == 7)
                basListados::PrepararPesosAjustados(conexion());
            db::Statement st = conexion()->prepare(
                etapa == 3   ? QStringLiteral("SELECT * FROM vw_PesosAjustados")
                : etapa == 7 ? QStringLiteral("SELECT * FROM vw_PesosAjustadosListado")
                : etapa == 5 ? QStringLiteral("SELECT IDAnimal, Fecha, Peso FROM Pesajes WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha")
                             : QStringLiteral("SELECT * FROM sb_UltimoPesaje"));
            while (st.next()) {
            }
        }
        else
            basListados::EscribirPagina(basListados::RutaInforme(),
                                        basListados::PaginaPesosHeredabilidad(*conexion(), {kHoy, kHoy}));
    }
    state.SetLabel(etapa == 0   ? "tabla"
                   : etapa == 1 ? "totales"
                   : etapa == 2 ? "pagina"
                   : etapa == 3 ? "vista"
                   : etapa == 4 ? "seleccion"
                   : etapa == 5 ? "pesajes ordenados"
                   : etapa == 6 ? "ultimo pesaje"
                                : "pesajes elegidos y su vista");
}

// 69 by breed: the wizard's build, the analysis and the page.
void BM_AnovaPorRaza(benchmark::State& state)
{
    basListados::EleccionAnova e;
    e.Cargar();
    for (auto& x : e.agrupamiento)
        x.marcada = x.nombre == QStringLiteral("Raza");
    for (auto& x : e.resultado)
        x.marcada = x.nombre == QStringLiteral("UltimoPeso");
    e.paso = 2;
    for (auto _ : state) {
        if (!basListados::GenerarListadoAnova(e) || basListados::GenerarListado(69) != basListados::Salida::Ventana)
            state.SkipWithError("el listado 69 no se generó");
    }
    state.counters["filas"] = filas(QStringLiteral("Personalizado"));
    state.counters["grupos"] = filas(QStringLiteral("ANOVA")) - 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("VESKAROL_VESKCALC"))
        qputenv("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
    prepararFinca(argc, argv);
    static SinPantalla pantalla;
    basListados::instalarVentanas(&pantalla);
    basListados::RegistrarEscritoresGeneticos();
    for (int codigo : {67, 68, 71, 36, 37})
        benchmark::RegisterBenchmark(("Listado/" + std::to_string(codigo)).c_str(), BM_Listado)
            ->Arg(codigo)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    for (int codigo : {67, 68, 71})
        benchmark::RegisterBenchmark(("Heredabilidad/" + std::to_string(codigo)).c_str(), BM_Heredabilidad)
            ->Arg(codigo)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    for (int etapa : {0, 1, 2, 3, 4, 5, 6, 7})
        benchmark::RegisterBenchmark("Etapa67", BM_Etapa)->Arg(etapa)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Listado/69PorRaza", BM_AnovaPorRaza)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
