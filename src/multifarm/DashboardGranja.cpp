#include "multifarm/DashboardGranja.h"

#include "core/CatalogoAjustes.h"
#include "core/Reloj.h"
#include "core/basBase64Coder.h"
#include "core/http/ClienteHttp.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace DashboardGranja {

Configuracion DeAjustes()
{
    Configuracion c;
    c.direccion = ajustes::Texto(ajustes::programa::MultifincaDireccionDashboard).trimmed();
    c.archivoCA = ajustes::Texto(ajustes::programa::MultifincaArchivoCertificados);
    c.permitirHttpLocal = ajustes::Booleano(ajustes::programa::MultifincaPermitirHttpLocal);
    return c;
}

QString ErrorDireccion(const Configuracion& c)
{
    if (c.direccion.isEmpty())
        return SinDireccion();
    switch (http::ComprobarDireccion(c.direccion, c.permitirHttpLocal)) {
    case http::Fallo::Ninguno: return {};
    case http::Fallo::SinHttps: return SinHttps();
    default: return DireccionNoValida();
    }
}

QString DireccionLogin(const QString& base, const QString& alias, const QString& clave)
{
    QString b = base.trimmed();
    while (b.endsWith(u'/'))
        b.chop(1);
    return b + u"/login/externoVesk/"_s + basBase64Coder::CodificarBase64(alias + u':' + clave);
}

QString Origen(const QString& direccion)
{
    const QUrl url(direccion);
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
               .toString() +
           u'/';
}

Pagina Cargar(const Configuracion& c, const QString& direccion, const std::function<void()>& alEsperar)
{
    Pagina p;
    if (!ErrorDireccion(c).isEmpty())
        return p;
    http::Peticion pet;
    pet.direccion = direccion;
    pet.archivoCA = c.archivoCA;
    pet.permitirHttpLocal = c.permitirHttpLocal;
    pet.segundosConexion = c.segundosConexion;
    pet.segundosSilencio = c.segundosSilencio;
    pet.alProgresar = alEsperar;
    const QDateTime inicio = Reloj::Ahora();
    const long limite = c.segundosPrimerByte;
    pet.seguir = [inicio, limite](qint64 recibidos) {
        return recibidos > 0 || inicio.secsTo(Reloj::Ahora()) <= limite;
    };
    const http::Respuesta r = http::Enviar(pet);
    if (!r.recibida() || r.estado != 200)
        return p;
    p.ok = true;
    p.cuerpo = r.cuerpo;
    for (const auto& [nombre, valor] : r.cabeceras)
        if (nombre == "set-cookie")
            p.cookies.push_back(valor);
    return p;
}

}  // namespace DashboardGranja
