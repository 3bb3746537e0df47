// The readings' import end to end over the large farm: a year of hourly
// readings of three devices (26,280 rows) read from a comma-separated file,
// checked and stored one per device and moment in one run; then the same
// file again, every row found and changed. Each iteration starts from a
// fresh copy of the farm (copied and opened untimed).
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7).
#include "capture/import/ArchivoImportacion.h"
#include "climate/import/CargaITH.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFilas = 26280;

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-ith-XXXXXX"));
    return dir;
}

QString& origen()
{
    static QString ruta;
    return ruta;
}

void fincaNueva()
{
    FarmHandles::closeFarm();
    for (const char* resto : {"", "-wal", "-shm", "-journal"})
        QFile::remove(carpeta().path() + QStringLiteral("/finca.fin") + QLatin1String(resto));
    FarmHandles::openFarm(copiarFinca(origen(), carpeta(), QStringLiteral("finca.fin")));
    CParametrosVarios::LiberarInstancia();
}

QString escribirCsv()
{
    const QString ruta = carpeta().path() + QStringLiteral("/ith.csv");
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QByteArray b = "Dispositivo,Temperatura,Humedad,Fecha\r\n";
    const QDateTime inicio(QDate(2030, 1, 1), QTime(0, 0));
    for (int i = 0; i < kFilas; ++i) {
        const QDateTime m = inicio.addSecs(3600LL * (i / 3));
        b += QStringLiteral("%1,%2,%3,%4\r\n")
                 .arg(1 + i % 3)
                 .arg(10 + (i / 3) % 24)
                 .arg(40 + i % 50)
                 .arg(m.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
                 .toUtf8();
    }
    f.write(b);
    return ruta;
}

void correr(benchmark::State& state, int veces)
{
    const QString ruta = escribirCsv();
    for (auto _ : state) {
        state.PauseTiming();
        fincaNueva();
        auto c = FarmHandles::database()->connection();
        const qint64 antes = filasEn(*c, {"RegistroITH"});
        state.ResumeTiming();
        QString fallo;
        for (int v = 0; v < veces && fallo.isEmpty(); ++v) {
            const importacion::ArchivoLeido a = importacion::LeerArchivo(ruta);
            importacion::CargaITH carga(c);
            const auto r = carga.Cargar(a, 0, {1, 2, 3, 4}, QDate());
            if (!r.completa || r.conRechazos)
                fallo = r.lineas.value(0, r.mensaje);
        }
        state.PauseTiming();
        if (!fallo.isEmpty()) {
            state.SkipWithError(qPrintable(fallo));
            break;
        }
        // A second load changes the rows the first one stored.
        comprobarFilas(state, filasEn(*c, {"RegistroITH"}) - antes, kFilas);
        if (state.error_occurred())
            break;
        state.ResumeTiming();
    }
    state.counters["filas_por_segundo"] =
        benchmark::Counter(double(kFilas) * veces * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LecturasDesdeCsv(benchmark::State& state) { correr(state, 1); }
void BM_LecturasDesdeCsvDosVeces(benchmark::State& state) { correr(state, 2); }

BENCHMARK(BM_LecturasDesdeCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LecturasDesdeCsvDosVeces)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararCarpetaPrograma(carpeta());
    origen() = origenFinca(carpeta(), argc, argv);
    fincaNueva();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
