// Cost of the farm key: bulk insert and full scan of 1,000,000 event rows
// with and without encryption (the same library), plus the commit cost of
// the two journal modes. Prints the encrypted/unencrypted ratios at the end.
#include "core/db/Connection.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

constexpr int kRows = 1'000'000;
// A bench key of its own: the farm key is a setting, not a constant.
const QString kKey = QStringLiteral("clave-de-medicion");

// The directory is made on the first call and removed with its contents when the static is
// destroyed at normal exit. All the benchmarks share it, so a database left by one can be read by
// a later one.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-XXXXXX"));
    return dir;
}

// Results travel from the benchmarks to main through this map. The labels are plain strings
// repeated in main's ratio calls, so a label changed on one side only makes its ratio line
// disappear without an error.
std::map<std::string, double>& seconds()
{
    static std::map<std::string, double> s;
    return s;
}

std::shared_ptr<db::Connection> newFile(const QString& name, bool keyed, db::OpenOptions o = {})
{
    const QString path = scratch().path() + u'/' + name;
    QFile::remove(path);
    // SQLite finds its write-ahead log by file name, so a leftover -wal must not stay beside a new
    // database of the same name.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return keyed ? db::Connection::create(path, kKey, o) : db::Connection::openUnencrypted(path, o);
}

// Needs a database without an Eventos table, since the CREATE has no IF NOT EXISTS. The connection
// must already be owned by a shared_ptr, because the transaction is built from shared_from_this().
void fill(db::Connection& c)
{
    c.executeScript(QStringLiteral(
        "CREATE TABLE Eventos (IDEvento INTEGER PRIMARY KEY AUTOINCREMENT, IDAnimal INTEGER, Fecha DATETIME,"
        " Tipo INTEGER, Peso REAL, Observaciones TEXT)"));
    // One transaction around all the inserts keeps the figure about writing rows; without it
    // SQLite would commit, and sync, once per row.
    db::Transaction tx(c.shared_from_this());
    db::Statement st = c.prepare(QStringLiteral("INSERT INTO Eventos (IDAnimal, Fecha, Tipo, Peso, Observaciones) VALUES (?,?,?,?,?)"));
    const QDate start(2010, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        // The values repeat in cycles, so every run writes the same data. Row i = 7001 gets animal
        // 2001, the start date plus 2001 days, type 5 and weight 20.1. Each of the 5000 animals
        // ends with 200 rows, and weights run from 20.0 to 89.9.
        st.bind(1, i % 5000);
        st.bind(2, start.addDays(i % 5000));
        st.bind(3, i % 12);
        st.bind(4, 20.0 + (i % 700) / 10.0);
        st.bind(5, QStringLiteral("pesaje de rutina"));
        st.run();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before the next round of binds.
        st.reset();
    }
    tx.commit();
}

void BM_BulkInsert(benchmark::State& state)
{
    const bool keyed = state.range(0) != 0;
    for (auto _ : state) {
        auto c = newFile(QStringLiteral("insert.fin"), keyed);
        // The clock starts after the file is created, so the stored seconds cover the table, the
        // inserts and the commit. The library's own timing of the iteration includes the creation
        // as well.
        const auto t0 = std::chrono::steady_clock::now();
        fill(*c);
        seconds()[keyed ? "insert keyed" : "insert plain"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FullScan(benchmark::State& state)
{
    const bool keyed = state.range(0) != 0;
    const bool bigCache = state.range(1) != 0;
    db::OpenOptions o;
    if (!bigCache)
        o.cacheKiB = 2000;  // SQLite's default
    const QString name = keyed ? QStringLiteral("scan-keyed.fin") : QStringLiteral("scan-plain.fin");
    const QString path = scratch().path() + u'/' + name;
    // The four runs share two files, one per key setting, filled by whichever run comes first. The
    // filling connection is a temporary that ends with this statement, before the file is opened
    // again with the cache size under test.
    if (!QFile::exists(path))
        fill(*newFile(name, keyed));
    // One connection serves all the iterations, so pages cached by the first pass can help the
    // later ones. The mean stored below mixes that first pass with the rest.
    auto c = keyed ? db::Connection::open(path, kKey, o) : db::Connection::openUnencrypted(path, o);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        db::Statement st = c->prepare(QStringLiteral("SELECT Tipo, SUM(Peso), COUNT(*) FROM Eventos GROUP BY Tipo"));
        double sum = 0;
        while (st.next())
            sum += st.value(1).toDouble();
        benchmark::DoNotOptimize(sum);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds()[std::string(keyed ? "scan keyed" : "scan plain") + (bigCache ? "" : " default cache")] =
        total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Reading every row of the table, four columns a row: the engine's own
// calls (0), the statement's values by declared type (1) and its typed
// reads (2). A listing pays this for every row it reads.
void BM_LeerFilas(benchmark::State& state)
{
    const int via = int(state.range(0));
    const QString path = scratch().path() + QStringLiteral("/scan-keyed.fin");
    // A full run finds the file already made by BM_FullScan; it is filled here when a filter
    // leaves that benchmark out.
    if (!QFile::exists(path))
        fill(*newFile(QStringLiteral("scan-keyed.fin"), true));
    auto c = db::Connection::open(path, kKey);
    const QString sql = QStringLiteral("SELECT IDAnimal, Tipo, Peso, Observaciones FROM Eventos");
    static const char* const kNombres[] = {"read raw engine", "read Statement::value", "read Statement typed"};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qint64 enteros = 0;
        double pesos = 0;
        qsizetype letras = 0;
        if (via == 0) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(c->handle(), sql.toUtf8().constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                enteros += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1);
                pesos += sqlite3_column_double(st, 2);
                // Bytes are counted here and UTF-16 units in the other two branches. The stored
                // text is plain ASCII of 16 characters, so every way adds 16 per row.
                letras += sqlite3_column_bytes(st, 3);
                benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
            }
            sqlite3_finalize(st);
        } else {
            // Preparing the statement falls inside the timed part in both branches, which keeps
            // the three figures comparable.
            db::Statement st = c->prepare(sql);
            while (st.next()) {
                if (via == 1) {
                    enteros += st.value(0).toLongLong() + st.value(1).toLongLong();
                    pesos += st.value(2).toDouble();
                    letras += st.value(3).toString().size();
                } else {
                    enteros += st.int64(0) + st.int64(1);
                    pesos += st.real(2);
                    letras += st.text(3).size();
                }
            }
        }
        benchmark::DoNotOptimize(enteros);
        benchmark::DoNotOptimize(pesos);
        benchmark::DoNotOptimize(letras);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds()[kNombres[via]] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Many small saves, each its own transaction (how most windows write).
void BM_SmallCommits(benchmark::State& state)
{
    db::OpenOptions o;
    o.journal = state.range(0) ? db::Journal::Wal : db::Journal::Rollback;
    // Each journal mode starts from a new, empty file, because newFile deletes the one the
    // previous mode left.
    auto c = newFile(QStringLiteral("commits.fin"), true, o);
    c->executeScript(QStringLiteral("CREATE TABLE Notas (Texto TEXT, Fecha DATETIME)"));
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        c->execute(QStringLiteral("INSERT INTO Notas VALUES (?, ?)"), {QStringLiteral("nota"), QDate::currentDate()});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds()[state.range(0) ? "commit WAL" : "commit rollback journal"] = total / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_BulkInsert)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScan)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerFilas)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallCommits)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& s = seconds();
    auto ratio = [&](const char* a, const char* b) {
        // A pair is printed only if both benchmarks ran, so a filtered run just omits lines.
        // count() is asked first because operator[] would insert a missing label as 0. Times of 3
        // s and 2 s print 1.50.
        if (s.count(a) && s.count(b) && s[b] > 0)
            std::printf("%-40s %.2f  (%.3f s / %.3f s)\n", (std::string(a) + " / " + b).c_str(), s[a] / s[b], s[a], s[b]);
    };
    std::printf("\nEncrypted / unencrypted, %d rows:\n", kRows);
    ratio("insert keyed", "insert plain");
    ratio("scan keyed", "scan plain");
    ratio("scan keyed default cache", "scan plain default cache");
    // Both commit figures come from encrypted files, so this line compares the journal modes and
    // not the cost of the key.
    ratio("commit rollback journal", "commit WAL");
    std::printf("\nReading %d rows through db::Statement against the engine's own calls:\n", kRows);
    ratio("read Statement::value", "read raw engine");
    ratio("read Statement typed", "read raw engine");
    return 0;
}
