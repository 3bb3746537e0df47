#include "ClienteHttp.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

#include <algorithm>

namespace http {

namespace {

// A body from Peticion::fuente: what was read before the call first, then
// the source itself; with a length, exactly that many bytes.
struct Lectura {
    const Peticion* p = nullptr;
    QByteArray previo;
    qsizetype pos = 0;
    bool siguio = false;      // the source gave bytes past `previo`
    bool abandonada = false;  // the source gave up
    qint64 largo = -1;        // the body's length when it goes with it from the source
    qint64 dados = 0;
    bool cambio = false;      // the source gave other than the length counted
};

size_t LeerCuerpo(char* destino, size_t tam, size_t n, void* usuario)
{
    auto* l = static_cast<Lectura*>(usuario);
    qint64 cabe = qint64(tam * n);
    if (l->pos < l->previo.size()) {
        const qint64 k = std::min<qint64>(cabe, l->previo.size() - l->pos);
        std::memcpy(destino, l->previo.constData() + l->pos, size_t(k));
        l->pos += k;
        return size_t(k);
    }
    if (l->largo >= 0) {
        cabe = std::min(cabe, l->largo - l->dados);
        if (cabe == 0)
            return 0;
    }
    const qint64 k = l->p->fuente(destino, cabe);
    if (k < 0 || (k == 0 && l->largo >= 0)) {
        l->abandonada = true;
        l->cambio = k == 0;
        return CURL_READFUNC_ABORT;
    }
    l->siguio = l->siguio || k > 0;
    l->dados += k;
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

bool CurlIniciado()
{
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return iniciado;
}

CURL* NuevoManejador()
{
    return CurlIniciado() ? curl_easy_init() : nullptr;
}

CURLM* NuevaMulti()
{
    return CurlIniciado() ? curl_multi_init() : nullptr;
}

// The answer to a call made while the session's last one is still running.
Respuesta Ocupada()
{
    Respuesta r;
    r.fallo = Fallo::Otro;
    r.motivo = QStringLiteral("otra llamada sigue en curso");
    return r;
}

// The bytes a source gives to its end, read and dropped: -1 when it gave up.
qint64 Contar(const std::function<qint64(char*, qint64)>& fuente)
{
    std::vector<char> trozo(size_t(1) << 16);
    qint64 total = 0;
    for (;;) {
        const qint64 k = fuente(trozo.data(), qint64(trozo.size()));
        if (k < 0)
            return -1;
        if (k == 0)
            return total;
        total += k;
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

// One transfer on the session's handle, run by its multi handle a step at a
// time: to its end for a whole answer, or as the reader asks for a streamed
// one. Holds everything libcurl's callbacks point at.
struct Flujo::Llamada {
    CURL* c;
    CURLM* m;
    Peticion p;  // the request as asked, kept for the callbacks
    Respuesta r;
    QByteArray url, ca, metodo;
    Lectura lectura;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras{nullptr, &curl_slist_free_all};
    char detalle[CURL_ERROR_SIZE] = {};
    QByteArray recibido;  // the body's bytes come and not yet taken
    qsizetype tomado = 0;
    bool enTrozos = false;
    bool enCurso = false;
    bool terminada = false;

    Llamada(CURL* c, CURLM* m, const Peticion& p) : c(c), m(m), p(p) { lectura.p = &this->p; }
    ~Llamada() { soltar(); }

    // The handle set for the call; false (r.fallo set) when nothing may go.
    // `largo`: a body from the source that goes with this length.
    bool preparar(qint64 largo);
    void empezar();
    // One step: the transfer moved on, or waited up to a second for it to.
    void avanzar();
    void terminar(CURLcode codigo);
    void soltar();
    void hastaElFinal()
    {
        empezar();
        while (!terminada)
            avanzar();
        r.cuerpo = std::move(recibido);
    }

    static size_t Recibir(char* datos, size_t tam, size_t n, void* usuario)
    {
        static_cast<Llamada*>(usuario)->recibido.append(datos, qsizetype(tam * n));
        return tam * n;
    }
};

bool Flujo::Llamada::preparar(qint64 largo)
{
    r.fallo = ComprobarDireccion(p.direccion, p.permitirHttpLocal);
    if (r.fallo != Fallo::Ninguno) {
        terminada = true;
        return false;
    }
    if (!c || !m) {
        r.fallo = Fallo::Otro;
        r.motivo = QStringLiteral("libcurl no pudo iniciarse");
        terminada = true;
        return false;
    }
    // What an earlier call set goes; its connection stays for reuse.
    curl_easy_reset(c);
    url = p.direccion.toUtf8();
    ca = p.archivoCA.toLocal8Bit();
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

    metodo = p.metodo.toUpper();
    bool conFuente = false;
    if (metodo != "GET" && p.fuente && largo >= 0) {
        conFuente = true;
        lectura.largo = largo;
    } else if (metodo != "GET" && p.fuente) {
        // The start of the body: all of it, when it is small, goes with
        // its length as a whole body would.
        for (;;) {
            const qsizetype antes = lectura.previo.size();
            const qint64 pedir = 65536;
            lectura.previo.resize(antes + pedir);
            const qint64 k = p.fuente(lectura.previo.data() + antes, pedir);
            lectura.previo.resize(antes + std::max<qint64>(k, 0));
            if (k < 0) {
                r.fallo = Fallo::Otro;
                r.motivo = QStringLiteral("no se pudo leer el cuerpo");
                terminada = true;
                return false;
            }
            if (k == 0)
                break;
            if (lectura.previo.size() > p.bytesConLargo) {
                enTrozos = true;
                break;
            }
        }
        if (enTrozos && p.contarAntes && p.rebobinar) {
            // A server that refuses chunks: the rest counted, then the whole
            // body from the source again with its length.
            const qint64 resto = Contar(p.fuente);
            if (resto < 0 || !p.rebobinar()) {
                r.fallo = Fallo::Otro;
                r.motivo = QStringLiteral("no se pudo leer el cuerpo");
                terminada = true;
                return false;
            }
            lectura.largo = lectura.previo.size() + resto;
            lectura.previo.clear();
            enTrozos = false;
            conFuente = true;
        }
    }
    const QByteArray& entero = p.fuente ? lectura.previo : p.cuerpo;
    if (metodo == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (metodo != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());
        if (enTrozos || conFuente) {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(enTrozos ? -1 : lectura.largo));
            curl_easy_setopt(c, CURLOPT_READFUNCTION, &LeerCuerpo);
            curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
            curl_easy_setopt(c, CURLOPT_SEEKFUNCTION, &Rebobinar);
            curl_easy_setopt(c, CURLOPT_SEEKDATA, &lectura);
        } else {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, entero.constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(entero.size()));
        }
    }

    // libcurl would otherwise add "Expect: 100-continue" to large bodies; a
    // body in chunks that could go again waits for it, so that a server
    // refusing chunks does so before any of it goes.
    cabeceras.reset(curl_slist_append(cabeceras.release(),
                                      enTrozos && p.rebobinar ? "Expect: 100-continue" : "Expect:"));
    if (enTrozos)
        cabeceras.reset(curl_slist_append(cabeceras.release(), "Transfer-Encoding: chunked"));
    for (const auto& [nombre, valor] : p.cabeceras) {
        const QByteArray linea = nombre + ": " + valor;
        cabeceras.reset(curl_slist_append(cabeceras.release(), linea.constData()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get());

    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.cabeceras);
    if (p.alProgresar || p.seguir) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progresar);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &p);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
    return true;
}

void Flujo::Llamada::empezar()
{
    if (terminada)
        return;
    const CURLMcode mc = curl_multi_add_handle(m, c);
    if (mc != CURLM_OK) {
        r.fallo = Fallo::Otro;
        r.motivo = QString::fromUtf8(curl_multi_strerror(mc));
        terminada = true;
        soltar();
        return;
    }
    enCurso = true;
}

void Flujo::Llamada::avanzar()
{
    if (terminada)
        return;
    const qsizetype antes = recibido.size();
    int corriendo = 0;
    const CURLMcode mc = curl_multi_perform(m, &corriendo);
    if (mc != CURLM_OK) {
        terminar(CURLE_OUT_OF_MEMORY);
        r.motivo = QString::fromUtf8(curl_multi_strerror(mc));
        return;
    }
    int quedan = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &quedan))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
            terminar(msg->data.result);
            return;
        }
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    r.estado = estado;
    // Bytes came: the reader takes them before the transfer waits again.
    if (recibido.size() == antes)
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
}

void Flujo::Llamada::terminar(CURLcode codigo)
{
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    r.estado = estado;
    if (lectura.abandonada) {
        // The body's own source gave up: no fault of the network.
        r.fallo = Fallo::Otro;
        r.motivo = lectura.cambio ? QStringLiteral("el cuerpo no tuvo la longitud contada")
                                  : QStringLiteral("no se pudo leer el cuerpo");
    } else if (codigo != CURLE_OK) {
        r.fallo = Clasificar(codigo);
        r.certificadoRechazado = codigo == CURLE_PEER_FAILED_VERIFICATION || codigo == CURLE_SSL_ISSUER_ERROR;
        r.tiempoAgotado = codigo == CURLE_OPERATION_TIMEDOUT;
        r.motivo = QString::fromUtf8(*detalle ? detalle : curl_easy_strerror(codigo));
    } else if (lectura.largo >= 0) {
        // A source longer than its count: the server got less than all.
        char mas = 0;
        if (p.fuente(&mas, 1) != 0) {
            r.fallo = Fallo::Otro;
            r.motivo = QStringLiteral("el cuerpo no tuvo la longitud contada");
        }
    }
    terminada = true;
    soltar();
}

void Flujo::Llamada::soltar()
{
    if (!enCurso)
        return;
    enCurso = false;
    curl_multi_remove_handle(m, c);
    // Nothing of this call may outlive it in the handle.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_SEEKDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
}

Flujo::Flujo(std::unique_ptr<Llamada> llamada, bool* ocupada) : m_llamada(std::move(llamada)), m_ocupada(ocupada) {}

Flujo::~Flujo()
{
    m_llamada.reset();
    if (m_ocupada)
        *m_ocupada = false;
}

const Respuesta& Flujo::respuesta() const { return m_llamada->r; }

qint64 Flujo::Leer(char* destino, qint64 n)
{
    Llamada& l = *m_llamada;
    while (l.tomado >= l.recibido.size() && !l.terminada) {
        l.recibido.clear();
        l.tomado = 0;
        l.avanzar();
    }
    if (l.tomado < l.recibido.size()) {
        const qint64 k = std::min<qint64>(n, l.recibido.size() - l.tomado);
        std::memcpy(destino, l.recibido.constData() + l.tomado, size_t(k));
        l.tomado += k;
        return k;
    }
    return l.r.recibida() ? 0 : -1;
}

Sesion::Sesion() : m_curl(NuevoManejador()), m_multi(NuevaMulti()) {}

Sesion::~Sesion()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

Respuesta Sesion::Enviar(const Peticion& p)
{
    if (m_ocupada)
        return Ocupada();
    CURL* c = static_cast<CURL*>(m_curl);
    CURLM* m = static_cast<CURLM*>(m_multi);
    Flujo::Llamada l(c, m, p);
    if (!l.preparar(-1))
        return l.r;
    l.hastaElFinal();
    // A server or proxy that refuses a body in chunks answers 411 (or 417),
    // or closes the connection before its answer: often only after it said
    // "100 Continue" itself and read part of the body. The same body once
    // more with its length, whatever part of it went.
    const bool sinRespuesta = l.r.estado < 200 && l.r.fallo == Fallo::Interrumpida;
    const bool rechazados = l.enTrozos && p.rebobinar && (l.r.estado == 411 || l.r.estado == 417 || sinRespuesta);
    if (!rechazados)
        return l.r;
    Flujo::Llamada otra(c, m, p);
    qint64 largo = -1;
    if (!p.rebobinar() || (largo = Contar(p.fuente)) < 0 || !p.rebobinar()) {
        otra.r.fallo = Fallo::Otro;
        otra.r.motivo = QStringLiteral("no se pudo leer el cuerpo");
    } else if (otra.preparar(largo)) {
        otra.hastaElFinal();
    }
    otra.r.trozosRechazados = true;
    return otra.r;
}

std::unique_ptr<Flujo> Sesion::Abrir(const Peticion& p)
{
    auto l = std::make_unique<Flujo::Llamada>(static_cast<CURL*>(m_curl), static_cast<CURLM*>(m_multi), p);
    if (m_ocupada) {
        l->r = Ocupada();
        l->terminada = true;
        return std::unique_ptr<Flujo>(new Flujo(std::move(l), nullptr));
    }
    if (l->preparar(-1)) {
        l->empezar();
        // Until the status came with the body's first bytes, or the call
        // ended.
        while (!l->terminada && l->recibido.isEmpty())
            l->avanzar();
    }
    m_ocupada = !l->terminada;
    return std::unique_ptr<Flujo>(new Flujo(std::move(l), m_ocupada ? &m_ocupada : nullptr));
}

Respuesta Enviar(const Peticion& p)
{
    Sesion sesion;
    return sesion.Enviar(p);
}

}  // namespace http
