// The animal lists of the chart windows over a large herd: each list read
// from a 20,000-row Personalizado and written as its page, as "Listar
// Animales" does. Goal: one second per list.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/pages/ListasAnimalesGrafico.h"
#include "listings/pages/PaginaListado.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

using namespace basListados::ListasAnimalesGrafico;

// The SQL below repeats this date as '2024-12-31' to work out Edad, so the two must change
// together.
const QDate kHoy(2024, 12, 31);

// Asks for the connection on each call, so a farm must already be open. The returned pointer lives
// to the end of the full expression, which lets *conexion() be passed straight to a call.
std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// What the herd monitors leave: every animal with its calvings, open days,
// mastitis counts, last milk, age, sex and last weighing, as texts; a few
// cells "-" as the monitors write them.
const char* const kPersonalizado = R"(
DROP TABLE IF EXISTS Personalizado;
CREATE TABLE Personalizado AS
SELECT CAST(a.IDAnimal AS TEXT) AS Animal, a.Nombre AS Nombre,
  CAST((SELECT COUNT(*) FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.IDParto > 0) AS TEXT) AS NumUltimoParto,
  CASE WHEN a.IDAnimal % 17 = 0 THEN '-' ELSE CAST(a.IDAnimal % 400 AS TEXT) END AS DiasAbiertos,
  '2024-06-01' AS FechaUltPalpacion, 'Preñada' AS Hallazgos,
  CAST(a.IDAnimal % 3 AS TEXT) AS Izq, CAST(a.IDAnimal % 2 AS TEXT) AS Der, CAST(a.IDAnimal % 5 AS TEXT) AS Mastitis,
  CASE WHEN a.IDAnimal % 13 = 0 THEN '-' ELSE CAST((a.IDAnimal % 40) / 10.0 AS TEXT) END AS [Leche Lts Ultimo Control],
  CAST(a.IDAnimal % 300 AS TEXT) AS DiasLactancia,
  CAST(CAST((julianday('2024-12-31') - julianday(a.Nacimiento)) / 365 AS INTEGER) AS TEXT) AS Edad,
  CASE a.Sexo WHEN 0 THEN 'M' ELSE 'H' END AS Sexo,
  (SELECT MAX(Fecha) FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal) AS FechaUltimoPesaje,
  CAST((SELECT Peso FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal ORDER BY x.Fecha DESC LIMIT 1) AS TEXT) AS UltimoPeso
FROM Animales a;
)";

void BM_Lista(benchmark::State& state)
{
    // The cast is unchecked: the index that main registers must match the order of the values of
    // Lista, or a result would carry another list's name.
    const auto lista = Lista(state.range(0));
    qint64 filas = 0;
    for (auto _ : state) {
        // Read again on each pass, so the time covers the query as well as building and writing
        // the page.
        const Tabla t = Cargar(*conexion(), lista);
        filas = qint64(t.size());
        QString error;
        if (!basListados::EscribirPagina(basListados::RutaInforme(), Pagina(*conexion(), lista, t, kHoy), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    // Counters are set after the timed loop and describe the last pass; a failed write returns
    // before reaching them.
    state.counters["filas"] = double(filas);
    state.counters["bytes"] = double(QFile(basListados::RutaInforme()).size());
}

// The first matching argument wins: "--finca=/a/b.fin" gives "/a/b.fin". An empty "--finca=" also
// wins, so the variable is not consulted and prepararFinca generates a farm.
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
    // Static, so the folder outlives this function and is removed at exit, after main has closed
    // the farm inside it.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-listasgrafico-XXXXXX"));
    prepararCarpetaPrograma(dir);
    QString origen = opcion(argc, argv, "finca", "VESKAROL_BENCH_FINCA");
    if (origen.isEmpty()) {
        farmgen::Opciones o;
        o.animales = 20000;
        o.semilla = 7;
        origen = dir.path() + QStringLiteral("/generada.fin");
        farmgen::Generar(AppPaths::templateFarmFile(), origen, o);
    }
    const QString finca = dir.path() + QStringLiteral("/listas.fin");
    // The table is created in this copy, which leaves the source farm unchanged.
    if (!QFile::copy(origen, finca)) {
        std::fprintf(stderr, "No se pudo copiar %s\n", qPrintable(origen));
        std::exit(1);
    }
    FarmHandles::openFarm(finca);
    CParametrosVarios::LiberarInstancia();
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    // Runs once, outside the timing, and every benchmark reads its result. Animal 221 (13 x 17)
    // gets "-" for both open days and milk; animal 57 gets "57" and 57 % 40 / 10.0 = "1.7".
    conexion()->executeScript(QString::fromUtf8(kPersonalizado));
    std::printf("Filas de Personalizado: %s\n",
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    const char* nombres[] = {"Palpacion", "Mastitis", "Reproduccion", "Produccion", "Poblacion", "Peso"};
    // For i = 2 this registers "ListaGrafico/Reproduccion" and hands 2 to BM_Lista through
    // state.range(0).
    for (int i = 0; i < 6; ++i)
        benchmark::RegisterBenchmark((std::string("ListaGrafico/") + nombres[i]).c_str(), BM_Lista)
            ->Arg(i)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    // Comes after prepararFinca, which has read --finca by itself; arguments the library does not
    // know are left in argv and not reported here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
