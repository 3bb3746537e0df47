/*
 * Keeps the synchronisation dates and version of a table in DatosCentralizacion, found by the
 * table's name. An object is filled by Init, changed through its setters and written back by
 * Guardar, with errors going to the handler. The static methods work directly on the caller's
 * connection, load no object and let errors through to the caller.
 */
#include "CDatosCentralizacion.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace {
const QString kModulo = QStringLiteral("CDatosCentralizacion");
}

CDatosCentralizacion::CDatosCentralizacion() = default;

CDatosCentralizacion::CDatosCentralizacion(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

std::shared_ptr<db::Connection> CDatosCentralizacion::conexion() const
{
    // The farm's connection is asked for on each call and not stored, so an object built without
    // one follows whichever farm is open at that moment.
    return m_conexion ? m_conexion : basFunciones::ConexionFinca();
}

void CDatosCentralizacion::Init(const QString& nombreTabla)
{
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT IDDatosCentralizacion, NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                           "VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = ?"));
        st.bind(1, nombreTabla);
        // With no row m_id stays as it was, 0 on a new object, and so does the name: a caller that
        // wants to add the row must set NombreTabla before Guardar.
        if (!st.next())
            return;
        m_id = long(st.value(0).toLongLong());
        m_nombre = st.value(1).toString();
        m_ultimoEnvio = db::toDateTime(st.value(2));
        m_ultimaDescarga = db::toDateTime(st.value(3));
        m_version = st.value(4).isNull() ? 0 : qint32(st.value(4).toLongLong());
    });
}

bool CDatosCentralizacion::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        // An invalid date is stored as NULL, which keeps "no date" distinct from a real one.
        const QVariant envio = m_ultimoEnvio.isValid() ? QVariant(m_ultimoEnvio) : QVariant();
        const QVariant descarga = m_ultimaDescarga.isValid() ? QVariant(m_ultimaDescarga) : QVariant();
        db::Transaction t(c);
        // The row is matched by m_nombre, not by m_id. Zero updated rows means there is none yet,
        // and only then is one inserted, inside the same transaction.
        if (c->execute(QStringLiteral("UPDATE DatosCentralizacion SET FechaUltimoEnvio = ?, FechaUltimaDescarga = ?, "
                                      "VersionUltimaDescarga = ? WHERE NombreTabla = ?"),
                       {envio, descarga, m_version, m_nombre})
            == 0) {
            c->execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, "
                                      "FechaUltimaDescarga, VersionUltimaDescarga) VALUES (?, ?, ?, ?)"),
                       {m_nombre, envio, descarga, m_version});
        }
        // The id is read back by name because the row may be new or may never have been loaded
        // through Init.
        m_id = long(c->scalar(QStringLiteral("SELECT IDDatosCentralizacion FROM DatosCentralizacion WHERE NombreTabla = ?"),
                              {m_nombre})
                         .toLongLong());
        t.commit();
    });
}

void CDatosCentralizacion::Asegurar(db::Connection& c, const QString& nombreTabla)
{
    // Check and insert are one statement, so an existing row keeps its dates. The name is bound
    // twice, once as the value and once for the check.
    c.execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, VersionUltimaDescarga) "
                             "SELECT ?, ?, 0 WHERE NOT EXISTS "
                             "(SELECT 1 FROM DatosCentralizacion WHERE NombreTabla = ?)"),
              {nombreTabla, QDate(1800, 1, 1), nombreTabla});
}

qint64 CDatosCentralizacion::SincronizarDesde(db::Connection& c, const QDateTime& desde)
{
    // There is no WHERE, so every row moves to the same date; the result is the number of rows
    // changed.
    return c.execute(QStringLiteral("UPDATE DatosCentralizacion SET FechaUltimoEnvio = ?"), {desde});
}

void CDatosCentralizacion::BorrarTodo(db::Connection& c)
{
    // Erasing the bookkeeping is the point: no tombstones for these rows.
    c.execute(QStringLiteral("SAVEPOINT borrar_centralizacion"));
    // A savepoint also works inside a transaction the caller already has open. ROLLBACK TO undoes
    // the deletes but leaves the savepoint standing, hence the RELEASE after it. RegistroEliminado
    // is emptied second, so a tombstone written during the first delete would go too.
    try {
        c.execute(QStringLiteral("DELETE FROM DatosCentralizacion"));
        c.execute(QStringLiteral("DELETE FROM RegistroEliminado"));
        c.execute(QStringLiteral("RELEASE borrar_centralizacion"));
    } catch (...) {
        c.execute(QStringLiteral("ROLLBACK TO borrar_centralizacion"));
        c.execute(QStringLiteral("RELEASE borrar_centralizacion"));
        throw;
    }
}

void CDatosCentralizacion::BorrarLapidas(db::Connection& c, const QList<qint64>& filas)
{
    // No transaction is opened here: if one delete fails, the earlier ones stand unless the caller
    // rolls back. An empty list does nothing.
    for (qint64 fila : filas)
        c.execute(QStringLiteral("DELETE FROM RegistroEliminado WHERE rowid = ?"), {fila});
}
