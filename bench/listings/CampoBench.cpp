// Every field, economic and asset listing end to end on a large farm: the
// dialogs' dates, the copy of the source view into the work tables, the
// running balances or paddock periods, the totals and the page.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/field/ListadosCampo.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/FiltrosCampo.h"
#include "listings/pipeline/basListados.h"
#include "support/EntornoBench.h"
#include "support/ListadoSinPantalla.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

QString g_finca;
QDate g_hoy;  // the farm's last recorded day

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

// No screen: every dialog accepts the last year of the farm (the accounting
// one its last month), all paddocks and labours.
struct SinPantalla : ListadoSinPantalla {
    void PeriodoProyeccion(basListados::EstadoListado&) override
    {
        basFunciones::GuardarFechasListados(g_hoy, g_hoy.addYears(-1), g_hoy);
    }
    void PeriodoContable(basListados::EstadoListado& e) override { basListados::AceptarPeriodoContable(e, g_hoy, false, true); }
    QString FiltroPotreros(basListados::EstadoListado&) override
    {
        basFunciones::GuardarFechasListados(g_hoy, g_hoy.addYears(-1), g_hoy);
        return {};
    }
    QPair<QString, QString> FiltroLabores(basListados::EstadoListado&) override
    {
        basFunciones::GuardarFechasListados(g_hoy, g_hoy.addYears(-1), g_hoy);
        return {};
    }
};

void BM_Listado(benchmark::State& state)
{
    const int codigo = int(state.range(0));
    qint64 filas = 0;
    for (auto _ : state) {
        const auto fin = basListados::PasosListados(codigo);
        if (fin != basListados::Fin::Mostrado) {
            state.SkipWithError("el listado no se mostró");
            return;
        }
        filas = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toLongLong();
    }
    state.counters["filas"] = double(filas);
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-campo-XXXXXX"));
    prepararCarpetaPrograma(dir);
    g_finca = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("campo.fin"));
    FarmHandles::openFarm(g_finca);
    CParametrosVarios::LiberarInstancia();
    g_hoy = conexion()->scalar(QStringLiteral("SELECT date(MAX(Fecha)) FROM Pesajes")).toDate();
    if (!g_hoy.isValid())
        g_hoy = QDate(2024, 12, 31);
    Reloj::Fijar(QDateTime(g_hoy, QTime(12, 0)));
    static SinPantalla pantalla;
    basListados::instalarVentanas(&pantalla);
    basListados::campo::RegistrarEscritoresCampo();
    std::printf("Hoy de la finca: %s; estancias %s, valoraciones %s\n", qPrintable(g_hoy.toString(Qt::ISODate)),
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo")).toString()),
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    for (int codigo : {26, 25, 96, 102, 103, 104, 101, 77, 78, 85, 86, 87, 88, 89, 90, 97, 98, 27, 28, 29, 30, 31, 32})
        benchmark::RegisterBenchmark(("Listado/" + std::to_string(codigo)).c_str(), BM_Listado)
            ->Arg(codigo)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
