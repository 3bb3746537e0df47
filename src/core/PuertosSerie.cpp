#include "core/PuertosSerie.h"

#include "core/RegTool.h"

namespace PuertosSerie {

namespace {
const QString kClave = QStringLiteral("SOFTWARE\\DAMUR\\Veskarol V2023\\Puertos");
}

QString Nombre(int numero)
{
    return numero <= 0 ? QString() : QStringLiteral("COM%1").arg(numero);
}

QString RutaDePuerto(int numero)
{
    if (numero < 1 || numero > kMaximo)
        return {};
    return RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, kClave, Nombre(numero)).toString().trimmed();
}

bool AsignarRuta(int numero, const QString& ruta)
{
    if (numero < 1 || numero > kMaximo)
        return false;
    if (ruta.trimmed().isEmpty())
        return RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, kClave, Nombre(numero));
    return RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, kClave, Nombre(numero), ruta.trimmed(), RegTool::REG_SZ);
}

}  // namespace PuertosSerie
