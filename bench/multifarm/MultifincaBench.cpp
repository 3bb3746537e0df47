// The multi-farm run over a large farm, end to end: every source read once,
// every family's twelve periods, the rows stored in one transaction. The
// clock is put on the day after the farm's last event, so the twelve months
// are the farm's last twelve. Prints the stages, the rows read per table and
// the rows stored once.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/basMultifinca.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void vaciarFiltro()
{
    auto c = conexion();
    c->execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c->execute(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, Valor TEXT (255))"));
}

void imprimir(const basMultifinca::Medidas& m)
{
    std::printf("corrida multifinca: %lld filas guardadas\n  etapas:", static_cast<long long>(m.filas));
    for (const auto& [e, s] : m.etapas)
        std::printf(" %s %.3f s;", qPrintable(e), s);
    std::printf("\n  filas leídas:");
    for (const auto& [tabla, f] : m.filasLeidas)
        std::printf(" %s %lld;", qPrintable(tabla), static_cast<long long>(f));
    std::printf("\n");
}

void BM_Multifinca(benchmark::State& state)
{
    vaciarFiltro();
    {
        basMultifinca::Medidas m;
        QString error;
        if (!basMultifinca::GenerarMultifinca(conexion(), &error, {}, &m)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
        imprimir(m);
    }
    std::size_t filas = 0;
    for (auto _ : state) {
        QString error;
        if (!basMultifinca::GenerarMultifinca(conexion(), &error))
            std::abort();
        filas = MultifincaAciento::Leer(*conexion()).size();
    }
    state.counters["filas"] = double(filas);
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-multifinca-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    const QDate ultimo = ultimoDiaFinca(*c);
    if (!ultimo.isValid())
        std::abort();
    Reloj::Fijar(QDateTime(ultimo.addDays(1), QTime(9, 0)));
    std::printf("Hoy %s; animales %s; controles %s; servicios %s; pesajes %s\n",
                qPrintable(ultimo.addDays(1).toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toString()),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    benchmark::RegisterBenchmark("MultifincaDoceMeses", BM_Multifinca)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
