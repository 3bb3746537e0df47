// The supplies ledger on a generated farm: the exit a treatment row makes
// (stock check, weighted value, closing date, insert, in the row's
// transaction), in ms per row (goal 20 or less), and the stock on a date of
// every item; a treatment row through the entry rules the grid calls; a straw service's two exits and the straws of every sire. The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one of
// 20,000 present animals generated once per build folder. It is
// copied first; the purchases and exits write the copy.
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CSemenSalida.h"
#include "inventory/SalidaKardexEntrada.h"
#include "core/DialogService.h"
#include "entry/GuardarEntrada.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaEstado.h"
#include "inventory/ReglasKardex.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QDate kFin(2024, 12, 31);

std::vector<qint64>& tratamientos()
{
    static std::vector<qint64> t;
    return t;
}
std::vector<qint64>& elementos()
{
    static std::vector<qint64> e;
    return e;
}

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::database()->connection();
}

// One row an iteration, each in its own transaction as a grid row is.
// `fila(i)` writes row i and answers why it was refused, nothing when it was
// saved; a refusal ends the run as failed. Returns the rows written.
template <typename Fila>
std::size_t filasEnTransaccion(benchmark::State& state, const std::shared_ptr<db::Connection>& c, Fila&& fila)
{
    std::size_t i = 0;
    for (auto _ : state) {
        db::Transaction t(c);
        if (const std::optional<QString> rechazo = fila(i)) {
            state.SkipWithError(qPrintable(*rechazo));
            break;
        }
        t.commit();
        ++i;
    }
    return i;
}

void abrirFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-kardex-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    CParametrosVarios::Escribir(*conexion(), QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    CParametrosVarios::LiberarInstancia();
    Reloj::Fijar(QDateTime(kFin, QTime(12, 0)));
    auto st = conexion()->prepare(QStringLiteral("SELECT p.IDPreventiva, e.IDElemento FROM ListaPreventiva p "
                                                 "JOIN ListaElementos e ON e.Descripcion = p.DescripcionTratamiento"));
    while (st.next()) {
        tratamientos().push_back(st.value(0).toLongLong());
        elementos().push_back(st.value(1).toLongLong());
    }
    if (tratamientos().empty())
        std::fprintf(stderr, "La finca no tiene insumos: las salidas no se miden.\n");
}

// One treatment row's exit, each in its own transaction as a grid row is.
// A purchase large enough for the run is entered first, outside the timing.
void BM_Kardex_SalidaDeTratamiento(benchmark::State& state)
{
    if (tratamientos().empty()) {
        state.SkipWithError("La finca no tiene insumos.");
        return;
    }
    auto c = conexion();
    c->execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) "
                              "SELECT IDElemento, '2024-12-30', 1000000, 1000000 FROM ListaElementos"));
    const qint64 antes = filasEn(*c, {"SalidasKardex"});
    const std::size_t filas = filasEnTransaccion(state, c, [&](std::size_t i) -> std::optional<QString> {
        CKardexSalida s(*c);
        if (!s.CrearSalidaKardexDesdePreventiva(tratamientos()[i % tratamientos().size()], kFin, 3, 1, 1, 1, {}))
            return s.Error();
        return std::nullopt;
    });
    state.counters["ms_por_fila"] = msPorFila(filas);
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(*c, {"SalidasKardex"}) - antes, qint64(filas));
}

// The stock on a date of every item, by its index on (IDElemento, Fecha).
void BM_Kardex_ExistenciaDeCadaElemento(benchmark::State& state)
{
    auto c = conexion();
    for (auto _ : state)
        for (const qint64 e : elementos())
            benchmark::DoNotOptimize(ReglasKardex::Disponible(*c, e, QDate(2023, 6, 30)));
    state.counters["elementos"] = double(elementos().size());
}

// A treatment row of the entry grid as the grid saves it: the row's checks
// and its supply exit through the entry rules the grid's BeforeUpdate calls,
// in the row's transaction.
class FilaBench : public FilaEntrada {
public:
    explicit FilaBench(std::vector<QVariant> v) : m_v(std::move(v)) {}
    QString tab() const override { return QStringLiteral("Preventiva"); }
    QVariant valor(int col) const override { return col >= 0 && col < columnas() ? m_v[size_t(col)] : QVariant(); }
    QString texto(int col) const override { return valor(col).toString(); }
    void setValor(int col, const QVariant& v) override { m_v[size_t(col)] = v; }
    QString titulo(int) const override { return {}; }
    int columnas() const override { return int(m_v.size()); }
    int columnaDeCampo(const QString&) const override { return -1; }
    bool esListaDesplegable(int) const override { return false; }
    bool esNueva() const override { return true; }
    void agregarALista(int, const QVariant&, const QString&) override {}
    QString textoDeLista(int, const QVariant&) const override { return {}; }
    void setBloqueada(int, bool) override {}
    bool bloqueada(int) const override { return false; }
    void setColumnaActual(int) override {}
    int columnaActual() const override { return 0; }
    int filaActual() const override { return 0; }
    void reenlazar() override {}

private:
    std::vector<QVariant> m_v;
};

void BM_Kardex_FilaDeTratamientoEnLaGrilla(benchmark::State& state)
{
    if (tratamientos().empty()) {
        state.SkipWithError("La finca no tiene insumos.");
        return;
    }
    auto c = conexion();
    SalidaKardexEntrada::Instalar();
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    c->execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) "
                              "SELECT IDElemento, '2024-12-30', 1000000, 1000000 FROM ListaElementos"));
    std::vector<qint64> animales;
    auto st = c->prepare(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Presente = -1 AND EsPajilla = 0 "
                                        "ORDER BY IDAnimal LIMIT 1000"));
    while (st.next())
        animales.push_back(st.value(0).toLongLong());
    if (animales.empty()) {
        state.SkipWithError("La finca no tiene animales presentes.");
        return;
    }
    VariablesVentanaEntrada vars;
    const qint64 antes = c->scalar(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")).toLongLong();
    const std::size_t filas = filasEnTransaccion(state, c, [&](std::size_t i) -> std::optional<QString> {
        FilaBench fila({kFin, animales[i % animales.size()], tratamientos()[i % tratamientos().size()], 1, 1});
        if (GuardarEntrada::AntesDeActualizar(fila, vars))
            return QStringLiteral("Fila rechazada: ") + dialogos.textosMostrados().join(u'|');
        return std::nullopt;
    });
    ServiciosEntrada::instalarSalidaKardex(nullptr);
    state.counters["ms_por_fila"] = msPorFila(filas);
    // Every row takes its supply out.
    if (!state.error_occurred())
        comprobarFilas(state, c->scalar(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")).toLongLong() - antes, qint64(filas));
}

// A straw service saved: its semen exit and the mirrored supply exit, in the
// row's transaction, on a generated straw sire (SemenEnKardex "SI").
void BM_Semen_PajillaDeServicio(benchmark::State& state)
{
    auto c = conexion();
    CParametrosVarios::Escribir(*c, QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    const QVariant toro = c->scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE EsPajilla <> 0 LIMIT 1"));
    if (toro.isNull()) {
        state.SkipWithError("La finca no tiene toros de pajilla.");
        return;
    }
    c->execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor) "
                              "SELECT IDElemento, '2024-12-30', 1000000, 1000000 FROM ListaElementos "
                              "WHERE Descripcion LIKE 'Semen!_%' ESCAPE '!'"));
    // The services' GUIDs are new in every run.
    const int v = vuelta("PajillaDeServicio");
    const auto tablas = {"SalidasSemen", "SalidasKardex"};
    const qint64 antes = filasEn(*c, tablas);
    const std::size_t filas = filasEnTransaccion(state, c, [&](std::size_t i) -> std::optional<QString> {
        CSemenSalida s(*c);
        QString guid = QStringLiteral("{00000000-0000-4000-8%1-%2}").arg(v, 3, 10, QChar(u'0')).arg(i, 12, 10, QChar(u'0'));
        if (!s.ActualizarInsumoSemen(toro.toLongLong(), kFin, QStringLiteral("Inseminador"), 9, 1, guid))
            return s.Error();
        return std::nullopt;
    });
    state.counters["ms_por_fila"] = msPorFila(filas);
    // The semen exit and its supply mirror.
    if (!state.error_occurred())
        comprobarFilas(state, filasEn(*c, tablas) - antes, 2 * qint64(filas));
}

// The straws on a date of every straw sire.
void BM_Semen_ExistenciaDeCadaToro(benchmark::State& state)
{
    auto c = conexion();
    std::vector<qint64> toros;
    auto st = c->prepare(QStringLiteral("SELECT IDAnimal FROM Animales WHERE EsPajilla <> 0"));
    while (st.next())
        toros.push_back(st.value(0).toLongLong());
    for (auto _ : state)
        for (const qint64 t : toros)
            benchmark::DoNotOptimize(ReglasKardex::Disponible(*c, t, QDate(2023, 6, 30), ReglasKardex::kSemen));
    state.counters["toros"] = double(toros.size());
}

// The ledgers' last full year closed month by month (the three ledgers'
// day-1 counts), then each closing undone, inside one transaction that is
// rolled back, so every repetition finds the farm as generated. The time is
// the twelve closings; the undo is a counter.
void BM_Kardex_CosteoDelAnio(benchmark::State& state)
{
    auto c = conexion();
    const QDate ultimo = c->scalar(QStringLiteral("SELECT max(Fecha) FROM (SELECT max(Fecha) AS Fecha FROM SalidasKardex "
                                                  "UNION ALL SELECT max(Fecha) FROM EntradasKardex "
                                                  "UNION ALL SELECT max(Fecha) FROM InventarioKardex)"))
                             .toDate();
    if (!ultimo.isValid()) {
        state.SkipWithError("La finca no tiene movimientos de kárdex.");
        return;
    }
    const int anio = ultimo.month() == 12 && ultimo.day() == 31 ? ultimo.year() : ultimo.year() - 1;
    // Every month of that year is over.
    Reloj::Fijar(QDateTime(QDate(anio + 1, 1, 2), QTime(12, 0)));
    const std::initializer_list<const char*> conteos = {"InventarioKardex", "InventarioSemen", "EmbrionKardexInventario"};
    qint64 escritas = 0;
    double msDeshacer = 0;
    for (auto _ : state) {
        db::Transaction t(c);
        const qint64 antes = filasEn(*c, conteos);
        CKardexInventario k(*c);
        for (int mes = 1; mes <= 12; ++mes) {
            if (!k.GenerarCosteo(anio, mes)) {
                state.SkipWithError(qPrintable(QStringLiteral("Mes %1: %2").arg(mes).arg(k.Error())));
                break;
            }
        }
        state.PauseTiming();
        escritas = filasEn(*c, conteos) - antes;
        QElapsedTimer reloj;
        reloj.start();
        for (int mes = 0; mes < 12 && !state.error_occurred(); ++mes) {
            if (!k.EliminarUltimoCosteo()) {
                state.SkipWithError(qPrintable(k.Error()));
                break;
            }
        }
        msDeshacer = double(reloj.nsecsElapsed()) / 1e6;
        t.rollback();
        state.ResumeTiming();
        if (state.error_occurred())
            break;
    }
    Reloj::Fijar(QDateTime(kFin, QTime(12, 0)));
    state.counters["anio"] = anio;
    state.counters["filas_escritas"] = double(escritas);
    state.counters["ms_deshacer_12"] = msDeshacer;
    state.counters["ms_por_mes"] = msPorFila(std::size_t(12 * state.iterations()));
}

BENCHMARK(BM_Kardex_SalidaDeTratamiento)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kardex_FilaDeTratamientoEnLaGrilla)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Semen_PajillaDeServicio)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Semen_ExistenciaDeCadaToro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kardex_ExistenciaDeCadaElemento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kardex_CosteoDelAnio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    abrirFinca(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FarmHandles::closeFarm();
    return 0;
}
