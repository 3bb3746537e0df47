/*
 * Adds an origin to ListaOrigen through EscritorTabla, without looking for an equal description.
 */
#include "records/CListaOrigen.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

qint64 CListaOrigen::Crear(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, QStringLiteral("ListaOrigen"), {{QStringLiteral("Descripcion"), descripcion}});
}
