// The download writer on the generator's farm (VESKAROL_BENCH_PRESENTES,
// 20,000 present animals when unset), against the stand-in service over
// TLS, from the GET to the commit: 100,000 weighing objects (80% new, 15%
// changes of weighings the farm holds, 5% deletions of others), and 20,000
// animals into an empty farm, half of them lambs listed before their dams
// (the second pass, which reads the answer again, finds them). Counter
// "filas_por_segundo".

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "support/EntornoBench.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "sync/ReglasDescarga.h"
#include "sync/SincronizadorTablas.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Made in main once the farm copy is open and released there before main returns. The benchmarks
// share it: each one programs its answers here before timing its download.
std::unique_ptr<ServicioSincronizacionPrueba> g_servicio;
// Points at main's own local, without owning it, so it is good only while main runs.
QTemporaryDir* g_dir = nullptr;

// Takes the 36 characters after the first: "{" + GUID + "}" gives the bare GUID the JSON carries.
// Text without braces would lose its first digit.
QByteArray sinLlaves(const QString& g) { return g.mid(1, 36).toLatin1(); }
QByteArray guidNuevo(char tipo, int n)
{
    // guidNuevo('B', 12) gives "B0000012-0000-4000-8000-000000000000". The form holds while `tipo`
    // is a hexadecimal digit and `n` has at most seven digits, since rightJustified pads but does
    // not cut here.
    return QByteArray(1, tipo) + QByteArray::number(n).rightJustified(7, '0') + "-0000-4000-8000-000000000000";
}

// The table's bookkeeping says nothing is left to send.
void sinNadaQueEnviar(db::Connection& c, const char* tabla)
{
    // Deleted first, so that the insert below leaves a single row for the table.
    c.execute(QStringLiteral("DELETE FROM DatosCentralizacion WHERE NombreTabla = ?"), {QString::fromLatin1(tabla)});
    c.execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                             "VersionUltimaDescarga) VALUES (?, '2100-01-01', '2100-01-01', 40)"),
              {QString::fromLatin1(tabla)});
    c.execute(QStringLiteral("DELETE FROM RegistroEliminado WHERE NombreTabla = ?"), {QString::fromLatin1(tabla)});
}

// Client and synchroniser are made anew on each call, inside the timed part. On failure the state
// is already marked as skipped and the caller has only to return.
bool descargar(benchmark::State& state, const std::shared_ptr<db::Connection>& c, int indice)
{
    ServicioSincronizacion::Configuracion conf;
    conf.direccion = g_servicio->base();
    conf.archivoCA = g_servicio->certificado();
    conf.segundosDatos = 120;
    ServicioSincronizacion cliente(conf);
    SincronizadorTablas s(c, cliente);
    // The rules go into this one synchroniser, so they are installed again on each call, before
    // the table is run.
    ReglasDescarga::Instalar(s);
    const auto r = s.SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    if (!r.ok)
        state.SkipWithError(r.mensaje.toStdString().c_str());
    return r.ok;
}

void BM_Descarga_CienMilPesajes(benchmark::State& state)
{
    auto c = FarmHandles::farmConnection();
    // Chooses both the slice of held weighings and the first letter of the new GUIDs, so that
    // another round works on other rows.
    const int ronda = vuelta("pesajes");
    for (auto _ : state) {
        state.PauseTiming();
        sinNadaQueEnviar(*c, "Pesajes");
        QList<QByteArray> animales;
        {
            // The inner block destroys the statement before the download uses the same connection.
            db::Statement st = c->prepare(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE GuidAnimal IS NOT NULL "
                                                         "ORDER BY IDAnimal LIMIT 20000"));
            while (st.next())
                animales << sinLlaves(st.text(0));
        }
        QList<std::pair<QByteArray, QByteArray>> tenidos;  // weighing, animal
        {
            db::Statement st = c->prepare(QStringLiteral("SELECT p.GuidPesaje, a.GuidAnimal FROM Pesajes p JOIN Animales a "
                                                         "ON a.IDAnimal = p.IDAnimal ORDER BY p.rowid LIMIT 20000 OFFSET ?"));
            // Round 0 starts at row 0, round 1 at row 20,000.
            st.bind(1, ronda * 20000);
            while (st.next())
                tenidos.append({sinLlaves(st.text(0)), sinLlaves(st.text(1))});
        }
        // The loops below index `tenidos` up to 19,999 and take a remainder by the number of
        // animals, so a short slice or an empty list must stop here.
        if (animales.isEmpty() || tenidos.size() < 20000) {
            state.SkipWithError("la finca no tiene animales o pesajes suficientes");
            return;
        }
        QByteArray a = "[";
        a.reserve(100000 * 200);
        // Appends one object, with a comma unless only "[" is there yet. Month and day both come
        // from `dia`: 100 gives 2031-05-17. The day stays within 1 to 28, so it exists in every
        // month.
        const auto objeto = [&a](const QByteArray& guid, const QByteArray& animal, int dia, int peso, bool eliminado) {
            if (a.size() > 1)
                a += ',';
            a += "{\"guidPesaje\":\"" + guid + "\",\"guidAnimal\":\"" + animal + "\",\"fecha\":\"2031-" +
                 QByteArray::number(1 + dia % 12).rightJustified(2, '0') + '-' +
                 QByteArray::number(1 + dia % 28).rightJustified(2, '0') + "T00:00:00 +0000\",\"peso\":\"" +
                 QByteArray::number(peso) + ".5\",\"fechaCreacion\":\"2031-01-01T08:00:00 +0000\","
                 "\"fechaActualizacion\":\"2031-01-02T08:00:00 +0000\",\"eliminado\":" +
                 (eliminado ? "true" : "false") + '}';
        };
        // The letter runs from A to F, still hexadecimal, and round 6 comes back to A. The animals
        // are taken in turn, over again when there are fewer than 80,000.
        for (int i = 0; i < 80000; ++i)
            objeto(guidNuevo('A' + char(ronda % 6), i), animales[i % animales.size()], i, 20 + i % 40, false);
        for (int i = 0; i < 15000; ++i)
            objeto(tenidos[i].first, tenidos[i].second, i, 30 + i % 20, false);
        // These 5,000 follow the 15,000 changed above, so no weighing is both changed and deleted
        // in one answer.
        for (int i = 15000; i < 20000; ++i)
            objeto(tenidos[i].first, tenidos[i].second, i, 0, true);
        a += ']';
        g_servicio->programar("GET", QStringLiteral("pesaje"), {200, a});
        const qint64 antes = c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong();
        state.ResumeTiming();
        if (!descargar(state, c, 97))
            return;
        state.PauseTiming();
        // 80,000 new less 5,000 deleted is 75,000; the changes add no row. Counted with the clock
        // stopped.
        comprobarFilas(state, c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong() - antes, 75000);
        state.ResumeTiming();
    }
    // Counts objects received, deletions included, not rows gained; kIsRate divides the total by
    // the elapsed time.
    state.counters["filas_por_segundo"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same run with nothing to download: the upload's look for changed
// rows and the empty GET, the part of the time above that is not the
// writer's.
void BM_Descarga_PesajesSinObjetos(benchmark::State& state)
{
    auto c = FarmHandles::farmConnection();
    for (auto _ : state) {
        state.PauseTiming();
        sinNadaQueEnviar(*c, "Pesajes");
        g_servicio->programar("GET", QStringLiteral("pesaje"), {200, "[]"});
        state.ResumeTiming();
        if (!descargar(state, c, 97))
            return;
    }
}

// The answer is built once, before the loop: its GUIDs can serve again because each iteration
// fills another farm file.
void BM_Descarga_VeinteMilAnimalesEnFincaVacia(benchmark::State& state)
{
    // Lamb 2k before dam 2k + 1: every dam comes after her lamb.
    QByteArray a = "[";
    for (int i = 0; i < 20000; ++i) {
        if (i)
            a += ',';
        a += "{\"guidAnimal\":\"" + guidNuevo('B', i) + "\",\"nombre\":\"A" + QByteArray::number(i) + "\",\"sexo\":\"" +
             (i % 2 ? "H" : "M") + '"';
        // Object 0 is a male naming GUID B0000001 as dam; object 1 is that female, and names none.
        if (i % 2 == 0)
            a += ",\"guidMadre\":\"" + guidNuevo('B', i + 1) + '"';
        a += ",\"fechaCreacion\":\"2031-01-01T08:00:00 +0000\",\"fechaActualizacion\":\"2031-01-02T08:00:00 +0000\","
             "\"eliminado\":false}";
    }
    a += ']';
    for (auto _ : state) {
        state.PauseTiming();
        const QString ruta = copiarFinca(AppPaths::templateFarmFile(), *g_dir,
                                         QStringLiteral("vacia%1.fin").arg(vuelta("animales")));
        // Opened apart from the shared farm connection, which this benchmark leaves alone.
        auto c = db::Connection::open(ruta, FarmHandles::farmKey());
        sinNadaQueEnviar(*c, "Animales");
        // Read twice: the second pass asks for the answer again.
        g_servicio->programar("GET", QStringLiteral("animal"), {200, a});
        g_servicio->programar("GET", QStringLiteral("animal"), {200, a});
        state.ResumeTiming();
        if (!descargar(state, c, 9))
            return;
        state.PauseTiming();
        // Only the 10,000 lambs have a dam, so the doubled count is 20,000 when all are linked;
        // each lamb left unlinked takes two from it.
        comprobarFilas(state, c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE IDMadre > 0")).toLongLong() * 2,
                       20000);
        // Let go while the clock is stopped, so that closing the file is not measured.
        c.reset();
        state.ResumeTiming();
    }
    state.counters["filas_por_segundo"] = benchmark::Counter(20000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// One iteration matters here: the round is read outside the loop, so a second would send the same
// GUIDs and the count would not grow by 75,000.
BENCHMARK(BM_Descarga_CienMilPesajes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descarga_PesajesSinObjetos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descarga_VeinteMilAnimalesEnFincaVacia)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv, so abrirCopiaFinca sees what is left.
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // Comes before the benchmarks run, as they ask FarmHandles for the farm's connection and key.
    abrirCopiaFinca(dir, argc, argv);
    g_servicio = std::make_unique<ServicioSincronizacionPrueba>(QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    if (!g_servicio->iniciar()) {
        fprintf(stderr, "%s\n", qPrintable(g_servicio->error()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroyed here, while the application object and the folder still exist, rather than with
    // the globals after main.
    g_servicio.reset();
    return 0;
}
