#include "ClienteHttp.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

#include <algorithm>

namespace http {

namespace {

struct Recepcion {
    QByteArray* cuerpo;
};

size_t Recibir(char* datos, size_t tam, size_t n, void* usuario)
{
    static_cast<Recepcion*>(usuario)->cuerpo->append(datos, qsizetype(tam * n));
    return tam * n;
}

// A body from Peticion::fuente: what was read before the call first, then
// the source itself.
struct Lectura {
    const std::function<qint64(char*, qint64)>* fuente = nullptr;
    QByteArray previo;
    qsizetype pos = 0;
    bool siguio = false;     // the source gave bytes past `previo`
    bool abandonada = false; // the source gave up
};

size_t Leer(char* destino, size_t tam, size_t n, void* usuario)
{
    auto* l = static_cast<Lectura*>(usuario);
    const qint64 cabe = qint64(tam * n);
    if (l->pos < l->previo.size()) {
        const qint64 k = std::min<qint64>(cabe, l->previo.size() - l->pos);
        std::memcpy(destino, l->previo.constData() + l->pos, size_t(k));
        l->pos += k;
        return size_t(k);
    }
    const qint64 k = (*l->fuente)(destino, cabe);
    if (k < 0) {
        l->abandonada = true;
        return CURL_READFUNC_ABORT;
    }
    l->siguio = l->siguio || k > 0;
    return size_t(k);
}

// libcurl sends a request again on a fresh connection when a kept one turns
// out closed: possible only while nothing past the first piece has gone.
int Rebobinar(void* usuario, curl_off_t desde, int origen)
{
    auto* l = static_cast<Lectura*>(usuario);
    if (desde != 0 || origen != SEEK_SET || l->siguio)
        return CURL_SEEKFUNC_CANTSEEK;
    l->pos = 0;
    return CURL_SEEKFUNC_OK;
}

int Progresar(void* usuario, curl_off_t, curl_off_t recibidos, curl_off_t, curl_off_t)
{
    const auto* p = static_cast<const Peticion*>(usuario);
    if (p->alProgresar)
        p->alProgresar();
    // Non-zero ends the transfer (CURLE_ABORTED_BY_CALLBACK).
    return p->seguir && !p->seguir(qint64(recibidos)) ? 1 : 0;
}

// The answer's header lines of the final response, as "name: value".
size_t Cabecera(char* datos, size_t tam, size_t n, void* usuario)
{
    auto* cabeceras = static_cast<std::vector<std::pair<QByteArray, QByteArray>>*>(usuario);
    const QByteArray linea = QByteArray(datos, qsizetype(tam * n)).trimmed();
    // A new status line starts a new response (an interim 100 answer).
    if (linea.startsWith("HTTP/"))
        cabeceras->clear();
    const qsizetype dos = linea.indexOf(':');
    if (dos > 0)
        cabeceras->emplace_back(linea.left(dos).trimmed().toLower(), linea.mid(dos + 1).trimmed());
    return tam * n;
}

bool EsLoopback(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

Fallo Clasificar(CURLcode r)
{
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_ABORTED_BY_CALLBACK:  // the caller's own limit ran out
        return Fallo::Inalcanzable;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SEND_FAIL_REWIND:  // dropped while a streamed body was on its way
        return Fallo::Interrumpida;
    default:
        return Fallo::Otro;
    }
}

}  // namespace

void Peticion::fijarTiempos(int, int conectar, int enviar, int recibir)
{
    auto segundos = [](int ms) { return ms <= 0 ? 1L : long((qint64(ms) + 999) / 1000); };
    segundosConexion = segundos(conectar);
    segundosSilencio = segundos(std::max(enviar, recibir));
}

Fallo ComprobarDireccion(const QString& direccion, bool permitirHttpLocal)
{
    const QUrl url(direccion, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return Fallo::DireccionNoValida;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return Fallo::Ninguno;
    if (esquema == QLatin1String("http") && permitirHttpLocal && EsLoopback(url.host()))
        return Fallo::Ninguno;
    return Fallo::SinHttps;
}

namespace {

CURL* NuevoManejador()
{
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return iniciado ? curl_easy_init() : nullptr;
}

Respuesta EnviarCon(CURL* c, const Peticion& p)
{
    Respuesta r;
    r.fallo = ComprobarDireccion(p.direccion, p.permitirHttpLocal);
    if (r.fallo != Fallo::Ninguno)
        return r;
    if (!c) {
        r.fallo = Fallo::Otro;
        r.motivo = QStringLiteral("libcurl no pudo iniciarse");
        return r;
    }
    // What an earlier call set goes; its connection stays for reuse.
    curl_easy_reset(c);
    const QByteArray url = p.direccion.toUtf8();
    const QByteArray ca = p.archivoCA.toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, p.permitirHttpLocal ? "http,https" : "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, p.segundosConexion);
    // A stall rather than a total limit: a large table may take long, a dead
    // peer may not.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, p.segundosSilencio);
    if (p.segundosTotal > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT, p.segundosTotal);

    const QByteArray metodo = p.metodo.toUpper();
    Lectura lectura;
    bool enTrozos = false;
    if (metodo != "GET" && p.fuente) {
        // The start of the body: all of it, when it is small, goes with
        // its length as a whole body would.
        lectura.fuente = &p.fuente;
        for (;;) {
            const qsizetype antes = lectura.previo.size();
            const qint64 pedir = 65536;
            lectura.previo.resize(antes + pedir);
            const qint64 k = p.fuente(lectura.previo.data() + antes, pedir);
            lectura.previo.resize(antes + std::max<qint64>(k, 0));
            if (k < 0) {
                r.fallo = Fallo::Otro;
                r.motivo = QStringLiteral("no se pudo leer el cuerpo");
                return r;
            }
            if (k == 0)
                break;
            if (lectura.previo.size() > p.bytesConLargo) {
                enTrozos = true;
                break;
            }
        }
    }
    const QByteArray& entero = p.fuente ? lectura.previo : p.cuerpo;
    if (metodo == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (metodo != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
        if (enTrozos) {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(-1));
            curl_easy_setopt(c, CURLOPT_READFUNCTION, &Leer);
            curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
            curl_easy_setopt(c, CURLOPT_SEEKFUNCTION, &Rebobinar);
            curl_easy_setopt(c, CURLOPT_SEEKDATA, &lectura);
        } else {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, entero.constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(entero.size()));
        }
    }

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(nullptr, &curl_slist_free_all);
    // libcurl would otherwise add "Expect: 100-continue" to large bodies.
    cabeceras.reset(curl_slist_append(cabeceras.release(), "Expect:"));
    if (enTrozos)
        cabeceras.reset(curl_slist_append(cabeceras.release(), "Transfer-Encoding: chunked"));
    for (const auto& [nombre, valor] : p.cabeceras) {
        const QByteArray linea = nombre + ": " + valor;
        cabeceras.reset(curl_slist_append(cabeceras.release(), linea.constData()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get());

    Recepcion recepcion{&r.cuerpo};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcion);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.cabeceras);
    if (p.alProgresar || p.seguir) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progresar);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &p);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);

    const CURLcode codigo = curl_easy_perform(c);
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    r.estado = estado;
    if (lectura.abandonada) {
        // The body's own source gave up: no fault of the network.
        r.fallo = Fallo::Otro;
        r.motivo = QStringLiteral("no se pudo leer el cuerpo");
    } else if (codigo != CURLE_OK) {
        r.fallo = Clasificar(codigo);
        r.certificadoRechazado = codigo == CURLE_PEER_FAILED_VERIFICATION || codigo == CURLE_SSL_ISSUER_ERROR;
        r.tiempoAgotado = codigo == CURLE_OPERATION_TIMEDOUT;
        r.motivo = QString::fromUtf8(*detalle ? detalle : curl_easy_strerror(codigo));
    }
    // Nothing of this call may outlive it in the handle.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_SEEKDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
    return r;
}

}  // namespace

Respuesta Enviar(const Peticion& p)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(NuevoManejador(), &curl_easy_cleanup);
    return EnviarCon(curl.get(), p);
}

Sesion::Sesion() : m_curl(NuevoManejador()) {}

Sesion::~Sesion()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

Respuesta Sesion::Enviar(const Peticion& p)
{
    return EnviarCon(static_cast<CURL*>(m_curl), p);
}

}  // namespace http
