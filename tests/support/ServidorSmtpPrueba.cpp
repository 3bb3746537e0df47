/*
 * Plays a mail server that speaks TLS from the first byte and keeps what it is sent. iniciar()
 * binds an address first, because the certificate has to name it, and starts the thread last. That
 * single thread accepts clients and serves them one after another: sesion() holds the SMTP
 * dialogue, checks the credentials and adds each message to a list guarded by a mutex, which
 * correos() copies out. Messages are kept as raw text, and Correo decodes headers, subject and
 * body when asked.
 */
#include "ServidorSmtpPrueba.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <random>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One line ending in CRLF (without it); empty and false when the peer left.
bool leerLinea(SSL* ssl, QByteArray& linea)
{
    linea.clear();
    char c = 0;
    // Read byte by byte so that nothing past the line is taken from the connection, and no buffer
    // has to pass from one call to the next. A lone line feed does not end a line.
    while (SSL_read(ssl, &c, 1) == 1) {
        linea += c;
        if (linea.endsWith("\r\n")) {
            linea.chop(2);
            return true;
        }
    }
    return false;
}

void escribir(SSL* ssl, const QByteArray& s)
{
    // Adds the line end, so callers pass the reply without it.
    const QByteArray t = s + "\r\n";
    SSL_write(ssl, t.constData(), int(t.size()));
}

QByteArray direccionDe(const QByteArray& orden)
{
    // From the first "<" to the last ">", which leaves out parameters: "MAIL FROM:<x> SIZE=10"
    // gives "x". An empty pair and a line without brackets both give an empty address.
    const int a = orden.indexOf('<'), b = orden.lastIndexOf('>');
    return a >= 0 && b > a ? orden.mid(a + 1, b - a - 1) : QByteArray();
}

}  // namespace

QString ServidorSmtpPrueba::Correo::cabecera(const QString& nombre) const
{
    const QByteArray cabeceras = datos.left(datos.indexOf("\r\n\r\n"));
    for (const QByteArray& l : cabeceras.split('\n')) {
        const QString linea = QString::fromUtf8(l).trimmed();
        // The colon is part of the match, so a longer name that starts the same is not taken. The
        // first match wins.
        if (linea.startsWith(nombre + QLatin1Char(':'), Qt::CaseInsensitive))
            return linea.mid(nombre.size() + 1).trimmed();
    }
    return {};
}

QString ServidorSmtpPrueba::Correo::asunto() const
{
    QString s = cabecera(QStringLiteral("Subject"));
    // Only UTF-8 words in base64 are decoded; the text around them is kept as it is.
    // "=?UTF-8?B?SG9sYQ==?= 2" gives "Hola 2".
    static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                            QRegularExpression::CaseInsensitiveOption);
    QString r;
    qsizetype desde = 0;
    for (auto it = palabra.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        r += s.mid(desde, m.capturedStart() - desde);
        r += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        desde = m.capturedEnd();
    }
    // The text after the last encoded word, or the whole subject when there was none.
    return r + s.mid(desde);
}

QString ServidorSmtpPrueba::Correo::cuerpo() const
{
    const QByteArray cuerpo = datos.mid(datos.indexOf("\r\n\r\n") + 4);
    // The base64 comes in lines, joined again before decoding. A body with any other encoding is
    // returned as it came.
    if (cabecera(QStringLiteral("Content-Transfer-Encoding")).compare(QLatin1String("base64"), Qt::CaseInsensitive) ==
        0)
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray(cuerpo).replace("\r\n", "")));
    return QString::fromUtf8(cuerpo);
}

ServidorSmtpPrueba::ServidorSmtpPrueba(QString usuario, QString clave)
    : m_usuario(std::move(usuario)), m_clave(std::move(clave))
{
    m_dir = QDir::temp().filePath(QStringLiteral("smtp-prueba-") + QUuid::createUuid().toString(QUuid::Id128));
}

ServidorSmtpPrueba::~ServidorSmtpPrueba()
{
    m_parar = true;
    if (m_escucha >= 0)
        ::shutdown(m_escucha, SHUT_RDWR);
    // Sessions run on this thread, so the join also waits for one in progress to end. The
    // listening socket is closed only afterwards, when accept() can no longer be using it.
    if (m_hilo.joinable())
        m_hilo.join();
    if (m_escucha >= 0)
        ::close(m_escucha);
    if (m_ctx)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
    QDir(m_dir).removeRecursively();
}

bool ServidorSmtpPrueba::iniciar()
{
    // The notice always goes to port 465: each server listens there on a
    // loopback address of its own, so that tests run side by side.
    std::random_device azar;
    m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_escucha < 0) {
        m_error = QStringLiteral("No se pudo abrir el puerto de prueba.");
        return false;
    }
    bool enlazado = false;
    // A bind that fails because the address is taken leaves the socket usable, so another address
    // is tried, up to 32 times. Each part runs from 1 to 250, which avoids 0 and 255.
    for (int intento = 0; intento < 32 && !enlazado; ++intento) {
        const quint32 x = 1 + azar() % 250, y = 1 + azar() % 250, z = 1 + azar() % 250;
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        // 127 fills the top byte, the loopback network, and x, y and z the three below it; htonl()
        // then puts them in network order.
        dir.sin_addr.s_addr = htonl((127u << 24) | (x << 16) | (y << 8) | z);
        dir.sin_port = htons(kPuerto);
        if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0) {
            enlazado = true;
            m_direccion = QStringLiteral("127.%1.%2.%3").arg(x).arg(y).arg(z);
        } else if (errno == EACCES) {
            // No other address would help against a lack of privileges, so it gives up at once.
            // The flag sets this case apart from the other failures.
            m_sinPermiso = true;
            m_error = QStringLiteral("El puerto 465 pide privilegios que esta prueba no tiene.");
            return false;
        }
    }
    if (!enlazado || ::listen(m_escucha, 4) != 0) {
        m_error = QStringLiteral("No se pudo abrir el puerto de prueba.");
        return false;
    }
    m_puerto = kPuerto;
    QDir().mkpath(m_dir);
    m_certificado = QDir(m_dir).filePath(QStringLiteral("cert.pem"));
    m_clavePrivada = QDir(m_dir).filePath(QStringLiteral("clave.pem"));
    QProcess openssl;
    // The certificate names the address bound above, so a client that checks the IP accepts it;
    // this step cannot come before the bind.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + m_direccion, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:") + m_direccion, QStringLiteral("-keyout"), m_clavePrivada,
                   QStringLiteral("-out"), m_certificado});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Kept before the checks, so the destructor frees it on failure as well.
    m_ctx = ctx;
    if (!ctx || SSL_CTX_use_certificate_file(ctx, m_certificado.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, m_clavePrivada.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
        m_error = QStringLiteral("No se pudo cargar el certificado de prueba.");
        return false;
    }
    // Last, because the thread uses the context and the address without a lock. Clients that
    // connect earlier wait in the listen queue.
    m_hilo = std::thread([this] { atender(); });
    return true;
}

std::vector<ServidorSmtpPrueba::Correo> ServidorSmtpPrueba::correos() const
{
    // Copied under the lock, as a session may be adding a message at that moment.
    std::lock_guard<std::mutex> l(m_mutex);
    return m_correos;
}

void ServidorSmtpPrueba::atender()
{
    while (!m_parar) {
        const int fd = ::accept(m_escucha, nullptr, nullptr);
        if (fd < 0)
            return;
        // Served here and not on a thread of its own, so the next client waits until this session
        // ends.
        sesion(fd);
        ::close(fd);
    }
}

void ServidorSmtpPrueba::sesion(int fd)
{
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
    SSL_set_fd(ssl, fd);
    // A client that does not accept the certificate ends here, before any SMTP line.
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    escribir(ssl, "220 " + m_direccion.toLatin1() + " ESMTP prueba");
    Correo actual;
    bool autenticado = false;
    // Compares both values exactly, as UTF-8 bytes. A failure is counted but leaves the session
    // open, so the client may try again; each attempt replaces the result of the one before.
    const auto comprobar = [&](const QByteArray& usuario, const QByteArray& clave) {
        autenticado = usuario == m_usuario.toUtf8() && clave == m_clave.toUtf8();
        if (!autenticado)
            ++m_rechazos;
        escribir(ssl, autenticado ? "235 2.7.0 Autenticado" : "535 5.7.8 Credenciales rechazadas");
    };
    QByteArray linea;
    while (leerLinea(ssl, linea)) {
        const QByteArray orden = linea.left(4).toUpper();
        if (orden == "EHLO" || orden == "HELO") {
            // The hyphen after the code says more lines follow; the space in the next one marks
            // the last.
            escribir(ssl, "250-" + m_direccion.toLatin1());
            escribir(ssl, "250 AUTH PLAIN LOGIN");
        } else if (linea.toUpper().startsWith("AUTH PLAIN")) {
            // The credentials may come on the same line, after the 10 characters of the command.
            // Otherwise an empty 334 asks for them.
            QByteArray datos = linea.mid(10).trimmed();
            if (datos.isEmpty()) {
                escribir(ssl, "334 ");
                if (!leerLinea(ssl, datos))
                    break;
            }
            // PLAIN carries three fields separated by zero bytes: an identity to act as, the user
            // and the password. Only the last two are used, and value() gives an empty one if a
            // field is missing.
            const QList<QByteArray> partes = QByteArray::fromBase64(datos).split('\0');
            comprobar(partes.value(1), partes.value(2));
        } else if (linea.toUpper().startsWith("AUTH LOGIN")) {
            QByteArray u, c;
            // LOGIN takes the user and the password in separate turns, both in base64. A user sent
            // along with the command saves the first turn.
            QByteArray inicial = linea.mid(10).trimmed();
            if (inicial.isEmpty()) {
                escribir(ssl, "334 VXNlcm5hbWU6");
                if (!leerLinea(ssl, inicial))
                    break;
            }
            u = QByteArray::fromBase64(inicial);
            escribir(ssl, "334 UGFzc3dvcmQ6");
            if (!leerLinea(ssl, c))
                break;
            comprobar(u, QByteArray::fromBase64(c));
        } else if (orden == "MAIL") {
            if (!autenticado) {
                escribir(ssl, "530 5.7.0 Autenticacion requerida");
                continue;
            }
            // Starts afresh, so nothing of an earlier message in the same session carries over.
            actual = Correo{};
            actual.de = QString::fromUtf8(direccionDe(linea));
            escribir(ssl, "250 2.1.0 Ok");
        } else if (orden == "RCPT") {
            const QString a = QString::fromUtf8(direccionDe(linea));
            bool rechazado = false;
            {
                std::lock_guard<std::mutex> g(m_mutex);
                // An empty m_destinoRechazado refuses nobody. The match is exact, and a refused
                // recipient leaves those already accepted in place.
                rechazado = !m_destinoRechazado.isEmpty() && a == m_destinoRechazado;
            }
            if (rechazado) {
                escribir(ssl, "550 5.1.1 Buzon inexistente");
                continue;
            }
            actual.para << a;
            escribir(ssl, "250 2.1.5 Ok");
        } else if (orden == "DATA") {
            escribir(ssl, "354 Fin con <CR><LF>.<CR><LF>");
            QByteArray l;
            // A line with a single dot ends the message. The sender doubles a dot that starts a
            // line, and one is taken off here: "..fin" is kept as ".fin".
            while (leerLinea(ssl, l) && l != ".")
                actual.datos += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
            {
                std::lock_guard<std::mutex> g(m_mutex);
                // Stored before the reply, so once the client sees its message accepted, correos()
                // already holds it.
                m_correos.push_back(actual);
            }
            escribir(ssl, "250 2.0.0 Aceptado");
        } else if (orden == "QUIT") {
            escribir(ssl, "221 2.0.0 Adios");
            break;
        } else if (orden == "RSET" || orden == "NOOP") {
            escribir(ssl, "250 2.0.0 Ok");
        } else {
            escribir(ssl, "502 5.5.2 Orden desconocida");
        }
    }
    // Reached after QUIT and also when the client just leaves; atender() closes the socket
    // afterwards.
    SSL_shutdown(ssl);
    SSL_free(ssl);
}
