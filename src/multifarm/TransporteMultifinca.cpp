/*
 * Carries the requests to the multi-farm service and brings back status, body and parsed JSON.
 * DeAjustes supplies the configuration for the constructor, and the credentials are to be set
 * before sending, because each request builds its authorization from them. Reads and writes both
 * pass through llamar, which checks the address again and uses the object's one HTTP session.
 * Writes also leave their body, and the answer when there is one to keep, in two private files of
 * the configured folder.
 */
#include "TransporteMultifinca.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/basBase64Coder.h"
#include "core/db/FileMode.h"
#include "core/http/ClienteHttp.h"

#include <QDir>
#include <QFile>

bool EscribirArchivoPrivado(const QString& ruta, const QByteArray& contenido)
{
    // Removed first so that the new file takes its permissions from createPrivateFile and not from
    // an older file. The result is ignored, since there may be no file yet.
    QFile::remove(ruta);
    if (!db::createPrivateFile(ruta))
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QFile buffers what it is given, so the count alone does not show that the data left the
    // program; the flush brings out a write error such as a full disk.
    return f.write(contenido) == contenido.size() && f.flush();
}

namespace {

// The WinINet number of a connection that could not be made, as the
// handler records transport failures.
constexpr long kErrorTransporte = 12029;

}  // namespace

TransporteMultifinca::Configuracion TransporteMultifinca::DeAjustes()
{
    Configuracion c;
    c.direccion = ajustes::Texto(ajustes::programa::MultifincaDireccionServicio).trimmed();
    c.archivoCA = ajustes::Texto(ajustes::programa::MultifincaArchivoCertificados);
    c.permitirHttpLocal = ajustes::Booleano(ajustes::programa::MultifincaPermitirHttpLocal);
    // A shorter silence only (the tests' stalled server); never past the limit.
    const long silencio = ajustes::Entero(ajustes::programa::MultifincaSegundosSilencio);
    // Zero or a negative setting keeps the default times. A setting of 2 gives 2000 ms for sending
    // and for receiving, if that is below the limit; the times for resolving and connecting do not
    // change.
    if (silencio >= 1 && silencio * 1000 < Configuracion::kMsPorFase)
        c.msEnviar = c.msRecibir = int(silencio * 1000);
    c.carpeta = AppPaths::programFolder();
    return c;
}

TransporteMultifinca::TransporteMultifinca(Configuracion configuracion)
    : m_configuracion(std::move(configuracion)), m_sesion(std::make_unique<http::Sesion>())
{
    // Resource names are appended as they are, so the address must end in a slash: one ending in
    // "/api" then gives "/api/autenticacion". An empty address stays empty, which is how
    // ErrorDireccion recognises one that is not set.
    if (!m_configuracion.direccion.isEmpty() && !m_configuracion.direccion.endsWith(u'/'))
        m_configuracion.direccion += u'/';
}

TransporteMultifinca::~TransporteMultifinca() = default;

void TransporteMultifinca::setCredenciales(const QString& codigo, const QString& alias, const QString& clave)
{
    setCodigo(codigo);
    m_alias = alias;
    m_clave = clave;
}

void TransporteMultifinca::setCodigo(const QString& codigo)
{
    // Only an empty code is none; blanks or a tab stored with it go with it.
    m_codigo = codigo.isEmpty() ? QStringLiteral("0") : codigo;
}

QString TransporteMultifinca::ErrorDireccion() const
{
    // Tested before the general check, so that an address never filled in gets its own message and
    // not the one for an invalid address.
    if (m_configuracion.direccion.isEmpty())
        return MensajesMultifinca::SinDireccion();
    switch (http::ComprobarDireccion(m_configuracion.direccion, m_configuracion.permitirHttpLocal)) {
    case http::Fallo::Ninguno: return {};
    case http::Fallo::SinHttps: return MensajesMultifinca::SinHttps();
    default: return MensajesMultifinca::DireccionNoValida();
    }
}

QByteArray TransporteMultifinca::Autorizacion(const QString& codigo, const QString& alias, const QString& clave)
{
    // The "0" is put in here as well because this function is static and can be given a code that
    // did not pass through setCodigo. An empty code with alias "Norte" encodes "0:Norte:" followed
    // by the key. Basic authentication splits at the first colon, so the code is the user name and
    // the rest the password.
    const QString primero = codigo.isEmpty() ? QStringLiteral("0") : codigo;
    return "Basic " + basBase64Coder::CodificarBase64(primero + u':' + alias + u':' + clave).toLatin1();
}

QString TransporteMultifinca::RecursoMultifinca(int indice)
{
    static const char* const kRecursos[] = {
        "multifincapoblacion", "multifincareproduccion", "multifincaproduccion", "multifincamercadoleche",
        "multifincapradera", "listdatos", "listdatosmensajescorreo", "multifincadatosfincaadicionales",
        "listdatosemail", "configuracionchart", "colorrango",
    };
    // The index starts at 1: 1 gives "multifincapoblacion", 11 gives "colorrango", and 0 or 12 an
    // empty text. The upper limit must change together with the table.
    if (indice < 1 || indice > 11)
        return {};
    return QString::fromLatin1(kRecursos[indice - 1]);
}

QString TransporteMultifinca::ArchivoPeticion() const
{
    // One name for every resource, so each write replaces the body recorded before it.
    return QDir(m_configuracion.carpeta).filePath(QStringLiteral("RequestMultifinca.json"));
}

QString TransporteMultifinca::ArchivoRespuesta() const
{
    return QDir(m_configuracion.carpeta).filePath(QStringLiteral("ResponseMultifinca.json"));
}

TransporteMultifinca::Resultado TransporteMultifinca::llamar(const QByteArray& metodo, const QString& recurso,
                                                             const QByteArray& cuerpo)
{
    Resultado resultado;
    // Checked for each request, so the credentials do not go out to an address that fails the
    // check.
    if (!ErrorDireccion().isEmpty())
        return resultado;
    http::Peticion p;
    p.metodo = metodo;
    p.direccion = m_configuracion.direccion + recurso;
    p.archivoCA = m_configuracion.archivoCA;
    p.permitirHttpLocal = m_configuracion.permitirHttpLocal;
    p.fijarTiempos(m_configuracion.msResolver, m_configuracion.msConectar, m_configuracion.msEnviar,
                   m_configuracion.msRecibir);
    p.alProgresar = m_alProgresar;
    if (metodo != "GET")
        p.cabeceras.emplace_back("Content-Type", "application/json; charset=UTF-8");
    p.cabeceras.emplace_back("Accept", "application/json");
    p.cabeceras.emplace_back("Authorization", Autorizacion(m_codigo, m_alias, m_clave));
    p.cuerpo = cuerpo;
    // A request without an answer goes to the operation's trap: retry sends
    // it again, any other answer leaves it without a status.
    http::Respuesta r;
    // r lives outside the lambda, so a retry overwrites it and the last attempt is what counts
    // below. Only a missing answer throws; a refusal such as 409 is an answer and reaches the
    // caller as its status.
    AtraparErrores(metodo == "GET" ? QStringLiteral("EnviarSelect") : QStringLiteral("EnviarCreateUpdate"),
                   QStringLiteral("basMultifinca"), [&] {
                       r = m_sesion->Enviar(p);
                       if (!r.recibida())
                           throw db::Error(kErrorTransporte,
                                           QStringLiteral("No se pudo comunicar con el servicio multifinca: ") +
                                               r.motivo);
                   });
    // A cut or missing answer keeps no status: it is never taken for a 201.
    resultado.completa = r.recibida();
    if (!resultado.completa)
        return resultado;
    // Stored before the parsing, so an answer that is not JSON still keeps its status and body and
    // lacks only the collection.
    resultado.estado = r.estado;
    resultado.cuerpo = r.cuerpo;
    auto coleccion = JSON::ParsearJson(QString::fromUtf8(r.cuerpo));
    // The parser can give a collection and still report an error, so both are tested; callers must
    // expect no collection.
    if (coleccion && JSON::UltimoError().isEmpty())
        resultado.coleccion = std::move(coleccion);
    return resultado;
}

TransporteMultifinca::Resultado TransporteMultifinca::EnviarSelect(const QString& recurso)
{
    return llamar("GET", recurso, {});
}

TransporteMultifinca::Resultado TransporteMultifinca::EnviarCreateUpdate(const QString& recurso,
                                                                         const QByteArray& cuerpo, bool existente)
{
    // Leaves before the record is written, so a refused address does not replace the body of the
    // last real request.
    if (!ErrorDireccion().isEmpty())
        return {};
    // The record of the last body; the send does not depend on it.
    EscribirArchivoPrivado(ArchivoPeticion(), cuerpo);
    Resultado r = llamar(existente ? "PUT" : "POST", recurso, cuerpo);
    // Otherwise the earlier answer stays on disk, so the two files need not belong to the same
    // request.
    if (r.enviado())
        EscribirArchivoPrivado(ArchivoRespuesta(), r.cuerpo);
    return r;
}

long TransporteMultifinca::ValidarCodigoWeb()
{
    // The request has no body: the service judges the authorization header alone, and its status
    // is the whole result.
    return EnviarSelect(QStringLiteral("autenticacion")).estado;
}
