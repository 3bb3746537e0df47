// A whole generated farm through the stand-in service over TLS: its first
// synchronisation (every row up), the run after it (what the first sent
// comes back), a run with nothing changed, and the full download of a new
// farm file made from the template. After the full download every listed
// table of the new farm is compared with the generated one, row for row as
// the service holds them (the upload objects: references by GUID, dates,
// flags); a difference fails the run and is printed, and so does a
// reference to a catalogue the run never downloads that names no row of the
// template (every farm holds the template's rows under the same GUIDs, so
// those resolve); the rows the upload never sends are printed, and so are
// the references to a table the run brings down later, which the download
// leaves at 0 unless the table's rule links them once that table came (a
// supplies row's semen entry is linked, and compared). Every run is clean: a log
// that names a table pending, fetched again or failed fails it. Run with
// VESKAROL_BENCH_ANIMALES=1000 for the 1,000-animal farm, or
// VESKAROL_BENCH_PRESENTES=20000 (the default) for the large farm.
//
// The stand-in keeps what it is sent in a file of its own beside the farm's
// copy, reads each body as it comes and answers each read in chunks as it
// makes it, so the process holds no copy of the farm: its memory is the
// program's. Counters: "mb_pico", the peak resident memory of that run alone
// (the process's peak so far where the system cannot start it again);
// "segundos_servicio", the stand-in's own time, to subtract. With
// VESKAROL_BENCH_SIN_GUARDAR=1 the stand-in keeps nothing at all: only the
// first run means anything then (its reads come back empty). Run whole, the
// second run has brought the farm's own rows back in the forms a download
// gives them (a semen exit's empty service GUID becomes "{}"), so the
// comparison sees only what a download loses.

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "support/EntornoBench.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/CuerpoSubida.h"
#include "sync/EscritorDescarga.h"
#include "sync/ReglasDescarga.h"
#include "sync/SincronizadorTablas.h"
#include "sync/TablasSincronizacion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

std::unique_ptr<ServicioSincronizacionPrueba> g_servicio;
QTemporaryDir* g_dir = nullptr;

// The peak resident memory from here on: the system's mark set back to what
// the process holds now. False where it cannot be (the peak is then the
// process's own so far).
bool empezarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

double mbPico(bool propio)
{
    if (propio) {
        QFile f(QStringLiteral("/proc/self/status"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& linea : f.readAll().split('\n'))
                if (linea.startsWith("VmHWM:"))
                    return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

bool correr(benchmark::State& state, const std::shared_ptr<db::Connection>& c, bool descargaTotal)
{
    ServicioSincronizacion::Configuracion conf;
    conf.direccion = g_servicio->base();
    conf.archivoCA = g_servicio->certificado();
    ServicioSincronizacion servicio(conf);
    CorridaSincronizacion corrida(c, servicio, descargaTotal);
    QString registro;
    CorridaSincronizacion::Ganchos ganchos;
    ganchos.registro = [&registro](const QString& l) { registro += l; };
    corrida.setGanchos(ganchos);
    QString mensaje;
    const double antes = g_servicio->segundosAtendiendo();
    const bool propio = empezarPico();
    const auto fin = corrida.Ejecutar(QStringLiteral("finca1"), QStringLiteral("clave"), mensaje);
    state.counters["segundos_servicio"] = g_servicio->segundosAtendiendo() - antes;
    state.counters["mb_pico"] = mbPico(propio);
    if (!registro.isEmpty())
        std::fprintf(stderr, "%s", qPrintable(registro));
    if (fin != CorridaSincronizacion::Fin::Completa) {
        state.SkipWithError(mensaje.toStdString().c_str());
        return false;
    }
    // A clean run leaves no table waiting for rows, and fetches none again.
    if (registro.contains(QStringLiteral("quedó pendiente"))) {
        state.SkipWithError("una corrida limpia dejó una tabla pendiente");
        return false;
    }
    if (registro.contains(QStringLiteral("resincronizada")) || registro.contains(QStringLiteral("Se presentó un problema"))) {
        state.SkipWithError("una corrida limpia reintentó o falló una tabla");
        return false;
    }
    return true;
}

// A table's rows as the service holds them (every row, whatever its dates),
// each object as one sorted line, kept as its fingerprint (a farm of
// millions of rows is compared without holding them); and the rows of the
// local table. A reference to a catalogue the run never downloads reaches
// another farm only when it names one of the template's rows (the same GUID
// in every farm): any other such reference is left out of the line and
// counted.
struct Filas {
    std::vector<QByteArray> huellas;  // sorted
    qint64 locales = 0;
    std::map<QString, int> sinCatalogo;  // key -> references left out
    std::map<QString, int> sinEscribir;  // key -> values the download never writes
    std::map<QString, int> posteriores;  // key -> references to a table the run brings later
};

QByteArray huella(const QByteArray& linea) { return QCryptographicHash::hash(linea, QCryptographicHash::Sha1).left(12); }

// Each object of the table's upload as its line, read from the body as it
// is made.
void lineas(db::Connection& c, const TablasSincronizacion::Tabla& t, Filas& f,
            const std::function<void(const QByteArray&)>& alLinea)
{
    // A reference the rule links once its table came down later in the run
    // is compared like any other.
    QStringList tardias;
    if (const ReglasDescarga::Regla* r = ReglasDescarga::Buscar(t.indice))
        for (const char* k : r->enlacesTardios)
            tardias << QString::fromLatin1(k);
    QStringList claves, referencias, despues;
    for (const EscritorDescarga::Columna& k : EscritorDescarga::Mapa(t)) {
        const int i = basSincronizador::IndicePorTabla(k.tablaRef);
        if (!k.tablaRef.isEmpty() && (i < 0 || !TablasSincronizacion::Buscar(i)))
            claves << k.clave;
        else if (!k.tablaRef.isEmpty() && i != t.indice && TablasSincronizacion::Buscar(i)->lugar > t.lugar &&
                 !tardias.contains(k.clave))
            despues << k.clave;
        if (!k.tablaRef.isEmpty())
            referencias << k.columna.toLower();
    }
    // A member that sends the number a row of another table has here (a
    // labour's "detalle") means nothing on another farm: the reference's
    // GUID beside it is what travels.
    QStringList locales;
    for (const TablasSincronizacion::Clave& k : t.claves) {
        const QString e = QString::fromUtf8(k.expresion);
        if (e.startsWith(QLatin1String(t.alias) + u'.') && referencias.contains(e.section(u'.', 1).toLower()))
            locales << QString::fromLatin1(k.clave);
    }
    // Keys the upload sends and the download leaves alone (a paddock keeps
    // its place in this farm's tree) are this farm's own.
    QStringList propias;
    for (const ReglasDescarga::Regla& r : ReglasDescarga::Todas())
        if (r.indice == t.indice)
            for (const char* k : r.sinLeer)
                propias << QString::fromLatin1(k);
    db::Statement st = c.prepare(TablasSincronizacion::ConsultaEnvio(t, TablasSincronizacion::Envio::Cambiadas, 0));
    st.bind(1, QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
    st.bind(2, QDateTime(QDate(1000, 1, 1), QTime(0, 0)));
    ServicioSincronizacionPrueba::Partidor partidor;
    partidor.alObjeto = [&](QJsonObject o) {
        for (const QString& k : locales)
            o.remove(k);
        for (const QString& k : propias)
            if (o.contains(k)) {
                o.remove(k);
                ++f.sinEscribir[k];
            }
        for (const QString& k : claves)
            if (o.contains(k) && o.value(k).toString().mid(14, 1) != QLatin1String("5")) {
                o.remove(k);
                ++f.sinCatalogo[k];
            }
        for (const QString& k : despues)
            if (o.contains(k)) {
                o.remove(k);
                ++f.posteriores[k];
            }
        alLinea(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    CuerpoSubida cuerpo(st, t.indice);
    std::vector<char> trozo(size_t(1) << 16);
    for (qint64 n; (n = cuerpo.Leer(trozo.data(), qint64(trozo.size()))) > 0;)
        partidor.agregar(QByteArrayView(trozo.data(), n));
}

Filas comoEnElServicio(db::Connection& c, const TablasSincronizacion::Tabla& t)
{
    Filas f;
    lineas(c, t, f, [&f](const QByteArray& l) { f.huellas.push_back(huella(l)); });
    std::sort(f.huellas.begin(), f.huellas.end());
    f.locales = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteIdentifier(basSincronizador::TablaLocal(t.indice))))
                    .toLongLong();
    return f;
}

// A few lines of `c`'s table whose fingerprint `otra` lacks.
void imprimirFaltantes(db::Connection& c, const TablasSincronizacion::Tabla& t, const std::vector<QByteArray>& otra,
                       const char* rotulo)
{
    Filas f;
    int vistos = 0;
    lineas(c, t, f, [&](const QByteArray& l) {
        if (vistos < 3 && !std::binary_search(otra.begin(), otra.end(), huella(l))) {
            ++vistos;
            std::fprintf(stderr, "    %s %s\n", rotulo, l.left(400).constData());
        }
    });
}

// Prints each table that differs; answers how many do.
int compararFincas(db::Connection& origen, db::Connection& llena)
{
    int distintas = 0;
    std::fprintf(stderr, "%-28s %9s %9s %9s %9s\n", "tabla", "origen", "enviadas", "llena", "iguales");
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
        const Filas a = comoEnElServicio(origen, *t), b = comoEnElServicio(llena, *t);
        const bool iguales = a.huellas == b.huellas;
        if (a.locales || b.locales || !iguales)
            std::fprintf(stderr, "%-28s %9lld %9lld %9lld %9s\n", qPrintable(basSincronizador::TablaLocal(t->indice)),
                         a.locales, qint64(a.huellas.size()), b.locales, iguales ? "sí" : "NO");
        if (a.locales != qint64(a.huellas.size()))
            std::fprintf(stderr, "    %lld filas que la subida nunca envía\n", a.locales - qint64(a.huellas.size()));
        for (const auto& [clave, cuantas] : a.sinCatalogo)
            std::fprintf(stderr, "    %d referencias \"%s\" a un catálogo que no se sincroniza\n", cuantas, qPrintable(clave));
        for (const auto& [clave, cuantas] : a.sinEscribir)
            std::fprintf(stderr, "    %d valores \"%s\" que la descarga no escribe\n", cuantas, qPrintable(clave));
        for (const auto& [clave, cuantas] : a.posteriores)
            std::fprintf(stderr, "    %d referencias \"%s\" a una tabla que la corrida trae después: quedan en 0\n", cuantas,
                         qPrintable(clave));
        // A reference the new farm cannot resolve is lost on the way, however
        // equal the rest: the farm that sent it names its own catalogue row.
        if (!a.sinCatalogo.empty()) {
            ++distintas;
            continue;
        }
        // Rows never sent stay behind: only what the service holds counts.
        if (iguales)
            continue;
        ++distintas;
        // A few rows of each side that the other lacks.
        imprimirFaltantes(origen, *t, b.huellas, "solo en el origen:");
        imprimirFaltantes(llena, *t, a.huellas, "solo en la llena: ");
    }
    return distintas;
}

qint64 filasSincronizadas(db::Connection& c)
{
    qint64 n = 0;
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista())
        n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteIdentifier(basSincronizador::TablaLocal(t->indice))))
                 .toLongLong();
    return n;
}

void BM_FincaCompleta_Primera(benchmark::State& state)
{
    auto c = FarmHandles::farmConnection();
    state.counters["filas_sincronizadas"] = double(filasSincronizadas(*c));
    for (auto _ : state) {
        state.PauseTiming();
        c->execute(QStringLiteral("DELETE FROM DatosCentralizacion"));
        state.ResumeTiming();
        if (!correr(state, c, false))
            return;
    }
}

// What the first run sent comes back: the service raised its version for it.
void BM_FincaCompleta_SegundaCorrida(benchmark::State& state)
{
    for (auto _ : state)
        if (!correr(state, FarmHandles::farmConnection(), false))
            return;
}

void BM_FincaCompleta_SinCambios(benchmark::State& state)
{
    for (auto _ : state)
        if (!correr(state, FarmHandles::farmConnection(), false))
            return;
}

// A new farm file filled from the service, then compared with the farm
// that sent it all.
void BM_FincaCompleta_DescargaCompleta(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString ruta = copiarFinca(AppPaths::templateFarmFile(), *g_dir,
                                         QStringLiteral("llena%1.fin").arg(vuelta("descarga_completa")));
        auto llena = db::Connection::open(ruta, FarmHandles::farmKey());
        state.ResumeTiming();
        if (!correr(state, llena, true))
            return;
        state.PauseTiming();
        const int distintas = compararFincas(*FarmHandles::farmConnection(), *llena);
        state.counters["tablas_distintas"] = distintas;
        llena.reset();
        state.ResumeTiming();
        if (distintas) {
            state.SkipWithError("la finca llena no es igual a la que envió sus filas");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_FincaCompleta_Primera)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FincaCompleta_SegundaCorrida)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FincaCompleta_SinCambios)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FincaCompleta_DescargaCompleta)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    abrirCopiaFinca(dir, argc, argv);
    g_servicio = std::make_unique<ServicioSincronizacionPrueba>(QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    if (qEnvironmentVariableIntValue("VESKAROL_BENCH_SIN_GUARDAR") == 1) {
        g_servicio->setSinGuardar(true);
    } else if (!g_servicio->setEnDisco(dir.filePath(QStringLiteral("servicio.db")))) {
        std::fprintf(stderr, "No se pudo abrir el almacén del servicio.\n");
        return 1;
    }
    if (!g_servicio->iniciar()) {
        std::fprintf(stderr, "%s\n", qPrintable(g_servicio->error()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_servicio.reset();
    return 0;
}
