// What the dialect rewrite adds to every prepared statement: a scan of the
// text, and a copy only when something changes. Compared with preparing the
// same statement, so the share of the rewrite is plain.
#include "core/db/Connection.h"
#include "core/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

const QByteArray kSinCambios = QByteArrayLiteral(
    "SELECT a.IDAnimal, a.Nombre, p.Fecha, p.Peso FROM Animales a LEFT JOIN Pesajes p ON p.IDAnimal = a.IDAnimal "
    "WHERE a.Presente <> 0 AND p.Fecha >= ? AND a.Nombre LIKE ? ESCAPE '\\' ORDER BY a.Nombre, p.Fecha DESC");
const QByteArray kConCambios = QByteArrayLiteral(
    "SELECT a.IDAnimal, Left(a.Nombre, 6), p.Fecha, p.Peso FROM Animales a LEFT JOIN Pesajes p ON p.IDAnimal = a.IDAnimal "
    "WHERE a.Presente = TRUE AND p.Fecha >= #2024-01-31# AND a.Nombre LIKE 'df*' ORDER BY a.Nombre, p.Fecha DESC");

void BM_ReescrituraSinCambios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db::rewriteDialect(kSinCambios));
}

void BM_ReescrituraConCambios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db::rewriteDialect(kConCambios));
}

// Preparing the unchanged statement, rewrite included.
void BM_PrepararSentencia(benchmark::State& state)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-XXXXXX"));
    auto c = db::Connection::openUnencrypted(dir.path() + QStringLiteral("/medida.db"));
    c->executeScript(QStringLiteral(
        "CREATE TABLE Animales (IDAnimal INTEGER PRIMARY KEY, Nombre TEXT, Presente BOOLEAN);"
        "CREATE TABLE Pesajes (IDAnimal INTEGER, Fecha DATETIME, Peso REAL);"));
    const QString sql = QString::fromUtf8(kSinCambios);
    for (auto _ : state) {
        db::Statement st = c->prepare(sql);
        benchmark::DoNotOptimize(st.raw());
    }
}

}  // namespace

BENCHMARK(BM_ReescrituraSinCambios);
BENCHMARK(BM_ReescrituraConCambios);
BENCHMARK(BM_PrepararSentencia);

BENCHMARK_MAIN();
