/*
 * Saves and deletes the rows of one table for a grid. The three recordset methods first check the
 * table name, then run Guardar or Eliminar inside comoDueno, which turns a refusal by one of the
 * file's own rules into an owner's refusal. Guardar and Eliminar call the overridable checks
 * before they write, so a check that throws leaves the row as it was.
 */
#include "core/PropietarioFilas.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

PropietarioFilas::PropietarioFilas(QString tabla) : m_tabla(std::move(tabla)) {}

void PropietarioFilas::Rechazar(const QString& mensaje)
{
    throw db::Error(db::err::kOwnerRefused, mensaje);
}

// Accepts every row unless a derived owner overrides it.
void PropietarioFilas::Comprobar(db::Connection&, std::optional<qint64>, const Valores&) {}

void PropietarioFilas::ComprobarEliminar(db::Connection&, qint64) {}

qint64 PropietarioFilas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    Comprobar(c, fila, valores);
    if (!fila)
        return EscritorTabla::Insertar(c, m_tabla, valores);
    // Without changed columns there is no UPDATE to build; the checks above have run, but whether
    // the row still exists is not tested.
    if (valores.empty())
        return *fila;
    // No row touched means that the rowid is gone, so the save must fail instead of seeming to
    // succeed.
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
    // A value about to be written wins over the stored one, even when it is null.
    for (const auto& par : valores)
        if (par.first.compare(columna, Qt::CaseInsensitive) == 0)
            return par.second;
    // A new row has nothing stored, and a column the table lacks gives null instead of an SQL
    // error.
    if (!fila || !c.columnNames(m_tabla).contains(columna, Qt::CaseInsensitive))
        return {};
    // SQL parameters cannot stand for names, so table and column are quoted into the text and only
    // the rowid is bound.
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

QString PropietarioFilas::MotivoRegla() const
{
    return QStringLiteral("Los datos de la fila no cumplen una regla que el archivo de la finca tiene para la tabla %1.")
        .arg(m_tabla);
}

namespace {

// The engine's number for a rule of the file (a check or a trigger) that
// refused the statement: the row's refusal is then the owner's.
constexpr long kReglaDelArchivo = 3317;

// The deduced return type lets one wrapper serve the insert, which returns a rowid, and the update
// and delete, which return nothing.
template <typename F>
auto comoDueno(const PropietarioFilas& dueno, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const db::Error& e) {
        // Other errors travel on unchanged, with their own number and description.
        if (e.number != kReglaDelArchivo)
            throw;
        // MotivoRegla is virtual, so a derived owner can word the refusal; the SQLite code and the
        // engine's number go along with it.
        throw db::Error(db::err::kOwnerRefused, dueno.MotivoRegla(), e.sqliteCode, e.number);
    }
}

}  // namespace

qint64 PropietarioFilas::insertRow(db::Connection& c, const QString& table, const Values& values)
{
    exigirTabla(table);
    return comoDueno(*this, [&] { return Guardar(c, std::nullopt, values); });
}

void PropietarioFilas::updateRow(db::Connection& c, const QString& table, qint64 rowid, const Values& changes)
{
    exigirTabla(table);
    comoDueno(*this, [&] { Guardar(c, rowid, changes); });
}

void PropietarioFilas::deleteRow(db::Connection& c, const QString& table, qint64 rowid)
{
    exigirTabla(table);
    comoDueno(*this, [&] { Eliminar(c, rowid); });
}
