#include "multifarm/DashboardGranja.h"

#include "core/CatalogoAjustes.h"
#include "core/basBase64Coder.h"
#include "core/http/ClienteHttp.h"

using namespace Qt::StringLiterals;

namespace DashboardGranja {

Configuracion DeAjustes()
{
    Configuracion c;
    c.direccion = ajustes::Texto(ajustes::programa::MultifincaDireccionDashboard).trimmed();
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

}  // namespace DashboardGranja
