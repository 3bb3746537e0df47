/*
 * Sends one ICMP echo over IPv4 and waits for its answer within a single time limit. The address
 * text becomes a number, the packet is built and given its checksum, and a loop then reads
 * messages until one matches this echo or time runs out. The kind of socket obtained decides how
 * much of each message must be checked.
 */
#include "multifarm/basPing.h"

#include "core/db/DbError.h"

#include <QElapsedTimer>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace basPing {

// Parts 1, 2, 3 and 4 give 0x04030201. Only the low byte of a part is kept, so 300 becomes 44.
quint32 ConvertirDireccion(const QString& direccion)
{
    const QStringList partes = direccion.split(u'.');
    if (partes.size() < 4)
        return 0;
    if (partes.size() > 4)
        throw db::Error(9, QStringLiteral("La dirección \"%1\" tiene más de cuatro partes.").arg(direccion));
    quint32 r = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qint32 n = partes[i].toInt(&ok, 10);
        if (!ok)
            throw db::Error(13, QStringLiteral("La dirección \"%1\" no es una dirección IPv4.").arg(direccion));
        // Its last two hexadecimal digits.
        r |= (quint32(n) & 0xFFu) << (8 * i);
    }
    return r;
}

namespace {

constexpr quint8 kEco = 8;
constexpr quint8 kRespuesta = 0;
constexpr quint8 kInalcanzable = 3;

// The one's complement sum of big-endian 16-bit words. The packet's own checksum bytes must still
// be zero here.
quint16 sumaDeControl(const QByteArray& paquete)
{
    quint32 suma = 0;
    const auto* b = reinterpret_cast<const quint8*>(paquete.constData());
    for (qsizetype i = 0; i + 1 < paquete.size(); i += 2)
        suma += quint32(b[i]) << 8 | b[i + 1];
    if (paquete.size() % 2)
        suma += quint32(b[paquete.size() - 1]) << 8;
    // Carries are added back until none is left: 0x2FFFF becomes 0x10001, then 2.
    while (suma >> 16)
        suma = (suma & 0xFFFF) + (suma >> 16);
    return quint16(~suma);
}

quint16 leer16(const quint8* p)
{
    return quint16(p[0] << 8 | p[1]);
}

// Owns the descriptor and closes it on every way out of Ping; copying is barred so that it is
// closed once.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

qint32 Ping(const QString& direccion, const QByteArray& datos, int milisegundos)
{
    const quint32 destino = ConvertirDireccion(direccion);
    if (destino == 0)
        return -kDestinoInvalido;
    // Unprivileged where the system allows it; else the raw socket of a
    // privileged program; else no echo can leave.
    bool crudo = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        crudo = true;
    }
    if (fd < 0)
        return 0;
    const Socket s(fd);

    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The lowest byte holds the first part, so this yields network order whatever the host's byte
    // order.
    const quint8 bytes[4] = {quint8(destino), quint8(destino >> 8), quint8(destino >> 16), quint8(destino >> 24)};
    std::memcpy(&a.sin_addr, bytes, 4);

    // Kept between calls, so a late reply to an earlier echo does not match this one.
    static quint16 secuencia = 0;
    const quint16 id = quint16(::getpid());
    const quint16 seq = ++secuencia;
    QByteArray paquete(8, '\0');
    paquete[0] = char(kEco);
    paquete[4] = char(id >> 8);
    paquete[5] = char(id);
    paquete[6] = char(seq >> 8);
    paquete[7] = char(seq);
    paquete += datos;
    // Computed once the data is appended, as it covers the whole packet.
    const quint16 suma = sumaDeControl(paquete);
    paquete[2] = char(suma >> 8);
    paquete[3] = char(suma);

    QElapsedTimer reloj;
    reloj.start();
    if (::sendto(fd, paquete.constData(), size_t(paquete.size()), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) < 0)
        return -kDestinoInalcanzable;
    for (;;) {
        // Recomputed on each turn, so signals and unrelated messages cannot extend the wait: with
        // a limit of 200 and 150 elapsed, 50 remain.
        const qint64 resta = milisegundos - reloj.elapsed();
        if (resta <= 0)
            return -kTiempoAgotado;
        pollfd p{fd, POLLIN, 0};
        const int listo = ::poll(&p, 1, int(resta));
        if (listo < 0 && errno == EINTR)
            continue;
        if (listo <= 0)
            return -kTiempoAgotado;
        quint8 b[1500];
        const ssize_t n = ::recv(fd, b, sizeof b, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -kDestinoInalcanzable;  // an error the network sent back
        }
        // A raw socket hands the IP header too, and every ICMP message of
        // the host: only the reply to this echo counts.
        size_t inicio = 0;
        if (crudo) {
            if (n < 20)
                continue;
            // The low four bits count 32-bit words: 5 means a 20-byte header.
            inicio = size_t(b[0] & 0x0F) * 4;
        }
        if (size_t(n) < inicio + 8)
            continue;
        const quint8* icmp = b + inicio;
        // The identifier is compared only on a raw socket, since the system may put its own in an
        // unprivileged echo.
        if (icmp[0] == kRespuesta && leer16(icmp + 6) == seq && (!crudo || leer16(icmp + 4) == id))
            return qint32(reloj.elapsed());
        // The least that can hold the ICMP header, a quoted IP header without options and the
        // quoted echo's first 8 bytes.
        if (crudo && icmp[0] == kInalcanzable && size_t(n) >= inicio + 8 + 20 + 8) {
            // The echo it refers to follows its own IP header.
            const quint8* original = icmp + 8 + size_t(icmp[8] & 0x0F) * 4;
            // Options lengthen the quoted header, so the bounds are checked again before its
            // fields are read.
            if (size_t(original - b) + 8 <= size_t(n) && original[0] == kEco && leer16(original + 4) == id
                && leer16(original + 6) == seq)
                return -kDestinoInalcanzable;
        }
    }
}

}  // namespace basPing
