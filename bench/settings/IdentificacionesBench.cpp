// The whole-farm identification passes on a large farm: "Aplicar" with the
// ear tag as the main identification (then back to the name, so every run
// renames the flock), and the pass every new animal runs inside its own
// transaction: after an earlier new animal of the session (TodaLaFinca), and
// as the session's first (PrimeroDeLaSesion, with nothing known of what
// changed before), beside the pass narrowed to the new animal alone that the
// whole-farm pass replaced (kept here only to compare their cost in one run).
// Before any run one pass is committed, as the program's first new animal
// of a session would.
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

void pasoConfirmado()
{
    db::Transaction t(finca());
    AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*finca());
    t.commit();
}

// Whether the pass has anything to go on from an earlier pass of the session.
enum class Paso { TrasOtro, PrimeroDeLaSesion, SoloElAnimal };

template <Paso P>
void BM_PasoTrasNuevoAnimal(benchmark::State& state)
{
    auto c = finca();
    // The farm as the previous new animal of the session left it.
    pasoConfirmado();
    for (auto _ : state) {
        if (P == Paso::PrimeroDeLaSesion) {
            state.PauseTiming();
            c->execute(QStringLiteral("DROP TABLE IF EXISTS temp.IdentificacionAlineada"));
            state.ResumeTiming();
        }
        db::Transaction t(c);
        c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES ('Nueva cría', -1, -1)"));
        const qint64 id = c->lastInsertRowId();
        c->execute(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (?, 'Nueva cría')"), {id});
        if (P == Paso::SoloElAnimal)
            pasoSoloDelAnimal(*c, qint32(id));
        else
            AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(*c);
        t.rollback();
    }
}

BENCHMARK(BM_AplicarOrejera)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PasoTrasNuevoAnimal<Paso::TrasOtro>)->Name("BM_PasoTrasNuevoAnimal/TodaLaFinca")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasoTrasNuevoAnimal<Paso::PrimeroDeLaSesion>)
    ->Name("BM_PasoTrasNuevoAnimal/PrimeroDeLaSesion")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_PasoTrasNuevoAnimal<Paso::SoloElAnimal>)->Name("BM_PasoTrasNuevoAnimal/SoloElAnimal")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-ident-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    pasoConfirmado();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
