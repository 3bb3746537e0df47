/*
 * Turns a call for a POST or a GET into steps on a shared builder. Both public methods end in
 * construir and differ only in the operation code they pass, 1 or 4. SetBuilder has to come first,
 * and as the builder appends headers, constructing twice on the same one repeats them.
 */
#include "webanalysis/expertsystem/http/CHttpRequestDirector.h"

#include "webanalysis/expertsystem/http/CHttpRequestBuilder.h"

void CHttpRequestDirector::ConstructPost(const QString& pCredentials, const QString& pUrl, int pHeaderAccess,
                                         const QString& pAccept, const QString& pContentType)
{
    construir(1, pCredentials, pUrl, pHeaderAccess, pAccept, pContentType);
}

void CHttpRequestDirector::ConstructGet(const QString& pCredentials, const QString& pUrl, int pHeaderAccess,
                                        const QString& pAccept, const QString& pContentType)
{
    construir(4, pCredentials, pUrl, pHeaderAccess, pAccept, pContentType);
}

void CHttpRequestDirector::construir(int operacion, const QString& credenciales, const QString& url, int tipo,
                                     const QString& accept, const QString& tipoContenido)
{
    // Without a builder the call returns silently.
    if (!m_builder)
        return;
    m_builder->SetOperacionUrl(url, operacion);
    m_builder->SetHeaderAccept(accept);
    m_builder->SetHeaderContentType(tipoContenido);
    // Accept and Content-Type are already set here; only the credentials header is skipped.
    if (credenciales.isEmpty())
        return;
    switch (tipo) {
    case 1: m_builder->SetHeaderAuthorization(credenciales); break;
    case 2: m_builder->SetHeaderAuthentication(credenciales); break;
    case 3: m_builder->SetHeaderCred(credenciales); break;
    case 4: m_builder->SetHeaderToken(credenciales); break;
    default: break;
    }
}
