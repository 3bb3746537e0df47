#pragma once

#include <QString>

namespace db {
class Connection;
}

// One embryo of the embryo ledger (Embrion) on the caller's connection. With
// embryos kept in the supplies ledger it has the supply item "Embrion_" +
// its name. It may go only while no count, entry or exit names it.
class CEmbrion {
public:
    explicit CEmbrion(db::Connection& c) : m_c(c) {}

    qint64 IDEmbrion = 0;
    QString Nombre;
    qint64 IdPadre = 0;
    qint64 IdMadre = 0;
    qint64 IDProveedor = 0;
    qint64 IDElemento = 0;
    QString Modificado;
    QString Creado;
    QString GuidEmbrion;

    const QString& Error() const { return m_error; }
    db::Connection& conexion() const { return m_c; }

    void Init(qint64 idEmbrion);
    // By name, any case.
    void InitByNombre(const QString& nombre);
    bool Guardar();
    bool Validar();
    // Whether the embryo an item text names ("Embrion_" + name) may go.
    bool ValidarEliminar(const QString& descripcionElemento);
    // Without ledger rows: the embryo and its supply item go, tombstones
    // first; with them nothing is deleted. False only after a failure.
    bool EliminarUnico(qint64 idEmbrion);
    // The embryo an item text names; its item is the caller's.
    bool EliminarByNombre(const QString& descripcionElemento);
    bool Eliminar(qint64 idEmbrion);
    qint64 ObtenerIDEmbrion(const QString& nombre);

    // Whether any count, entry or exit names the embryo.
    static bool TieneMovimientos(db::Connection& c, qint64 idEmbrion);
    // The embryo name an item text stands for: the text without its
    // "Embrion_" anywhere removed; empty when the text does not hold it.
    static QString NombreDeElemento(const QString& descripcionElemento);

private:
    // The first row where `donde` holds; a failure is trapped under the
    // loader that asked (`procedimiento`).
    bool Cargar(const QString& procedimiento, const QString& donde, const QVariant& valor);
    // The embryo's row, its tombstone first; a failure is told under `procedimiento`.
    bool borrar(const QString& procedimiento, qint64 idEmbrion);

    db::Connection& m_c;
    QString m_error;
};
