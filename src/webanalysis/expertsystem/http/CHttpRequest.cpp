/*
 * Collects the parts of an HTTP call through chained setters, then checks, builds and sends it as
 * a POST or a GET. Both sends share one path: validation, construction by director and builder,
 * transport inside the error trap, and translation of the outcome into a status and a text. A
 * result of 0 means that no answer was received, and the text then holds the reason.
 */
#include "webanalysis/expertsystem/http/CHttpRequest.h"

#include "core/AtraparErrores.h"
#include "webanalysis/expertsystem/http/CHttpRequestBuilder.h"
#include "webanalysis/expertsystem/http/CHttpRequestDirector.h"

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kAccept = u"application/json"_s;
// The WinINet number of a connection that could not be made, as the
// handler records transport failures.
constexpr long kErrorTransporte = 12029;
const QString kContentType = u"application/json; charset=UTF-8"_s;

// What the farmer reads when the call itself failed. libcurl's reason names
// the host and port at most, never the path or a header.
QString TextoFallo(const http::Respuesta& r)
{
    // Tested before the failure kind, so a rejected certificate gets its own text whatever kind
    // was recorded with it.
    if (r.certificadoRechazado)
        return CHttpRequest::TextoCertificado();
    switch (r.fallo) {
    case http::Fallo::DireccionNoValida: return u"La dirección del servicio no es válida."_s;
    case http::Fallo::SinHttps: return u"La dirección del servicio debe usar https."_s;
    case http::Fallo::Inalcanzable:
        // A timeout is told apart from other connection failures, whose text carries the
        // transport's reason.
        if (r.tiempoAgotado)
            return u"El servicio no respondió a tiempo."_s;
        return u"No se pudo conectar con el servicio ("_s + r.motivo + u")."_s;
    case http::Fallo::Interrumpida: return u"La respuesta del servicio llegó incompleta."_s;
    default: return u"No se pudo completar la llamada al servicio ("_s + r.motivo + u")."_s;
    }
}

}  // namespace

CHttpRequest& CHttpRequest::SetUrl(const QString& pUrl)
{
    m_url = pUrl;
    return *this;
}

CHttpRequest& CHttpRequest::SetCredentials(const QString& pCredentials, const QString& pPrefix)
{
    // The prefix may come with or without a trailing blank: "Basic " and "abc" give "Basic abc".
    // With no prefix the credentials go as they are.
    m_credenciales = pPrefix.isEmpty() ? pCredentials : pPrefix.trimmed() + u' ' + pCredentials;
    return *this;
}

CHttpRequest& CHttpRequest::SetValue(const QString& pValue)
{
    m_valor = pValue;
    return *this;
}

CHttpRequest& CHttpRequest::SetAccessHeader(int pAccesHeader)
{
    m_tipoCabecera = pAccesHeader;
    return *this;
}

CHttpRequest& CHttpRequest::SetSeguridad(const QString& archivoCA, bool permitirHttpLocal)
{
    m_archivoCA = archivoCA;
    m_permitirHttpLocal = permitirHttpLocal;
    return *this;
}

CHttpRequest& CHttpRequest::SetTimeOuts(int resolver, int conectar, int enviar, int recibir)
{
    // The flag, not the values, marks the times as set, so zeros given here still reach the
    // builder.
    m_tiemposFijados = true;
    m_tiempos[0] = resolver;
    m_tiempos[1] = conectar;
    m_tiempos[2] = enviar;
    m_tiempos[3] = recibir;
    return *this;
}

CHttpRequest& CHttpRequest::SetAlEsperar(std::function<void()> alEsperar)
{
    m_alEsperar = std::move(alEsperar);
    return *this;
}

bool CHttpRequest::ValidarPostRequest()
{
    if (m_url.isEmpty())
        m_error += u"Debe ingresar la URL del request.\r\n"_s;
    // Both checks run before returning, so a POST lacking address and content reports the two
    // reasons together.
    if (m_valor.isEmpty())
        m_error += u"Debe ingresar el contenido que va a enviar al servidor.\r\n"_s;
    return m_error.isEmpty();
}

bool CHttpRequest::ValidarGetRequest()
{
    if (m_url.isEmpty())
        m_error += u"Debe ingresar la URL del request.\r\n"_s;
    return m_error.isEmpty();
}

int CHttpRequest::SendPost(QString& strErrorServidor)
{
    // The 0 is a filler: a POST hands out its body whatever the status, so no expected status is
    // compared.
    return enviar(true, strErrorServidor, 0);
}

int CHttpRequest::SendGet(QString& strErrorServidor, int iRespuestaOK)
{
    return enviar(false, strErrorServidor, iRespuestaOK);
}

int CHttpRequest::enviar(bool post, QString& strErrorServidor, int iRespuestaOK)
{
    // Cleared before validation, so a call refused there returns 0 with no transport failure
    // recorded, unlike one that failed while sending.
    m_fallo = http::Fallo::Ninguno;
    if (!(post ? ValidarPostRequest() : ValidarGetRequest())) {
        strErrorServidor = m_error;
        return 0;
    }
    // Director and builder are made anew for each send, so no header or body of an earlier call is
    // carried over.
    auto director = std::make_shared<CHttpRequestDirector>();
    auto builder = std::make_shared<CHttpRequestBuilder>();
    if (m_tiemposFijados)
        builder->SetTimeOuts(m_tiempos[0], m_tiempos[1], m_tiempos[2], m_tiempos[3]);
    director->SetBuilder(builder);
    if (post)
        director->ConstructPost(m_credenciales, m_url, m_tipoCabecera, kAccept, kContentType);
    else
        director->ConstructGet(m_credenciales, m_url, m_tipoCabecera, kAccept, kContentType);
    // A reference to the request held by the builder, which must stay alive until the send ends.
    http::Peticion& p = builder->GetHttpRequest();
    p.cuerpo = post ? m_valor.toUtf8() : QByteArray();
    p.archivoCA = m_archivoCA;
    p.permitirHttpLocal = m_permitirHttpLocal;
    // Unless the caller gave its own hook, windows keep repainting during the wait while clicks
    // and keys are held back, so the user cannot start another command in the middle of a call.
    p.alProgresar = m_alEsperar ? m_alEsperar
                                : [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // A call without an answer goes to the send's trap (retry sends again);
    // an untrusted certificate and an address refused before sending do not.
    http::Respuesta r;
    // The answer is declared outside the trap because it is read after it: each attempt overwrites
    // it, and the last one decides the result.
    AtraparErrores(post ? u"SendPost"_s : u"SendGet"_s, u"CHttpRequest"_s, [&] {
        r = http::Enviar(p);
        if (!r.recibida() && !r.certificadoRechazado && r.fallo != http::Fallo::DireccionNoValida &&
            r.fallo != http::Fallo::SinHttps)
            throw db::Error(kErrorTransporte, TextoFallo(r));
    });
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Reached both by failures that went through the trap and by those that skipped it, so each
    // leaves its kind in m_fallo and its text with the caller.
    if (!r.recibida()) {
        m_fallo = r.fallo;
        strErrorServidor = TextoFallo(r);
        return 0;
    }
    m_respuesta = QString::fromUtf8(r.cuerpo);
    const int estado = int(r.estado);
    // A GET hands out its body only on the expected status. With 200 expected and 404 received,
    // the result is 404 and the text is the generic data error, while the body stays in
    // m_respuesta.
    if (post || estado == iRespuestaOK)
        strErrorServidor = m_respuesta;
    else
        strErrorServidor = TextoErrorDatos();
    return estado;
}
