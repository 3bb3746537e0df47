/*
 * Turns the configured root into the service's addresses and passes addresses or documents to one
 * replaceable opener. The API and chat addresses both go through the root's checks, so a refused
 * root yields an empty text in each of them.
 */
#include "webanalysis/expertsystem/basSistemaExperto.h"

#include "core/CatalogoAjustes.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace basSistemaExperto {

namespace {

Abridor& abridor()
{
    // Built at the first use, so installing an opener does not depend on the order in which
    // statics are initialised.
    static Abridor a;
    return a;
}

QString falla(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
    return {};
}

}  // namespace

bool PermitirHttpLocal()
{
    return ajustes::Booleano(ajustes::programa::SistemaExpertoPermitirHttpLocal);
}

QString ArchivoCertificados()
{
    return ajustes::Texto(ajustes::programa::SistemaExpertoArchivoCertificados);
}

QString DireccionRaiz(QString* error)
{
    QString texto = ajustes::Texto(ajustes::programa::SistemaExpertoDireccionRaiz).trimmed();
    if (texto.isEmpty())
        return falla(error, u"Falta la dirección del sistema experto."_s);
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // User info, query and fragment are refused because the routes are appended as plain text:
    // after "?x=1" a route would become part of the query.
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"https"_s && esquema != u"http"_s) ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return falla(error, u"La dirección del sistema experto no es válida: "_s + texto);
    // The host is compared as text, so "localhost" is refused over http even with the setting on.
    if (esquema == u"http"_s && !(url.host() == u"127.0.0.1"_s && PermitirHttpLocal()))
        return falla(error, u"La dirección del sistema experto debe usar https: "_s + texto);
    // A root ending in "/x" becomes "/x/", and the API address then ends in "/x/veskseapi/api/".
    if (!texto.endsWith(u'/'))
        texto += u'/';
    return texto;
}

QString DireccionApi(QString* error)
{
    const QString raiz = DireccionRaiz(error);
    return raiz.isEmpty() ? raiz : raiz + QString::fromUtf16(kRutaApi);
}

QString DireccionChat(QString* error)
{
    const QString raiz = DireccionRaiz(error);
    return raiz.isEmpty() ? raiz : raiz + QString::fromUtf16(kRutaChat);
}

void InstalarAbridor(Abridor a)
{
    abridor() = std::move(a);
}

bool HayAbridor()
{
    return bool(abridor());
}

void AbrirChat(const QString& credenciales)
{
    const QString chat = DireccionChat(nullptr);
    // With no usable root nothing is opened, so the credentials never go out alone as a document
    // name.
    if (!chat.isEmpty())
        AbrirDocumento(chat + credenciales);
}

void AbrirDocumento(const QString& documento)
{
    if (abridor())
        abridor()(documento);
}

}  // namespace basSistemaExperto
