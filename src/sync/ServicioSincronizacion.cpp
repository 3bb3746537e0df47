#include "ServicioSincronizacion.h"

#include "TablasSincronizacion.h"
#include "core/CatalogoAjustes.h"
#include "core/basBase64Coder.h"
#include "core/http/ClienteHttp.h"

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
    if (!m_configuracion.direccion.isEmpty() && !m_configuracion.direccion.endsWith(u'/'))
        m_configuracion.direccion += u'/';
}

ServicioSincronizacion::~ServicioSincronizacion() = default;

QByteArray ServicioSincronizacion::Autorizacion(const QString& usuario, const QString& clave)
{
    return "Basic " + basBase64Coder::CodificarBase64(usuario + u':' + clave).toLatin1();
}

QString ServicioSincronizacion::RecursoTabla(int indice) const
{
    return m_configuracion.direccion + TablasSincronizacion::Recurso(indice);
}

ServicioSincronizacion::Respuesta ServicioSincronizacion::llamar(const QByteArray& metodo, const QString& direccion,
                                                                 const QByteArray& aceptar, const QByteArray& cuerpo,
                                                                 const QString& usuario, const QString& clave,
                                                                 bool autenticar, const Fuente* fuente)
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
    p.segundosConexion = autenticar ? m_configuracion.segundosConexionAutenticar : m_configuracion.segundosDatos;
    p.segundosSilencio = autenticar ? m_configuracion.segundosSilencioAutenticar : m_configuracion.segundosDatos;
    p.alProgresar = m_alProgresar;
    p.cabeceras.emplace_back("Accept", aceptar);
    if (metodo != "GET")
        p.cabeceras.emplace_back("Content-Type", "application/json; charset=UTF-8");
    p.cabeceras.emplace_back("Authorization", Autorizacion(usuario, clave));
    p.cuerpo = cuerpo;
    if (fuente) {
        p.fuente = *fuente;
        p.bytesConLargo = m_configuracion.bytesCuerpoEntero;
    }
    const http::Respuesta r = m_sesion->Enviar(p);

    Respuesta respuesta;
    respuesta.estado = r.estado;
    respuesta.cuerpo = r.cuerpo;
    respuesta.completa = r.recibida();
    if (r.fallo == http::Fallo::Inalcanzable || r.fallo == http::Fallo::SinHttps ||
        r.fallo == http::Fallo::DireccionNoValida) {
        if (m_registro)
            m_registro(direccion + QStringLiteral(" - Excepcion - ") + r.motivo + QStringLiteral(" - \n"));
        throw ServicioInalcanzable(MensajesSincronizacion::Inalcanzable());
    }
    if (!respuesta.completa) {
        if (m_registro)
            m_registro(direccion + QStringLiteral(" - Respuesta incompleta - ") + r.motivo + QStringLiteral(" - \n"));
        respuesta.estado = metodo == "GET" ? respuesta.estado : 0;
    }
    return respuesta;
}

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
    const JSON::JsonValue& v = datos->item(1)["versionActual"];
    if (v.esNumero())
        version = qint32(v.aDouble());
    return true;
}

long ServicioSincronizacion::EnviarSelect(const QString& recurso, qint32 desde, qint32 actual, const QString& usuario,
                                          const QString& clave, std::optional<JSON::JsonColeccion>& datos,
                                          QString& error)
{
    datos.reset();
    const QString direccion = recurso + QStringLiteral("?versionDesde=") + QString::number(desde) +
                              QStringLiteral("&versionActual=") + QString::number(actual);
    const Respuesta r = llamar("GET", direccion, "application/json; charset=utf-8", {}, usuario, clave, false);
    const QString texto = QString::fromUtf8(r.cuerpo);
    error = r.estado == 200 ? QString() : texto;
    if (r.completa) {
        // Half an array parses to the items before the cut: only a clean
        // parse is the answer.
        auto coleccion = JSON::ParsearJson(texto);
        if (coleccion && JSON::UltimoError().isEmpty())
            datos = std::move(coleccion);
    }
    return r.estado;
}

long ServicioSincronizacion::EnviarCreateUpdate(const QString& recurso, const QByteArray& cuerpo, Metodo metodo,
                                                const QString& usuario, const QString& clave, QString& error)
{
    const QByteArray verbo = metodo == Metodo::Post ? "POST" : metodo == Metodo::Put ? "PUT" : "PATCH";
    const Respuesta r = llamar(verbo, recurso, "application/json", cuerpo, usuario, clave, false);
    error = r.estado == 201 ? QString() : QString::fromUtf8(r.cuerpo);
    return r.estado;
}

long ServicioSincronizacion::EnviarCreateUpdate(const QString& recurso, const Fuente& cuerpo, Metodo metodo,
                                                const QString& usuario, const QString& clave, QString& error)
{
    const QByteArray verbo = metodo == Metodo::Post ? "POST" : metodo == Metodo::Put ? "PUT" : "PATCH";
    const Respuesta r = llamar(verbo, recurso, "application/json", {}, usuario, clave, false, &cuerpo);
    error = r.estado == 201 ? QString() : QString::fromUtf8(r.cuerpo);
    return r.estado;
}
