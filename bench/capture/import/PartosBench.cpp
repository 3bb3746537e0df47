// The birth import on a large farm: 1,000 single births of as many present
// dams, read from a comma-separated text, each newborn made an animal with
// its first records (its identification pass included), in the import's one
// transaction. Each run starts from a fresh copy of the farm (copied and
// opened untimed), so every run meets the same farm and the first newborn
// of its session.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7).
#include "capture/import/ArchivoImportacion.h"
#include "capture/import/CargaParto.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPartos = 1000;

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-partos-XXXXXX"));
    return dir;
}

QString& origen()
{
    static QString ruta;
    return ruta;
}

std::shared_ptr<db::Connection> finca()
{
    return FarmHandles::database()->connection();
}

void fincaNueva()
{
    FarmHandles::closeFarm();
    for (const char* resto : {"", "-wal", "-shm", "-journal"})
        QFile::remove(carpeta().path() + QStringLiteral("/finca.fin") + QLatin1String(resto));
    FarmHandles::openFarm(copiarFinca(origen(), carpeta(), QStringLiteral("finca.fin")));
    CParametrosVarios::LiberarInstancia();
}

// Present dams with a calving row and a name no other animal bears, one
// birth each the day after the farm's last one.
QByteArray archivo()
{
    auto c = finca();
    const QString dia = ultimoDiaFinca(*c).addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    QByteArray b = "Madre,Chip,Fecha,Tipo,C1,P1,S1\n";
    auto st = c->prepare(QStringLiteral(
        "SELECT Nombre FROM Animales a WHERE Sexo = -1 AND Presente <> 0 AND Nombre <> '' "
        "AND EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal) "
        "AND (SELECT COUNT(*) FROM Animales b WHERE b.Nombre = a.Nombre) = 1 ORDER BY IDAnimal LIMIT %1")
                             .arg(kPartos));
    int n = 0;
    while (st.next()) {
        b += (st.text(0) + QStringLiteral(",,") + dia + QStringLiteral(",1,Cria-bench-%1,3,%2\n").arg(n).arg(n % 2 ? u'M' : u'H'))
                 .toUtf8();
        ++n;
    }
    if (n < kPartos) {
        fprintf(stderr, "La finca solo tiene %d madres para el ensayo.\n", n);
        std::exit(1);
    }
    return b;
}

void BM_ImportarMilPartos(benchmark::State& state)
{
    importacion::ColumnasParto columnas{};
    for (int i = 0; i < 7; ++i)
        columnas[size_t(i)] = i + 1;
    qint64 crias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fincaNueva();
        const importacion::ArchivoLeido a = importacion::LeerTexto(archivo(), QStringLiteral("partos.csv"));
        const qint64 antes = finca()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong();
        state.ResumeTiming();
        importacion::CargaParto carga(finca());
        const importacion::ResultadoCarga r = carga.Cargar(a, 0, columnas);
        state.PauseTiming();
        crias = finca()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong() - antes;
        if (!r.completa || r.conRechazos || crias != kPartos)
            state.SkipWithError("La importación no registró los 1.000 partos.");
        state.ResumeTiming();
    }
    state.counters["crias"] = double(crias);
}

BENCHMARK(BM_ImportarMilPartos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararCarpetaPrograma(carpeta());
    origen() = origenFinca(carpeta(), argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
