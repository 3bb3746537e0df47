// Loads and saves animals and events through the program's classes on a
// generated farm and reports rows per second. The farm is --finca=PATH, else
// $VESKAROL_BENCH_FINCA (a file made by vesk_farmgen), else the one
// generated once per build folder (20,000 present animals by default). It is copied first; the saves write the copy.
#include "records/CAnimal.h"
#include "support/EntornoBench.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "records/CControlLechero.h"
#include "records/CParto.h"
#include "records/CPalpacion.h"
#include "records/CPesaje.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const QDate kFin(2024, 12, 31);

struct Finca {
    std::vector<qint32> hembras;
    std::vector<qint32> animales;
};

Finca& finca()
{
    static Finca f;
    return f;
}

void abrirFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-records-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    Reloj::Fijar(QDateTime(kFin, QTime(12, 0)));
    auto c = FarmHandles::database()->connection();
    auto st = c->prepare(QStringLiteral("SELECT IDAnimal, Sexo FROM Animales ORDER BY IDAnimal"));
    while (st.next()) {
        finca().animales.push_back(st.value(0).toInt());
        if (st.value(1).toBool())
            finca().hembras.push_back(st.value(0).toInt());
    }
}

template <typename F>
void recorrer(benchmark::State& state, const std::vector<qint32>& ids, F&& f)
{
    size_t i = 0;
    for (auto _ : state) {
        f(ids[i % ids.size()]);
        ++i;
    }
    state.counters["filas_por_segundo"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
}

// The full load a window does: the row, the parents' names, the
// identification and the breed.
void BM_Animal_BuscarAnimal(benchmark::State& state)
{
    CAnimal buscador;
    recorrer(state, finca().animales, [&](qint32 id) {
        const auto a = buscador.BuscarAnimal(id, true);
        if (!a)
            std::abort();
        benchmark::DoNotOptimize(a->NombreAnimal());
    });
}

// The short load lists use: the row only.
void BM_Animal_BuscarAnimalCorto(benchmark::State& state)
{
    CAnimal buscador;
    recorrer(state, finca().animales, [&](qint32 id) {
        const auto a = buscador.BuscarAnimalCorto(id, false);
        if (!a)
            std::abort();
        benchmark::DoNotOptimize(a->NombreAnimal());
    });
}

// Re-saving a loaded animal with one change; the load is not timed.
void BM_Animal_GrabarAnimal(benchmark::State& state)
{
    CAnimal buscador;
    int n = 0;
    recorrer(state, finca().animales, [&](qint32 id) {
        state.PauseTiming();
        const auto a = buscador.BuscarAnimal(id, false);
        if (!a)
            std::abort();
        a->setComentarios(QStringLiteral("Revisado %1").arg(n++));
        state.ResumeTiming();
        if (!a->GrabarAnimal())
            std::abort();
    });
}

// A new animal: its row, identification, calving-0 row and entry.
void BM_Animal_GrabarNuevo(benchmark::State& state)
{
    static int n = 0;  // names stay unique across the runs of the case
    auto c = FarmHandles::database()->connection();
    const qint64 antes = filasEn(*c, {"Animales"});
    recorrer(state, finca().animales, [&](qint32) {
        CAnimal a;
        a.setNombreAnimal(QStringLiteral("BENCH-%1").arg(++n));
        a.setSexo(n % 2 == 0);
        a.setFechaNacimiento(kFin.addDays(-(n % 700)));
        a.setFechaIngresoGranja(kFin);
        a.setidMotivoIngreso(1);
        if (!a.GrabarAnimal()) {
            std::fprintf(stderr, "%s\n", qPrintable(a.ErrorGrabacion()));
            std::abort();
        }
    });
    comprobarFilas(state, filasEn(*c, {"Animales"}) - antes, state.iterations());
}

void BM_Parto_BuscarUltimoParto(benchmark::State& state)
{
    recorrer(state, finca().hembras, [](qint32 id) {
        CParto p;
        p.BuscarUltimoParto(id, kFin);
        benchmark::DoNotOptimize(p.idParto);
    });
}

void BM_Parto_DatosRepresentativos(benchmark::State& state)
{
    recorrer(state, finca().hembras, [](qint32 id) {
        benchmark::DoNotOptimize(CParto::Compartido().ObtenerDatosRepresentativosParto(id, kFin, kFin));
    });
}

void BM_Parto_DiasAbiertos(benchmark::State& state)
{
    recorrer(state, finca().hembras, [](qint32 id) { benchmark::DoNotOptimize(CParto::Compartido().ObtenerDiasAbiertos(id, kFin)); });
}

void BM_Pesaje_UltimoPesaje(benchmark::State& state)
{
    recorrer(state, finca().animales, [](qint32 id) {
        CPesaje p;
        QDate f = kFin;
        p.ObtenerUltimoPesaje(id, f);
        benchmark::DoNotOptimize(p.Peso);
    });
}

void BM_Palpacion_Ultima(benchmark::State& state)
{
    recorrer(state, finca().hembras, [](qint32 id) {
        CPalpacion p;
        p.ObtenerUltimaPalpacion(id, QStringLiteral("31/12/2024"));
        benchmark::DoNotOptimize(p.DiasGestacion);
    });
}

void BM_ControlLechero_ProduccionLechera(benchmark::State& state)
{
    recorrer(state, finca().hembras, [](qint32 id) {
        benchmark::DoNotOptimize(CControlLechero::Compartido().ProduccionLechera(id, kFin));
    });
}

// Each save is its own transaction, as a window saves one record.
void BM_Pesaje_Guardar(benchmark::State& state)
{
    int dia = 0;
    recorrer(state, finca().animales, [&](qint32 id) {
        CPesaje p;
        p.IDAnimal = id;
        p.Fecha = kFin.addDays(-(dia++ % 2000)).toString(QStringLiteral("dd/MM/yyyy"));
        p.Peso = 50.5;
        p.setCondicion(3);
        if (!p.Guardar())
            std::abort();
    });
}

void BM_Parto_Guardar(benchmark::State& state)
{
    int n = 100;
    recorrer(state, finca().hembras, [&](qint32 id) {
        CParto p;
        p.IDAnimal = id;
        p.setNumParto(n++);
        p.setFecha(kFin.addDays(-(n % 900)));
        if (!p.Guardar())
            std::abort();
    });
}

}  // namespace

BENCHMARK(BM_Animal_BuscarAnimal);
BENCHMARK(BM_Animal_BuscarAnimalCorto);
BENCHMARK(BM_Animal_GrabarAnimal);
BENCHMARK(BM_Animal_GrabarNuevo);
BENCHMARK(BM_Parto_BuscarUltimoParto);
BENCHMARK(BM_Parto_DatosRepresentativos);
BENCHMARK(BM_Parto_DiasAbiertos);
BENCHMARK(BM_Pesaje_UltimoPesaje);
BENCHMARK(BM_Palpacion_Ultima);
BENCHMARK(BM_ControlLechero_ProduccionLechera);
BENCHMARK(BM_Pesaje_Guardar);
BENCHMARK(BM_Parto_Guardar);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    abrirFinca(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
