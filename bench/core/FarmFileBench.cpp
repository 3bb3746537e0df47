// The costs of keeping a farm file safe, on a copy of a farm: --finca=PATH,
// else $VESKAROL_BENCH_FINCA, else the generated one (never modified, a copy
// is taken). Prints the read-only probe and PRAGMA quick_check on the file as
// it is, the program's farm open with the passphrase alone and with the
// derived key kept, the conversion of 1 KiB pages to 4 KiB through the compacting, the
// same checks after it, the automatic copy (online backup and the copy's
// check), the opening as the open command runs it, and the whole path the
// farmer waits for: the main window's open command until the paddock
// workspace shows its animals (offscreen).
#include "support/EntornoBench.h"
#include "core/CDataBaseTools.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VerificacionFinca.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmPotreros.h"
#include "shell/frmPrincipal.h"
#include "core/db/Connection.h"
#include "core/db/DerivedKeys.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"
#include "shell/PaginaInicio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <ctime>

#include <cstdio>
#include <cstdlib>

namespace {

QString& copia()
{
    static QString ruta;
    return ruta;
}

std::shared_ptr<db::Connection> abrirLectura()
{
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    return db::Connection::open(copia(), FarmHandles::farmKey(), lectura);
}

// Opening read-only with the key and looking for the farm tables.
void BM_ProbeOpen(benchmark::State& state)
{
    for (auto _ : state) {
        auto c = abrirLectura();
        benchmark::DoNotOptimize(c->hasTable(QStringLiteral("Animales")));
        state.counters["pagina"] = c->pageSize();
    }
}

// The program's open of the farm (an exclusive probe, then the shared
// handle): with the passphrase alone the cipher derives the key twice.
void BM_FarmOpen(benchmark::State& state)
{
    const bool guardada = state.range(0) != 0;
    db::derived_keys::reset();
    if (!guardada)
        db::derived_keys::disable();
    else
        abrirLectura();  // the key is derived once per process
    for (auto _ : state) {
        FarmHandles::openFarm(copia());
        state.PauseTiming();
        FarmHandles::closeFarm();
        state.ResumeTiming();
    }
    db::derived_keys::reset();
}

void BM_QuickCheck(benchmark::State& state)
{
    for (auto _ : state) {
        auto c = abrirLectura();
        const QString r = c->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (r != QLatin1String("ok"))
            state.SkipWithError("quick_check failed");
        state.counters["pagina"] = c->pageSize();
    }
}

void BM_ConvertToFourKib(benchmark::State& state)
{
    for (auto _ : state) {
        CDataBaseTools().Compactar(copia());
    }
    state.counters["MB"] = double(QFileInfo(copia()).size()) / (1 << 20);
}

void BM_AutomaticCopy(benchmark::State& state)
{
    for (auto _ : state) {
        QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(copia()));
        QString error;
        if (!CopiasSeguridad::SacarCopiaSeguridad(copia(), &error))
            state.SkipWithError(qPrintable(error));
    }
}

// The whole opening as the open command runs it, until the farm reads: the
// opening (AbrirBaseDatos) and the automatic copy's look (a copy of the same
// day is not renewed). Arg 1: every opening is the first of its day (the
// clock moves on a day), so the day's structure check is due each time;
// `veredicto_ms` is when its verdict came (the farm read long before).
void BM_Apertura(benchmark::State& state)
{
    const bool primeraDelDia = state.range(0) != 0;
    QString error;
    if (!CopiasSeguridad::SacarCopiaSeguridad(copia(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // Today's check is done once, so the later openings are later ones.
    if (!AperturaFinca::AbrirBaseDatos(copia()).ok) {
        state.SkipWithError("the farm did not open");
        return;
    }
    AperturaFinca::CerrarBaseDatos();
    const QDateTime hoy = QDateTime::currentDateTime();
    int dia = 0;
    double veredicto = 0;
    for (auto _ : state) {
        if (primeraDelDia) {
            state.PauseTiming();
            Reloj::Fijar(hoy.addDays(++dia));
            state.ResumeTiming();
        }
        QElapsedTimer reloj;
        reloj.start();
        const AperturaFinca::Resultado r = AperturaFinca::AbrirBaseDatos(copia());
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.descripcion));
            break;
        }
        if (!CopiasSeguridad::SacarCopiaSeguridad(copia(), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(
            FarmHandles::farmConnection()->scalar(QStringLiteral("SELECT count(*) FROM ParametrosVarios")));
        state.PauseTiming();
        // The check beside the farm, when due, until its verdict.
        if (r.verificando && AperturaFinca::EsperarVerificacion(r).ok)
            veredicto += double(reloj.elapsed());
        AperturaFinca::CerrarBaseDatos();
        state.ResumeTiming();
    }
    state.counters["veredicto_ms"] = benchmark::Counter(veredicto, benchmark::Counter::kAvgIterations);
    AperturaFinca::CerrarBaseDatos();
    Reloj::Liberar();
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The whole path as the farmer waits for it: the main window's open command
// (the opening, the check of transfers, the start page asked for, the
// paddock workspace loaded with the root's animals, the automatic copy's
// look and the backup reminder) until it returns with the animals shown.
// Arg 1: each opening is the first of its day. `veredicto_ms`: when the
// day's check gave its verdict and what waited for it was written;
// `proceso_cpu_ms`: the process's CPU over the command, the check's thread
// included while it ran.
void BM_AperturaCompleta(benchmark::State& state)
{
    const bool primeraDelDia = state.range(0) != 0;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    frmPrincipal ventana;
    ventana.show();
    ventana.MDIForm_Load();
    QString error;
    if (!CopiasSeguridad::SacarCopiaSeguridad(copia(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const auto cerrar = [&] {
        dialogos.encolarRespuesta(Dialogos::vbOK);
        ventana.CerrarGranjaAbierta();
        dialogos.limpiar();
        return !FarmHandles::isFarmOpen();
    };
    // Today's check and the first opening's rows, once, so the later
    // openings are later ones.
    if (!ventana.AbrirArchivo(copia())) {
        state.SkipWithError("the farm did not open");
        return;
    }
    if (const auto v = FarmHandles::verificacion())
        v->esperar();
    QCoreApplication::processEvents();
    if (!cerrar()) {
        state.SkipWithError("the farm did not close");
        return;
    }
    const QDateTime hoy = QDateTime::currentDateTime();
    int dia = 0;
    double veredicto = 0, cpu = 0;
    std::size_t animales = 0;
    for (auto _ : state) {
        if (primeraDelDia) {
            state.PauseTiming();
            Reloj::Fijar(hoy.addDays(++dia));
            state.ResumeTiming();
        }
        QElapsedTimer reloj;
        reloj.start();
        const double cpu0 = cpuMs();
        if (!ventana.AbrirArchivo(copia())) {
            state.SkipWithError("the farm did not open");
            break;
        }
        auto* espacio = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
        if (!espacio || espacio->lvwAnimales()->count() == 0) {
            state.SkipWithError("the workspace shows no animals");
            break;
        }
        animales = std::size_t(espacio->lvwAnimales()->count());
        state.PauseTiming();
        cpu += cpuMs() - cpu0;
        // The check beside the farm, when due, until its verdict is heard.
        if (const auto v = FarmHandles::verificacion()) {
            v->esperar();
            while (FarmHandles::verificacion())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            veredicto += double(reloj.elapsed());
        }
        const bool cerrada = cerrar();
        state.ResumeTiming();
        if (!cerrada) {
            state.SkipWithError("the farm did not close");
            break;
        }
    }
    state.counters["veredicto_ms"] = benchmark::Counter(veredicto, benchmark::Counter::kAvgIterations);
    state.counters["proceso_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["animales"] = double(animales);
    Reloj::Liberar();
}

// The start page's counts on the open farm; Arg 1: without the present
// animals' index (dropped for the run only, in a transaction both forms
// run in and that is rolled back).
void BM_ConteosInicio(benchmark::State& state)
{
    if (!AperturaFinca::AbrirBaseDatos(copia()).ok) {
        state.SkipWithError("the farm did not open");
        return;
    }
    {
        auto c = FarmHandles::farmConnection();
        db::Transaction t(c);
        if (state.range(0) != 0)
            c->execute(QStringLiteral("DROP INDEX ix_Animales_Presentes"));
        const QDate hoy = QDate::currentDate();
        qint64 presentes = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(presentes = PaginaInicio::LeerIndicadores(*c, hoy).presentes);
        state.counters["presentes"] = double(presentes);
        t.rollback();
    }
    AperturaFinca::CerrarBaseDatos();
}

}  // namespace

BENCHMARK(BM_ConteosInicio)->Arg(0)->Name("conteos_inicio")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConteosInicio)
    ->Arg(1)
    ->Name("conteos_inicio/sin_ix_Animales_Presentes")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AperturaCompleta)->Arg(1)->Name("apertura_completa/primera_del_dia")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AperturaCompleta)->Arg(0)->Name("apertura_completa/siguientes")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apertura)->Arg(1)->Name("apertura/primera_del_dia")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apertura)->Arg(0)->Name("apertura/siguientes")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeOpen)->Name("probe_open/as_is")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarmOpen)->Arg(0)->Name("farm_open/passphrase")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarmOpen)->Arg(1)->Name("farm_open/derived_key")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Name("quick_check/as_is")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToFourKib)->Name("convert_to_4KiB")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeOpen)->Name("probe_open/4KiB")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Name("quick_check/4KiB")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticCopy)->Name("automatic_copy/4KiB")->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The main window's entries build their windows off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-files-XXXXXX"));
    prepararCarpetaPrograma(dir);
    const QString origen = origenFinca(dir, argc, argv);
    if (!QFileInfo(origen).isFile()) {
        std::fprintf(stderr, "%s no es un archivo de granja.\n", qPrintable(origen));
        return 1;
    }
    copia() = copiarFinca(origen, dir, QStringLiteral("finca.fin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
