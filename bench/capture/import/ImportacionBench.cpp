// The weighing import end to end over a large farm: 100,000 rows, half
// naming their animal by chip and half by name, read from a comma-separated
// file and from a workbook, checked and written in one run; and 65,535 rows
// (all a sheet of the older format holds) from an .xls workbook, made by
// Debian's python3-xlwt (the run is skipped without it). Each iteration
// starts from a fresh copy of the farm (copied, put on disk and opened
// untimed), so every run meets the same farm; figures are rows a second
// over the whole run. Beside them, the bare insert: the same rows (animal,
// day, weight and stamps made beforehand; 100,000, and 65,535 for the .xls
// runs) put into Pesajes by one INSERT ... SELECT in one transaction, what
// the table itself costs; the end of the run prints each import's time
// against the insert of as many rows, and the medians of its file's
// reading and of its look-ups' building alone.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7).
#include "capture/import/ArchivoImportacion.h"
#include "capture/import/CargaPeso.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFilas = 100000;
constexpr int kFilasXls = 65535;  // a BIFF8 sheet's rows below the header

// XlsEnProceso reads the .xls file in this process, as the program did
// before its reader ran in a child: the guard's cost is the difference.
enum class Formato { Csv, Xlsx, Xls, XlsEnProceso };

struct Animal {
    qint64 id = 0;
    QString nombre, chip;
};

// Seconds of each timed run, by benchmark, for the closing table.
std::map<std::string, std::vector<double>>& tiempos()
{
    static std::map<std::string, std::vector<double>> t;
    return t;
}

double desde(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

qint64 pesajes()
{
    return FarmHandles::database()->connection()->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong();
}

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-import-XXXXXX"));
    return dir;
}

QString& origen()
{
    static QString ruta;
    return ruta;
}

// A file made untimed, put on disk: the farm and the farmer's file are
// there long before an import, and a run's first commit would otherwise
// wait for their writing (a varying part of a second for a copy of the
// large farm).
void aDisco(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || ::fsync(f.handle()) != 0) {
        fprintf(stderr, "No se pudo llevar a disco %s.\n", qPrintable(ruta));
        std::exit(1);
    }
}

// The farm as it was before any run, opened as the program's farm.
void fincaNueva()
{
    FarmHandles::closeFarm();
    for (const char* resto : {"", "-wal", "-shm", "-journal"})
        QFile::remove(carpeta().path() + QStringLiteral("/finca.fin") + QLatin1String(resto));
    const QString copia = copiarFinca(origen(), carpeta(), QStringLiteral("finca.fin"));
    aDisco(copia);
    FarmHandles::openFarm(copia);
    CParametrosVarios::LiberarInstancia();
}

std::vector<Animal>& animales()
{
    static std::vector<Animal> v;
    if (v.empty()) {
        // Animals with a chip and a name of their own, so both look-ups find them.
        auto st = FarmHandles::database()->connection()->prepare(QStringLiteral(
            "SELECT IDAnimal, Nombre, NumeroMicrochip FROM Animales a WHERE NumeroMicrochip IS NOT NULL AND Nombre <> '' "
            "AND (SELECT COUNT(*) FROM Animales b WHERE b.Nombre = a.Nombre) = 1 ORDER BY IDAnimal"));
        while (st.next())
            v.push_back({st.int64(0), st.text(1), st.text(2).remove(u' ')});
    }
    return v;
}

// Row i of iteration k: its animal and a day no other row of any iteration uses for it.
struct Fila {
    QString nombre, chip, peso, fecha;
};
Fila fila(int k, int i)
{
    const auto& a = animales();
    const Animal& an = a[size_t(i) % a.size()];
    const int ronda = i / int(a.size());
    const bool porChip = i % 2 == 0;
    return {porChip ? QString() : an.nombre, porChip ? an.chip : QString(), QString::number(20 + (i % 400) / 10.0),
            QDate(2030, 1, 1).addDays(k * 40 + ronda).toString(QStringLiteral("dd/MM/yyyy"))};
}

QString escribirCsv(int k)
{
    const QString ruta = carpeta().path() + QStringLiteral("/pesos%1.csv").arg(k);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QByteArray b = "Nombre,Chip,Peso,Fecha\r\n";
    for (int i = 0; i < kFilas; ++i) {
        const Fila r = fila(k, i);
        b += (r.nombre + u',' + r.chip + u',' + r.peso + u',' + r.fecha + QStringLiteral("\r\n")).toUtf8();
    }
    f.write(b);
    return ruta;
}

QString escribirXlsx(int k)
{
    const QString ruta = carpeta().path() + QStringLiteral("/pesos%1.xlsx").arg(k);
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* formato = workbook_add_format(wb);
    format_set_num_format(formato, "dd/mm/yyyy");
    const char* cab[] = {"Nombre", "Chip", "Peso", "Fecha"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), cab[c], nullptr);
    for (int i = 0; i < kFilas; ++i) {
        const Fila r = fila(k, i);
        // Column A never blank: the name, or the chip as a number.
        if (r.nombre.isEmpty()) {
            worksheet_write_number(ws, lxw_row_t(i + 1), 0, r.chip.toDouble(), nullptr);
            worksheet_write_number(ws, lxw_row_t(i + 1), 1, r.chip.toDouble(), nullptr);
        } else {
            worksheet_write_string(ws, lxw_row_t(i + 1), 0, r.nombre.toUtf8().constData(), nullptr);
        }
        worksheet_write_number(ws, lxw_row_t(i + 1), 2, r.peso.toDouble(), nullptr);
        const QDate d = QDate::fromString(r.fecha, QStringLiteral("dd/MM/yyyy"));
        lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(ws, lxw_row_t(i + 1), 3, &dt, formato);
    }
    workbook_close(wb);
    return ruta;
}

// The same rows as escribirXlsx, through python3-xlwt; empty when it cannot run.
QString escribirXls(int k, int filas)
{
    const QString ruta = carpeta().path() + QStringLiteral("/pesos%1.xls").arg(k);
    const QString datos = carpeta().path() + QStringLiteral("/pesos%1.txt").arg(k);
    {
        QFile f(datos);
        f.open(QIODevice::WriteOnly);
        QByteArray b;
        for (int i = 0; i < filas; ++i) {
            const Fila r = fila(k, i);
            b += (r.nombre + u'\t' + r.chip + u'\t' + r.peso + u'\t' + r.fecha + u'\n').toUtf8();
        }
        f.write(b);
    }
    const QString guion = QStringLiteral(
        "import datetime, sys, xlwt\n"
        "libro = xlwt.Workbook(encoding='utf-8')\n"
        "hoja = libro.add_sheet('Pesos')\n"
        "fecha = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
        "for c, t in enumerate(['Nombre', 'Chip', 'Peso', 'Fecha']):\n"
        "    hoja.write(0, c, t)\n"
        "for i, linea in enumerate(open(sys.argv[1], encoding='utf-8'), 1):\n"
        "    nombre, chip, peso, dia = linea.rstrip('\\n').split('\\t')\n"
        "    if nombre:\n"
        "        hoja.write(i, 0, nombre)\n"
        "    else:\n"
        "        hoja.write(i, 0, float(chip))\n"
        "        hoja.write(i, 1, float(chip))\n"
        "    hoja.write(i, 2, float(peso))\n"
        "    d, m, a = dia.split('/')\n"
        "    hoja.write(i, 3, datetime.date(int(a), int(m), int(d)), fecha)\n"
        "libro.save(sys.argv[2])\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, datos, ruta});
    const bool ok = python.waitForFinished(-1) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    QFile::remove(datos);
    if (!ok)
        fprintf(stderr, "%s\n", python.readAllStandardError().constData());
    return ok ? ruta : QString();
}

void correr(benchmark::State& state, Formato formato)
{
    static int iteracion = 0;
    const bool libro = formato != Formato::Csv;
    const bool xls = formato == Formato::Xls || formato == Formato::XlsEnProceso;
    const int filas = xls ? kFilasXls : kFilas;
    static const char* const kNombres[] = {"CSV", "libro .xlsx", "libro .xls", "libro .xls en proceso"};
    auto& medidos = tiempos()[kNombres[int(formato)]];
    auto& lecturas = tiempos()[std::string(kNombres[int(formato)]) + " lectura"];
    auto& armados = tiempos()[std::string(kNombres[int(formato)]) + " busqueda"];
    qint64 escritas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int k = iteracion++ + (formato == Formato::Xlsx ? 100 : xls ? 200 : 0);
        const QString ruta = formato == Formato::Xlsx ? escribirXlsx(k) : xls ? escribirXls(k, filas) : escribirCsv(k);
        if (ruta.isEmpty()) {
            state.SkipWithError("No se pudo escribir el libro .xls (falta python3-xlwt).");
            break;
        }
        aDisco(ruta);
        fincaNueva();
        const qint64 antes = pesajes();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();

        const importacion::ArchivoLeido a = formato == Formato::XlsEnProceso ? importacion::LeerXlsEnProceso(ruta)
                                                                             : importacion::LeerArchivo(ruta);
        const double leido = desde(t0);
        importacion::CargaPeso carga(FarmHandles::database()->connection());
        const double armado = desde(t0) - leido;
        // Name in column A for the workbook rows by name; the chip in B.
        const auto r = carga.Cargar(a, libro ? 1 : 0, 1, 2, 3, 4, QDate());
        if (!r.completa || r.conRechazos)
            state.SkipWithError(qPrintable(r.lineas.value(0, r.mensaje)));

        state.PauseTiming();
        medidos.push_back(desde(t0));
        lecturas.push_back(leido);
        armados.push_back(armado);
        escritas += pesajes() - antes;
        QFile::remove(ruta);
        state.ResumeTiming();
    }
    state.counters["filas_por_segundo"] =
        benchmark::Counter(double(filas) * double(state.iterations()), benchmark::Counter::kIsRate);
    comprobarFilas(state, escritas, qint64(filas) * qint64(state.iterations()));
}

// The bare insert of the rows an import run of iteration `k` writes, as
// many as the CSV and .xlsx runs (100,000) or the .xls ones (65,535): the
// rows made and staged in a temporary table untimed, the copy into Pesajes
// and its commit timed.
void BM_InsercionDesnuda(benchmark::State& state)
{
    static int iteracion = 0;
    const int filas = int(state.range(0));
    auto& medidos = tiempos()[filas == kFilasXls ? "insercion desnuda .xls" : "insercion desnuda"];
    qint64 escritas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int k = iteracion++ + 400;
        fincaNueva();
        auto c = FarmHandles::database()->connection();
        c->executeScript(QStringLiteral("CREATE TEMP TABLE Filas (IDAnimal INTEGER, Fecha DATETIME, Peso REAL,"
                                        " GuidPesaje TEXT, Creado DATETIME, Modificado DATETIME)"));
        {
            db::Transaction t(c);
            auto st = c->prepare(QStringLiteral("INSERT INTO temp.Filas VALUES (?, ?, ?, ?, ?, ?)"));
            const auto& a = animales();
            for (int i = 0; i < filas; ++i) {
                const Fila r = fila(k, i);
                const QDateTime ahora = Reloj::Ahora();
                st.reset();
                st.bindAll({a[size_t(i) % a.size()].id, QDate::fromString(r.fecha, QStringLiteral("dd/MM/yyyy")),
                            r.peso.toDouble(), basFunciones::GenerarGuid(false, true), ahora, ahora});
                st.run();
            }
            t.commit();
        }
        const qint64 antes = pesajes();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        {
            db::Transaction t(c);
            c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje, Creado, Modificado)"
                                      " SELECT IDAnimal, Fecha, Peso, GuidPesaje, Creado, Modificado FROM temp.Filas"));
            t.commit();
        }
        state.PauseTiming();
        medidos.push_back(desde(t0));
        escritas += pesajes() - antes;
        c->executeScript(QStringLiteral("DROP TABLE temp.Filas"));
        state.ResumeTiming();
    }
    comprobarFilas(state, escritas, qint64(filas) * qint64(state.iterations()));
}

// The .xls reading alone, guarded and in this process.
void leerXls(benchmark::State& state, bool aislado)
{
    const QString ruta = escribirXls(300, kFilasXls);
    if (ruta.isEmpty()) {
        state.SkipWithError("No se pudo escribir el libro .xls (falta python3-xlwt).");
        return;
    }
    for (auto _ : state) {
        const importacion::ArchivoLeido a = aislado ? importacion::LeerArchivo(ruta) : importacion::LeerXlsEnProceso(ruta);
        benchmark::DoNotOptimize(a.filas.size());
    }
    QFile::remove(ruta);
    state.counters["filas_por_segundo"] =
        benchmark::Counter(double(kFilasXls) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PesosDesdeCsv(benchmark::State& state) { correr(state, Formato::Csv); }
void BM_PesosDesdeXlsx(benchmark::State& state) { correr(state, Formato::Xlsx); }
void BM_PesosDesdeXls(benchmark::State& state) { correr(state, Formato::Xls); }
void BM_PesosDesdeXlsEnProceso(benchmark::State& state) { correr(state, Formato::XlsEnProceso); }
void BM_LeerXls(benchmark::State& state) { leerXls(state, true); }
void BM_LeerXlsEnProceso(benchmark::State& state) { leerXls(state, false); }

BENCHMARK(BM_InsercionDesnuda)->Arg(kFilas)->Arg(kFilasXls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PesosDesdeCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PesosDesdeXlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PesosDesdeXls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PesosDesdeXlsEnProceso)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LeerXls)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LeerXlsEnProceso)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
#ifdef VESKAROL_LECTOR_LIBRO_BENCH
    if (qEnvironmentVariableIsEmpty("VESKAROL_LECTOR_LIBRO"))
        qputenv("VESKAROL_LECTOR_LIBRO", VESKAROL_LECTOR_LIBRO_BENCH);
#endif
    QCoreApplication app(argc, argv);
    prepararCarpetaPrograma(carpeta());
    origen() = origenFinca(carpeta(), argc, argv);
    fincaNueva();
    if (animales().empty()) {
        fprintf(stderr, "La finca no tiene animales con microchip.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    // Every run of a benchmark, repetitions included: the least and the median.
    auto& t = tiempos();
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // Each import beside the bare insert of as many rows.
    const struct {
        const char* base;
        const char* titulo;
        std::vector<const char*> importaciones;
    } bloques[] = {{"insercion desnuda", "Pesajes de 100.000 filas", {"CSV", "libro .xlsx"}},
                   {"insercion desnuda .xls", "Pesajes de 65.535 filas", {"libro .xls", "libro .xls en proceso"}}};
    for (const auto& b : bloques) {
        const auto base = t.find(b.base);
        if (base == t.end() || base->second.empty())
            continue;
        const double minBase = *std::min_element(base->second.begin(), base->second.end());
        const double medBase = mediana(base->second);
        std::printf("\n%-24s %5s %10s %10s %8s %8s %12s %12s\n", b.titulo, "vueltas", "min ms", "mediana ms", "x min",
                    "x med", "lectura ms", "busqueda ms");
        std::printf("%-24s %7zu %10.0f %10.0f\n", "insercion desnuda", base->second.size(), minBase * 1000,
                    medBase * 1000);
        for (const char* nombre : b.importaciones) {
            const auto it = t.find(nombre);
            if (it == t.end() || it->second.empty())
                continue;
            const double mn = *std::min_element(it->second.begin(), it->second.end());
            const double md = mediana(it->second);
            // The file's reading alone, its median: the rest is the run.
            const auto lect = t.find(std::string(nombre) + " lectura");
            // And the run's look-ups built, its median.
            const auto busq = t.find(std::string(nombre) + " busqueda");
            std::printf("%-24s %7zu %10.0f %10.0f %8.2f %8.2f %12.0f %12.0f\n", nombre, it->second.size(), mn * 1000,
                        md * 1000, mn / minBase, md / medBase, lect == t.end() ? 0.0 : mediana(lect->second) * 1000,
                        busq == t.end() ? 0.0 : mediana(busq->second) * 1000);
        }
    }
    return 0;
}
