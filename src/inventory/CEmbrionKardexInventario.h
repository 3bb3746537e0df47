#pragma once

#include "core/PropietarioFilas.h"

#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// One count of one embryo (EmbrionKardexInventario), linked to the supplies
// count that mirrors it, on the caller's connection; the embryo ledger's
// count (LibroEmbriones).
class CEmbrionKardexInventario : public LibroEmbriones::Registro<CEmbrionKardexInventario> {
public:
    explicit CEmbrionKardexInventario(db::Connection& c) : Registro(c) {}

    qint64 IDEmbrionKardexInventario = 0;
    qint64 IDEmbrion = 0;
    qint64 IDKardexInventario = 0;
    QString Fecha;
    double Valor = 0;
    QString Modificado;
    QString Creado;
    QString GuidEmbrionKardexInventario;

    void Init(qint64 id);
    void InitByIDEmbrion(qint64 idEmbrion);
    void InitByIdKardex(qint64 idInventarioKardex);
    // The embryo counts the supplies count mirrors go (tombstones first), then
    // the embryo with its item when nothing else names it.
    bool EliminarDesdeInventarioKardex(qint64 idInventarioKardex);
    bool Validar();

    // The rows of the embryo count grid: an embryo, a date not after today
    // and a value above zero (the embryo and the supply mirror are written
    // first, in the row's transaction).
    // A month's closing on the embryo ledger, inside the caller's transaction
    // and after the supplies step: the next month's day-1 counts replaced by
    // one per embryo still worth something on the month's last day, linked to
    // its supply item's day-1 count. Throws db::Error.
    static void GenerarInventarioSiguiente(db::Connection& c, const QDate& primerDia);
    // Every count of the month that starts on `primerDia` goes, tombstones
    // first. Throws db::Error.
    static void EliminarMes(db::Connection& c, const QDate& primerDia);

    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    friend LibroEmbriones::Registro<CEmbrionKardexInventario>;
    static const LibroEmbriones::Columnas<CEmbrionKardexInventario>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
