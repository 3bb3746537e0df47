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
#include <utility>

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

// The answer on the pipe: "VXL1", then records of a type byte, the
// length of the rest and the rest: 'R' a row (its number from 1, its cell
// count, each cell's flag and text), each followed by an 'M' for every
// moment of its date cells (the row's number, the cell index and the
// moment's text), then 'F' the end (the book flag and
// the row count) or 'E' the reader's message; "FIN!" closes it, so a child
// that stopped half-way is told apart.
constexpr char kInicio[] = "VXL1";
constexpr char kFin[] = "FIN!";
constexpr qsizetype kCabecera = 5;
// More than any sheet within the readers' limits can give.
constexpr qint64 kMaxRespuesta = 1LL << 30;
constexpr qsizetype kMaxMensaje = 4096;
// "yyyy-mm-dd hh:mm:ss", with room for a longer year.
constexpr quint32 kMaxMomento = 64;
// The child writes in blocks of the pipe's usual size.
constexpr qsizetype kBloque = 1 << 16;

void ponerU32(char* d, quint32 v)
{
    d[0] = char(v & 0xff);
    d[1] = char((v >> 8) & 0xff);
    d[2] = char((v >> 16) & 0xff);
    d[3] = char((v >> 24) & 0xff);
}

void ponerU32(QByteArray& b, quint32 v)
{
    char c[4];
    ponerU32(c, v);
    b.append(c, 4);
}

// Nearly every cell is ASCII (numbers, days, most names): its UTF-8 is its
// characters narrowed.
bool esAscii(const QString& t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
}

quint32 leerU32(const char* d)
{
    const auto* p = reinterpret_cast<const uchar*>(d);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Reads one record's body; every count and length is checked against what
// is left and against the readers' own limits.
class Lector {
public:
    Lector(const char* d, qsizetype n) : m_d(d), m_n(n) {}
    bool u8(quint8& v)
    {
        if (m_i + 1 > m_n)
            return false;
        v = quint8(m_d[m_i++]);
        return true;
    }
    bool u32(quint32& v)
    {
        if (m_i + 4 > m_n)
            return false;
        v = leerU32(m_d + m_i);
        m_i += 4;
        return true;
    }
    bool texto(QString& t, quint32 maxBytes)
    {
        quint32 n = 0;
        if (!u32(n) || n > maxBytes || m_i + qsizetype(n) > m_n)
            return false;
        t = QString::fromUtf8(m_d + m_i, qsizetype(n));
        m_i += n;
        return true;
    }
    bool alFinal() const { return m_i == m_n; }

private:
    const char* m_d;
    qsizetype m_n;
    qsizetype m_i = 0;
};

// The answer decoded as it arrives, record by record, so the rows are
// ready when the child ends.
class Decodificador {
public:
    explicit Decodificador(const QString& ruta)
        : m_prefijo(QStringLiteral("No se pudo leer el archivo %1: ").arg(QFileInfo(ruta).fileName()))
    {
    }

    // False when the bytes so far are not an answer.
    bool agregar(const char* d, qsizetype n)
    {
        m_pendiente.append(d, n);
        qsizetype i = 0;
        const bool ok = consumir(i);
        m_pendiente.remove(0, i);
        return ok;
    }
    // The whole answer seen, and nothing after it.
    bool terminada() const { return m_etapa == Etapa::Hecha && m_pendiente.isEmpty(); }
    // The child's own message, when the read failed.
    const std::optional<QString>& mensaje() const { return m_mensaje; }
    ArchivoLeido& archivo() { return m_a; }

private:
    enum class Etapa { Inicio, Registros, Cierre, Hecha };

    bool consumir(qsizetype& i)
    {
        const qsizetype n = m_pendiente.size();
        const char* d = m_pendiente.constData();
        for (;;) {
            switch (m_etapa) {
            case Etapa::Inicio:
            case Etapa::Cierre: {
                const char* esperado = m_etapa == Etapa::Inicio ? kInicio : kFin;
                if (n - i < 4)
                    return std::memcmp(d + i, esperado, size_t(n - i)) == 0;
                if (std::memcmp(d + i, esperado, 4) != 0)
                    return false;
                i += 4;
                m_etapa = m_etapa == Etapa::Inicio ? Etapa::Registros : Etapa::Hecha;
                break;
            }
            case Etapa::Registros: {
                if (n - i < kCabecera)
                    return true;
                const char tipo = d[i];
                const quint32 largo = leerU32(d + i + 1);
                if (largo > kMaxRespuesta || (tipo == 'E' && largo > kMaxMensaje) || (tipo == 'F' && largo != 5) ||
                    (tipo == 'M' && largo > 12 + kMaxMomento))
                    return false;
                if (n - i - kCabecera < qsizetype(largo))
                    return true;
                if (!registro(tipo, d + i + kCabecera, qsizetype(largo)))
                    return false;
                i += kCabecera + qsizetype(largo);
                break;
            }
            case Etapa::Hecha:
                return i == n;
            }
        }
    }

    bool registro(char tipo, const char* d, qsizetype n)
    {
        Lector l(d, n);
        if (tipo == 'R') {
            quint32 numero = 0, celdas = 0;
            if (!l.u32(numero) || numero <= m_filas || numero > quint32(kMaxFilas) || !l.u32(celdas) ||
                celdas > quint32(kMaxColumnas))
                return false;
            m_a.filas.resize(numero - 1);
            auto& fila = m_a.filas.emplace_back(celdas);
            // A UTF-16 unit takes at most three UTF-8 bytes.
            const quint32 maxBytesCelda = quint32(kMaxCaracteresCelda) * 3;
            for (Celda& c : fila) {
                quint8 ilegible = 0;
                if (!l.u8(ilegible) || !l.texto(c.texto, maxBytesCelda))
                    return false;
                c.ilegible = ilegible != 0;
            }
            m_filas = numero;
            return l.alFinal();
        }
        if (tipo == 'M') {
            // Only for a cell of the row just sent.
            quint32 numero = 0, celda = 0;
            QString momento;
            if (!l.u32(numero) || numero != m_filas || numero == 0 || !l.u32(celda) ||
                celda >= m_a.filas[numero - 1].size() || !l.texto(momento, kMaxMomento) || momento.isEmpty())
                return false;
            m_a.momentos[{size_t(numero - 1), size_t(celda)}] = std::move(momento);
            return l.alFinal();
        }
        if (tipo == 'F') {
            quint8 libro = 0;
            quint32 filas = 0;
            if (!l.u8(libro) || !l.u32(filas) || filas < m_filas || filas > quint32(kMaxFilas))
                return false;
            m_a.esLibro = libro != 0;
            m_a.filas.resize(filas);
            m_etapa = Etapa::Cierre;
            return true;
        }
        if (tipo == 'E') {
            // Only a message of the readers' own shape is passed on.
            const QString m = QString::fromUtf8(d, n);
            if (!m.startsWith(m_prefijo))
                return false;
            m_mensaje = m;
            m_etapa = Etapa::Cierre;
            return true;
        }
        return false;
    }

    QString m_prefijo;
    Etapa m_etapa = Etapa::Inicio;
    QByteArray m_pendiente;
    quint32 m_filas = 0;  // the last row's number
    ArchivoLeido m_a;
    std::optional<QString> m_mensaje;
};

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

RespuestaLector::RespuestaLector(int fd) : m_fd(fd)
{
    m_b.reserve(2 * kBloque);
    m_b += kInicio;
}

qsizetype RespuestaLector::abrir(char tipo)
{
    const qsizetype desde = m_b.size();
    m_b += tipo;
    ponerU32(m_b, 0);
    return desde;
}

void RespuestaLector::cerrarRegistro(qsizetype desde)
{
    ponerU32(m_b.data() + desde + 1, quint32(m_b.size() - desde - kCabecera));
    if (m_b.size() >= kBloque)
        vaciar();
}

void RespuestaLector::fila(qint64 numero, const std::vector<Celda>& celdas, const MomentosFila& momentos)
{
    // Room for the whole row made at once and written through a pointer,
    // three bytes a unit for a cell not in ASCII; then cut to what was
    // written.
    qsizetype cota = kCabecera + 8;
    for (const Celda& c : celdas)
        cota += 5 + c.texto.size() * (esAscii(c.texto) ? 1 : 3);
    const qsizetype desde = m_b.size();
    m_b.resize(desde + cota);
    char* p = m_b.data() + desde;
    *p = 'R';
    ponerU32(p + kCabecera, quint32(numero));
    ponerU32(p + kCabecera + 4, quint32(celdas.size()));
    p += kCabecera + 8;
    for (const Celda& c : celdas) {
        *p++ = char(c.ilegible ? 1 : 0);
        char* const texto = p + 4;
        if (esAscii(c.texto)) {
            p = std::transform(c.texto.begin(), c.texto.end(), texto, [](QChar u) { return char(u.unicode()); });
        } else {
            const QByteArray u = c.texto.toUtf8();
            p = std::copy(u.begin(), u.end(), texto);
        }
        ponerU32(texto - 4, quint32(p - texto));
    }
    m_b.resize(p - m_b.constData());
    cerrarRegistro(desde);
    for (const auto& [celda, momento] : momentos) {
        const qsizetype m = abrir('M');
        ponerU32(m_b, quint32(numero));
        ponerU32(m_b, quint32(celda));
        const QByteArray texto = momento.toUtf8();
        ponerU32(m_b, quint32(texto.size()));
        m_b += texto;
        cerrarRegistro(m);
    }
}

void RespuestaLector::fin(bool esLibro, qint64 filas)
{
    const qsizetype desde = abrir('F');
    m_b += char(esLibro ? 1 : 0);
    ponerU32(m_b, quint32(filas));
    cerrarRegistro(desde);
}

void RespuestaLector::hoja(const ArchivoLeido& a)
{
    MomentosFila momentos;
    auto m = a.momentos.begin();
    for (size_t i = 0; i < a.filas.size(); ++i) {
        momentos.clear();
        for (; m != a.momentos.end() && m->first.first <= i; ++m)
            if (m->first.first == i && m->first.second < a.filas[i].size())
                momentos.emplace_back(m->first.second, m->second);
        if (!a.filas[i].empty())
            fila(qint64(i) + 1, a.filas[i], momentos);
    }
    fin(a.esLibro, qint64(a.filas.size()));
}

void RespuestaLector::error(const QString& mensaje)
{
    const qsizetype desde = abrir('E');
    m_b += mensaje.toUtf8();
    cerrarRegistro(desde);
}

bool RespuestaLector::cerrar()
{
    m_b += kFin;
    vaciar();
    return m_ok;
}

void RespuestaLector::vaciar()
{
    qsizetype hecho = 0;
    while (m_ok && hecho < m_b.size()) {
        const ssize_t n = ::write(m_fd, m_b.constData() + hecho, size_t(m_b.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        m_ok = n > 0;
        hecho += std::max<ssize_t>(n, 0);
    }
    m_b.clear();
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

    // The rows are decoded while the child runs, so a failed allocation can
    // end this read early: the child is ended and reaped however it ends.
    struct Hijo {
        pid_t pid;
        int tubo;
        int terminar(bool matar)
        {
            ::close(std::exchange(tubo, -1));
            if (matar)
                ::kill(pid, SIGKILL);
            int estado = 0;
            while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
            }
            return estado;
        }
        ~Hijo()
        {
            if (tubo >= 0)
                terminar(true);
        }
    } hijoEnCurso{pid, tubo[0]};

    Decodificador respuesta(ruta);
    bool completa = false;
    qint64 recibidos = 0;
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
        recibidos += n;
        if (recibidos > kMaxRespuesta || !respuesta.agregar(bloque, n))
            break;
    }
    // A child that stalls, says too much or says garbage is stopped; it is
    // ours to end.
    const int estado = hijoEnCurso.terminar(!completa);
    if (!completa || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || !respuesta.terminada())
        danado(ruta);
    if (respuesta.mensaje())
        throw ErrorLectura(*respuesta.mensaje());
    return std::move(respuesta.archivo());
}

}  // namespace importacion
