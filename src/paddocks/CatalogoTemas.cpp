#include "paddocks/CatalogoTemas.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <limits>

namespace CatalogoTemas {

namespace {
qint32 clave(qint64 id)
{
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Desbordamiento: el número %1 no es válido.").arg(id));
    return qint32(id);
}
}  // namespace

Nuevo AgregarTema(db::Connection& c, const QString& nombre)
{
    db::Transaction t(c.shared_from_this());
    // The name columns' collation ignores case and accents.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM ListaTemas WHERE Descripcion = ? LIMIT 1"), {nombre}).isNull())
        return {0, true};
    const qint32 id = clave(EscritorTabla::Insertar(c, QStringLiteral("ListaTemas"), {{QStringLiteral("Descripcion"), nombre}}));
    t.commit();
    return {id, false};
}

Nuevo AgregarAnotacion(db::Connection& c, qint32 tema, const QString& nombre)
{
    db::Transaction t(c.shared_from_this());
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Anotacion WHERE IDListaTemas = ? AND Descripcion = ? LIMIT 1"), {tema, nombre})
             .isNull())
        return {0, true};
    const qint32 id = clave(EscritorTabla::Insertar(
        c, QStringLiteral("Anotacion"), {{QStringLiteral("IDListaTemas"), tema}, {QStringLiteral("Descripcion"), nombre}}));
    t.commit();
    return {id, false};
}

qint64 EliminarAnotacion(db::Connection& c, qint32 anotacion)
{
    return EscritorTabla::Borrar(c, QStringLiteral("Anotacion"), QStringLiteral("IDAnotacion = ?"), {anotacion});
}

qint64 EliminarTema(db::Connection& c, qint32 tema)
{
    db::Transaction t(c.shared_from_this());
    EscritorTabla::Borrar(c, QStringLiteral("Anotacion"), QStringLiteral("IDListaTemas = ?"), {tema});
    const qint64 n = EscritorTabla::Borrar(c, QStringLiteral("ListaTemas"), QStringLiteral("IDListaTemas = ?"), {tema});
    t.commit();
    return n;
}

}  // namespace CatalogoTemas
