// A custom listing over a large farm: 10 stored and 3 computed columns of
// the catalogue, grouped by sex and ordered by name, end to end (work query
// and PersonalizadoTemp, the copy into Personalizado, the engine, the page).
// One staged run prints each stage first; the benchmark then times the
// whole, as "Terminar" runs it.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoSchema.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/custom/ListadoPersonalizado.h"
#include "listings/custom/PaginaPersonalizado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include <sqlite3.h>

using namespace basListados;

namespace {

const QDate kHoy(2024, 12, 31);

const QStringList kGuardadas = {"Nombre", "Edad", "Fecha nacimiento", "Madre", "Padre", "Fecha ingreso",
                                "Fecha último parto", "Número último parto", "UltimoPeso"};  // with Sexo, 10
const QStringList kCalculadas = {"Raza", "Categoria", "DiasAbiertos"};

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// The choices of the wizard on its last step: Sexo the level, the rest in
// the order list, Nombre ticked.
EleccionPersonalizado eleccion()
{
    EleccionPersonalizado e;
    e.paso = 3;
    e.grupos = {"Sexo"};
    e.columnas.append({"Sexo", true});
    for (const QString& c : kGuardadas + kCalculadas) {
        e.columnas.append({c, true});
        e.orden.append({c, c == QStringLiteral("Nombre")});
    }
    return e;
}

// A farm made before the catalogue existed gets it from the template.
void asegurarCatalogo()
{
    auto c = conexion();
    if (c->hasView(kCatalogoPersonalizado))
        return;
    auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
    const QString sql = plantilla->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                          {kCatalogoPersonalizado})
                            .toString();
    c->execute(sql);
}

// Each stage once, printed.
void porEtapas()
{
    auto d = FarmHandles::database();
    auto c = conexion();
    const EleccionPersonalizado e = eleccion();
    const TextosListado t = ComponerListado(e.grupos, e.orden);
    QElapsedTimer reloj;
    auto etapa = [&reloj](const char* nombre) {
        std::printf("  %-46s %7.1f ms\n", nombre, double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
    };
    std::printf("Etapas de un listado personalizado (%lld animales presentes):\n",
                c->scalar(QStringLiteral("SELECT COUNT(*) FROM sb_Presentes")).toLongLong());
    // One transaction, as the builder runs them.
    db::Transaction transaccion(c);
    reloj.start();
    const QString consulta = ComponerConsulta(t.columnas, TextoVista(*c, kCatalogoPersonalizado));
    d->Execute(QStringLiteral("DROP TABLE IF EXISTS Personalizado"));
    d->Execute(QStringLiteral("DROP TABLE IF EXISTS PersonalizadoTemp"));
    GuardarConsultaTrabajo(c, consulta);
    etapa("consulta de trabajo compuesta");
    d->Execute(QStringLiteral("SELECT * INTO PersonalizadoTemp FROM sb_Personalizado_tmp;"));
    etapa("PersonalizadoTemp (consulta de trabajo)");
    d->Execute(t.crear);
    QStringList destino{QStringLiteral("[Animal]")}, origen;
    {
        db::Statement st = c->prepare(QStringLiteral("SELECT * FROM PersonalizadoTemp LIMIT 0"));
        for (int i = 0; i < st.columnCount(); ++i)
        {
            const char* decl = sqlite3_column_decltype(st.raw(), i);
            origen << CeldaCopiada(st.columnName(i), TipoDaoDeclarado(decl ? QString::fromUtf8(decl) : QString()), i == 0);
        }
    }
    for (const QString& col : t.columnas)
        destino << db::quoteIdentifier(col);
    PrepararCopia(*c);
    c->execute(QStringLiteral("INSERT INTO Personalizado (%1) SELECT %2 FROM PersonalizadoTemp")
                   .arg(destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", "))));
    etapa("copia a Personalizado");
    Calcular(*c, true);
    etapa("columnas calculadas (motor)");
    QString error;
    if (!EscribirPaginaPersonalizado(*c, e.grupos, {QStringLiteral("Nombre")}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    etapa("página");
    transaccion.commit();
}

void BM_ListadoPersonalizado(benchmark::State& state)
{
    qint64 filas = 0;
    for (auto _ : state) {
        EleccionPersonalizado e = eleccion();
        if (!GenerarListadoPersonalizado(e, {}))
            std::abort();
        if (!EscribirPaginaPersonalizado(*conexion(), estadoListado().gruposExcel, estadoListado().ordenExcel))
            std::abort();
        state.PauseTiming();
        filas = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toLongLong();
        state.ResumeTiming();
    }
    state.counters["filas"] = double(filas);
    state.counters["guardadas"] = double(1 + kGuardadas.size());
    state.counters["calculadas"] = double(kCalculadas.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-personalizado-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    basFunciones::GuardarFechasListados(kHoy, QDate(2024, 1, 1), kHoy);
    asegurarCatalogo();
    porEtapas();  // cold: the farm just opened
    porEtapas();  // warm
    benchmark::RegisterBenchmark("ListadoPersonalizado", BM_ListadoPersonalizado)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
