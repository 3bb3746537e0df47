#pragma once

#include "core/PropietarioFilas.h"

#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The entry of one embryo (EmbrionKardexEntrada), linked to the supplies
// entry that mirrors it, on the caller's connection; the embryo ledger's
// entry (LibroEmbriones).
class CEmbrionKardexEntrada : public LibroEmbriones::Registro<CEmbrionKardexEntrada> {
public:
    explicit CEmbrionKardexEntrada(db::Connection& c) : Registro(c) {}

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

    void Init(qint64 id);
    void InitByIdKardex(qint64 idEntradaKardex);
    bool EliminarDesdeEntradaKardex(qint64 idEntradaKardex);
    bool Validar();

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
    friend LibroEmbriones::Registro<CEmbrionKardexEntrada>;
    static const LibroEmbriones::Columnas<CEmbrionKardexEntrada>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
