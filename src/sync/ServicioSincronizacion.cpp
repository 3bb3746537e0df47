/*
 * Talks to the synchronisation service over HTTP: it checks the credentials, downloads a table's
 * changes and uploads its rows. Requests start in `peticion`, which refuses an unusable address,
 * and go out on one shared session, either whole through `llamar` or as a stream through `abrir`.
 * A service that cannot be reached ends in a `ServicioInalcanzable` exception, while an answer
 * that breaks off is only logged and shows in the status or the reading. Downloads are handed over
 * unread, so errors can still arise while the caller consumes them.
 */
#include "ServicioSincronizacion.h"

#include "TablasSincronizacion.h"
#include "core/CatalogoAjustes.h"
#include "core/basBase64Coder.h"
#include "core/http/ClienteHttp.h"

// `estado` and `completa` are read together: a GET whose answer broke off keeps its status with
// `completa` false, while any other method then reports 0.
struct ServicioSincronizacion::Respuesta {
    long estado = 0;
    QByteArray cuerpo;
    bool completa = false;
};

ServicioSincronizacion::Configuracion ServicioSincronizacion::DeAjustes()
{
    Configuracion c;
    c.direccion = ajustes::Texto(ajustes::programa::SincronizacionDireccionServicio).trimmed();
    c.archivoCA = ajustes::Texto(ajustes::programa::SincronizacionArchivoCertificados);
    c.permitirHttpLocal = ajustes::Booleano(ajustes::programa::SincronizacionPermitirHttpLocal);
    return c;
}

ServicioSincronizacion::ServicioSincronizacion(Configuracion configuracion)
    : m_configuracion(std::move(configuracion)), m_sesion(std::make_unique<http::Sesion>())
{
    // Resource names are appended directly, so the base must end in a slash. An empty address
    // stays empty, because `peticion` recognises a missing setting by that.
    if (!m_configuracion.direccion.isEmpty() && !m_configuracion.direccion.endsWith(u'/'))
        m_configuracion.direccion += u'/';
}

// Defined where `http::Sesion` is a complete type, which deleting the session needs.
ServicioSincronizacion::~ServicioSincronizacion() = default;

QByteArray ServicioSincronizacion::Autorizacion(const QString& usuario, const QString& clave)
{
    return "Basic " + basBase64Coder::CodificarBase64(usuario + u':' + clave).toLatin1();
}

QString ServicioSincronizacion::RecursoTabla(int indice) const
{
    return m_configuracion.direccion + TablasSincronizacion::Recurso(indice);
}

// Throws before any traffic when the configured address is empty or refused, so callers need no
// check of their own.
http::Peticion ServicioSincronizacion::peticion(const QByteArray& metodo, const QString& direccion,
                                              const QByteArray& aceptar, const QString& usuario, const QString& clave,
                                              bool autenticar) const
{
    if (m_configuracion.direccion.isEmpty())
        throw ServicioInalcanzable(MensajesSincronizacion::SinDireccion());
    // Refused before anything is sent, the address being a setting.
    switch (http::ComprobarDireccion(m_configuracion.direccion, m_configuracion.permitirHttpLocal)) {
    case http::Fallo::Ninguno: break;
    case http::Fallo::SinHttps: throw ServicioInalcanzable(MensajesSincronizacion::SinHttps());
    default: throw ServicioInalcanzable(MensajesSincronizacion::SinDireccion());
    }
    http::Peticion p;
    p.metodo = metodo;
    p.direccion = direccion;
    p.archivoCA = m_configuracion.archivoCA;
    p.permitirHttpLocal = m_configuracion.permitirHttpLocal;
    // Signing in has separate limits for connecting and for silence; data calls use
    // `segundosDatos` for both.
    p.segundosConexion = autenticar ? m_configuracion.segundosConexionAutenticar : m_configuracion.segundosDatos;
    p.segundosSilencio = autenticar ? m_configuracion.segundosSilencioAutenticar : m_configuracion.segundosDatos;
    p.alProgresar = m_alProgresar;
    p.cabeceras.emplace_back("Accept", aceptar);
    if (metodo != "GET")
        p.cabeceras.emplace_back("Content-Type", "application/json; charset=UTF-8");
    p.cabeceras.emplace_back("Authorization", Autorizacion(usuario, clave));
    return p;
}

// Throws only when no usable exchange took place. Other failures pass, so that the caller can
// still use the status. The reason goes to the log first, since the exception carries just the
// general message.
void ServicioSincronizacion::alcanzable(const http::Respuesta& r, const QString& direccion) const
{
    if (r.fallo == http::Fallo::Inalcanzable || r.fallo == http::Fallo::SinHttps ||
        r.fallo == http::Fallo::DireccionNoValida) {
        if (m_registro)
            m_registro(direccion + QStringLiteral(" - Excepcion - ") + r.motivo + QStringLiteral(" - \n"));
        throw ServicioInalcanzable(MensajesSincronizacion::Inalcanzable());
    }
}

void ServicioSincronizacion::revisar(const http::Respuesta& r, const QString& direccion) const
{
    alcanzable(r, direccion);
    if (!r.recibida() && m_registro)
        m_registro(direccion + QStringLiteral(" - Respuesta incompleta - ") + r.motivo + QStringLiteral(" - \n"));
}

// Sends one request and reads its whole answer. With `fuente` the body is drawn from it piece by
// piece instead of from `cuerpo`.
ServicioSincronizacion::Respuesta ServicioSincronizacion::llamar(const QByteArray& metodo, const QString& direccion,
                                                                 const QByteArray& aceptar, const QByteArray& cuerpo,
                                                                 const QString& usuario, const QString& clave,
                                                                 bool autenticar, const Fuente* fuente,
                                                                 const Rebobinar* rebobinar)
{
    http::Peticion p = peticion(metodo, direccion, aceptar, usuario, clave, autenticar);
    p.cuerpo = cuerpo;
    if (fuente) {
        p.fuente = *fuente;
        p.bytesConLargo = m_configuracion.bytesCuerpoEntero;
        // Counting the length beforehand reads the body once before it is sent, so it is asked for
        // only when the source can be rewound.
        if (rebobinar && *rebobinar) {
            p.rebobinar = *rebobinar;
            p.contarAntes = m_sinTrozos;
        }
    }
    const http::Respuesta r = m_sesion->Enviar(p);
    // Once refused, the run's later long bodies go with their length at once.
    m_sinTrozos = m_sinTrozos || r.trozosRechazados;

    Respuesta respuesta;
    respuesta.estado = r.estado;
    respuesta.cuerpo = r.cuerpo;
    respuesta.completa = r.recibida();
    revisar(r, direccion);
    // An upload whose answer broke off must not pass as accepted: a 201 cut short becomes 0. A GET
    // keeps its status, so `Autenticar` can still tell a 200 from a refusal.
    if (!respuesta.completa)
        respuesta.estado = metodo == "GET" ? respuesta.estado : 0;
    return respuesta;
}

// Returns with the status known and the body unread; the caller must check the status before
// treating the body as data.
std::unique_ptr<http::Flujo> ServicioSincronizacion::abrir(const QString& direccion, const QString& usuario,
                                                           const QString& clave)
{
    std::unique_ptr<http::Flujo> f =
        m_sesion->Abrir(peticion("GET", direccion, "application/json; charset=utf-8", usuario, clave, false));
    // A broken answer is said once, where its reading stops.
    alcanzable(f->respuesta(), direccion);
    return f;
}

ObjetosDescarga::Fuente ServicioSincronizacion::fuenteDe(std::unique_ptr<http::Flujo> flujo, const QString& direccion)
{
    // Shared ownership makes the lambda copyable and keeps the stream open while a copy lives. It
    // also captures `this`, so the source must not outlive this object.
    std::shared_ptr<http::Flujo> f(std::move(flujo));
    return [this, f, direccion](char* destino, qint64 n) -> qint64 {
        const qint64 k = f->Leer(destino, n);
        // A negative count is a broken stream, which is logged or thrown here and still passed on;
        // 0 is the normal end.
        if (k < 0)
            revisar(f->respuesta(), direccion);
        return k;
    };
}

// True means the service answered 200, even if the body was cut short or unreadable; `version`
// then keeps the value the caller gave it. For a cut answer `m_estadoAutenticacion` is 0 although
// the result is true.
bool ServicioSincronizacion::Autenticar(const QString& usuario, const QString& clave, qint32& version)
{
    const Respuesta r = llamar("GET", m_configuracion.direccion + QStringLiteral("autenticacion"), "application/json", {},
                               usuario, clave, true);
    m_estadoAutenticacion = r.completa ? r.estado : 0;
    if (r.estado != 200)
        return false;
    if (!r.completa)
        return true;
    // The service answers one object; the parser reads arrays.
    const auto datos = JSON::ParsearJson(u'[' + QString::fromUtf8(r.cuerpo) + u']');
    if (!datos || !JSON::UltimoError().isEmpty() || datos->count() != 1)
        return true;
    // Items count from 1, so this is the single object wrapped above.
    const JSON::JsonValue& v = datos->item(1)["versionActual"];
    if (v.esNumero())
        version = qint32(v.aDouble());
    return true;
}

long ServicioSincronizacion::EnviarSelect(const QString& recurso, qint32 desde, qint32 actual, const QString& usuario,
                                          const QString& clave, std::unique_ptr<ObjetosDescarga>& datos,
                                          QString& error)
{
    // Cleared first, so `datos` stays null on every path that does not return 200.
    datos.reset();
    const QString direccion = recurso + QStringLiteral("?versionDesde=") + QString::number(desde) +
                              QStringLiteral("&versionActual=") + QString::number(actual);
    std::unique_ptr<http::Flujo> f = abrir(direccion, usuario, clave);
    const long estado = f->respuesta().estado;
    if (estado != 200) {
        // Any other answer is an error text, read whole as it is small.
        QByteArray cuerpo;
        char trozo[16384];
        for (qint64 k; (k = f->Leer(trozo, qint64(sizeof trozo))) > 0;)
            cuerpo.append(trozo, qsizetype(k));
        // The loop stops both at the end and at a break; this logs the break, and the part already
        // read still becomes the error text.
        revisar(f->respuesta(), direccion);
        error = QString::fromUtf8(cuerpo);
        return estado;
    }
    error.clear();
    // Read again from its start for a second pass: another call, the same
    // answer.
    datos = std::make_unique<ObjetosDescarga>(
        fuenteDe(std::move(f), direccion),
        [this, direccion, usuario, clave]() -> ObjetosDescarga::Fuente {
            // Runs when a rule needs two passes over the table. `EnviarSelect` has returned by
            // then, so a status other than 200 can only be reported by throwing.
            std::unique_ptr<http::Flujo> otra = abrir(direccion, usuario, clave);
            if (otra->respuesta().estado != 200)
                throw RespuestaIlegible(QStringLiteral("estado %1 al leer de nuevo").arg(otra->respuesta().estado));
            return fuenteDe(std::move(otra), direccion);
        },
        m_configuracion.objetosPorLote, m_configuracion.bytesPorLectura);
    return estado;
}

long ServicioSincronizacion::EnviarCreateUpdate(const QString& recurso, const QByteArray& cuerpo, Metodo metodo,
                                                const QString& usuario, const QString& clave, QString& error)
{
    const QByteArray verbo = metodo == Metodo::Post ? "POST" : metodo == Metodo::Put ? "PUT" : "PATCH";
    const Respuesta r = llamar(verbo, recurso, "application/json", cuerpo, usuario, clave, false);
    // Only 201 counts as success and clears `error`; any other status, 200 included, leaves the
    // answer's text there.
    error = r.estado == 201 ? QString() : QString::fromUtf8(r.cuerpo);
    return r.estado;
}

// Same outcome as the overload above, for bodies too long to hold in memory. `cuerpo` and
// `rebobinar` are passed by pointer and used only during the call.
long ServicioSincronizacion::EnviarCreateUpdate(const QString& recurso, const Fuente& cuerpo, const Rebobinar& rebobinar,
                                                Metodo metodo, const QString& usuario, const QString& clave,
                                                QString& error)
{
    const QByteArray verbo = metodo == Metodo::Post ? "POST" : metodo == Metodo::Put ? "PUT" : "PATCH";
    const Respuesta r = llamar(verbo, recurso, "application/json", {}, usuario, clave, false, &cuerpo, &rebobinar);
    error = r.estado == 201 ? QString() : QString::fromUtf8(r.cuerpo);
    return r.estado;
}
