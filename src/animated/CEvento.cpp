#include "animated/CEvento.h"

#include "core/db/Connection.h"

QString CEvento::Consulta()
{
    return QStringLiteral("SELECT IDEvento, Fecha, Nombre, Comentarios, Modificado FROM Evento");
}

void CEvento::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant fecha = ValorFinal(c, fila, valores, QStringLiteral("Fecha"));
    if (fecha.isNull() || !fecha.toDate().isValid())
        Rechazar(kSinFecha);
    // Only an empty name is refused; a typed name is kept as typed.
    const QString nombre = ValorFinal(c, fila, valores, QStringLiteral("Nombre")).toString();
    if (nombre.isEmpty())
        Rechazar(kSinNombre);
}
