// Rows entered in the entry window on a generated farm: straw services in
// the heats-and-services tab, weighings in the weight tab.
//
// Straw services entered in the heats-and-services tab of the entry window
// on a generated farm with the semen ledger on: each row's female pick (her
// history), sire pick and commit (row check, straw stock, the straw's exit
// and its supply mirror, the row, in one transaction), in ms per row (goal
// 20 or less). The farm is a copy of --finca=PATH, else of
// $VESKAROL_BENCH_FINCA, else of the generated one (bench/support). Each
// repetition enters its rows on a day of its own after the farm's history
// (a heat cycle after the one before) and checks the rows it wrote; a farm
// of fewer than 1,000 females or animals enters one row for each.
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "entry/CGridCalorServicio.h"
#include "entry/ComportamientosGrid.h"
#include "entry/EventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/frmDatos.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using C = CGridCalorServicio;
constexpr size_t kFilas = 1000;
// The first day after the farm's history; repetition v enters its rows a
// heat cycle after repetition v - 1.
QDate g_inicio;
QDate diaDeVuelta(int v)
{
    return g_inicio.addDays(25 * v);
}

// Every history question answered No (nothing extra is written); any other
// box answered with its default button.
class SinReabsorciones : public Dialogos::IDialogService {
public:
    int MsgBox(const Dialogos::Mensaje& m) override
    {
        if (m.botones == Dialogos::vbYesNo && (m.texto.contains(QStringLiteral("Reabsorción"))
                                               || m.texto.contains(QStringLiteral("aborto"))))
            return Dialogos::vbNo;
        return Dialogos::respuestaPorDefecto(m);
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& d) override { return d; }
    QString AbrirArchivo(const QString&, const QString&, const QString&) override { return {}; }
    QString GuardarArchivo(const QString&, const QString&, const QString&, const QString&,
                           const Dialogos::OpcionesGuardar&) override
    {
        return {};
    }
};

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::connection()->connection();
}

std::vector<qint64>& hembras()
{
    static std::vector<qint64> h;
    return h;
}
qint64 g_pajilla = 0;
qint64 g_encargado = 0;

void abrirFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    CParametrosVarios::Escribir(*c, QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    CParametrosVarios::Escribir(*c, QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    CParametrosVarios::LiberarInstancia();
    const QDate ultimo = ultimoDiaFinca(*c);
    g_inicio = ultimo.isValid() ? ultimo.addDays(1) : QDate(2025, 6, 2);
    const QDate dia = g_inicio;
    Reloj::Fijar(QDateTime(dia, QTime(12, 0)));

    // One straw sire with its semen in both ledgers, enough for the run.
    c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente, Rep, EsPajilla) VALUES ('Pajilla Bench', 0, 0, 0, -1)"));
    g_pajilla = c->lastInsertRowId();
    c->execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Semen_Pajilla Bench')"));
    const qint64 item = c->lastInsertRowId();
    c->execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 5000, 250000)"),
               {item, dia.addDays(-1)});
    c->execute(QStringLiteral("INSERT INTO EntradasSemen (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, 5000, 250000)"),
               {g_pajilla, dia.addDays(-1)});
    c->execute(QStringLiteral("INSERT INTO ListaEmpleados (Nombre) VALUES ('Inseminador Bench')"));
    g_encargado = c->lastInsertRowId();
    // Present females with no heat or service that day.
    auto st = c->prepare(QStringLiteral("SELECT IDAnimal FROM Animales a WHERE Sexo = -1 AND Presente <> 0 AND NOT EXISTS"
                                        " (SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.Fecha >= ?)"
                                        " ORDER BY IDAnimal LIMIT ?"));
    st.bindAll({dia, qint64(kFilas)});
    while (st.next())
        hembras().push_back(st.value(0).toLongLong());
}

QHash<qint64, int> posiciones(DataGrid& g, int col)
{
    QHash<qint64, int> r;
    const GridValueItems& items = g.Columns()[col].ValueItems();
    const std::vector<int> orden = items.presentedOrder();
    for (int i = 0; i < int(orden.size()); ++i)
        r.insert(items.Item(orden[size_t(i)]).Value.toLongLong(), i);
    return r;
}

void BM_CalorServicio_ServicioConPajilla(benchmark::State& state)
{
    if (hembras().size() < size_t(state.max_iterations)) {
        state.SkipWithError(qPrintable(QStringLiteral("La finca tiene %1 hembras libres; hacen falta %2.")
                                           .arg(hembras().size()).arg(state.max_iterations)));
        return;
    }
    const QDate dia = diaDeVuelta(vuelta("ServicioConPajilla"));
    Reloj::Fijar(QDateTime(dia, QTime(12, 0)));
    auto c = conexion();
    const auto tablas = {"CaloresServicios", "SalidasSemen", "SalidasKardex"};
    const qint64 antes = filasEn(*c, tablas);
    SinReabsorciones dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    frmDatos w;
    w.LimpiarTabs();
    w.AgregarTab(QStringLiteral("Calores"), QStringLiteral("Calores y servicios"));
    w.oGrid = CrearGrid(1, w.grdDatos(), w);
    w.SeleccionarPrimerTab();
    DataGrid& g = w.grdDatos();
    // The day typed once loads the female and sire lists; later rows take it from code.
    g.typeText(0, C::kFecha, dia.toString(QStringLiteral("dd/MM/yyyy")));
    g.leaveCell();
    const QHash<qint64, int> hembra = posiciones(g, C::kHembra);
    const QHash<qint64, int> toro = posiciones(g, C::kToro);
    const QHash<qint64, int> encargado = posiciones(g, C::kEmpleado);
    size_t i = 0;
    for (auto _ : state) {
        if (i > 0)
            g.addNew();
        const int fila = g.Row();
        if (i > 0) {
            g.typeText(fila, C::kObservaciones, QStringLiteral("bench"));
            g.leaveCell();
            g.setCellValue(fila, C::kFecha, dia);
        }
        const qint64 id = hembras()[i];
        if (!g.pickFromList(fila, C::kHembra, hembra.value(id, -1)) || !g.pickFromList(fila, C::kToro, toro.value(g_pajilla, -1))
            || !g.pickFromList(fila, C::kEmpleado, encargado.value(g_encargado, -1)) || !g.Update()) {
            state.SkipWithError(qPrintable(QStringLiteral("La fila %1 no se guardó.").arg(i)));
            break;
        }
        ++i;
    }
    state.counters["ms_por_fila"] = msPorFila(i);
    const qint64 salidas = c->scalar(QStringLiteral("SELECT count(*) FROM SalidasSemen WHERE IDElemento = ?"),
                                     {g_pajilla}).toLongLong();
    state.counters["salidas_semen"] = double(salidas);
    // A service writes its row, the straw's exit and its supply mirror.
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(*c, tablas) - antes, 3 * qint64(i));
}

// Weighings typed in the weight tab, one animal after another on the same
// day: the animal picked from its list (her previous weighing read), the
// weight typed (its gain checked) and the row committed (row check, the
// row's write, in one transaction), in ms per row.
void BM_Entrada_Pesaje(benchmark::State& state)
{
    const QDate dia = diaDeVuelta(vuelta("Pesaje"));
    Reloj::Fijar(QDateTime(dia, QTime(12, 0)));
    auto c = conexion();
    const qint64 antes = filasEn(*c, {"Pesajes"});
    SinReabsorciones dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    frmDatos w;
    w.LimpiarTabs();
    w.AgregarTab(QStringLiteral("Peso"), QStringLiteral("Peso"));
    w.SeleccionarPrimerTab();
    DataGrid& g = w.grdDatos();
    enum { kFecha, kAnimal, kPeso };
    g.typeText(0, kFecha, dia.toString(QStringLiteral("dd/MM/yyyy")));
    g.leaveCell();
    const QHash<qint64, int> animal = posiciones(g, kAnimal);
    // Animals of the list with no weighing that day.
    std::vector<int> libres;
    auto st = conexion()->prepare(QStringLiteral("SELECT IDAnimal FROM Animales a WHERE NOT EXISTS (SELECT 1 FROM Pesajes p"
                                                 " WHERE p.IDAnimal = a.IDAnimal AND substr(p.Fecha, 1, 10) = ?)"
                                                 " ORDER BY IDAnimal"));
    st.bindAll({dia.toString(Qt::ISODate)});
    while (st.next() && libres.size() < size_t(state.max_iterations))
        if (const int i = animal.value(st.value(0).toLongLong(), -1); i >= 0)
            libres.push_back(i);
    if (libres.size() < size_t(state.max_iterations)) {
        state.SkipWithError(qPrintable(QStringLiteral("La finca tiene %1 animales sin pesaje ese día; hacen falta %2.")
                                           .arg(libres.size()).arg(state.max_iterations)));
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        if (i > 0)
            g.addNew();
        const int fila = g.Row();
        if (!g.pickFromList(fila, kAnimal, libres[i]) || !g.typeText(fila, kPeso, QStringLiteral("41.5")) || !g.leaveCell()
            || !g.Update()) {
            state.SkipWithError(qPrintable(QStringLiteral("El pesaje %1 no se guardó.").arg(i)));
            break;
        }
        ++i;
    }
    state.counters["ms_por_fila"] = msPorFila(i);
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(*c, {"Pesajes"}) - antes, qint64(i));
}

// Rows per run: 1,000, or one per female (per animal) on a smaller farm.
void registrar()
{
    const size_t hembrasLibres = std::max<size_t>(1, std::min(kFilas, hembras().size()));
    benchmark::RegisterBenchmark("BM_CalorServicio_ServicioConPajilla", BM_CalorServicio_ServicioConPajilla)
        ->Iterations(benchmark::IterationCount(hembrasLibres))->Unit(benchmark::kMillisecond);
    const qint64 presentes =
        conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente <> 0 AND EsPajilla = 0")).toLongLong();
    benchmark::RegisterBenchmark("BM_Entrada_Pesaje", BM_Entrada_Pesaje)
        ->Iterations(benchmark::IterationCount(std::max<qint64>(1, std::min<qint64>(kFilas, presentes))))
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-servicios-XXXXXX"));
    abrirFinca(dir, argc, argv);
    instalarEventosEntrada(EventosEntrada::fabrica());
    ComportamientosGrid::Instalar();
    registrar();
    benchmark::RunSpecifiedBenchmarks();
    instalarFabricaGrid({});
    FarmHandles::closeFarm();
    return 0;
}
