#pragma once

#include "core/EscritorTabla.h"
#include "core/db/RowOwner.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

// The rows of one table as its owner writes them for a grid (or any
// recordset handed to it): the farm side of db::RowOwner. A row is saved
// with Guardar (inserted without a row, else its changed columns updated)
// and removed with Eliminar, on the caller's connection, through
// EscritorTabla: the GUID, Creado and Modificado of a synchronised table
// stamped, the tombstone written before the delete.
//
// Each owner class gives its table one of these, next to it in its own
// library, overriding Comprobar with the owner's checks (or Guardar and
// Eliminar with its own writes). A refusal is a db::Error numbered
// db::err::kOwnerRefused whose description the grid shows as the row's
// error; nothing is written then.
class PropietarioFilas : public db::RowOwner {
public:
    using Valores = EscritorTabla::Valores;

    explicit PropietarioFilas(QString tabla);

    const QString& Tabla() const { return m_tabla; }

    // Inserts the row when there is no `fila`, else updates the columns of
    // `valores` in the row `fila`; returns the row's rowid. Throws db::Error
    // (3167 when the row is gone).
    virtual qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores);
    // Deletes the row `fila`, its tombstone first. Throws db::Error.
    virtual void Eliminar(db::Connection& c, qint64 fila);

    // A refusal with this description.
    [[noreturn]] static void Rechazar(const QString& mensaje);

    // Why a row was refused when a rule the farm file itself carries (a
    // check or a trigger of an older file) stopped the write: the grid shows
    // it as the owner's refusal instead of the engine's generic text.
    virtual QString MotivoRegla() const;

    // db::RowOwner: the recordset's writes, for this owner's table only.
    qint64 insertRow(db::Connection& c, const QString& table, const Values& values) final;
    void updateRow(db::Connection& c, const QString& table, qint64 rowid, const Values& changes) final;
    void deleteRow(db::Connection& c, const QString& table, qint64 rowid) final;

protected:
    // The owner's checks of a row about to be saved; throws (Rechazar) to
    // refuse. `valores` are the columns being written; ValorFinal gives any
    // column as the row will hold it.
    virtual void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores);
    // The owner's checks before a row is deleted; throws to refuse.
    virtual void ComprobarEliminar(db::Connection& c, qint64 fila);

    // The column as the saved row will hold it: its value in `valores`
    // when given, else the stored row's (null for a new row).
    QVariant ValorFinal(db::Connection& c, std::optional<qint64> fila, const Valores& valores,
                        const QString& columna) const;
    // Whether `valores` writes the column (any case).
    static bool Escribe(const Valores& valores, const QString& columna);

private:
    void exigirTabla(const QString& tabla) const;

    QString m_tabla;
};
