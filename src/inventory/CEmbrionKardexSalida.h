#pragma once

#include "core/PropietarioFilas.h"

#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

class CKardexSalida;

// The one exit of an embryo (EmbrionKardexSalida), linked to the supplies
// exit that mirrors it, and the checks the embryo ledger makes on exits: an
// embryo leaves once, after its latest count or entry. The embryo ledger's
// exit (LibroEmbriones).
class CEmbrionKardexSalida : public LibroEmbriones::Registro<CEmbrionKardexSalida> {
public:
    explicit CEmbrionKardexSalida(db::Connection& c) : Registro(c) {}

    qint64 IDEmbrionKardexSalida = 0;
    qint64 IDEmbrion = 0;
    qint64 IDKardexSalida = 0;
    QString Fecha;
    double Valor = 0;
    qint64 IDMotivoSalida = 0;
    qint64 IDCuentaKardex = 0;
    QString Modificado;
    QString Creado;
    QString GuidEmbrionKardexSalida;

    void Init(qint64 id);
    bool Validar();
    // False when the embryo already has an exit (the row being changed too).
    bool ValidarEmbrionUsado(qint64 idEmbrion);
    // Available when the count recorded last, else the entry recorded last,
    // is dated strictly before the exit day.
    bool ValidarSalidaEmbrionEnFecha(qint64 idEmbrion, const QDate& fecha);
    // Before a count or an entry goes: false when the embryo has an exit.
    bool ValidarEmbrionConSalida(qint64 idEmbrion);
    bool ValidarEmbrionConSalidaDesdeEntradaKardex(qint64 idEntradaKardex);
    bool ValidarEmbrionConSalidaDesdeInventarioKardex(qint64 idInventarioKardex);
    // The embryo exits the supplies exit mirrors, tombstones first.
    bool EliminarDesdeSalidaKardex(const CKardexSalida& salida);

    // The rows of the embryo exit grid: an embryo and a date not after
    // today; an embryo leaves once.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    friend LibroEmbriones::Registro<CEmbrionKardexSalida>;
    static const LibroEmbriones::Columnas<CEmbrionKardexSalida>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
