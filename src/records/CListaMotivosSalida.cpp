/*
 * Adds a reason to ListaMotivosSalida through EscritorTabla, with the name stored as given.
 */
#include "records/CListaMotivosSalida.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

qint64 CListaMotivosSalida::Crear(db::Connection& c, const QString& nombre)
{
    return EscritorTabla::Insertar(c, QStringLiteral("ListaMotivosSalida"), {{QStringLiteral("NombreMotivo"), nombre}});
}
