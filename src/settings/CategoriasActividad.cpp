/*
 * Keeps the link between animal categories and economic activities and supplies the node keys for
 * showing it as a tree. Completar gives unlinked categories a row with activity -1, which Asignar
 * needs, since it updates an existing row and does not create one. The key functions encode the
 * same numbers as text and read them back, with -1 again standing for no activity.
 */
#include "settings/CategoriasActividad.h"

#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("CategoriasActividad");
}

qint64 CategoriasActividad::Completar(db::Connection& c)
{
    // The missing numbers are collected first and the inner block ends the query before any
    // insert, so the table is not changed while it is being read.
    QList<qint64> faltan;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT c.IDCategoria FROM Categorias c WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM CategoriasActividad ca WHERE ca.IDCategoria = c.IDCategoria) "
                                                    "ORDER BY c.IDCategoria"));
        while (st.next())
            faltan << st.value(0).toLongLong();
    }
    for (qint64 id : faltan)
        EscritorTabla::Insertar(c, kTabla, {{QStringLiteral("IDActividad"), -1}, {QStringLiteral("IDCategoria"), id}});
    return faltan.size();
}

QList<CategoriasActividad::Asignacion> CategoriasActividad::Asignaciones(db::Connection& c)
{
    QList<Asignacion> filas;
    // The left join keeps rows whose category is gone; their name comes back NULL, which sets
    // `sinNombre`. A NULL activity is returned as -1, with `sinActividad` telling it from a stored
    // -1.
    db::Statement st = c.prepare(QStringLiteral("SELECT ca.IDActividad, ca.IDCategoria, c.Nombre FROM CategoriasActividad ca "
                                                "LEFT JOIN Categorias c ON c.IDCategoria = ca.IDCategoria ORDER BY ca.IDCategoria, ca.rowid"));
    while (st.next())
        filas.append({st.value(0).isNull() ? -1 : st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString(),
                      st.value(2).isNull(), st.value(0).isNull()});
    return filas;
}

QList<CategoriasActividad::Actividad> CategoriasActividad::Actividades(db::Connection& c)
{
    QList<Actividad> lista;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDActividad, Descripcion FROM ListaActividades ORDER BY IDActividad"));
    while (st.next())
        lista.append({st.value(0).toLongLong(), st.value(1).toString()});
    return lista;
}

qint64 CategoriasActividad::Asignar(db::Connection& c, qint64 categoria, qint64 actividad)
{
    // One row per category: the first one found is the category's.
    const QVariant fila = c.scalar(QStringLiteral("SELECT rowid FROM CategoriasActividad WHERE IDCategoria = ? ORDER BY rowid LIMIT 1"),
                                   {categoria});
    // NULL here means that the category has no row, so nothing is updated.
    if (fila.isNull())
        return 0;
    return EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDActividad"), actividad}, {QStringLiteral("Modificado"), Reloj::Ahora()}},
                                     QStringLiteral("rowid = ?"), {fila});
}

QString CategoriasActividad::ClaveActividad(qint64 actividad)
{
    return QStringLiteral("A%1").arg(actividad);
}

QString CategoriasActividad::ClaveCategoria(qint64 actividad, qint64 categoria)
{
    // Activity 3 and category 12 give "A3C12"; activity -1 gives "C12", from which
    // ActividadDeClave reads -1 again.
    return actividad < 0 ? QStringLiteral("C%1").arg(categoria) : QStringLiteral("A%1C%2").arg(actividad).arg(categoria);
}

qint64 CategoriasActividad::CategoriaDeClave(const QString& clave)
{
    const qsizetype i = clave.indexOf(u'C');
    bool ok = false;
    // Without a "C", `ok` stays false, so an activity key such as "A3" answers -1 rather than 0.
    const qint64 n = i < 0 ? 0 : clave.mid(i + 1).toLongLong(&ok);
    return ok ? n : -1;
}

qint64 CategoriasActividad::ActividadDeClave(const QString& clave)
{
    if (!clave.startsWith(u'A'))
        return -1;
    const qsizetype fin = clave.indexOf(u'C');
    bool ok = false;
    // The length `fin - 1` leaves out both letters: in "A3C12" the "C" is at 2, so one character,
    // "3", is read.
    const qint64 n = clave.mid(1, fin < 0 ? -1 : fin - 1).toLongLong(&ok);
    return ok ? n : -1;
}
