#include "core/PropietarioFilas.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

PropietarioFilas::PropietarioFilas(QString tabla) : m_tabla(std::move(tabla)) {}

void PropietarioFilas::Rechazar(const QString& mensaje)
{
    throw db::Error(db::err::kOwnerRefused, mensaje);
}

void PropietarioFilas::Comprobar(db::Connection&, std::optional<qint64>, const Valores&) {}

void PropietarioFilas::ComprobarEliminar(db::Connection&, qint64) {}

qint64 PropietarioFilas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    Comprobar(c, fila, valores);
    if (!fila)
        return EscritorTabla::Insertar(c, m_tabla, valores);
    if (valores.empty())
        return *fila;
    if (EscritorTabla::Actualizar(c, m_tabla, valores, QStringLiteral("_rowid_ = ?"), {*fila}) == 0)
        throw db::makeError(db::err::kRecordDeleted);
    return *fila;
}

void PropietarioFilas::Eliminar(db::Connection& c, qint64 fila)
{
    ComprobarEliminar(c, fila);
    if (EscritorTabla::Borrar(c, m_tabla, QStringLiteral("_rowid_ = ?"), {fila}) == 0)
        throw db::makeError(db::err::kRecordDeleted);
}

bool PropietarioFilas::Escribe(const Valores& valores, const QString& columna)
{
    for (const auto& par : valores)
        if (par.first.compare(columna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant PropietarioFilas::ValorFinal(db::Connection& c, std::optional<qint64> fila, const Valores& valores,
                                      const QString& columna) const
{
    for (const auto& par : valores)
        if (par.first.compare(columna, Qt::CaseInsensitive) == 0)
            return par.second;
    if (!fila || !c.columnNames(m_tabla).contains(columna, Qt::CaseInsensitive))
        return {};
    return c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?")
                        .arg(db::quoteIdentifier(columna), db::quoteIdentifier(m_tabla)),
                    {*fila});
}

void PropietarioFilas::exigirTabla(const QString& tabla) const
{
    // A grid bound to the wrong owner must not write another table's rows.
    if (tabla.compare(m_tabla, Qt::CaseInsensitive) != 0)
        throw db::Error(db::err::kInvalidObject,
                        QStringLiteral("Las filas de '%1' no se guardan con el dueño de '%2'.").arg(tabla, m_tabla));
}

qint64 PropietarioFilas::insertRow(db::Connection& c, const QString& table, const Values& values)
{
    exigirTabla(table);
    return Guardar(c, std::nullopt, values);
}

void PropietarioFilas::updateRow(db::Connection& c, const QString& table, qint64 rowid, const Values& changes)
{
    exigirTabla(table);
    Guardar(c, rowid, changes);
}

void PropietarioFilas::deleteRow(db::Connection& c, const QString& table, qint64 rowid)
{
    exigirTabla(table);
    Eliminar(c, rowid);
}
