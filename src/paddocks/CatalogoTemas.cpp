#include "paddocks/CatalogoTemas.h"

#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <limits>

namespace CatalogoTemas {

namespace {
// One rename rule for both tables: the blanks at the ends taken off (a tab
// is no blank); a blank or unchanged name keeps the row as it was; no other
// row's name is looked at. `escribir` is set when the row should take
// r.nombre.
Renombre comprobar(db::Connection& c, const QString& tabla, const QString& columnaClave, qint32 id,
                   const QString& nombre, bool& escribir)
{
    escribir = false;
    const QVariant actual =
        c.scalar(QStringLiteral("SELECT Descripcion FROM %1 WHERE %2 = ?").arg(tabla, columnaClave), {id});
    Renombre r{false, actual.toString()};
    const QString limpio = basFunciones::Trim(nombre);
    if (!actual.isValid() || limpio.isEmpty() || limpio == actual.toString())
        return r;
    escribir = true;
    r.nombre = limpio;
    return r;
}

qint32 clave(qint64 id)
{
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Desbordamiento: el número %1 no es válido.").arg(id));
    return qint32(id);
}
}  // namespace

Nuevo AgregarTema(db::Connection& c, const QString& nombre)
{
    // Stored as typed; only an empty name adds nothing.
    if (nombre.isEmpty())
        return {};
    db::Transaction t(c.shared_from_this());
    // Letter case aside, accents and blanks counting (the column's own
    // collation would ignore accents too).
    if (!c.scalar(QStringLiteral("SELECT 1 FROM ListaTemas WHERE UCase(Descripcion) = UCase(?) COLLATE BINARY LIMIT 1"), {nombre})
             .isNull())
        return {0, true};
    const qint32 id = clave(EscritorTabla::Insertar(c, QStringLiteral("ListaTemas"), {{QStringLiteral("Descripcion"), nombre}}));
    t.commit();
    return {id, false};
}

Nuevo AgregarAnotacion(db::Connection& c, qint32 tema, const QString& nombre)
{
    if (nombre.isEmpty())
        return {};
    db::Transaction t(c.shared_from_this());
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Anotacion WHERE IDListaTemas = ? AND UCase(Descripcion) = UCase(?) COLLATE BINARY "
                                 "LIMIT 1"),
                  {tema, nombre})
             .isNull())
        return {0, true};
    // A new note has an empty text, not a missing one.
    const qint32 id = clave(EscritorTabla::Insertar(c, QStringLiteral("Anotacion"),
                                                    {{QStringLiteral("IDListaTemas"), tema},
                                                     {QStringLiteral("Descripcion"), nombre},
                                                     {QStringLiteral("Texto"), QStringLiteral("")}}));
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

Renombre RenombrarTema(db::Connection& c, qint32 tema, const QString& nombre)
{
    db::Transaction t(c.shared_from_this());
    bool escribir = false;
    Renombre r = comprobar(c, QStringLiteral("ListaTemas"), QStringLiteral("IDListaTemas"), tema, nombre, escribir);
    if (!escribir)
        return r;
    if (EscritorTabla::Actualizar(c, QStringLiteral("ListaTemas"), {{QStringLiteral("Descripcion"), r.nombre}},
                                  QStringLiteral("IDListaTemas = ?"), {tema}) != 1)
        return {false, QString()};
    t.commit();
    r.escrito = true;
    return r;
}

Renombre RenombrarAnotacion(db::Connection& c, qint32 anotacion, const QString& nombre)
{
    db::Transaction t(c.shared_from_this());
    bool escribir = false;
    Renombre r = comprobar(c, QStringLiteral("Anotacion"), QStringLiteral("IDAnotacion"), anotacion, nombre, escribir);
    if (!escribir)
        return r;
    if (EscritorTabla::Actualizar(c, QStringLiteral("Anotacion"), {{QStringLiteral("Descripcion"), r.nombre}},
                                  QStringLiteral("IDAnotacion = ?"), {anotacion}) != 1)
        return {false, QString()};
    t.commit();
    r.escrito = true;
    return r;
}

bool ExisteAnotacion(db::Connection& c, qint32 anotacion)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT 1 FROM Anotacion WHERE IDAnotacion = ?"));
    st.bind(1, anotacion);
    return st.next();
}

bool GuardarTexto(db::Connection& c, qint32 anotacion, const QString& texto)
{
    return EscritorTabla::Actualizar(c, QStringLiteral("Anotacion"), {{QStringLiteral("Texto"), texto}},
                                     QStringLiteral("IDAnotacion = ?"), {anotacion}) == 1;
}

}  // namespace CatalogoTemas
