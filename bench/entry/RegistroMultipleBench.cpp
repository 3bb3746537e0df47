// The multi-event window on a generated farm: loading an animal into the
// panel (every look-up of the panel), one save of six frames (paddock move,
// group entry, heat, pregnancy check, weighing, body condition) and one of
// all thirteen, checks and writes in one transaction; ms per animal (goal
// 200 or less each). The farm is a copy of --finca=PATH, else of
// $VESKAROL_BENCH_FINCA, else of one of $VESKAROL_BENCH_ANIMALES animals
// (20,000 by default) generated once.
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/basRegistroMultiple.h"
#include "inventory/SalidaKardexEntrada.h"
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

// All thirteen frames in one save. Each iteration's animal is a female of
// the farm made beforehand (untimed) with the history the frames need: a
// calving 142 days back, its first milking, a weighing, a stay.
void BM_RegistroMultiple_GrabarTodosLosMarcos(benchmark::State& state)
{
    auto c = conexion();
    const QDate hoy = Reloj::Hoy();
    for (const auto& [nombre, valor] : {std::pair{"DiasGestacion", "150"}, std::pair{"GrabarMovimientosKardex", "SI"}}) {
        c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {QString::fromLatin1(nombre)});
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"),
                   {QString::fromLatin1(nombre), QString::fromLatin1(valor)});
    }
    CParametrosVarios::LiberarInstancia();
    SalidaKardexEntrada::Instalar();
    c->execute(QStringLiteral("INSERT INTO Potreros (Nombre, Activo) VALUES ('Bench13', -1)"));
    const qint32 potrero = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES ('Bench13')"));
    const qint32 grupo = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES ('Bench13')"));
    const qint32 destino = qint32(c->lastInsertRowId());
    const qint32 venta =
        c->scalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = 'Venta'")).toInt();
    c->execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Bench13')"));
    const qint64 elemento = c->lastInsertRowId();
    c->execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 1000000, 1000000)"),
               {elemento, hoy.addYears(-1)});
    c->execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Bench13', -1)"));
    const qint32 tratamiento = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaDiagnosticos (Descripcion) VALUES ('Bench13')"));
    const qint32 diagnostico = qint32(c->lastInsertRowId());
    basRegistroMultiple modulo(c);
    int n = 0, grabados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString nombre = QStringLiteral("Bench13-%1").arg(++n);
        c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, Presente, Vivo, EsPajilla) VALUES (?, -1, ?, -1, -1, 0)"),
                   {nombre, hoy.addYears(-4)});
        const qint32 id = qint32(c->lastInsertRowId());
        c->execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
        c->execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"), {id, hoy.addDays(-142)});
        c->execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 3, -1)"),
                   {id, hoy.addDays(-137)});
        c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 40)"), {id, hoy.addDays(-31)});
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {id, hoy.addDays(-147)});
        registromultiple::MarcosRegistro m;
        m.fecha = hoy;
        for (int i = 0; i < registromultiple::kMarcos; ++i)
            m.activar(static_cast<Marco>(i));
        m.potreroDestino = potrero;
        m.grupo = grupo;
        m.motivo = venta;
        m.motivoTexto = QStringLiteral("Venta");
        m.destino = destino;
        m.valorSalida = QStringLiteral("250");
        m.tipoServicio = 4;
        m.estimadoPor = -1;
        m.diasGestacion = QStringLiteral("40");
        m.tipoParto = 6;
        m.controlLechero = QStringLiteral("3");
        m.litrosSecado = QStringLiteral("2");
        m.kgs = QStringLiteral("45");
        m.condCorporal = QStringLiteral("3");
        m.tipoDestete = 1;
        m.kgsDestete = QStringLiteral("25");
        m.secarMadre = QStringLiteral("No");
        m.preventivas[0] = {tratamiento, QStringLiteral("Bench13"), QStringLiteral("1"), 0};
        m.curativas[0] = {diagnostico, QStringLiteral("Bench13"), tratamiento, QStringLiteral("2"), 0};
        modulo.IDAnimalActual = id;
        modulo.NombreAnimalActual = nombre;
        modulo.RegistroPendiente = true;
        state.ResumeTiming();
        if (modulo.GrabarRegistro(m))
            ++grabados;
    }
    state.counters["grabados"] = double(grabados);
    ServiciosEntrada::instalarSalidaKardex(nullptr);
}
BENCHMARK(BM_RegistroMultiple_GrabarTodosLosMarcos)->Iterations(200)->Unit(benchmark::kMillisecond);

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
