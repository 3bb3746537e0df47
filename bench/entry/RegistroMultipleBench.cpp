// The multi-event window on a generated farm: loading an animal into the
// panel (every look-up of the panel) and one save of the frames built here
// (paddock move, group entry, heat, pregnancy check, weighing, body
// condition), checks and writes in one transaction; ms per animal (goal
// 200 or less each). The farm is a copy of --finca=PATH, else of
// $VESKAROL_BENCH_FINCA, else of one of $VESKAROL_BENCH_ANIMALES animals
// (20,000 by default) generated once.
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "entry/basRegistroMultiple.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <vector>

namespace {

using registromultiple::Marco;

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::database()->connection();
}

// Present females, one per iteration.
std::vector<qint32>& hembras()
{
    static std::vector<qint32> h;
    return h;
}

void BM_RegistroMultiple_CargarAnimal(benchmark::State& state)
{
    basRegistroMultiple modulo(conexion());
    size_t i = 0;
    for (auto _ : state) {
        registromultiple::PanelAnimal panel;
        benchmark::DoNotOptimize(modulo.ObtenerAnimal(hembras()[i++ % hembras().size()], panel));
        modulo.PrecargarInformacion(modulo.IDAnimalActual, Reloj::Hoy());
    }
}
BENCHMARK(BM_RegistroMultiple_CargarAnimal)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_RegistroMultiple_GrabarMarcos(benchmark::State& state)
{
    auto c = conexion();
    c->execute(QStringLiteral("INSERT INTO Potreros (Nombre, Activo) VALUES ('Bench', -1)"));
    const qint32 potrero = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES ('Bench')"));
    const qint32 grupo = qint32(c->lastInsertRowId());
    basRegistroMultiple modulo(c);
    size_t i = 0, grabados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 id = hembras()[(i++ + 100) % hembras().size()];
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"),
                   {id, Reloj::Hoy().addDays(-30)});
        registromultiple::MarcosRegistro m;
        m.fecha = Reloj::Hoy();
        for (Marco marco : {Marco::Potrero, Marco::CambioGrupo, Marco::CaloresServicios, Marco::Palpacion, Marco::ControlPeso,
                            Marco::CondicionCorporal})
            m.activar(marco);
        m.potreroDestino = potrero;
        m.grupo = grupo;
        m.tipoServicio = 4;
        m.estimadoPor = -1;
        m.diasGestacion = QStringLiteral("00");
        m.kgs = QStringLiteral("55");
        m.condCorporal = QStringLiteral("3");
        modulo.IDAnimalActual = id;
        modulo.NombreAnimalActual = QStringLiteral("Bench");
        modulo.RegistroPendiente = true;
        state.ResumeTiming();
        if (modulo.GrabarRegistro(m))
            ++grabados;
    }
    state.counters["grabados"] = double(grabados);
}
BENCHMARK(BM_RegistroMultiple_GrabarMarcos)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-multiple-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    // Every question answered with its default button.
    static Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    auto st = conexion()->prepare(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Presente = -1 AND Sexo = -1 ORDER BY IDAnimal"));
    while (st.next())
        hembras().push_back(st.value(0).toInt());
    benchmark::RunSpecifiedBenchmarks();
    Dialogos::instalar(nullptr);
    FarmHandles::closeFarm();
    return 0;
}
