// Milk recording and drying-off at the chute on a large farm: opening each
// window (its list of every present female), and a tag line on the reader's
// pseudo-terminal until the female's row is filled and her pick checked,
// cold (the first read of a window) and warm. From the second read on, each
// read first commits the row before it: a milk recording summed into the
// day's stored one, or a drying-off with its recording and condition.
// Goals: a window within 1 s, a read within 100 ms.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
// Each run reads on a day of its own and the warm ones check the rows they
// wrote; a farm of few females reads fewer a run.
#include "../../tests/capture/SimuladorLector.h"

#include "capture/MarcoCapturaGrid.h"
#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipSecado.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using simulador::SimuladorLector;

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::connection()->connection();
}

// Chips of present females with a calving this year and a first milking
// after it, and the day each read is dated (today).
QStringList& chips()
{
    static QStringList c;
    return c;
}

void prepararHembras(int n)
{
    auto c = conexion();
    const QDate hoy = QDate::currentDate();
    // Every chosen female calved 100 days ago and was first milked five days later.
    db::Statement st = c->prepare(QStringLiteral("SELECT IDAnimal, NumeroMicrochip FROM Animales WHERE Sexo = -1 AND FechaDeSalida IS NULL "
                                                 "AND IFNULL(EsPajilla, 0) = 0 AND NumeroMicrochip IS NOT NULL ORDER BY IDAnimal LIMIT ?"));
    st.bindAll({n});
    QList<qint64> ids;
    while (st.next()) {
        ids << st.value(0).toLongLong();
        chips() << st.value(1).toString().remove(u' ');
    }
    db::Transaction t(c);
    for (qint64 id : ids) {
        c->execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 90, ?, 0)"), {id, hoy.addDays(-100)});
        c->execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 3, -1), (?, ?, 4, 0)"),
                   {id, hoy.addDays(-95), id, hoy});
    }
    t.commit();
}

template <class V>
void BM_AbrirVentana(benchmark::State& state)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    SimuladorLector sim;
    PuertosSerie::AsignarRuta(7, sim.ruta());
    for (auto _ : state) {
        auto w = std::make_unique<V>();
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->grdDatos());
    }
    PuertosSerie::AsignarRuta(7, QString());
}
BENCHMARK_TEMPLATE(BM_AbrirVentana, frmMicrochipControlLechero)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_TEMPLATE(BM_AbrirVentana, frmMicrochipSecado)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One read: the line on the reader's end, until the grid holds one row more.
// The row then gets what the farmer types, for the next read to commit.
template <class V>
void leer(V& w, SimuladorLector& sim, const QString& chip, benchmark::State& state)
{
    DataGrid& g = *w.grdDatos();
    const int antes = g.ApproxCount();
    QElapsedTimer t;
    t.start();
    sim.Enviar(chip.toLatin1() + "\r\n", 0);
    SimuladorLector::EsperarA([&] { return g.ApproxCount() > antes; }, 5000);
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    if (g.ApproxCount() <= antes) {
        state.SkipWithError("no row for the read");
        return;
    }
    const int fila = g.Row();
    if constexpr (std::is_same_v<V, frmMicrochipControlLechero>) {
        g.setCellValue(fila, 3, 2.0);
    } else {
        g.setCellValue(fila, 4, 2.5);
        g.setCellValue(fila, 5, 3.0);
    }
}

// Each run reads on a day of its own after today, from its window's half
// of the females (the milk recordings the first, the dry-offs the second),
// so no female is read twice on a day; the warm runs check the rows they
// wrote.
template <class V>
void BM_Lectura(benchmark::State& state)
{
    constexpr bool leche = std::is_same_v<V, frmMicrochipControlLechero>;
    const char* tabla = leche ? "ControlLechero" : "Secado";
    const bool frio = state.range(0) == 0;
    const QDate dia = QDate::currentDate().addDays(1 + vuelta(leche ? "Leche" : "Secado"));
    Reloj::Fijar(QDateTime(dia, QTime(9, 0)));
    const auto filasDelDia = [&] {
        return conexion()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE substr(Fecha, 1, 10) = ?").arg(QString::fromLatin1(tabla)),
                     {db::dateText(dia)})
            .toLongLong();
    };
    const qint64 antes = filasDelDia();
    const qsizetype mitad = chips().size() / 2;
    const QStringList lista = leche ? chips().mid(0, mitad) : chips().mid(mitad);
    if (lista.size() < state.max_iterations + 1) {
        state.SkipWithError("No hay hembras suficientes en la finca.");
        return;
    }
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    SimuladorLector sim;
    PuertosSerie::AsignarRuta(7, sim.ruta());
    auto w = std::make_unique<V>();
    w->show();
    SimuladorLector::Esperar(30);
    static int siguiente = 0;
    std::size_t n = 0;
    if (!frio) {
        leer(*w, sim, lista.value(siguiente++ % lista.size()), state);  // warms the window, not counted
    }
    for (auto _ : state) {
        leer(*w, sim, lista.value(siguiente++ % lista.size()), state);
        ++n;
    }
    state.counters["lecturas"] = double(n);
    state.counters["avisos"] = double(dialogos.textosMostrados().size());
    w.reset();
    PuertosSerie::AsignarRuta(7, QString());
    Reloj::Liberar();
    if (!state.error_occurred())
        comprobarFilas(state, filasDelDia() - antes, frio ? 0 : qint64(n));
}

// The warm runs read 50 each, fewer on a farm whose females would not give
// three runs new ones.
void registrar()
{
    const qint64 caliente = std::clamp<qint64>(chips().size() / 2 / 3 - 2, 1, 50);
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> lecturas[] = {{"BM_Lectura<frmMicrochipControlLechero>", BM_Lectura<frmMicrochipControlLechero>},
                                                      {"BM_Lectura<frmMicrochipSecado>", BM_Lectura<frmMicrochipSecado>}};
    for (const auto& [nombre, f] : lecturas) {
        benchmark::RegisterBenchmark(nombre, f)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(nombre, f)->Arg(1)->Iterations(caliente)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-leche-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    CParametrosVarios::LiberarInstancia();
    prepararHembras(400);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepararFinca(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
