// The synchronisation of a generated farm against the stand-in service over
// TLS: a first synchronisation of the 84 tables, and an ordinary run with
// nothing changed. Sized for some 100,000 rows in the synchronised tables:
// run with VESKAROL_BENCH_ANIMALES=4000 (counter "filas_sincronizadas").

#include "core/FarmHandles.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "support/EntornoBench.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "sync/CorridaSincronizacion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<ServicioSincronizacionPrueba> g_servicio;

ServicioSincronizacion::Configuracion configuracion()
{
    ServicioSincronizacion::Configuracion c;
    c.direccion = g_servicio->base();
    c.archivoCA = g_servicio->certificado();
    return c;
}

// The rows of the 84 listed tables.
qint64 filasSincronizadas()
{
    auto c = FarmHandles::farmConnection();
    qint64 n = 0;
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista())
        n += c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteIdentifier(basSincronizador::TablaLocal(t->indice))))
                 .toLongLong();
    return n;
}

bool correr(benchmark::State& state)
{
    ServicioSincronizacion servicio(configuracion());
    CorridaSincronizacion corrida(FarmHandles::farmConnection(), servicio, false);
    QString mensaje;
    const auto fin = corrida.Ejecutar(QStringLiteral("finca1"), QStringLiteral("clave"), mensaje);
    if (fin != CorridaSincronizacion::Fin::Completa) {
        state.SkipWithError(mensaje.toStdString().c_str());
        return false;
    }
    return true;
}

void BM_Sincronizacion_Primera(benchmark::State& state)
{
    auto c = FarmHandles::farmConnection();
    state.counters["filas_sincronizadas"] = double(filasSincronizadas());
    for (auto _ : state) {
        state.PauseTiming();
        c->execute(QStringLiteral("DELETE FROM DatosCentralizacion"));
        state.ResumeTiming();
        if (!correr(state))
            return;
    }
}

// The run after the first one fetches back what the first sent: the service
// raised its version for every object it took.
void BM_Sincronizacion_SegundaCorrida(benchmark::State& state)
{
    for (auto _ : state)
        if (!correr(state))
            return;
}

// Nothing changed on either side since the last run.
void BM_Sincronizacion_SinCambios(benchmark::State& state)
{
    for (auto _ : state)
        if (!correr(state))
            return;
}

}  // namespace

BENCHMARK(BM_Sincronizacion_Primera)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sincronizacion_SegundaCorrida)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sincronizacion_SinCambios)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    abrirCopiaFinca(dir, argc, argv);
    g_servicio = std::make_unique<ServicioSincronizacionPrueba>(QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    if (!g_servicio->iniciar()) {
        fprintf(stderr, "%s\n", qPrintable(g_servicio->error()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_servicio.reset();
    return 0;
}
