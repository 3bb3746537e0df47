/*
 * Refuses to save a device row whose final IMEI is empty or only blanks.
 */
#include "records/CGraviloDispositivo.h"

void CGraviloDispositivo::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    if (ValorFinal(c, fila, valores, QStringLiteral("Imei")).toString().trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe ingresar el IMEI del dispositivo."));
}
