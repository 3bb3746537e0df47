/*
 * Adds a finding to ListaHallazgos through EscritorTabla, with its text and part stored as the
 * caller gives them.
 */
#include "records/CListaHallazgos.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

qint64 CListaHallazgos::Crear(db::Connection& c, const QString& descripcion, int parte)
{
    return EscritorTabla::Insertar(c, QStringLiteral("ListaHallazgos"),
                                   {{QStringLiteral("Descripcion"), descripcion}, {QStringLiteral("Parte"), parte}});
}
