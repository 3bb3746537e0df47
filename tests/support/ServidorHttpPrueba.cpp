/*
 * Accepts loopback connections on one thread and serves each on a thread of its own. A session
 * reads the headers, asks the anticipo whether the answer should cut the body short, takes in the
 * body, and calls the handler only for a body that came whole and was not refused. Bytes read past
 * the end of a request stay in the session's buffer, where the next request on that connection
 * starts. The record of requests and the set of open sockets are shared under one mutex. The
 * callbacks are read without it, so they must be set before iniciar().
 */
#include "ServidorHttpPrueba.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One connection, TLS or plain.
struct Canal {
    int fd = -1;
    // Null on a plain connection. The session that makes it frees it.
    SSL* ssl = nullptr;

    // Both calls give a positive count for data and zero or less for a close or a failure, so
    // callers test `n <= 0` for either kind.
    int leer(char* b, int n) { return ssl ? SSL_read(ssl, b, n) : int(::recv(fd, b, size_t(n), 0)); }
    // Results are dropped: a client that has gone is noticed at the next read. MSG_NOSIGNAL covers
    // only the plain send; the TLS one relies on iniciar() ignoring SIGPIPE.
    void escribir(const QByteArray& s)
    {
        if (ssl)
            SSL_write(ssl, s.constData(), int(s.size()));
        else
            (void)::send(fd, s.constData(), size_t(s.size()), MSG_NOSIGNAL);
    }
};

// Clients go by the number, so a code not listed still works: 503 is sent as "503 Status".
const char* Razon(int estado)
{
    switch (estado) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 417: return "Expectation Failed";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

QByteArray ServidorHttpPrueba::Peticion::cabecera(const QByteArray& nombre) const
{
    // sesion() stores the names in lower case, hence the conversion here. An absent header and one
    // with no value both give an empty array.
    const auto it = cabeceras.find(nombre.toLower());
    return it == cabeceras.end() ? QByteArray() : it->second;
}

ServidorHttpPrueba::ServidorHttpPrueba(Manejador manejador, bool tls) : m_manejador(std::move(manejador)), m_tls(tls)
{
    // Only the name is chosen here; iniciar() makes the directory, and only for TLS. The random
    // part keeps servers that run side by side from sharing certificate files.
    m_dir = QDir::temp().filePath(QStringLiteral("http-prueba-") + QUuid::createUuid().toString(QUuid::Id128));
}

ServidorHttpPrueba::~ServidorHttpPrueba()
{
    // The order matters: the accepting thread ends first, so m_sesiones can grow no more, then the
    // sessions are woken and joined, and only then is the context they use freed.
    m_parar = true;
    if (m_escucha >= 0)
        ::shutdown(m_escucha, SHUT_RDWR);
    // On Linux the shutdown above wakes a blocked accept(). The descriptor is closed further down,
    // after the join, so its number cannot be reused while the thread may still use it.
    if (m_hilo.joinable())
        m_hilo.join();
    {
        // Connections a client keeps open are waiting for its next request.
        std::lock_guard<std::mutex> l(m_mutex);
        for (int fd : m_abiertas)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined outside the lock: each session takes the mutex to remove its socket before its thread
    // ends, so joining while holding it would deadlock.
    for (std::thread& t : m_sesiones)
        t.join();
    if (m_escucha >= 0)
        ::close(m_escucha);
    if (m_ctx)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
    QDir(m_dir).removeRecursively();
}

QString ServidorHttpPrueba::base() const
{
    // Meaningful only after iniciar(), as the port is 0 until then.
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_puerto);
}

bool ServidorHttpPrueba::iniciar()
{
    // A client that hangs up while an answer is written is one of the cases
    // under test, not a reason for the test process to die.
    ::signal(SIGPIPE, SIG_IGN);
    if (m_tls) {
        QDir().mkpath(m_dir);
        m_certificado = QDir(m_dir).filePath(QStringLiteral("cert.pem"));
        m_clavePrivada = QDir(m_dir).filePath(QStringLiteral("clave.pem"));
        QProcess openssl;
        // Self-signed, so the same file is what a client loads as its authority. The address goes
        // in subjectAltName because clients check an IP there, and -nodes leaves the key without a
        // passphrase, which nobody could type here.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), m_clavePrivada, QStringLiteral("-out"), m_certificado});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        // Kept before the checks, so the destructor frees it when loading fails too.
        m_ctx = ctx;
        if (!ctx ||
            SSL_CTX_use_certificate_file(ctx, m_certificado.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, m_clavePrivada.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
            m_error = QStringLiteral("No se pudo cargar el certificado de prueba.");
            return false;
        }
    }
    m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system pick a free one; getsockname() then writes the port
    // chosen back into `dir`.
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    if (m_escucha < 0 || ::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
        ::listen(m_escucha, 8) != 0 || ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
        m_error = QStringLiteral("No se pudo abrir el puerto de prueba.");
        return false;
    }
    m_puerto = ntohs(dir.sin_port);
    // Started last, since the sessions use the context without a lock.
    m_hilo = std::thread([this] { atender(); });
    return true;
}

std::vector<ServidorHttpPrueba::Peticion> ServidorHttpPrueba::peticiones() const
{
    // A copy is made under the lock, as sessions may be adding requests meanwhile.
    std::lock_guard<std::mutex> l(m_mutex);
    return m_peticiones;
}

QByteArray ServidorHttpPrueba::todoLoRecibido() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_todo;
}

void ServidorHttpPrueba::atender()
{
    while (!m_parar) {
        // Fails once the destructor shuts the listening socket down, which ends the thread.
        const int fd = ::accept(m_escucha, nullptr, nullptr);
        if (fd < 0)
            return;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            // Registered before its thread starts, so the destructor finds the socket even if the
            // session has not run yet.
            m_abiertas.insert(fd);
        }
        m_sesiones.emplace_back([this, fd] {
            sesion(fd);
            {
                std::lock_guard<std::mutex> l(m_mutex);
                // Removed before closing: once closed, the number may be given to a new
                // connection, and the erase would then drop that one's entry.
                m_abiertas.erase(fd);
            }
            ::close(fd);
        });
    }
}

void ServidorHttpPrueba::sesion(int fd)
{
    Canal canal{fd, nullptr};
    if (m_tls) {
        canal.ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
        SSL_set_fd(canal.ssl, fd);
        if (SSL_accept(canal.ssl) != 1) {  // a client that refused the certificate
            SSL_free(canal.ssl);
            return;
        }
    }
    QByteArray datos;
    char b[16384];
    bool seguir = true;
    // Whether the TLS close notice is sent at the end. Without it a client can tell a cut line
    // from an orderly close.
    bool cerradaLimpia = true;
    while (seguir && !m_parar) {
        qsizetype finCabeceras = -1;
        // The buffer is searched before reading, because the next request may already have come
        // along with the previous one.
        while ((finCabeceras = datos.indexOf("\r\n\r\n")) < 0) {
            const int n = canal.leer(b, int(sizeof b));
            if (n <= 0)
                break;
            datos.append(b, n);
        }
        if (finCabeceras < 0) {  // the client left: nothing more to say to it
            cerradaLimpia = false;
            // Headers cut halfway are recorded too, so a check on what travelled also covers them.
            if (!datos.isEmpty()) {
                std::lock_guard<std::mutex> g(m_mutex);
                m_todo += datos;
            }
            break;
        }
        Peticion p;
        // Splitting at the line feed leaves the carriage return on each line: trimmed() removes it
        // below, and join('\n') restores the headers as sent.
        const QList<QByteArray> lineas = datos.left(finCabeceras).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.ruta = primera.value(1);
        for (int i = 1; i < lineas.size(); ++i) {
            // Cut at the first colon, so a value may hold more of them, as a host with its port
            // does. A repeated header keeps its last value.
            const qsizetype dos = lineas[i].indexOf(':');
            if (dos > 0)
                p.cabeceras[lineas[i].left(dos).trimmed().toLower()] = lineas[i].mid(dos + 1).trimmed();
        }
        datos.remove(0, finCabeceras + 4);
        const bool enTrozos = p.cabecera("transfer-encoding").toLower().contains("chunked");
        const Trozos trozos = m_trozos;
        const bool rechazoTardio = trozos == Trozos::LeerY411 || trozos == Trozos::LeerY417 || trozos == Trozos::LeerYCerrar;
        if (enTrozos && trozos != Trozos::Admitir && !rechazoTardio) {
            // Refused on its headers: nothing of the body is read.
            ++m_rechazados;
            {
                std::lock_guard<std::mutex> g(m_mutex);
                m_todo += lineas.join('\n') + "\r\n\r\n";
            }
            if (m_trozos == Trozos::Responder411) {
                const QByteArray aviso = "{\"mensaje\":\"se requiere la longitud\"}";
                canal.escribir("HTTP/1.1 411 Length Required\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(aviso.size()) + "\r\nConnection: close\r\n\r\n" + aviso);
            }
            cerradaLimpia = m_trozos == Trozos::Responder411;
            break;
        }
        // Asked while p.cuerpo is still empty. An answer given here takes precedence over the
        // refusal of chunks below.
        std::optional<Respuesta> anticipada = m_anticipo ? m_anticipo(p) : std::nullopt;
        // The server goes on as it does with any body; the service, once it
        // read some of it (all of a short one), refuses it for its chunks.
        const bool refusa = enTrozos && rechazoTardio && !anticipada;
        if (refusa) {
            ++m_rechazados;
            Respuesta r{trozos == Trozos::LeerY417 ? 417 : 411, "{\"mensaje\":\"se requiere la longitud\"}"};
            r.falla = trozos == Trozos::LeerYCerrar ? Falla::CortarPeticion : Falla::ResponderAntes;
            // At least 1, because a limit of 0 means answering before the body and would hold back
            // the "100 Continue" these modes send.
            r.trasBytes = std::max<qint64>(1, m_leerAntes);
            anticipada = r;
        }
        // -1 is no limit, 0 cuts before any of the body, and a positive value cuts once that many
        // bytes have come.
        const qint64 limite = anticipada ? anticipada->trasBytes : -1;
        // A client that waits before sending its body is told to go on,
        // unless the answer comes before any of it.
        if (p.cabecera("expect").toLower().contains("100-continue") && limite != 0)
            canal.escribir("HTTP/1.1 100 Continue\r\n\r\n");
        // The body, with its length or in chunks; false when the client left
        // or the anticipated answer cut it short.
        qint64 recibidos = 0;
        // Tells a cut made by the limit from a client that left: both leave the body incomplete,
        // but only the first can be answered.
        bool cortada = false;
        const auto leerMas = [&] {
            const int n = canal.leer(b, int(sizeof b));
            if (n <= 0)
                return false;
            datos.append(b, n);
            return true;
        };
        // Moves `falta` bytes of body out of the buffer, counting them against the limit without
        // the chunk framing. With a limit of 100 and 80 received, a piece of 50 is trimmed to 20
        // and the body is cut. A body of exactly 100 bytes counts as cut too.
        const auto tomar = [&](qint64 falta) {
            while (falta > 0) {
                if (datos.isEmpty() && !leerMas())
                    return false;
                qint64 k = std::min<qint64>(falta, datos.size());
                if (limite >= 0 && recibidos + k >= limite) {
                    k = limite - recibidos;
                    cortada = true;
                }
                // A view into `datos`, valid only until the remove() below, so a receptor must
                // copy what it wants to keep.
                const QByteArrayView trozo(datos.constData(), k);
                if (m_receptor)
                    m_receptor(p, trozo, false);
                else
                    p.cuerpo.append(trozo);
                recibidos += k;
                datos.remove(0, k);
                falta -= k;
                if (cortada)
                    return false;
            }
            return true;
        };
        const auto linea = [&](QByteArray& l) {
            qsizetype fin = -1;
            while ((fin = datos.indexOf("\r\n")) < 0)
                if (!leerMas())
                    return false;
            l = datos.left(fin);
            datos.remove(0, fin + 2);
            return true;
        };
        const auto cuerpo = [&] {
            if (limite == 0) {
                cortada = true;
                return false;
            }
            // A missing length reads as 0, so a request without a body is complete at once.
            if (!enTrozos)
                return tomar(p.cabecera("content-length").toLongLong());
            for (;;) {
                QByteArray l;
                if (!linea(l))
                    return false;
                bool ok = false;
                // The size is hexadecimal and anything after a semicolon is dropped: "1a;x=y"
                // gives 26.
                const qint64 tam = l.left(l.indexOf(';') < 0 ? l.size() : l.indexOf(';')).trimmed().toLongLong(&ok, 16);
                if (!ok || tam < 0)
                    return false;
                if (tam == 0) {  // then the trailer, to its empty line
                    do {
                        if (!linea(l))
                            return false;
                    } while (!l.isEmpty());
                    return true;
                }
                // The second part eats the line end that follows each chunk's data.
                if (!tomar(tam) || !linea(l))
                    return false;
            }
        };
        const bool completa = cuerpo();
        // A body that ends early never gets this final call; m_alCortar is told of it below.
        if (m_receptor && completa)
            m_receptor(p, {}, true);
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_todo += lineas.join('\n') + "\r\n\r\n" + p.cuerpo;
            // Recorded before the handler runs, so a request that is then left hanging or dropped
            // still appears.
            if (completa && !refusa)
                m_peticiones.push_back(p);
        }
        // A refused body shorter than the limit never sets `cortada`: 300 bytes against 100000
        // come whole, and the refusal is sent at their end.
        if ((cortada || (refusa && completa)) && anticipada->falla == Falla::ResponderAntes) {
            const Respuesta& r = *anticipada;
            QByteArray s = "HTTP/1.1 " + QByteArray::number(r.estado) + ' ' + Razon(r.estado) + "\r\n";
            s += "Content-Type: " + r.tipo + "\r\nContent-Length: " + QByteArray::number(r.cuerpo.size()) +
                 "\r\nConnection: close\r\n\r\n" + r.cuerpo;
            canal.escribir(s);
            // What the client still sends is read and dropped until it
            // stops, so the answer is not lost to a reset.
            pollfd espera{fd, POLLIN, 0};
            // Two seconds without a byte also end the wait.
            while (!m_parar && ::poll(&espera, 1, 2000) > 0 && canal.leer(b, int(sizeof b)) > 0) {
            }
        }
        // The session ends here, since with part of a body unread the start of a next request
        // could not be found.
        if (!completa || refusa) {
            if (m_receptor && m_alCortar)
                m_alCortar(p);
            cerradaLimpia = false;
            break;
        }
        const Respuesta r = m_manejador ? m_manejador(p) : Respuesta{404, {}, {}, Falla::Ninguna, {}};
        if (r.falla == Falla::Colgar) {
            // Until the client gives up and closes, or the server stops.
            pollfd espera{fd, POLLIN, 0};
            // Waits in steps of 50 ms so that a stop of the server is noticed.
            while (!m_parar) {
                if (::poll(&espera, 1, 50) > 0 && canal.leer(b, int(sizeof b)) <= 0)
                    break;
            }
            cerradaLimpia = false;
            break;
        }
        if (r.falla == Falla::Cerrar)
            break;
        // A cut body has to close the connection, or the client would go on waiting for the bytes
        // it was promised.
        const bool cerrar = r.falla == Falla::CortarCuerpo || p.cabecera("connection").toLower() == "close";
        QByteArray s = "HTTP/1.1 " + QByteArray::number(r.estado) + ' ' + Razon(r.estado) + "\r\n";
        s += "Content-Type: " + r.tipo + "\r\n";
        if (r.productor)
            s += "Transfer-Encoding: chunked\r\n";
        else
            s += "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n";
        for (const auto& [nombre, valor] : r.cabeceras)
            s += nombre + ": " + valor + "\r\n";
        s += cerrar ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (r.productor) {
            // Each piece a chunk as it is made; a cut answer stops after the
            // first, without the last chunk.
            canal.escribir(s);
            // An empty piece ends the body, so a producer must not give one midway. If the first
            // is empty, only the last chunk is sent.
            for (QByteArray trozo = r.productor(); !trozo.isEmpty(); trozo = r.productor()) {
                // The size goes in hexadecimal: 300 bytes are announced as "12c".
                canal.escribir(QByteArray::number(trozo.size(), 16) + "\r\n" + trozo + "\r\n");
                if (r.falla == Falla::CortarCuerpo)
                    break;
            }
            if (r.falla != Falla::CortarCuerpo)
                canal.escribir("0\r\n\r\n");
        } else {
            // Half is rounded down: of 101 bytes 50 are sent, while Content-Length still says 101.
            s += r.falla == Falla::CortarCuerpo ? r.cuerpo.left(r.cuerpo.size() / 2) : r.cuerpo;
            canal.escribir(s);
        }
        seguir = !cerrar;
    }
    if (canal.ssl) {
        if (cerradaLimpia)
            SSL_shutdown(canal.ssl);
        // Frees only the TLS state; the thread started in atender() closes the socket.
        SSL_free(canal.ssl);
    }
}
