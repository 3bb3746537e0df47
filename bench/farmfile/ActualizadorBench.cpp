// The update of a large farm made older: three event tables without their
// GUID and stamps (each rebuilt and copied once), no schema version. Prints
// the time of the backup, the levelling and the check before COMMIT.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first; the
// copy is written and removed at the end.
#include "support/EntornoBench.h"

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "farmfile/ActualizadorFinca.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_origen;

// The three event tables as an earlier build made them.
void envejecer(const QString& ruta)
{
    auto c = db::Connection::open(ruta, FarmHandles::farmKey());
    c->executeScript(QStringLiteral("PRAGMA user_version = 0"));
    for (const char* tabla : {"Pesajes", "ControlLechero", "Partos"}) {
        const QString t = QString::fromLatin1(tabla);
        QStringList cols;
        for (const QString& col : c->columnNames(t))
            if (!col.startsWith(QLatin1String("Guid"), Qt::CaseInsensitive) && col != QLatin1String("Creado")
                && col != QLatin1String("Modificado"))
                cols << db::quoteIdentifier(col);
        c->executeScript(QStringLiteral("CREATE TABLE %1_v AS SELECT %2 FROM %1; DROP TABLE %1; ALTER TABLE %1_v RENAME TO %1;")
                             .arg(t, cols.join(u',')));
    }
    c->close();
}

void BM_ActualizarFincaAntigua(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString copia = copiarFinca(g_origen, *g_dir, QStringLiteral("antigua.fin"));
        envejecer(copia);
        ActualizadorFinca::Opciones o;
        o.plantilla = AppPaths::templateFarmFile();
        o.clave = FarmHandles::farmKey();
        o.carpetaCopias = g_dir->filePath(QStringLiteral("BackupVesk"));
        QElapsedTimer reloj;
        QMap<QString, qint64> inicio;
        o.antesDePaso = [&](const QString& paso) {
            if (!reloj.isValid())
                reloj.start();
            inicio[paso] = reloj.elapsed();
        };
        state.ResumeTiming();
        const auto r = ActualizadorFinca(o).Actualizar(copia);
        state.PauseTiming();
        if (!r.ok)
            state.SkipWithError(qPrintable(r.paso + QStringLiteral(": ") + r.error));
        state.counters["copia_s"] = (inicio.value(QStringLiteral("Borrar reporte anterior")) - inicio.value(QStringLiteral("Copia de seguridad"))) / 1000.0;
        state.counters["nivelacion_s"] = (inicio.value(QStringLiteral("Verificación")) - inicio.value(QStringLiteral("Borrar reporte anterior"))) / 1000.0;
        state.counters["verificacion_s"] = (inicio.value(QStringLiteral("Confirmación")) - inicio.value(QStringLiteral("Verificación"))) / 1000.0;
        // Scratch copies go at once: the disk is shared.
        QFile::remove(copia);
        if (!r.copia.isEmpty())
            QFile::remove(r.copia);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ActualizarFincaAntigua)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-actualizador-XXXXXX"));
    g_dir = &dir;
    prepararCarpetaPrograma(dir);
    g_origen = origenFinca(dir, argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
