// Events for a selection on a large farm: 5,000 selected animals (the present first)
// get one treatment with its supplies exits, one service (the females), one exit, each
// from "Aceptar" to the committed rows (and the treatment's result view
// read); the member list of the largest group and the present animals of
// the groups window. Goal: 2 s for each write, 1 s for each list.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else the generated
// one (bench/support). It is copied first. Every run writes on days after
// the farm's history that no run before used, each exit run takes present
// animals no run before took, and each checks the rows it wrote.
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "entry/GruposAnimales.h"
#include "entry/SalidasMultiples.h"
#include "entry/SaludMultiple.h"
#include "paddocks/ServiciosPotreros.h"
#include "records/CCalorServicio.h"
#include "support/EntornoBench.h"
#include "core/CParametrosVarios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The farm's last day; the writes fall on the days after it.
QDate kDia(2024, 12, 31);
int g_dias = 0;  // days taken by the runs so far
QList<qint64> g_seleccion;
QList<qint64> g_presentes;  // the ones that have not left yet, in order
qint64 g_tratamiento = 0;
qint32 g_toro = 0;
qint64 g_grupoMayor = 0;

db::Connection& conexion()
{
    return *FarmHandles::database()->connection();
}

void BM_TratamientoConSalidasDeKardex(benchmark::State& state)
{
    SaludMultiple::Datos d;
    d.tratamientoDiagnostico = g_tratamiento;
    d.valor = QStringLiteral("1");
    const auto tablas = {"PreventivaAplicada", "Curativa", "SalidasKardex"};
    const qint64 antes = filasEn(conexion(), tablas);
    qint64 filas = 0;
    for (auto _ : state) {
        // A new day each run: an animal treated that day is passed over.
        d.fecha = kDia.addDays(++g_dias);
        const auto r = SaludMultiple::Registrar(conexion(), d, g_seleccion, QStringLiteral("bench"));
        if (!r.escrito || r.filas == 0) {
            state.SkipWithError(r.escrito ? "El tratamiento no escribió filas." : qPrintable(r.error));
            break;
        }
        filas += r.filas + r.salidas;
        const auto consulta = SaludMultiple::ConsultaResultado(conexion(), d, g_seleccion);
        db::Statement st = conexion().prepare(consulta.sql);
        st.bindAll(consulta.parametros);
        while (st.next())
            benchmark::DoNotOptimize(st.value(1));
    }
    state.counters["filas"] = double(filas) / double(std::max<qint64>(1, state.iterations()));
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(conexion(), tablas) - antes, filas);
}
BENCHMARK(BM_TratamientoConSalidasDeKardex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ServiciosDeLaSeleccion(benchmark::State& state)
{
    QList<qint32> hembras;
    for (qint64 a : g_seleccion)
        hembras << qint32(a);
    const qint64 antes = filasEn(conexion(), {"CaloresServicios"});
    qint64 escritos = 0, total = 0;
    for (auto _ : state) {
        // A new day each run: a female served that day is passed over.
        CCalorServicio s(conexion());
        s.Fecha = kDia.addDays(++g_dias).toString(QStringLiteral("dd/MM/yyyy"));
        s.IDToro = g_toro;
        s.EsServicio = true;
        s.IDTipoServicio = 1;
        const auto r = ServiciosPotreros::Registrar(conexion(), s, hembras, {});
        if (!r.error.isEmpty() || r.servicios == 0) {
            state.SkipWithError(r.error.isEmpty() ? "Ninguna hembra de la selección recibió el servicio." : qPrintable(r.error));
            break;
        }
        escritos = r.servicios;
        total += r.servicios;
    }
    state.counters["servicios"] = double(escritos);
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(conexion(), {"CaloresServicios"}) - antes, total);
}
BENCHMARK(BM_ServiciosDeLaSeleccion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MiembrosDelGrupoMayor(benchmark::State& state)
{
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = GruposAnimales::Miembros(conexion(), g_grupoMayor, kDia).size());
    state.counters["miembros"] = double(n);
}
BENCHMARK(BM_MiembrosDelGrupoMayor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnimalesPresentes(benchmark::State& state)
{
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = GruposAnimales::Animales(conexion(), true, kDia).size());
    state.counters["animales"] = double(n);
}
BENCHMARK(BM_AnimalesPresentes)->Unit(benchmark::kMillisecond)->Iterations(5);

// Last: the animals leave the farm, 5,000 present ones a run, or a third
// of the farm's present animals when it has fewer than 15,000, so that
// three runs each take animals still there.
void BM_SalidasDeLaSeleccion(benchmark::State& state)
{
    static const qsizetype porVuelta = std::min<qsizetype>(5000, g_presentes.size() / 3);
    const QList<qint64> salen = g_presentes.mid(0, porVuelta);
    if (salen.isEmpty() || salen.size() < porVuelta) {
        state.SkipWithError("No quedan animales presentes para la salida.");
        return;
    }
    g_presentes.remove(0, salen.size());
    const qint64 antes = filasEn(conexion(), {"SalidaAnimales"});
    for (auto _ : state) {
        const auto r = SalidasMultiples::Registrar(conexion(), salen, kDia.addDays(++g_dias), 1, QVariant());
        if (!r.escrito) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    state.counters["animales"] = double(salen.size());
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(conexion(), {"SalidaAnimales"}) - antes, salen.size());
}
BENCHMARK(BM_SalidasDeLaSeleccion)->Unit(benchmark::kMillisecond)->Iterations(1);

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-seleccion-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    db::Connection& c = conexion();
    // A supplies item that is also a treatment, with stock for every run.
    c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Bench desparasitante')"));
    const qint64 item = c.lastInsertRowId();
    c.execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2024-01-01', 100000, 500000)"),
              {item});
    c.execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Bench desparasitante', -1)"));
    g_tratamiento = c.lastInsertRowId();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    CParametrosVarios::LiberarInstancia();
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY Presente = 0, IDAnimal LIMIT 5000"));
    while (st.next())
        g_seleccion << st.value(0).toLongLong();
    st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Presente <> 0 AND EsPajilla = 0 ORDER BY IDAnimal"));
    while (st.next())
        g_presentes << st.value(0).toLongLong();
    if (const QDate ultimo = ultimoDiaFinca(c); ultimo.isValid())
        kDia = ultimo;
    g_toro = c.scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Sexo = 0 AND Presente <> 0 ORDER BY IDAnimal LIMIT 1")).toInt();
    g_grupoMayor = c.scalar(QStringLiteral("SELECT IDGrupo FROM Grupos GROUP BY IDGrupo ORDER BY count(*) DESC LIMIT 1")).toLongLong();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
