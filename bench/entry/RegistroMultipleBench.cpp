// The multi-event window on a generated farm: loading an animal into the
// panel (every look-up of the panel), one save of six frames (paddock move,
// group entry, heat, pregnancy check, weighing, body condition) and one of
// all thirteen, checks and writes in one transaction; ms per animal (goal
// 200 or less each). The farm is a copy of --finca=PATH, else of
// $VESKAROL_BENCH_FINCA, else of the generated one (bench/support). The
// clock stands on the day after the farm's history; each save is of a
// female and a day no earlier save had, in any repetition, and each run
// checks the rows it wrote.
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

#include <tuple>
#include <utility>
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

// The present females not found pregnant since their last birth: the ones
// a heat and an empty check can be saved for.
std::vector<qint32>& abiertas()
{
    static std::vector<qint32> h;
    return h;
}

void BM_RegistroMultiple_CargarAnimal(benchmark::State& state)
{
    if (hembras().empty()) {
        state.SkipWithError("La finca no tiene hembras presentes.");
        return;
    }
    basRegistroMultiple modulo(conexion());
    size_t i = 0;
    for (auto _ : state) {
        registromultiple::PanelAnimal panel;
        benchmark::DoNotOptimize(modulo.ObtenerAnimal(hembras()[i++ % hembras().size()], panel));
        modulo.PrecargarInformacion(modulo.IDAnimalActual, Reloj::Hoy());
    }
}
BENCHMARK(BM_RegistroMultiple_CargarAnimal)->Iterations(200)->Unit(benchmark::kMillisecond);

// Each save is a female and a day no earlier save had: the females in turn,
// the clock a day on each time they have all been saved, over every run.
void BM_RegistroMultiple_GrabarMarcos(benchmark::State& state)
{
    if (abiertas().empty()) {
        state.SkipWithError("La finca no tiene hembras presentes vacías.");
        return;
    }
    static const QDate inicio = Reloj::Hoy();
    static size_t grabacion = 0;
    auto c = conexion();
    // Each pass over the females moves them into a paddock and a group of
    // its own: a group once entered stays open.
    static std::vector<std::pair<qint32, qint32>> destinos;
    const auto destino = [&](size_t pasada) {
        while (destinos.size() <= pasada) {
            const QString nombre = QStringLiteral("Bench-%1").arg(destinos.size() + 1);
            c->execute(QStringLiteral("INSERT INTO Potreros (Nombre, Activo) VALUES (?, -1)"), {nombre});
            const qint32 potrero = qint32(c->lastInsertRowId());
            c->execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {nombre});
            destinos.emplace_back(potrero, qint32(c->lastInsertRowId()));
        }
        return destinos[pasada];
    };
    const auto tablas = {"Pastoreo", "Grupos", "CaloresServicios", "Palpaciones", "Pesajes", "CondicionCorporal"};
    const qint64 antes = filasEn(*c, tablas);
    basRegistroMultiple modulo(c);
    qint64 grabados = 0, estancias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t n = grabacion++;
        const qint32 id = abiertas()[n % abiertas().size()];
        const size_t pasada = n / abiertas().size();
        const QDate dia = inicio.addDays(qint64(pasada));
        Reloj::Fijar(QDateTime(dia, QTime(9, 0)));
        // Each save moves her out of the stay she is in: the farm's, the
        // one the save before opened, or one of a month made for her.
        if (n < abiertas().size()
            && c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = ? AND FechaSalida IS NULL"), {id}).toInt() == 0) {
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"),
                       {id, dia.addDays(-30)});
            ++estancias;
        }
        registromultiple::MarcosRegistro m;
        m.fecha = dia;
        for (Marco marco : {Marco::Potrero, Marco::CambioGrupo, Marco::CaloresServicios, Marco::Palpacion, Marco::ControlPeso,
                            Marco::CondicionCorporal})
            m.activar(marco);
        std::tie(m.potreroDestino, m.grupo) = destino(pasada);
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
    // Six rows a save: the new stay, the group entry, the heat, the check,
    // the weighing and the score.
    comprobarFilas(state, filasEn(*c, tablas) - antes - estancias, 6 * qint64(state.iterations()));
}
BENCHMARK(BM_RegistroMultiple_GrabarMarcos)->Iterations(200)->Unit(benchmark::kMillisecond);

constexpr qint64 kFilasPorGrabacion = 16;

// All thirteen frames in one save. Each iteration's animal is a female of
// the farm made beforehand (untimed) with the history the frames need: a
// calving 142 days back, its first milking, a weighing, a stay.
void BM_RegistroMultiple_GrabarTodosLosMarcos(benchmark::State& state)
{
    auto c = conexion();
    const QDate hoy = Reloj::Hoy();
    // Lists and animals of this run's own names: each run saves new animals.
    const int v = vuelta("GrabarTodosLosMarcos");
    const QString bench = QStringLiteral("Bench13-%1").arg(v);
    for (const auto& [nombre, valor] : {std::pair{"DiasGestacion", "150"}, std::pair{"GrabarMovimientosKardex", "SI"}}) {
        c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {QString::fromLatin1(nombre)});
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"),
                   {QString::fromLatin1(nombre), QString::fromLatin1(valor)});
    }
    CParametrosVarios::LiberarInstancia();
    SalidaKardexEntrada::Instalar();
    c->execute(QStringLiteral("INSERT INTO Potreros (Nombre, Activo) VALUES (?, -1)"), {bench});
    const qint32 potrero = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {bench});
    const qint32 grupo = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES (?)"), {bench});
    const qint32 destino = qint32(c->lastInsertRowId());
    const qint32 venta =
        c->scalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = 'Venta'")).toInt();
    c->execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {bench});
    const qint64 elemento = c->lastInsertRowId();
    c->execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 1000000, 1000000)"),
               {elemento, hoy.addYears(-1)});
    c->execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES (?, -1)"), {bench});
    const qint32 tratamiento = qint32(c->lastInsertRowId());
    c->execute(QStringLiteral("INSERT INTO ListaDiagnosticos (Descripcion) VALUES (?)"), {bench});
    const qint32 diagnostico = qint32(c->lastInsertRowId());
    const auto tablas = {"Animales", "Partos", "ControlLechero", "Pesajes", "Pastoreo", "Grupos", "CaloresServicios",
                         "Palpaciones", "CondicionCorporal", "Secado", "Destetes", "SalidaAnimales", "PreventivaAplicada",
                         "Curativa", "SalidasKardex"};
    const qint64 antes = filasEn(*c, tablas);
    basRegistroMultiple modulo(c);
    int n = 0, grabados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString nombre = QStringLiteral("%1-%2").arg(bench).arg(++n);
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
        m.preventivas[0] = {tratamiento, bench, QStringLiteral("1"), 0};
        m.curativas[0] = {diagnostico, bench, tratamiento, QStringLiteral("2"), 0};
        modulo.IDAnimalActual = id;
        modulo.NombreAnimalActual = nombre;
        modulo.RegistroPendiente = true;
        state.ResumeTiming();
        if (modulo.GrabarRegistro(m))
            ++grabados;
    }
    state.counters["grabados"] = double(grabados);
    // Each animal's own six rows made beforehand, then what the save
    // writes for it.
    comprobarFilas(state, filasEn(*c, tablas) - antes - 6 * n, kFilasPorGrabacion * qint64(state.iterations()));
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
    // The day after the farm's history: the farm as it stands at its end.
    const QDate ultimo = ultimoDiaFinca(*conexion());
    if (ultimo.isValid())
        Reloj::Fijar(QDateTime(ultimo.addDays(1), QTime(9, 0)));
    auto st = conexion()->prepare(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Presente = -1 AND Sexo = -1 ORDER BY IDAnimal"));
    while (st.next())
        hembras().push_back(st.value(0).toInt());
    st = conexion()->prepare(QStringLiteral(
        "SELECT IDAnimal FROM Animales a WHERE Presente = -1 AND Sexo = -1 AND NOT EXISTS (SELECT 1 FROM Palpaciones p "
        "WHERE p.IDAnimal = a.IDAnimal AND p.DiasGestacion > 0 AND p.Fecha > ifnull((SELECT max(r.Fecha) FROM Partos r "
        "WHERE r.IDAnimal = a.IDAnimal AND r.Fecha IS NOT NULL), '')) ORDER BY IDAnimal"));
    while (st.next())
        abiertas().push_back(st.value(0).toInt());
    benchmark::RunSpecifiedBenchmarks();
    Dialogos::instalar(nullptr);
    FarmHandles::closeFarm();
    return 0;
}
