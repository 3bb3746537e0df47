#pragma once

#include "core/PropietarioFilas.h"

#include "inventory/ReglasKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The entry of one embryo (EmbrionKardexEntrada), linked to the supplies
// entry that mirrors it, on the caller's connection.
class CEmbrionKardexEntrada {
public:
    explicit CEmbrionKardexEntrada(db::Connection& c) : m_c(c) {}

    qint64 IDEmbrionKardexEntrada = 0;
    qint64 IDEmbrion = 0;
    qint64 IDKardexEntrada = 0;
    QString Fecha;
    double Valor = 0;
    qint64 IDMotivoEntrada = 0;
    QString Factura;
    QString Modificado;
    QString Creado;
    QString GuidEmbrionKardexEntrada;

    const QString& Error() const { return m_error; }
    db::Connection& conexion() const { return m_c; }

    void Init(qint64 id);
    void InitByIdKardex(qint64 idEntradaKardex);
    bool Guardar();
    bool EliminarDesdeEntradaKardex(qint64 idEntradaKardex);
    bool Validar();

    QDate ObtenerFechaCierre() const;
    bool EsModificable() const;
    ParKardex ObtenerValorYCantidadEntradasPorFecha(qint64 idEmbrion, const QDate& dia) const;

    // The rows of the embryo purchase grid: an embryo, a date not after today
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
