#pragma once

#include "core/PropietarioFilas.h"

#include "inventory/ReglasKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// One count of one embryo (EmbrionKardexInventario), linked to the supplies
// count that mirrors it, on the caller's connection.
class CEmbrionKardexInventario {
public:
    explicit CEmbrionKardexInventario(db::Connection& c) : m_c(c) {}

    qint64 IDEmbrionKardexInventario = 0;
    qint64 IDEmbrion = 0;
    qint64 IDKardexInventario = 0;
    QString Fecha;
    double Valor = 0;
    QString Modificado;
    QString Creado;
    QString GuidEmbrionKardexInventario;

    const QString& Error() const { return m_error; }
    db::Connection& conexion() const { return m_c; }

    void Init(qint64 id);
    void InitByIDEmbrion(qint64 idEmbrion);
    void InitByIdKardex(qint64 idInventarioKardex);
    bool Guardar();
    // The embryo counts the supplies count mirrors go (tombstones first), then
    // the embryo with its item when nothing else names it.
    bool EliminarDesdeInventarioKardex(qint64 idInventarioKardex);
    bool Validar();

    QDate ObtenerFechaCierre() const;
    bool EsModificable() const;
    double ObtenerValorPonderadoEnFecha(qint64 idEmbrion, const QDate& dia) const;
    ParKardex ObtenerValorYCantidadInventarioPorFecha(qint64 idEmbrion, const QDate& dia) const;
    QString ObtenerFechaInventarioPorElemento(qint64 idEmbrion, const QDate& dia) const;

    // The rows of the embryo count grid: an embryo, a date not after today
    // and a value above zero (the embryo and the supply mirror are written
    // first, in the row's transaction).
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    void Cargar(const QString& donde, qint64 valor);

    db::Connection& m_c;
    QString m_error;
};
