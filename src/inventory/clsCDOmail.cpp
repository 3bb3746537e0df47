/*
 * Builds a mail as MIME text in memory and hands it to libcurl over SMTP. Enviar_Backup first
 * checks the network, the port, the attachment and the host, and stops at the first failure with a
 * text and a number. It then sets up the transfer, composes the message and blocks until libcurl
 * is done, while a read callback feeds it the bytes. The default certificate file and the waiting
 * callback are shared by the whole program. Error and NumeroError are written only on failure, so
 * they mean something only after a false answer.
 */
#include "inventory/clsCDOmail.h"

#include "core/Reloj.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A static inside the function is built at first use, so it is ready even for a sender created
// during program start.
QString& certificadosPorDefecto()
{
    static QString ruta;
    return ruta;
}

// A header value never carries a line break of its own (a text from data
// cannot add headers).
QByteArray SinSaltos(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

// Mail headers are ASCII, so the text travels as one encoded word: "Hola" becomes
// =?UTF-8?B?SG9sYQ==?=.
QByteArray Codificada(const QString& s)
{
    return "=?UTF-8?B?" + SinSaltos(s).toBase64() + "?=";
}

// MIME allows at most 76 characters in a base64 line. 75 bytes give 100 characters, sent as a line
// of 76 and one of 24; empty data gives no line at all.
QByteArray Base64EnLineas(const QByteArray& datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    for (int i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

// Empty pieces are dropped, so a doubled or trailing ";" does no harm: "uno; ;dos;" gives two
// entries. The To header and the SMTP recipients both come from here and so agree.
QStringList Destinatarios(const QString& para)
{
    QStringList r;
    for (const QString& d : para.split(QLatin1Char(';'))) {
        const QString t = d.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// A server on this machine can be reached with no network up, so Enviar_Backup skips the interface
// check for it.
bool EsLocal(const QString& servidor)
{
    if (servidor.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return servidor.startsWith(QLatin1String("127.")) || servidor == QLatin1String("::1");
}

// Some interface other than the loopback is up.
bool HayConexion()
{
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return true;  // cannot tell: let the connection attempt decide
    bool hay = false;
    // The loop stops at the first match. An entry without an address has a null ifa_addr and does
    // not count.
    for (ifaddrs* i = lista; i && !hay; i = i->ifa_next)
        hay = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(lista);
    return hay;
}

// What the read callback needs between calls: the whole message and how much of it has been handed
// over.
struct Lectura {
    QByteArray datos;
    qsizetype posicion = 0;
};

// Called by libcurl until it answers 0, which marks the end of the message. With 10000 bytes and
// room for 4096 the calls give 4096, 4096, 1808 and then 0.
size_t Leer(char* destino, size_t tam, size_t n, void* usuario)
{
    auto* l = static_cast<Lectura*>(usuario);
    const size_t quedan = size_t(l->datos.size() - l->posicion);
    const size_t k = std::min(quedan, tam * n);
    std::memcpy(destino, l->datos.constData() + l->posicion, k);
    l->posicion += qsizetype(k);
    return k;
}

}  // namespace

// The default is copied, so a later change of it reaches only senders created afterwards.
clsCDOmail::clsCDOmail() : ArchivoCertificados(certificadosPorDefecto()) {}

namespace {
std::function<void(bool)>& espera()
{
    static std::function<void(bool)> f;
    return f;
}
}  // namespace

void clsCDOmail::InstalarEspera(std::function<void(bool)> f)
{
    espera() = std::move(f);
}

void clsCDOmail::setArchivoCertificadosPorDefecto(const QString& ruta)
{
    certificadosPorDefecto() = ruta;
}

QByteArray clsCDOmail::ComponerMensaje() const
{
    // The boundary must not turn up inside a part. Both parts are base64, whose alphabet has no
    // underscore, so no body line can match it.
    const QByteArray frontera = "=_veskarol_" + QByteArray::number(Reloj::Ahora().toSecsSinceEpoch());
    QByteArray m;
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // system's language. The fixed +0000 declares the time as UTC.
    m += "Date: " + QLocale::c().toString(Reloj::Ahora(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() +
         " +0000\r\n";
    m += "From: " + SinSaltos(de) + "\r\n";
    m += "To: " + SinSaltos(Destinatarios(para).join(QStringLiteral(", "))) + "\r\n";
    m += "Subject: " + Codificada(Asunto) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    // This block serves twice: without an attachment its two headers become the message's own, and
    // with one it is the first part of the multipart body.
    const QByteArray texto = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                             Base64EnLineas(Mensaje.toUtf8());
    if (Adjunto.isEmpty())
        return m + texto;
    QFile f(Adjunto);
    f.open(QIODevice::ReadOnly);
    m += "Content-Type: multipart/mixed; boundary=\"" + frontera + "\"\r\n\r\n";
    m += "--" + frontera + "\r\n" + texto;
    m += "--" + frontera + "\r\nContent-Type: application/octet-stream; name=\"" +
         SinSaltos(QFileInfo(Adjunto).fileName()) +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment\r\n\r\n" +
         Base64EnLineas(f.readAll());
    // The two closing dashes mark the end of the last part; without them a reader cannot tell that
    // the message is complete.
    m += "--" + frontera + "--\r\n";
    return m;
}

bool clsCDOmail::Enviar_Backup()
{
    if (!EsLocal(servidor) && !HayConexion()) {
        Error = QStringLiteral("No se puede enviar el correo. Verificar la conexión a internet si está disponible");
        NumeroError = kSinConexion;
        return false;
    }
    bool numerico = false;
    // Only text that is no number stops here, with kSinPuerto. "25.5" or "70000" parses, passes on
    // to the attachment check and is then refused as a wrong server or port.
    const double numero = puerto.toString().trimmed().toDouble(&numerico);
    if (!numerico) {
        Error = QStringLiteral("No se ha indicado el puerto del servidor");
        NumeroError = kSinPuerto;
        return false;
    }
    if (!Adjunto.isEmpty() && !QFileInfo::exists(Adjunto)) {
        Error = QStringLiteral("No se ha encontrado el archivo en la siguiente ruta: ") + Adjunto;
        NumeroError = kSinAdjunto;
        return false;
    }
    // A number that names no port is given: no server can be reached on it.
    if (numero != std::trunc(numero) || numero < 1 || numero > 65535) {
        Error = QStringLiteral("Nombre del Servidor incorrecto o número de puerto incorrecto");
        NumeroError = kServidorIncorrecto;
        return false;
    }
    // The range check above has already ruled out fractions and NaN, so the conversion loses
    // nothing.
    const int p = int(numero);

    // The smart pointer releases the handle on each of the returns below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        Error = QStringLiteral("No se pudo iniciar el envío de correo.");
        NumeroError = CURLE_FAILED_INIT;
        return false;
    }
    // A host name or address only: a text with more in it could change what
    // the address asks for.
    static const QRegularExpression kHost(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    const QString host = servidor.trimmed();
    if (!kHost.match(host).hasMatch()) {
        Error = QStringLiteral("Nombre del Servidor incorrecto o número de puerto incorrecto");
        NumeroError = kServidorIncorrecto;
        return false;
    }
    const bool implicito = UseAuntentificacion && ssl;
    const QByteArray url = (implicito ? "smtps://" : "smtp://") + host.toUtf8() + ':' + QByteArray::number(p);
    const QByteArray usuario = Usuario.toUtf8(), clave = Password.toUtf8(), remitente = SinSaltos(de);
    const QByteArray ca = ArchivoCertificados.toLocal8Bit();
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Ten seconds to connect and sixty for the whole transfer, so a large attachment has to go
    // within that minute. The call blocks, and these limits bound the wait.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // A log-in never travels in the clear: implicit TLS with ssl, else
    // STARTTLS required; the server's certificate is always verified.
    if (UseAuntentificacion) {
        curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca.isEmpty())
            curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl.get(), CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, clave.constData());
    }
    // Passing a temporary works because libcurl copies string options.
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, ("<" + remitente + ">").constData());
    // Unlike strings, the recipient list is not copied by libcurl, so it must live until the
    // transfer ends.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(nullptr, &curl_slist_free_all);
    // Appending returns the list's head, so ownership is released to the call and taken back with
    // its result.
    for (const QString& d : Destinatarios(para))
        rcpt.reset(curl_slist_append(rcpt.release(), ("<" + SinSaltos(d) + ">").constData()));
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, rcpt.get());
    // libcurl receives only the address of this object, so it must stay in place until the
    // transfer returns. The attachment is read whole into memory here.
    Lectura lectura{ComponerMensaje()};
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &Leer);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &lectura);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    // Starts empty so that the default case below can tell whether libcurl wrote a text of its
    // own.
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, detalle);

    // The hourglass while the message goes.
    if (espera())
        espera()(true);
    const CURLcode r = curl_easy_perform(curl.get());
    // Runs before the result is looked at, so a failed send also ends the waiting state.
    if (espera())
        espera()(false);
    if (r == CURLE_OK)
        return true;
    // A transfer cut off by the time limit falls in the first group too and is told like a server
    // that cannot be reached.
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        Error = QStringLiteral("Nombre del Servidor incorrecto o número de puerto incorrecto");
        NumeroError = kServidorIncorrecto;
        break;
    case CURLE_LOGIN_DENIED:
        Error = QStringLiteral("Error en la el nombre de usuario, o en el password ");
        NumeroError = kRechazado;
        break;
    case CURLE_SEND_ERROR:
        // The server answered the sender or a recipient with a refusal: the
        // message was refused, as a log-in is.
        if (QByteArray(detalle).startsWith("MAIL failed") || QByteArray(detalle).startsWith("RCPT failed")) {
            Error = QStringLiteral("Error en la el nombre de usuario, o en el password ");
            NumeroError = kRechazado;
            break;
        }
        // A send error that is no refusal of sender or recipient is told like any other code.
        [[fallthrough]];
    default:
        // libcurl's detailed text is preferred; the general text for the code is used when there
        // is none.
        Error = QString::fromUtf8(*detalle ? detalle : curl_easy_strerror(r));
        NumeroError = qint32(r);
    }
    return false;
}
