// One hundred animals with the most history of a generated farm (1,000
// animals unless $VESKAROL_BENCH_ANIMALES or --finca says otherwise) moved
// into a new farm file, one transfer each. Prints animals and rows written
// per second; the copies go at the end.
#include "support/EntornoBench.h"

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "farmfile/basTransferenciaAnimal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Set by main before the benchmarks run, because a benchmark function receives only its State.
QTemporaryDir* g_dir = nullptr;
QString g_copia;

// Replies to name questions with a default-constructed answer and always accepts in
// AceptarPosteriores, so the transfers run unattended.
class MismoAnimal : public basTransferenciaAnimal::PreguntaNombres {
public:
    basTransferenciaAnimal::RespuestaNombre Preguntar(const QString&, const QString&, db::Connection&) override { return {}; }
    bool AceptarPosteriores() const override { return true; }
};

// Reads the table names to the end before counting, skipping SQLite's own tables. Callers subtract
// two totals to get the rows written between them.
qint64 filasTotales(db::Connection& c)
{
    qint64 n = 0;
    db::Statement t = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    QStringList tablas;
    while (t.next())
        tablas << t.value(0).toString();
    for (const QString& tabla : tablas)
        n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabla)).toLongLong();
    return n;
}

void BM_Transferir100Animales(benchmark::State& state)
{
    auto origen = FarmHandles::database()->connection();
    // The ids are gathered once, outside the timing; the inner block ends the statement before any
    // transfer uses this connection.
    QList<qint32> animales;
    {
        // Ranks by the sum of three counts: 40 weighings, 10 milk controls and 2 births give 52,
        // ahead of an animal with 51.
        db::Statement st = origen->prepare(QStringLiteral(
            "SELECT a.IDAnimal FROM Animales a WHERE a.Presente <> 0 ORDER BY "
            "(SELECT COUNT(*) FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal) + "
            "(SELECT COUNT(*) FROM ControlLechero l WHERE l.IDAnimal = a.IDAnimal) + "
            "(SELECT COUNT(*) FROM Partos r WHERE r.IDAnimal = a.IDAnimal) DESC LIMIT 100"));
        while (st.next())
            animales << st.value(0).toInt();
    }
    // The day after the last paddock entry: 2024-12-31 gives 2025-01-01. With no entries MAX is
    // null, the date is invalid and the loop uses today.
    const QDate fecha = origen->scalar(QStringLiteral("SELECT date(MAX(FechaEntrada), '+1 day') FROM Pastoreo")).toDate();
    for (auto _ : state) {
        state.PauseTiming();
        const QString ruta = g_dir->filePath(QStringLiteral("Destino.fin"));
        // QFile::copy does not overwrite, so a leftover file must go first.
        QFile::remove(ruta);
        QFile::copy(AppPaths::templateFarmFile(), ruta);
        // The copy inherits the template's permissions, which may be read-only.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        auto destino = db::Connection::open(ruta, FarmHandles::farmKey());
        // The template's own rows are counted here so they can be subtracted: 500 before and
        // 12,500 after make 12,000 written.
        const qint64 antes = filasTotales(*destino);
        MismoAnimal pregunta;
        basTransferenciaAnimal::TransferenciaAnimal t(origen, destino, pregunta);
        int hechos = 0;
        state.ResumeTiming();
        for (qint32 id : animales)
            hechos += t.Transferencia(id, fecha.isValid() ? fecha : QDate::currentDate(), 1, -1, {}).hecho() ? 1 : 0;
        state.PauseTiming();
        const qint64 filas = filasTotales(*destino) - antes;
        state.counters["animales"] = hechos;
        state.counters["animales_por_s"] = benchmark::Counter(hechos, benchmark::Counter::kIsRate);
        state.counters["filas_por_s"] = benchmark::Counter(double(filas), benchmark::Counter::kIsRate);
        destino->close();
        QFile::remove(ruta);
        state.ResumeTiming();
    }
}

// The counters are assigned, not added up, so they describe a single pass.
BENCHMARK(BM_Transferir100Animales)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A value given by the caller wins; the default must be in place before the farm is obtained
    // below.
    if (qEnvironmentVariableIsEmpty("VESKAROL_BENCH_ANIMALES"))
        qputenv("VESKAROL_BENCH_ANIMALES", "1000");
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-transferencia-XXXXXX"));
    g_dir = &dir;
    g_copia = abrirCopiaFinca(dir, argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The farm is closed before its file is removed, since Windows refuses to delete an open file.
    FarmHandles::closeFarm();
    QFile::remove(g_copia);
    return 0;
}
