/*
 * Builds, sends and reads the HTTP exchanges of the stochastic run: registration, sign-in, the
 * query for earlier uploads and the upload of the set. Each exchange gets its common settings from
 * peticion, adds its own headers and body, and goes out through enviar, which logs the outcome and
 * hands a transport failure to the error handler. The token that GenerarToken returns must be
 * passed on to EnviarSelect and EnviarIndicadores, so the sign-in comes before both. An HTTP
 * refusal is not thrown: it comes back as a status, an empty token, an empty optional or false.
 */
#include "webanalysis/stochastic/ServicioEstocastico.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/JSON.h"
#include "core/CatalogoAjustes.h"
#include "core/db/FileMode.h"
#include "core/http/ClienteHttp.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace basEstocastico {

// The addresses and the mail domain are trimmed so that a setting holding only blanks reads as
// empty and is caught by the run's isEmpty checks. The time limits keep their defaults, and
// alProgresar stays unset until the caller gives it one.
Configuracion Configuracion::DeAjustes()
{
    Configuracion c;
    c.direccionServicio = ajustes::Texto(ajustes::programa::EstocasticoDireccionServicio).trimmed();
    c.direccionAplicacion = ajustes::Texto(ajustes::programa::EstocasticoDireccionAplicacion).trimmed();
    c.dominioCorreo = ajustes::Texto(ajustes::programa::EstocasticoDominioCorreo).trimmed();
    c.archivoCA = ajustes::Texto(ajustes::programa::EstocasticoArchivoCertificados);
    c.permitirHttpLocal = ajustes::Booleano(ajustes::programa::EstocasticoPermitirHttpLocal);
    c.carpeta = AppPaths::programFolder();
    return c;
}

namespace Mensajes {
QString SinDireccionServicio() { return u"Falta la dirección del servicio estocástico."_s; }
QString SinDireccionAplicacion() { return u"Falta la dirección de la aplicación web del servicio estocástico."_s; }
QString SinDominioCorreo() { return u"Falta el dominio de correo del servicio estocástico."_s; }
QString DireccionNoSegura()
{
    return u"La dirección del servicio estocástico debe ser https (http solo hacia 127.0.0.1 en pruebas)."_s;
}
QString SinCodigoWeb() { return u"Debe realizar el proceso de multifinca, antes de realizar el proceso de estocástico"_s; }
QString AliasAsociado(const QString& alias)
{
    return u"El alias en la web "_s + alias +
           u" está asociado a otro código web. No se puede registrar la finca para estocástico."_s;
}
QString CorreoAsociado(const QString& correo)
{
    return u"El correo electrónico "_s + correo +
           u" está asociado a otro código web. No se puede registrar la finca para estocástico."_s;
}
// Also shown when the sign-in got no answer, because the run sees only an empty token in both
// cases.
QString CredencialesRechazadas()
{
    return u"Las credenciales dadas no permitieron crear una sesión en el servidor. Favor revisar Alias Web y Contraseña"_s;
}
QString YaSubidos()
{
    return u"Ya ha subido sus indicadores anteriormente. ¿Desea volver a calcularlos para subirlos nuevamente?"_s;
}
QString SubidaFallida() { return u"No se pudieron subir los indicadores al servicio estocástico."_s; }
QString ConErrores()
{
    return u"Se pudieron presentar algunos errores, pero se finalizó el proceso. Favor revisar la información."_s;
}
// Title of the warnings and of the yes/no question; the run's plain OK boxes are shown without it.
QString Titulo() { return u"Información estocástico"_s; }
}  // namespace Mensajes

namespace {

// The WinINet number of a connection that could not be made, as the
// handler records transport failures.
constexpr long kErrorTransporte = 12029;

// Settings shared by the exchanges, so limits, certificate file and the local http permission
// cannot differ between them. Headers and body are left to the caller.
http::Peticion peticion(const Configuracion& cfg, const QByteArray& metodo, const QString& url)
{
    http::Peticion p;
    p.metodo = metodo;
    p.direccion = url;
    p.fijarTiempos(cfg.msResolver, cfg.msConectar, cfg.msEnviar, cfg.msRecibir);
    p.archivoCA = cfg.archivoCA;
    p.permitirHttpLocal = cfg.permitirHttpLocal;
    p.alProgresar = cfg.alProgresar;
    return p;
}

// The reason of a failed call, for the log: the step and libcurl's reason,
// never the request.
void anotar(const char* paso, const http::Respuesta& r)
{
    if (!r.recibida())
        qWarning("Proyecciones: %s sin respuesta completa: %s", paso, qUtf8Printable(r.motivo));
    else
        qInfo("Proyecciones: %s respondió %ld.", paso, r.estado);
}

// Sends the request; a transport failure (no connection, time-out, a name
// that does not resolve) goes to the exchange's trap: retry sends again, any
// other answer leaves the exchange with what it has (no answer).
http::Respuesta enviar(const QString& intercambio, const char* paso, const http::Peticion& p)
{
    // Lives outside the lambda so the answer outlasts the trap. A retry overwrites it; when the
    // failure is given up, the unanswered response stays and callers detect it with recibida().
    http::Respuesta r;
    AtraparErrores(intercambio, u"basEstocastico"_s, [&] {
        r = http::Enviar(p);
        // Logged before the throw, so every attempt leaves its own line, retried ones included.
        anotar(paso, r);
        // Only a missing or cut answer is a failure here. A 400 or a 500 was received whole and
        // returns normally, for the caller to judge by its status.
        if (!r.recibida())
            throw db::Error(kErrorTransporte, u"No se pudo comunicar con el servicio: "_s + r.motivo);
    });
    return r;
}

// Form encoding of one value. A plus sign in the text is already %2B and a percent sign %25 when
// the blanks are turned into plus signs, so the replacement cannot confuse them: "a b+c" gives
// "a+b%2Bc".
QByteArray formulario(const QString& valor)
{
    return QUrl::toPercentEncoding(valor).replace("%20", "+");
}

// One "key": "value" pair. Only the value is escaped, so the key must be plain Latin-1 text
// without quotes or backslashes.
QString miembro(const char* clave, const QString& valor)
{
    return u'"' + QString::fromLatin1(clave) + u"\": \""_s + EscaparJson(valor) + u'"';
}

// Removes any earlier file first, so the content goes into a newly created private file and not
// into one with older permissions. A short write or a failed flush also returns false.
bool escribirPrivado(const QString& ruta, const QByteArray& contenido)
{
    QFile::remove(ruta);
    if (!db::createPrivateFile(ruta))
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(contenido) == contenido.size() && f.flush();
}

}  // namespace

// Every kind of refusal gives the same message; callers only test whether the text is empty.
QString ErrorDireccion(const QString& direccion, bool permitirHttpLocal)
{
    switch (http::ComprobarDireccion(direccion, permitirHttpLocal)) {
    case http::Fallo::Ninguno: return {};
    default: return Mensajes::DireccionNoSegura();
    }
}

// The password goes in twice, as the password and as its confirmation. Each value passes through
// miembro, so quotes or backslashes in a farm name do not break the JSON. Dates are sent as
// year-month-day, 5 March 2024 being "2024-03-05".
QByteArray CuerpoRegistro(const IdentidadFinca& f, const QDate& inicio, const QDate& fin)
{
    const QStringList miembros = {
        miembro("UserName", f.alias),        miembro("email", f.correo),
        miembro("Password", f.password),     miembro("ConfirmPassword", f.password),
        miembro("CodigoWeb", f.codigoWeb),   miembro("NombreFinca", f.nombreFinca),
        miembro("FechaInicial", inicio.toString(u"yyyy-MM-dd"_s)),
        miembro("FechaFinal", fin.toString(u"yyyy-MM-dd"_s)),
    };
    return (u'{' + miembros.join(u", "_s) + u'}').toUtf8();
}

QByteArray CuerpoToken(const QString& alias, const QString& password)
{
    return "grant_type=password&userName=" + formulario(alias) + "&password=" + formulario(password);
}

Intercambio RegistrarFinca(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, QString& errorTexto)
{
    http::Peticion p = peticion(cfg, "POST", url);
    p.cabeceras = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    p.cuerpo = cuerpo;
    const http::Respuesta r = enviar(u"RegistrarFinca"_s, "el registro", p);
    if (!r.recibida())
        return {false, r.estado};
    // The run searches this text for the alias and e-mail refusal codes. With any other status,
    // such as 500, the caller's text is untouched, so a run that started with it empty finds no
    // code and goes on to sign in.
    if (r.estado == 200)
        errorTexto.clear();
    else if (r.estado == 409 || r.estado == 400)
        errorTexto = QString::fromUtf8(r.cuerpo);
    return {true, r.estado};
}

QString GenerarToken(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, Intercambio* como)
{
    http::Peticion p = peticion(cfg, "POST", url);
    p.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    p.cuerpo = cuerpo;
    const http::Respuesta r = enviar(u"GenerarToken"_s, "el inicio de sesión", p);
    // Filled before the status is judged, so a caller can tell a refusal from no answer although
    // both return an empty token.
    if (como)
        *como = {r.recibida(), r.estado};
    if (!r.recibida() || r.estado != 200)
        return {};
    // The position counts from 1, hence the minus one when indexing. Leading white space is
    // skipped so parsing starts on the first real character: after a CR LF the position is 3.
    int posicion = 1;
    const QString texto = QString::fromUtf8(r.cuerpo);
    while (posicion <= texto.size() && texto.at(posicion - 1).isSpace())
        ++posicion;
    const JSON::JsonDict d = JSON::ParsearObjetoJson(texto, posicion);
    return d.item(u"access_token"_s).aTexto();
}

// A fixed name in the configured folder, so each query answered with 200 replaces the answer kept
// before.
QString ArchivoMensaje(const Configuracion& cfg) { return cfg.carpeta + u"/MensajeEstocastico.json"_s; }

std::optional<int> EnviarSelect(const Configuracion& cfg, const QString& url, const QString& token)
{
    // The web code goes into the query as stored; a blank or another
    // character a request line cannot carry is escaped, as the request
    // object does with any address.
    http::Peticion p = peticion(cfg, "GET", QUrl(url, QUrl::TolerantMode).toString(QUrl::FullyEncoded));
    p.cabeceras = {{"Accept", "application/json; charset=utf-8"}, {"Authorization", "Bearer " + token.toUtf8()}};
    const http::Respuesta r = enviar(u"EnviarSelect"_s, "la consulta de indicadores subidos", p);
    if (!r.recibida() || r.estado != 200)
        return std::nullopt;
    // A file that cannot be written is the exchange's failure: retry writes
    // it again, going on reads the answer all the same, leaving ends the
    // exchange without a list.
    if (!AtraparErrores(u"EnviarSelect"_s, u"basEstocastico"_s, [&] {
            if (!escribirPrivado(ArchivoMensaje(cfg), r.cuerpo))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                                u"No se pudo escribir "_s + QDir::toNativeSeparators(ArchivoMensaje(cfg)) + u'.');
        }).siguio())
        return std::nullopt;
    // An empty array gives 0, which means no earlier uploads, while an answer that does not parse
    // cleanly gives no number. The run asks the user only for a number above 0.
    const std::optional<JSON::JsonColeccion> lista = JSON::ParsearJson(QString::fromUtf8(r.cuerpo));
    if (!lista || !JSON::UltimoError().isEmpty())
        return std::nullopt;
    return lista->count();
}

// The body is sent as given and must already be UTF-8 JSON. An answer cut short counts as a failed
// upload, whatever its status.
bool EnviarIndicadores(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, const QString& token)
{
    http::Peticion p = peticion(cfg, "PUT", url);
    p.cabeceras = {{"Content-Type", "application/json"},
                   {"Accept", "application/json"},
                   {"Authorization", "Bearer " + token.toUtf8()}};
    p.cuerpo = cuerpo;
    const http::Respuesta r = enviar(u"EnviarIndicadores"_s, "la subida de indicadores", p);
    return r.recibida() && (r.estado == 200 || r.estado == 201 || r.estado == 204);
}

QString DireccionIngreso(QString& direccionAplicacion, const IdentidadFinca& f)
{
    direccionAplicacion.remove(u"service"_s, Qt::CaseSensitive);
    QString base = direccionAplicacion;
    // Taking "service" out can leave several slashes at the end: a root ending in "/service/"
    // becomes one ending in "//". All are dropped, since the path added below brings its own.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Percent-encoding also covers "&", "=" and "+", so such a character in a value cannot end it
    // early or change the query.
    auto q = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return base + u"/Account/LoginQuendo/?UserName="_s + q(f.alias) + u"&Password="_s + q(f.password) +
           u"&Email="_s + q(f.correo) + u"&RememberMe=true"_s;
}

}  // namespace basEstocastico
