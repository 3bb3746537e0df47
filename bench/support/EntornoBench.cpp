/*
 * Gives a benchmark a program folder and a farm of its own, and the helpers to check and explain
 * what it did. abrirCopiaFinca is the usual way in: it prepares the folder, finds or generates the
 * source farm, copies it into the run's temporary folder and opens the copy, so that writes stay
 * out of the source. A generated farm is kept in the build's cache and shared between runs under a
 * lock. Setup failures handled here print a message and end the process with code 1. The remaining
 * helpers work on a connection passed in by the caller.
 */
#include "support/EntornoBench.h"

#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <algorithm>
#include <map>
#include <utility>
#include <string>

#include <signal.h>
#include <unistd.h>

// Settles the environment first and seeds the program folder last, so the seeding runs with the
// folders chosen here.
void prepararCarpetaPrograma(const QTemporaryDir& dir)
{
    // If the caller has set VESKAROL_HOME, then HOME and XDG_CONFIG_HOME are left alone too; the
    // three are redirected together or not at all.
    if (qEnvironmentVariableIsEmpty("VESKAROL_HOME")) {
        qputenv("VESKAROL_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
        // What the program leaves on the desktop (the import's log) stays in
        // the run's folder, not on the desktop of whoever runs the bench.
        qputenv("HOME", (dir.path() + QStringLiteral("/casa")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/casa/.config")).toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("VESKAROL_SHARE_DIR"))
        qputenv("VESKAROL_SHARE_DIR", VESKAROL_BENCH_SHARE_DIR);
    QString error;
    if (!AppPaths::seedProgramFolder(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

// The command line wins over the environment, and the first matching argument wins over later
// ones. "--finca=/tmp/a.fin" has the 8-character prefix "--finca=", which leaves "/tmp/a.fin". An
// argument with nothing after the equals sign returns an empty text without trying the variable.
QString opcion(int argc, char** argv, const char* nombre, const char* variable)
{
    const std::string prefijo = std::string("--") + nombre + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefijo.c_str(), prefijo.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefijo.size());
    return qEnvironmentVariable(variable);
}

namespace {

// The generated farm of this build folder: made once, then reused by every
// benchmark until the generator's code or the template changes. Parallel
// runs wait for the one that makes it; a half-made file is never seen.
QString fincaGenerada(const farmgen::Opciones& o)
{
    const QString carpeta = QString::fromUtf8(VESKAROL_BENCH_CACHE_DIR);
    if (!QDir().mkpath(carpeta)) {
        std::fprintf(stderr, "No se pudo crear %s\n", qPrintable(carpeta));
        std::exit(1);
    }
    const QString prefijo = o.presentes > 0 ? QStringLiteral("presentes-%1").arg(o.presentes)
                                            : QStringLiteral("animales-%1").arg(o.animales);
    // The name carries the size, the seed and the generator's fingerprint, so a change in any of
    // them asks for another file: 20,000 present animals with seed 7 start as
    // "presentes-20000-semilla-7-".
    const QString nombre =
        QStringLiteral("%1-semilla-%2-%3.fin").arg(prefijo).arg(o.semilla).arg(QString::fromLatin1(VESKAROL_BENCH_HUELLA_GENERADOR));
    const QString ruta = carpeta + QLatin1Char('/') + nombre;
    const QString plantilla = AppPaths::templateFarmFile();
    // The built template, not the program folder's copy of it, which every
    // run makes afresh.
    const QFileInfo construida(AppPaths::shareDir() + QStringLiteral("/pFinca.bkp"));
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    // Zero turns off expiry by age. By default QLockFile treats a lock older than 30 seconds as
    // abandoned, and a large farm may take longer than that to generate.
    cerrojo.setStaleLockTime(0);
    if (!cerrojo.lock()) {
        std::fprintf(stderr, "No se pudo tomar %s.lock\n", qPrintable(ruta));
        std::exit(1);
    }
    // Looked at only once the lock is held, so a run that had to wait finds the farm the other one
    // has just finished.
    const QFileInfo hecha(ruta);
    // An existing farm is reused if it is at least as new as the built template, or if there is no
    // built template to compare it with.
    if (hecha.exists() && (!construida.exists() || hecha.lastModified() >= construida.lastModified())) {
        std::printf("Finca generada de esta compilación: %s\n", qPrintable(ruta));
        return ruta;
    }
    // Farms of an older generator only take room.
    for (const QString& vieja : QDir(carpeta).entryList({prefijo + QStringLiteral("-semilla-*.fin")}, QDir::Files))
        if (vieja != nombre)
            QFile::remove(carpeta + QLatin1Char('/') + vieja);
    // Generated under another name and renamed when complete. A remnant of an interrupted run is
    // removed first.
    const QString aMedias = ruta + QStringLiteral(".generando");
    QFile::remove(aMedias);
    std::printf("Generando la finca de las pruebas (%s), una vez por carpeta de compilación...\n", qPrintable(nombre));
    // Pushes the notice out before the long generation, since standard output may be buffered.
    std::fflush(stdout);
    try {
        const auto r = farmgen::Generar(plantilla, aMedias, o);
        std::printf("Finca generada: %lld animales, %lld presentes, %lld filas de eventos en %.1f s\n",
                    static_cast<long long>(r.animales), static_cast<long long>(r.presentes),
                    static_cast<long long>(r.eventos), r.segundos);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "No se pudo generar la finca: %s\n", qPrintable(e.description));
        std::exit(1);
    }
    // QFile::rename does not replace an existing file, so an outdated farm of the same name has to
    // go first.
    QFile::remove(ruta);
    if (!QFile::rename(aMedias, ruta)) {
        std::fprintf(stderr, "No se pudo dejar la finca en %s\n", qPrintable(ruta));
        std::exit(1);
    }
    return ruta;
}

}  // namespace

// A farm named by the caller is returned as it is, without a check that it exists; copiarFinca
// ends the run if it cannot be copied.
QString origenFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    Q_UNUSED(dir);
    const QString origen = opcion(argc, argv, "finca", "VESKAROL_BENCH_FINCA");
    if (!origen.isEmpty())
        return origen;
    farmgen::Opciones o;
    o.semilla = 7;
    // An unset or non-numeric variable reads as 0. Values below 10 count as not given, and the
    // size is then set by the number of present animals, 20,000 unless VESKAROL_BENCH_PRESENTES
    // gives 10 or more.
    o.animales = qEnvironmentVariableIntValue("VESKAROL_BENCH_ANIMALES");
    if (o.animales < 10) {
        o.animales = 1000;
        o.presentes = qEnvironmentVariableIntValue("VESKAROL_BENCH_PRESENTES");
        if (o.presentes < 10)
            o.presentes = 20000;
    }
    return fincaGenerada(o);
}

namespace {

const QString kPropietario = QStringLiteral("propietario.pid");

// A run stopped by a signal leaves its folder, farm copy and all (over a
// gigabyte for the large farm), behind in the temporary folder. Each run
// marks its folder with its process; the next run removes the folders of
// processes that no longer exist. Folders without the mark, or whose process
// lives or belongs to someone else, are left alone.
void barrerCarpetasHuerfanas(const QTemporaryDir& dir)
{
    const QFileInfo propia(dir.path());
    QDir padre = propia.dir();
    const QStringList carpetas =
        padre.entryList({QStringLiteral("veskarol-bench-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Only folders beside this run's own are considered, and symbolic links are left out of the
    // list.
    for (const QString& nombre : carpetas) {
        if (nombre == propia.fileName())
            continue;
        QFile marca(padre.filePath(nombre + QLatin1Char('/') + kPropietario));
        if (!marca.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const qint64 pid = marca.readAll().trimmed().toLongLong(&ok);
        marca.close();
        // Signal 0 delivers nothing and only asks whether the process exists. Success means it
        // lives, and an error other than ESRCH, such as EPERM for another user's process, also
        // keeps the folder. Zero and negative numbers are refused first because kill takes them as
        // process groups. errno is read only after kill has failed.
        if (!ok || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(padre.filePath(nombre)).removeRecursively();
    }
}

// If the mark cannot be written the run goes on, but its folder is then one that later runs will
// not remove.
void marcarCarpeta(const QTemporaryDir& dir)
{
    QFile marca(dir.filePath(kPropietario));
    if (marca.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marca.write(QByteArray::number(qint64(::getpid())));
}

}  // namespace

QString copiarFinca(const QString& origen, const QTemporaryDir& dir, const QString& nombre)
{
    // The mark also tells whether this is the first copy into the folder, so the sweep runs once
    // however many farms a benchmark copies.
    if (!QFileInfo::exists(dir.filePath(kPropietario))) {
        marcarCarpeta(dir);
        barrerCarpetasHuerfanas(dir);
    }
    const QString copia = dir.path() + QLatin1Char('/') + nombre;
    // QFile::copy refuses to overwrite, so each copy in the same folder needs its own nombre; a
    // repeated one ends the process.
    if (!QFile::copy(origen, copia)) {
        std::fprintf(stderr, "No se pudo copiar %s\n", qPrintable(origen));
        std::exit(1);
    }
    // The copy takes over the permissions of its source, so a read-only farm would otherwise give
    // a copy that cannot be written.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    return copia;
}

QString abrirCopiaFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    prepararCarpetaPrograma(dir);
    // Comes after the folder is prepared because generating a farm starts from the template that
    // AppPaths locates.
    const QString copia = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("finca.fin"));
    FarmHandles::openFarm(copia);
    CParametrosVarios::LiberarInstancia();
    return copia;
}

// Returns 0 on the first call for a key, then 1, 2 and so on. The counters last for the whole
// process, so the numbers go on rising when the library calls the same benchmark function again
// with more iterations.
int vuelta(const std::string& clave)
{
    static std::map<std::string, int> vueltas;
    return vueltas[clave]++;
}

// Adds up the row counts of the tables; one listed twice counts twice. The names are pasted into
// the SQL, as an identifier cannot be bound as a parameter, so they must be fixed names from the
// code.
qint64 filasEn(db::Connection& c, std::initializer_list<const char*> tablas)
{
    qint64 n = 0;
    for (const char* t : tablas)
        n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toLongLong();
    return n;
}

// The counter is set before the comparison, so the number written is recorded even when the run is
// marked as failed.
void comprobarFilas(benchmark::State& state, qint64 escritas, qint64 esperadas)
{
    state.counters["filas_escritas"] = double(escritas);
    if (escritas != esperadas)
        state.SkipWithError(qPrintable(QStringLiteral("La vuelta escribió %1 filas de %2.").arg(escritas).arg(esperadas)));
}

// Looks for the latest day in the event tables. Days are compared as text, which agrees with date
// order for ISO dates: "2023-12-31" sorts before "2024-01-01".
QDate ultimoDiaFinca(db::Connection& c)
{
    QString ultimo;
    for (const auto& [tabla, columna] :
         {std::pair{"Pesajes", "Fecha"}, {"CaloresServicios", "Fecha"}, {"Palpaciones", "Fecha"}, {"Partos", "Fecha"},
          {"ControlLechero", "Fecha"}, {"CondicionCorporal", "Fecha"}, {"Secado", "Fecha"}, {"Destetes", "Fecha"},
          {"Pastoreo", "FechaEntrada"}, {"Grupos", "FechaEntrada"}, {"SalidaAnimales", "Fecha"}}) {
        const QString dia = c.scalar(QStringLiteral("SELECT max(substr(%2, 1, 10)) FROM %1")
                                         .arg(QString::fromLatin1(tabla), QString::fromLatin1(columna)))
                                .toString();
        // An empty table has a null maximum, which becomes an empty text and sorts before every
        // date. If all of them are empty, the function returns an invalid QDate.
        ultimo = std::max(ultimo, dia);
    }
    return QDate::fromString(ultimo, Qt::ISODate);
}

// Copies over only the views whose names the farm lacks; a view it already has stays as it is,
// even if the template defines it differently. Ordering by rowid follows the order in which the
// template created them.
void agregarVistasDePlantilla(db::Connection& c)
{
    auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
    db::Statement st =
        plantilla->prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
    while (st.next())
        if (!c.hasView(st.value(0).toString()))
            c.execute(st.value(1).toString());
}

// Finds which tables each measured statement opens by explaining it, which does not run it again,
// then prints the statements one by one and the totals per table.
void imprimirLecturas(db::Connection& c, const std::vector<basListados::MedidasCalculo::Lectura>& lecturas)
{
    // An OpenRead names its b-tree by schema (p3: 0 the farm, 1 temp) and
    // root page (p2); temporary tables share root numbers with the farm's.
    QHash<QPair<qint64, qint64>, QString> raices;
    // The pair of schema and root page is the key, so page 5 of the farm and page 5 of temp stay
    // apart. An index is listed with the tbl_name of its table, so a read through an index is
    // credited to that table.
    for (const auto& [esquema, maestro] : {std::pair{0, "sqlite_master"}, std::pair{1, "sqlite_temp_master"}}) {
        db::Statement st = c.prepare(QStringLiteral("SELECT rootpage, tbl_name FROM %1").arg(QLatin1String(maestro)));
        while (st.next())
            raices.insert({esquema, st.int64(0)}, esquema == 0 ? st.text(1) : QStringLiteral("temp.") + st.text(1));
    }
    struct PorTabla {
        std::int64_t sentencias = 0, veces = 0, filas = 0;
    };
    QMap<QString, PorTabla> tablas;
    std::printf("  %10s %8s  %s\n", "filas", "veces", "sentencia: tablas que abre");
    for (const auto& l : lecturas) {
        QStringList abre;
        bool porTexto = false;
        // Statements that do not begin with SELECT are still printed, but with no tables, and they
        // add nothing to the totals.
        if (l.sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
            try {
                // In each EXPLAIN row column 1 is the opcode, 3 is p2 and 4 is p3. A root page not
                // in the map is passed over, and a table opened several times is named once.
                db::Statement st = c.prepare(QStringLiteral("EXPLAIN ") + l.sql);
                while (st.next())
                    if (st.utf8(1) == "OpenRead")
                        if (const QString t = raices.value({st.int64(4), st.int64(3)}); !t.isEmpty() && !abre.contains(t))
                            abre << t;
            } catch (const db::Error&) {
                // A temporary table it read is gone: the farm's tables it
                // names, by its text.
                porTexto = true;
                for (const QString& t : std::as_const(raices)) {
                    // Whole words only, so Animales is not found inside RazaAnimales.
                    const QRegularExpression palabra(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t)));
                    if (!t.startsWith(QStringLiteral("temp.")) && !abre.contains(t) && l.sql.contains(palabra))
                        abre << t;
                }
            }
        }
        // Each table is credited with all the rows of the statement: a join of two tables that
        // gave 100 rows adds 100 to both. The totals per table can therefore add up to more than
        // the rows returned.
        for (const QString& t : abre) {
            PorTabla& p = tablas[t];
            ++p.sentencias;
            p.veces += l.veces;
            p.filas += l.filas;
        }
        const QString leidas = abre.join(QStringLiteral(", ")) + (porTexto ? QStringLiteral(" (por su texto)") : QString());
        std::printf("  %10lld %8lld  %s: %s\n", static_cast<long long>(l.filas), static_cast<long long>(l.veces),
                    qPrintable(l.sql.simplified().left(70)), qPrintable(leidas));
    }
    std::printf("  lecturas por tabla (sentencias, veces, filas que dieron):\n");
    // QMap keeps its keys sorted, so the tables come out by name.
    for (auto it = tablas.cbegin(); it != tablas.cend(); ++it)
        std::printf("    %-32s %4lld %6lld %10lld\n", qPrintable(it.key()), static_cast<long long>(it->sentencias),
                    static_cast<long long>(it->veces), static_cast<long long>(it->filas));
    std::fflush(stdout);
}
