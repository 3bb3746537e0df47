// The whole-farm identification passes on a large farm: "Aplicar" with the
// ear tag as the main identification (then back to the name, so every run
// renames the flock), and the pass every new animal runs inside its own
// transaction, beside the pass narrowed to the new animal that it replaced
// (kept here only to compare their cost in one run).
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first; the
// copy is written.
#include "support/EntornoBench.h"

#include "animals/AdministradorIdentificaciones.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "records/CAnimal.h"
#include "records/CIdentificacion.h"
#include "settings/TiposIdentificacion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

std::shared_ptr<db::Connection> finca()
{
    return FarmHandles::database()->connection();
}

void BM_AplicarOrejera(benchmark::State& state)
{
    bool orejera = true;
    for (auto _ : state) {
        if (!TiposIdentificacion::Aplicar(orejera ? 2 : 1, QVariant()))
            state.SkipWithError("Aplicar falló");
        orejera = !orejera;
    }
    state.counters["animales"] = finca()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toDouble();
}

// The former pass of a newborn: its own rows alone, the setting untouched.
void pasoSoloDelAnimal(db::Connection& c, qint32 id)
{
    const QVariant principal = CParametrosVarios::Leer(c, ajustes::finca::TipoIdentificacion);
    const QVariant alterna = CParametrosVarios::Leer(c, ajustes::finca::IdentificacionAlterna);
    CIdentificacion::CopiarRegistroASanitaria(c, id);
    CIdentificacion::CrearFilasFaltantes(c, id);
    const QString columna = CIdentificacion::ColumnaDeTipo(c, principal);
    if (columna.isEmpty())
        return;
    CIdentificacion::CopiarNombreAnimal(c, columna, true, id);
    CIdentificacion::CompletarConNombre(c, columna, true, id);
    CAnimal::NombrarPorIdentificacion(c, columna, CIdentificacion::ColumnaDeTipo(c, alterna), id);
}

template <bool TodaLaFinca>
void BM_PasoTrasNuevoAnimal(benchmark::State& state)
{
    auto c = finca();
    for (auto _ : state) {
        db::Transaction t(c);
        c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES ('Nueva cría', -1, -1)"));
        const qint64 id = c->lastInsertRowId();
        c->execute(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (?, 'Nueva cría')"), {id});
        if (TodaLaFinca)
            AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*c);
        else
            pasoSoloDelAnimal(*c, qint32(id));
        t.rollback();
    }
}

BENCHMARK(BM_AplicarOrejera)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PasoTrasNuevoAnimal<true>)->Name("BM_PasoTrasNuevoAnimal/TodaLaFinca")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasoTrasNuevoAnimal<false>)->Name("BM_PasoTrasNuevoAnimal/SoloElAnimal")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-ident-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
