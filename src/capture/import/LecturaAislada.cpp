#include "capture/import/LecturaAislada.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace importacion {

namespace {

LimitesLector& limites()
{
    static LimitesLector l;
    return l;
}

// The answer on the pipe: "VXL1", then 'L' and the sheet, or 'E' and the
// message; "FIN!" closes it, so a child that stopped half-way is told apart.
constexpr char kInicio[] = "VXL1";
constexpr char kFin[] = "FIN!";
// More than any sheet within the readers' limits can give.
constexpr qint64 kMaxRespuesta = 1LL << 30;

void ponerU32(QByteArray& b, quint32 v)
{
    const char c[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    b.append(c, 4);
}

void ponerTexto(QByteArray& b, const QString& t)
{
    // Nearly every cell is ASCII (numbers, days, most names): its UTF-8 is
    // its characters narrowed, written in place without an array a cell.
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        ponerU32(b, quint32(t.size()));
        const qsizetype desde = b.size();
        b.resize(desde + t.size());
        std::transform(t.begin(), t.end(), b.data() + desde, [](QChar c) { return char(c.unicode()); });
        return;
    }
    const QByteArray u = t.toUtf8();
    ponerU32(b, quint32(u.size()));
    b.append(u);
}

// Reads the answer; every count and length is checked against what is left
// and against the readers' own limits.
class Lector {
public:
    explicit Lector(const QByteArray& b) : m_b(b) {}
    bool u8(quint8& v)
    {
        if (m_i + 1 > m_b.size())
            return false;
        v = quint8(m_b[m_i++]);
        return true;
    }
    bool u32(quint32& v)
    {
        if (m_i + 4 > m_b.size())
            return false;
        const auto* p = reinterpret_cast<const uchar*>(m_b.constData() + m_i);
        v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        m_i += 4;
        return true;
    }
    bool texto(QString& t, quint32 maxBytes)
    {
        quint32 n = 0;
        if (!u32(n) || n > maxBytes || m_i + qsizetype(n) > m_b.size())
            return false;
        t = QString::fromUtf8(m_b.constData() + m_i, qsizetype(n));
        m_i += n;
        return true;
    }
    bool literal(const char* s)
    {
        const qsizetype n = qsizetype(std::strlen(s));
        if (m_i + n > m_b.size() || std::memcmp(m_b.constData() + m_i, s, size_t(n)) != 0)
            return false;
        m_i += n;
        return true;
    }
    bool alFinal() const { return m_i == m_b.size(); }

private:
    const QByteArray& m_b;
    qsizetype m_i = 0;
};

// The sheet, or the child's own message; nothing when the answer is not whole.
std::optional<ArchivoLeido> decodificar(const QByteArray& b, const QString& ruta, QString* mensaje)
{
    Lector l(b);
    quint8 tipo = 0;
    if (!l.literal(kInicio) || !l.u8(tipo))
        return std::nullopt;
    if (tipo == 'E') {
        QString m;
        // Only a message of the readers' own shape is passed on.
        const QString prefijo = QStringLiteral("No se pudo leer el archivo %1: ").arg(QFileInfo(ruta).fileName());
        if (!l.texto(m, 4096) || !l.literal(kFin) || !l.alFinal() || !m.startsWith(prefijo))
            return std::nullopt;
        *mensaje = m;
        return std::nullopt;
    }
    quint8 libro = 0;
    quint32 filas = 0;
    if (tipo != 'L' || !l.u8(libro) || !l.u32(filas) || filas > quint32(kMaxFilas))
        return std::nullopt;
    ArchivoLeido a;
    a.esLibro = libro != 0;
    a.filas.resize(filas);
    // A UTF-16 unit takes at most three UTF-8 bytes.
    const quint32 maxBytesCelda = quint32(kMaxCaracteresCelda) * 3;
    for (auto& fila : a.filas) {
        quint32 celdas = 0;
        if (!l.u32(celdas) || celdas > quint32(kMaxColumnas))
            return std::nullopt;
        fila.resize(celdas);
        for (Celda& c : fila) {
            quint8 ilegible = 0;
            if (!l.u8(ilegible) || !l.texto(c.texto, maxBytesCelda))
                return std::nullopt;
            c.ilegible = ilegible != 0;
        }
    }
    if (!l.literal(kFin) || !l.alFinal())
        return std::nullopt;
    return a;
}

[[noreturn]] void danado(const QString& ruta)
{
    const bool xlsx = ruta.endsWith(QLatin1String("xlsx"), Qt::CaseInsensitive);
    throw ErrorLectura(QStringLiteral("No se pudo leer el archivo %1: no es un libro %2 o está dañado.")
                           .arg(QFileInfo(ruta).fileName(), xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls")));
}

// The child until exec: only calls that are safe after a fork.
[[noreturn]] void hijo(int salida, const char* programa, char* const argv[], const LimitesLector& lim)
{
    if (::dup2(salida, STDOUT_FILENO) < 0)
        ::_exit(126);
    const int nulo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nulo >= 0)
        ::dup2(nulo, STDIN_FILENO);
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
#endif
    const rlimit memoria{rlim_t(lim.memoriaBytes), rlim_t(lim.memoriaBytes)};
    const rlimit cpu{rlim_t(lim.segundosCpu), rlim_t(lim.segundosCpu) + 1};
    const rlimit nucleo{0, 0};  // a crash leaves no core file behind
    if (kLimitaEspacio)
        ::setrlimit(RLIMIT_AS, &memoria);
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_CORE, &nucleo);
    ::execv(programa, argv);
    ::_exit(127);
}

}  // namespace

LimitesLector limitesLector()
{
    return limites();
}

void setLimitesLector(const LimitesLector& l)
{
    limites() = l;
}

QString rutaLector()
{
    const QString env = qEnvironmentVariable("VESKAROL_LECTOR_LIBRO");
    if (!env.isEmpty())
        return env;
    const QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return carpeta + QStringLiteral("/vesk_lector_libro");
}

QByteArray CodificarLectura(const ArchivoLeido& a)
{
    QByteArray b(kInicio);
    b += 'L';
    b += char(a.esLibro ? 1 : 0);
    ponerU32(b, quint32(a.filas.size()));
    for (const auto& fila : a.filas) {
        ponerU32(b, quint32(fila.size()));
        for (const Celda& c : fila) {
            b += char(c.ilegible ? 1 : 0);
            ponerTexto(b, c.texto);
        }
    }
    b += kFin;
    return b;
}

QByteArray CodificarError(const QString& mensaje)
{
    QByteArray b(kInicio);
    b += 'E';
    ponerTexto(b, mensaje);
    b += kFin;
    return b;
}

ArchivoLeido LeerLibroAislado(const QString& ruta)
{
    const QString lector = rutaLector();
    if (!QFileInfo(lector).isExecutable())
        throw ErrorLectura(QStringLiteral("No se pudo leer el archivo %1: falta el lector de libros del programa "
                                          "(%2); reinstale Veskarol.")
                               .arg(QFileInfo(ruta).fileName(), lector));
    const LimitesLector lim = limites();
    // Everything the child needs is made before the fork.
    QByteArray programa = QFile::encodeName(lector);
    QByteArray archivo = QFile::encodeName(QFileInfo(ruta).absoluteFilePath());
    char* argv[] = {programa.data(), archivo.data(), nullptr};

    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        danado(ruta);
    const pid_t pid = ::fork();
    if (pid == 0)
        hijo(tubo[1], programa.constData(), argv, lim);
    ::close(tubo[1]);
    if (pid < 0) {
        ::close(tubo[0]);
        danado(ruta);
    }

    QByteArray respuesta;
    bool completa = false;
    QElapsedTimer reloj;
    reloj.start();
    char bloque[1 << 16];
    for (;;) {
        const qint64 resta = lim.esperaMs - reloj.elapsed();
        if (resta <= 0)
            break;
        pollfd p{tubo[0], POLLIN, 0};
        const int listo = ::poll(&p, 1, int(std::min<qint64>(resta, 1000)));
        if (listo < 0 && errno != EINTR)
            break;
        if (listo <= 0)
            continue;
        const ssize_t n = ::read(tubo[0], bloque, sizeof bloque);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            completa = n == 0;
            break;
        }
        if (respuesta.size() + n > kMaxRespuesta)
            break;
        respuesta.append(bloque, n);
    }
    ::close(tubo[0]);
    // A child that stalls or says too much is stopped; it is ours to end.
    if (!completa)
        ::kill(pid, SIGKILL);
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    if (!completa || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        danado(ruta);
    QString mensaje;
    auto leido = decodificar(respuesta, ruta, &mensaje);
    if (leido)
        return std::move(*leido);
    if (!mensaje.isEmpty())
        throw ErrorLectura(mensaje);
    danado(ruta);
}

}  // namespace importacion
