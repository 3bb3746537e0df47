// The reads a whole-flock listing makes, over a large farm: a plain scan of
// each large event table, the ordered reads a report makes of them, the
// per-animal views for every present animal read as one statement each, the
// same scans on an unkeyed copy (what the cipher costs), opening the farm,
// and one animal's figures through the record classes. Reads run cold (the
// first after opening: nothing decrypted in the page cache) and warm.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7) once per build folder.
// It is copied first and never written. --pagina=4096 (or
// $VESKAROL_BENCH_PAGINA) measures a copy re-keyed with that cipher page size.
#include "records/CAnimal.h"
#include "support/EntornoBench.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "records/CPesaje.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const QDate kHoy(2024, 12, 31);
QDate g_ultimoDia = kHoy;  // the farm's last day

const char* const kTablas[] = {"Pesajes", "ControlLechero", "Partos", "Palpaciones",
                               "CaloresServicios", "CondicionCorporal", "Secado"};

struct Banco {
    QString cifrada;  // the keyed working copy, the program's farm
    QString plana;    // its unkeyed twin
    std::shared_ptr<db::Connection> conexionPlana;
    std::vector<qint32> presentes;
    std::vector<qint32> hembras;  // present females
};

Banco& banco()
{
    static Banco b;
    return b;
}

std::shared_ptr<db::Connection> cifrada() { return FarmHandles::database()->connection(); }

void reabrirCifrada()
{
    FarmHandles::openFarm(banco().cifrada);
    CParametrosVarios::LiberarInstancia();
}

void reabrirPlana()
{
    banco().conexionPlana.reset();
    banco().conexionPlana = db::Connection::openUnencrypted(banco().plana);
}

// Steps every row and takes every column as stored: what the file and the
// cipher cost, without the data layer's conversions.
qint64 leer(const std::shared_ptr<db::Connection>& c, const QString& sql, const QVariantList& p = {})
{
    auto st = c->prepare(sql);
    if (!p.isEmpty())
        st.bindAll(p);
    sqlite3_stmt* raw = st.raw();
    const int columnas = st.columnCount();
    qint64 filas = 0;
    while (st.next()) {
        for (int i = 0; i < columnas; ++i) {
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(raw, i)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(raw, i)); break;
            case SQLITE_NULL: break;
            default: benchmark::DoNotOptimize(sqlite3_column_bytes(raw, i)); break;
            }
        }
        ++filas;
    }
    return filas;
}

// The same through the data layer's typed values, as the record classes read.
qint64 leerValores(const std::shared_ptr<db::Connection>& c, const QString& sql)
{
    auto st = c->prepare(sql);
    const int columnas = st.columnCount();
    qint64 filas = 0;
    while (st.next()) {
        for (int i = 0; i < columnas; ++i)
            benchmark::DoNotOptimize(st.value(i));
        ++filas;
    }
    return filas;
}

// Arg 0: cold, the connection reopened (not timed) before each run.
// Arg 1: warm, after one untimed run.
template <typename Abrir, typename Leer>
void frioCaliente(benchmark::State& state, Abrir&& abrir, Leer&& f)
{
    const bool caliente = state.range(0) == 1;
    if (caliente)
        f();
    qint64 filas = 0;
    for (auto _ : state) {
        if (!caliente) {
            state.PauseTiming();
            abrir();
            state.ResumeTiming();
        }
        filas = f();
    }
    state.counters["filas"] = double(filas);
    state.SetLabel(caliente ? "caliente" : "frio");
}

void BM_AbrirFinca(benchmark::State& state)
{
    for (auto _ : state)
        reabrirCifrada();
}

void BM_Recorrido(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kTablas[state.range(1)]));
    frioCaliente(state, reabrirCifrada, [&] { return leer(cifrada(), sql); });
    state.SetLabel(QStringLiteral("%1 cifrada %2").arg(QLatin1String(kTablas[state.range(1)]),
                                                         state.range(0) ? QStringLiteral("caliente") : QStringLiteral("frio")).toStdString());
}

void BM_RecorridoSinCifrar(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kTablas[state.range(1)]));
    frioCaliente(state, reabrirPlana, [&] { return leer(banco().conexionPlana, sql); });
    state.SetLabel(QStringLiteral("%1 sin cifrar %2").arg(QLatin1String(kTablas[state.range(1)]),
                                                            state.range(0) ? QStringLiteral("caliente") : QStringLiteral("frio")).toStdString());
}

void BM_RecorridoValores(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT * FROM Pesajes LIMIT 50000");
    frioCaliente(state, reabrirCifrada, [&] { return leerValores(cifrada(), sql); });
    state.SetLabel("Pesajes, 50.000 filas por la capa de datos caliente");
}

// A report reads each source once, in animal and date order.
const char* const kOrdenados[][2] = {
    {"Pesajes", "SELECT IDAnimal, Fecha, Peso FROM Pesajes ORDER BY IDAnimal, Fecha"},
    {"ControlLechero", "SELECT IDAnimal, Fecha, Litros FROM ControlLechero ORDER BY IDAnimal, Fecha"},
    {"Partos", "SELECT IDAnimal, Fecha, IDParto FROM Partos WHERE IDParto > 0 ORDER BY IDAnimal, Fecha"},
};

void BM_LecturaOrdenada(benchmark::State& state)
{
    const auto& q = kOrdenados[state.range(1)];
    frioCaliente(state, reabrirCifrada, [&] { return leer(cifrada(), QString::fromUtf8(q[1])); });
    state.SetLabel(QStringLiteral("%1 %2").arg(QLatin1String(q[0]), state.range(0) ? QStringLiteral("caliente")
                                                                                    : QStringLiteral("frio")).toStdString());
}

// Every present animal's figure in one statement each.
const char* const kConjuntos[][2] = {
    {"UltimoPesaje",
     "SELECT a.IDAnimal, u.UltimoPeso, u.FechaUltimoPesaje FROM Animales a "
     "JOIN sb_UltimoPesaje u ON u.IDAnimal = a.IDAnimal WHERE a.Presente <> 0"},
    {"UltimoParto",
     "SELECT a.IDAnimal, u.FechaUltimoParto, u.NumUltimoParto FROM Animales a "
     "JOIN sb_UltimoParto u ON u.IDAnimal = a.IDAnimal WHERE a.Presente <> 0"},
    // Open days: from the last calving, else from the day she was fit for
    // breeding, to her conception or today.
    {"DiasAbiertos",
     "SELECT a.IDAnimal, CASE "
     "WHEN up.FechaUltimoParto IS NOT NULL THEN "
     "  CAST(julianday(IFNULL(fc.FechaConcepcion, ?1)) - julianday(substr(up.FechaUltimoParto, 1, 10)) AS INTEGER) "
     "WHEN fa.FechaApta IS NOT NULL AND IFNULL(fc.FechaConcepcion, ?1) >= fa.FechaApta THEN "
     "  CAST(julianday(IFNULL(fc.FechaConcepcion, ?1)) - julianday(fa.FechaApta) AS INTEGER) "
     "ELSE -1 END "
     "FROM Animales a "
     "LEFT JOIN sb_UltimoParto up ON up.IDAnimal = a.IDAnimal "
     "LEFT JOIN sb_FechaConcepcion fc ON fc.IDAnimal = a.IDAnimal "
     "LEFT JOIN sb_FechaApta fa ON fa.IDAnimal = a.IDAnimal "
     "WHERE a.Presente <> 0 AND a.Sexo <> 0"},
    {"Lactancias",
     "SELECT l.IDAnimal, l.IDParto, l.FechaParto, l.\"PrimerOrdeño\", l.FinConParto, l.FinSinParto "
     "FROM Animales a JOIN sb_Lactancias l ON l.IDAnimal = a.IDAnimal WHERE a.Presente <> 0"},
    {"LactanciasRebano", "SELECT * FROM sb_Lactancias"},
};

void BM_Conjunto(benchmark::State& state)
{
    const auto& q = kConjuntos[state.range(1)];
    const QString sql = QString::fromUtf8(q[1]);
    const QVariantList p = sql.contains(QLatin1String("?1")) ? QVariantList{kHoy} : QVariantList{};
    frioCaliente(state, reabrirCifrada, [&] { return leer(cifrada(), sql, p); });
    state.SetLabel(QStringLiteral("%1 %2").arg(QLatin1String(q[0]), state.range(0) ? QStringLiteral("caliente")
                                                                                    : QStringLiteral("frio")).toStdString());
}

template <typename F>
void porAnimal(benchmark::State& state, const std::vector<qint32>& ids, F&& f)
{
    if (ids.empty()) {
        state.SkipWithError("La finca no tiene los animales presentes que hacen falta.");
        return;
    }
    size_t i = 0;
    for (auto _ : state)
        f(ids[i++ % ids.size()]);
}

void BM_DiasAbiertos_CAnimal(benchmark::State& state)
{
    CAnimal buscador;
    porAnimal(state, banco().hembras, [&](qint32 id) {
        state.PauseTiming();
        const auto a = buscador.BuscarAnimal(id, false);
        state.ResumeTiming();
        if (!a) {
            state.SkipWithError(qPrintable(QStringLiteral("No se encontró la hembra %1.").arg(id)));
            return;
        }
        benchmark::DoNotOptimize(a->BuscarDiasAbiertos());
    });
}

// The accumulated gain reads sb_UltimoPesaje for the animal.
void BM_UltimoPesaje_CPesaje(benchmark::State& state)
{
    CPesaje p;
    porAnimal(state, banco().presentes, [&](qint32 id) { benchmark::DoNotOptimize(p.GananciaPesoAcumulada(id, kHoy)); });
}

// What the indexes cost a write: 1,000 rows in one transaction, rolled back.
// Each row a female and a day of its own after the farm's history: the
// present females in turn, a day on each time round, so a farm of fewer
// than 1,000 females repeats none on a day (nor a birth number).
const char* const kInserciones[][2] = {
    {"Pesajes", "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"},
    {"ControlLechero", "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)"},
    {"Partos", "INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, ?)"},
};

void BM_Insercion(benchmark::State& state)
{
    const auto& q = kInserciones[state.range(0)];
    const auto& ids = banco().hembras;
    if (ids.empty()) {
        state.SkipWithError("La finca no tiene hembras presentes.");
        return;
    }
    const QString tabla = QString::fromLatin1(q[0]);
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla);
    qint64 escritas = 0;
    for (auto _ : state) {
        auto c = cifrada();
        db::Transaction t(c);
        const qint64 antes = c->scalar(cuenta).toLongLong();
        auto st = c->prepare(QString::fromUtf8(q[1]));
        for (int i = 0; i < 1000; ++i) {
            const size_t vueltaDeHembras = size_t(i) / ids.size();
            const qint32 id = ids[size_t(i) % ids.size()];
            const QDate dia = g_ultimoDia.addDays(1 + qint64(vueltaDeHembras));
            // Partos takes one row per number and animal: numbers no farm reaches.
            st.bindAll({id, dia, state.range(0) == 2 ? QVariant(500 + int(vueltaDeHembras)) : QVariant(20.5 + i % 7)});
            st.run();
            st.reset();
        }
        state.PauseTiming();
        escritas = c->scalar(cuenta).toLongLong() - antes;
        t.rollback();
        state.ResumeTiming();
        if (escritas != 1000)
            break;
    }
    state.SetLabel(std::string(q[0]) + " x1000");
    comprobarFilas(state, escritas, 1000);
}

void registrar()
{
    benchmark::RegisterBenchmark("AbrirFinca", BM_AbrirFinca)->Iterations(5)->Unit(benchmark::kMillisecond);
    const int tablas = int(std::size(kTablas));
    for (int t = 0; t < tablas; ++t)
        for (int caliente : {0, 1}) {
            benchmark::RegisterBenchmark("Recorrido", BM_Recorrido)->Args({caliente, t})->Iterations(3)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("RecorridoSinCifrar", BM_RecorridoSinCifrar)
                ->Args({caliente, t})->Iterations(3)->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("RecorridoValores", BM_RecorridoValores)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (int q = 0; q < int(std::size(kOrdenados)); ++q)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("LecturaOrdenada", BM_LecturaOrdenada)
                ->Args({caliente, q})->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int q = 0; q < int(std::size(kConjuntos)); ++q)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Conjunto", BM_Conjunto)->Args({caliente, q})->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DiasAbiertos_CAnimal", BM_DiasAbiertos_CAnimal)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UltimoPesaje_CPesaje", BM_UltimoPesaje_CPesaje)->Unit(benchmark::kMillisecond);
    for (int q = 0; q < int(std::size(kInserciones)); ++q)
        benchmark::RegisterBenchmark("Insercion", BM_Insercion)->Arg(q)->Iterations(5)->Unit(benchmark::kMillisecond);
}

// The export runs on the source's connection: ATTACH makes the target with
// the given key ('' = unkeyed) and page size, sqlcipher_export copies schema and rows.
void exportar(const QString& origen, const QString& destino, const QString& clave, int pagina)
{
    {
        // ATTACH does not create files on the program's connections.
        db::OpenOptions vacia;
        vacia.journal = db::Journal::Rollback;
        (clave.isEmpty() ? db::Connection::openUnencrypted(destino, vacia)
                         : db::Connection::create(destino, clave, vacia))->close();
    }
    auto c = db::Connection::open(origen, ProgramSettings::farmDatabasePassword());
    c->execute(QStringLiteral("ATTACH DATABASE ? AS destino KEY ?"), {destino, clave});
    if (pagina > 0)
        c->execute(QString::fromLatin1(clave.isEmpty() ? "PRAGMA destino.page_size = %1" : "PRAGMA destino.cipher_page_size = %1")
                       .arg(pagina));
    c->scalar(QStringLiteral("SELECT sqlcipher_export('destino')"));
    c->executeScript(QStringLiteral("PRAGMA destino.user_version = %1").arg(c->scalar(QStringLiteral("PRAGMA user_version")).toInt()));
    c->execute(QStringLiteral("DETACH DATABASE destino"));
    c->close();
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-listado-XXXXXX"));
    prepararCarpetaPrograma(dir);
    const QString origen = origenFinca(dir, argc, argv);
    Banco& b = banco();
    b.cifrada = dir.path() + QStringLiteral("/cifrada.fin");
    b.plana = dir.path() + QStringLiteral("/plana.db");
    const int pagina = opcion(argc, argv, "pagina", "VESKAROL_BENCH_PAGINA").toInt();
    QElapsedTimer reloj;
    reloj.start();
    if (pagina > 0) {
        exportar(origen, b.cifrada, ProgramSettings::farmDatabasePassword(), pagina);
        // The cipher keeps no page size in the file: every later open uses it.
        db::Connection::openUnencrypted(dir.path() + QStringLiteral("/ajuste.db"))
            ->execute(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(pagina));
    } else {
        copiarFinca(origen, dir, QStringLiteral("cifrada.fin"));
    }
    // The unkeyed twin keeps the keyed copy's page size, so the two differ
    // only by the cipher (an unkeyed file would take 4 KiB by default).
    exportar(b.cifrada, b.plana, QStringLiteral(""), pagina > 0 ? pagina : 1024);
    std::printf("Copias cifrada%s y sin cifrar hechas en %.1f s\n",
                pagina > 0 ? qPrintable(QStringLiteral(" (páginas de %1 bytes)").arg(pagina)) : "",
                reloj.elapsed() / 1000.0);

    reabrirCifrada();
    reabrirPlana();
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    if (const QDate ultimo = ultimoDiaFinca(*cifrada()); ultimo.isValid())
        g_ultimoDia = ultimo;
    auto st = cifrada()->prepare(QStringLiteral("SELECT IDAnimal, Sexo FROM Animales WHERE Presente <> 0 ORDER BY IDAnimal"));
    while (st.next()) {
        b.presentes.push_back(st.value(0).toInt());
        if (st.value(1).toBool())
            b.hembras.push_back(st.value(0).toInt());
    }
    if (b.hembras.empty())
        std::fprintf(stderr, "La finca no tiene hembras presentes: las pruebas que las usan no se miden.\n");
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
    banco().conexionPlana.reset();
    FarmHandles::closeFarm();
    return 0;
}
