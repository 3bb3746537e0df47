// Workbooks read by the reader program in a child process: malformed .xls
// files (a real one cut and flipped) that crash the .xls library in the
// process that reads them give the Spanish message here and this process
// goes on; a reader that crashes, stalls, runs out of its limits or answers
// half is told apart from a workbook that reads.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/LecturaAislada.h"

#include "ImportFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace importacion;
using namespace importprueba;

namespace {

// The reader the build made, for every test of this program.
class LectorDeLaConstruccion : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VESKAROL_LECTOR_LIBRO"))
            qputenv("VESKAROL_LECTOR_LIBRO", VESKAROL_LECTOR_LIBRO_PRUEBA);
    }
};
[[maybe_unused]] const auto* const kLector = ::testing::AddGlobalTestEnvironment(new LectorDeLaConstruccion);

const QString kCeldas = QStringLiteral(VESKAROL_IMPORT_FIXTURES "/celdas.xls");

QString mensajeAlLeer(const QString& ruta)
{
    try {
        LeerArchivo(ruta);
    } catch (const ErrorLectura& e) {
        return e.mensaje();
    }
    return QStringLiteral("(leído)");
}

QString danado(const QString& nombre)
{
    return QStringLiteral("No se pudo leer el archivo %1: no es un libro .xls o está dañado.").arg(nombre);
}

// Whether the .xls library, called in a process of its own with the same
// limits, ends that process (a crash, or the kernel ending a runaway).
bool rompeElProceso(const QString& ruta)
{
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        const rlimit memoria{1UL << 30, 1UL << 30}, cpu{20, 21}, nucleo{0, 0};
        if (kLimitaEspacio)
            ::setrlimit(RLIMIT_AS, &memoria);
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::setrlimit(RLIMIT_CORE, &nucleo);
        try {
            LeerXlsEnProceso(ruta);
        } catch (...) {
        }
        ::_exit(0);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // The child exits 0 after any exception; a sanitizer ends a crash with 1.
    return WIFSIGNALED(estado) || (WIFEXITED(estado) && WEXITSTATUS(estado) != 0);
}

// A malformed copy of celdas.xls: cut to `largo` bytes (all when -1), then
// single bytes set. The flips are ones that crash FreeXL 1.0.6 in the
// shared strings and cell records; the cuts end the file inside its streams.
struct Mutacion {
    const char* nombre;
    qsizetype largo;
    std::vector<std::pair<int, char>> bytes;
};

const Mutacion kCorpus[] = {
    {"cortado_a_512", 512, {}},
    {"cortado_a_2000", 2000, {}},
    {"cortado_a_4000", 4000, {}},
    {"cadenas_783", -1, {{0x783, '\xff'}}},
    {"cadenas_78f", -1, {{0x78f, '\xff'}}},
    {"celda_809", -1, {{0x809, '\xff'}}},
    {"celda_835", -1, {{0x835, '\x00'}}},
    {"celda_843", -1, {{0x843, '\x00'}}},
    {"cortado_y_volteado", 3000, {{0x783, '\xff'}, {0x200, '\x7f'}}},
};

TEST(LecturaAislada, UnXlsMalformadoDaElMensajeYElProgramaSigue)
{
    const QByteArray original = leer(kCeldas);
    ASSERT_GT(original.size(), 4096);
    int rompen = 0;
    for (const Mutacion& m : kCorpus) {
        SCOPED_TRACE(m.nombre);
        QByteArray bytes = m.largo < 0 ? original : original.left(m.largo);
        for (const auto& [donde, valor] : m.bytes)
            bytes[donde] = valor;
        const QString nombre = QString::fromLatin1(m.nombre) + QStringLiteral(".xls");
        const QString ruta = escribir(nombre, bytes);

        const bool rompe = rompeElProceso(ruta);
        rompen += rompe;
        const QString mensaje = mensajeAlLeer(ruta);
        if (rompe) {
            EXPECT_EQ(mensaje, danado(nombre));
        } else if (mensaje != QLatin1String("(leído)")) {
            EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo leer el archivo %1: ").arg(nombre)))
                << mensaje.toStdString();
        }
    }
    // The corpus must reach the library's faults, or it proves nothing.
    EXPECT_GT(rompen, 0);
    // The good workbook still reads whole after all of them.
    EXPECT_EQ(LeerArchivo(kCeldas).filas.size(), 2u);
}

// A stand-in reader program: a shell script with the given body.
QString lectorFalso(const QByteArray& cuerpo)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/lector");
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + cuerpo + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

// Each way a reader can fail becomes the damaged-workbook message, and the
// limits reach the reader.
TEST(LecturaAislada, UnLectorQueFallaEsUnLibroDanado)
{
    const QString real = qEnvironmentVariable("VESKAROL_LECTOR_LIBRO");
    struct Caso {
        const char* nombre;
        QString lector;
        LimitesLector limites;
        QString mensaje;
    };
    LimitesLector corto;
    corto.esperaMs = 300;
    LimitesLector poca;
    poca.memoriaBytes = 8 << 20;  // less than the reader itself needs
    LimitesLector cpu;
    cpu.segundosCpu = 1;
    const QString celdas = QFileInfo(kCeldas).fileName();
    const std::vector<Caso> casos = {
        {"se_cae", lectorFalso("kill -SEGV $$"), {}, danado(celdas)},
        {"se_queda_parado", lectorFalso("exec sleep 30"), corto, danado(celdas)},
        {"gira_sin_fin", lectorFalso("while :; do :; done"), cpu, danado(celdas)},
        {"sin_memoria", real, poca, danado(celdas)},
        {"respuesta_a_medias", lectorFalso("printf 'VXL1L\\001\\002\\000\\000\\000'"), {}, danado(celdas)},
        {"mensaje_ajeno", lectorFalso("printf 'VXL1E\\004\\000\\000\\000holaFIN!'"), {}, danado(celdas)},
        {"sale_con_error", lectorFalso("exit 3"), {}, danado(celdas)},
        {"no_esta", QStringLiteral("/no/existe/vesk_lector_libro"), {},
         QStringLiteral("No se pudo leer el archivo celdas.xls: falta el lector de libros del programa "
                        "(/no/existe/vesk_lector_libro); reinstale Veskarol.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!kLimitaEspacio && c.limites.memoriaBytes != LimitesLector{}.memoriaBytes)
            continue;
        qputenv("VESKAROL_LECTOR_LIBRO", c.lector.toUtf8());
        setLimitesLector(c.limites);
        EXPECT_EQ(mensajeAlLeer(kCeldas), c.mensaje);
    }
    qputenv("VESKAROL_LECTOR_LIBRO", real.toUtf8());
    setLimitesLector({});
    EXPECT_EQ(LeerArchivo(kCeldas).filas.size(), 2u);
}

void esperarIguales(const ArchivoLeido& aparte, const ArchivoLeido& dentro)
{
    EXPECT_EQ(aparte.esLibro, dentro.esLibro);
    ASSERT_EQ(aparte.filas.size(), dentro.filas.size());
    for (size_t f = 0; f < dentro.filas.size(); ++f) {
        ASSERT_EQ(aparte.filas[f].size(), dentro.filas[f].size()) << f;
        for (size_t c = 0; c < dentro.filas[f].size(); ++c) {
            EXPECT_EQ(aparte.filas[f][c].texto, dentro.filas[f][c].texto) << f << ',' << c;
            EXPECT_EQ(aparte.filas[f][c].ilegible, dentro.filas[f][c].ilegible) << f << ',' << c;
        }
    }
    EXPECT_EQ(aparte.momentos, dentro.momentos);
}

// The same guard reads .xlsx workbooks: the same cells as the reader in this
// process, and its refusal passed on word for word.
TEST(LecturaAislada, UnXlsxSeLeeIgualAparte)
{
    const QString bueno = libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Ñandú", nullptr);
        worksheet_write_number(ws, 0, 2, 35.5, nullptr);
        worksheet_write_string(ws, 3, 1, "", nullptr);
    });
    const ArchivoLeido aparte = LeerLibroAislado(bueno);
    EXPECT_TRUE(aparte.esLibro);
    esperarIguales(aparte, LeerXlsx(bueno));
    const QString cortado = escribir(QStringLiteral("cortado.xlsx"), leer(bueno).left(200));
    try {
        LeerLibroAislado(cortado);
        ADD_FAILURE() << "a cut workbook was read";
    } catch (const ErrorLectura& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("No se pudo leer el archivo cortado.xlsx: no es un libro .xlsx o está "
                                              "incompleto."));
    }
}

// The reader program sends an .xls sheet row by row as it reads it: the
// same rows as the reader in this process, rows without cells in between
// kept in their places.
TEST(LecturaAislada, UnXlsSeLeeIgualAparte)
{
    for (const char* nombre : {"/celdas.xls", "/fechas.xls", "/fechas1904.xls"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = QStringLiteral(VESKAROL_IMPORT_FIXTURES) + QLatin1String(nombre);
        esperarIguales(LeerArchivo(ruta), LeerXlsEnProceso(ruta));
    }
}

// A sheet with what a streamed answer can get wrong: rows without cells
// between and after the others, rows of every width, empty and unreadable
// cells, two- and three-byte letters, a cell longer than a pipe's block,
// and rows enough for many blocks.
ArchivoLeido hojaIncomoda()
{
    ArchivoLeido a;
    a.esLibro = true;
    a.filas.resize(20000);
    for (size_t f = 0; f < a.filas.size() - 3; ++f) {
        if (f % 7 == 3)
            continue;
        for (size_t c = 0; c <= f % 5; ++c)
            a.filas[f].push_back({c == 2 ? QString() : QStringLiteral("%1ñ€%2").arg(f).arg(c), f % 11 == c});
    }
    a.filas[5].push_back({QString(kMaxCaracteresCelda, QChar(u'€')), false});
    // Date cells with a time of day, one on the last row sent.
    a.momentos[{0, 0}] = QStringLiteral("2024-05-02 10:00:00");
    a.momentos[{5, 1}] = QStringLiteral("2024-05-02 11:00:00");
    a.momentos[{2, 2}] = QStringLiteral("2024-05-02 11:30:15");
    a.momentos[{19996, 1}] = QStringLiteral("2024-05-03 23:59:59");
    return a;
}

// The answer of a stand-in reader: the bytes RespuestaLector writes for `a`,
// then the end (or the message) as `cerrar` says.
QByteArray respuestaDe(const ArchivoLeido& a, const std::function<void(RespuestaLector&)>& cerrar)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/respuesta");
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    RespuestaLector r(f.handle());
    for (size_t i = 0; i < a.filas.size(); ++i) {
        MomentosFila momentos;
        for (const auto& [lugar, m] : a.momentos)
            if (lugar.first == i)
                momentos.emplace_back(lugar.second, m);
        if (!a.filas[i].empty())
            r.fila(qint64(i) + 1, a.filas[i], momentos);
    }
    cerrar(r);
    EXPECT_TRUE(r.cerrar());
    f.close();
    return leer(ruta);
}

// A reader that sends the given bytes, then ends as `final` says.
QString lectorQueEnvia(const QByteArray& bytes, const QByteArray& final = "exit 0")
{
    const QString datos = escribir(QStringLiteral("envia"), bytes);
    return lectorFalso("cat '" + QFile::encodeName(datos) + "'\n" + final);
}

// The answer read across many blocks gives the sheet whole; one that stops,
// turns to garbage or whose reader fails after rows gives nothing of them:
// the damaged-workbook message, or the reader's own message.
TEST(LecturaAislada, LaRespuestaPorFilasLlegaEnteraONoCuenta)
{
    const QString real = qEnvironmentVariable("VESKAROL_LECTOR_LIBRO");
    const ArchivoLeido hoja = hojaIncomoda();
    const QByteArray entera = respuestaDe(hoja, [&](RespuestaLector& r) { r.fin(true, qint64(hoja.filas.size())); });
    ASSERT_GT(entera.size(), 4 << 16);

    qputenv("VESKAROL_LECTOR_LIBRO", lectorQueEnvia(entera).toUtf8());
    esperarIguales(LeerArchivo(kCeldas), hoja);

    const QString celdas = QFileInfo(kCeldas).fileName();
    const QString propio = QStringLiteral("No se pudo leer el archivo %1: la hoja pasa de 1048576 filas.").arg(celdas);
    const QByteArray conMensaje = respuestaDe(hoja, [&](RespuestaLector& r) { r.error(propio); });
    const QByteArray ajeno = respuestaDe(hoja, [](RespuestaLector& r) { r.error(QStringLiteral("hola")); });
    ArchivoLeido fuera = hoja;
    fuera.momentos[{0, 7}] = QStringLiteral("2024-05-02 12:00:00");  // a cell the row does not have
    const QByteArray momentoFuera = respuestaDe(fuera, [&](RespuestaLector& r) { r.fin(true, qint64(hoja.filas.size())); });
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QByteArray final;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"cortada_en_una_fila", entera.left(entera.size() / 2), "exit 0", danado(celdas)},
        {"sin_el_final", entera.left(entera.size() - 14), "exit 0", danado(celdas)},
        {"sin_fin", entera.chopped(4), "exit 0", danado(celdas)},
        {"con_bytes_de_mas", entera + 'x', "exit 0", danado(celdas)},
        {"basura_tras_filas", entera.left(entera.size() / 2) + QByteArray(64, 'Z'), "exit 0", danado(celdas)},
        {"entera_y_se_cae", entera, "kill -SEGV $$", danado(celdas)},
        {"entera_y_sale_con_error", entera, "exit 3", danado(celdas)},
        {"filas_y_su_mensaje", conMensaje, "exit 0", propio},
        {"filas_y_mensaje_ajeno", ajeno, "exit 0", danado(celdas)},
        {"momento_de_otra_celda", momentoFuera, "exit 0", danado(celdas)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        qputenv("VESKAROL_LECTOR_LIBRO", lectorQueEnvia(c.bytes, c.final).toUtf8());
        EXPECT_EQ(mensajeAlLeer(kCeldas), c.mensaje);
    }
    qputenv("VESKAROL_LECTOR_LIBRO", real.toUtf8());
}

// The rows are decoded while the reader still writes: a read this process
// cannot hold (an allocation fails half-way) still ends and reaps the
// reader, which would otherwise wait on a full pipe for good.
TEST(LecturaAislada, UnaLecturaQueAgotaLaMemoriaNoDejaAlLector)
{
    if (!kLimitaEspacio)
        GTEST_SKIP() << "sin límite de espacio en esta construcción";
    const QString real = qEnvironmentVariable("VESKAROL_LECTOR_LIBRO");
    ArchivoLeido grande;
    grande.esLibro = true;
    grande.filas.assign(200000, std::vector<Celda>(4, Celda{QStringLiteral("982000123456789"), false}));
    const QByteArray bytes = respuestaDe(grande, [&](RespuestaLector& r) { r.fin(true, qint64(grande.filas.size())); });
    qputenv("VESKAROL_LECTOR_LIBRO", lectorQueEnvia(bytes).toUtf8());
    grande = {};

    const pid_t prueba = ::fork();
    if (prueba == 0) {
        // Room for the answer's bytes as they come, not for its rows decoded.
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        const rlim_t enUso = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
        const rlimit espacio{enUso + (48 << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &espacio);
        bool agotada = false;
        try {
            LeerArchivo(kCeldas);
        } catch (const std::bad_alloc&) {
            agotada = true;
        } catch (...) {
        }
        // Every child of this process reaped: none left to wait for.
        const bool ninguno = ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
        ::_exit(!agotada ? 2 : ninguno ? 0 : 1);
    }
    int estado = -1;
    ::waitpid(prueba, &estado, 0);
    qputenv("VESKAROL_LECTOR_LIBRO", real.toUtf8());
    ASSERT_TRUE(WIFEXITED(estado)) << estado;
    EXPECT_NE(WEXITSTATUS(estado), 2) << "the read did not run out of memory";
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the reader was left behind";
}

}  // namespace
