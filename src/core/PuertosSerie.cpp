/*
 * Translates port numbers into names and into the device paths of this machine, which are kept in
 * the settings catalogue under the number as text.
 */
#include "core/PuertosSerie.h"

#include "core/CatalogoAjustes.h"

namespace PuertosSerie {

// Has no upper limit: 101 gives "COM101", though the path functions refuse it.
QString Nombre(int numero)
{
    return numero <= 0 ? QString() : QStringLiteral("COM%1").arg(numero);
}

QString RutaDePuerto(int numero)
{
    if (numero < 1 || numero > kMaximo)
        return {};
    return ajustes::Texto(ajustes::registro::RutaPuerto, QString::number(numero)).trimmed();
}

bool AsignarRuta(int numero, const QString& ruta)
{
    if (numero < 1 || numero > kMaximo)
        return false;
    // A path of blanks alone also removes the mapping.
    if (ruta.trimmed().isEmpty())
        return ajustes::Quitar(ajustes::registro::RutaPuerto, QString::number(numero));
    return ajustes::Guardar(ajustes::registro::RutaPuerto, QString::number(numero), ruta.trimmed());
}

}  // namespace PuertosSerie
