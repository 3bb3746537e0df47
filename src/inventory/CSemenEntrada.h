#pragma once

#include "inventory/FilasSemen.h"
#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

class CKardexEntrada;

// One entry of a straw sire's straws (EntradasSemen): straws received on a
// day with their total value, on the caller's connection; the semen ledger's
// entry (LibroSemen).
class CSemenEntrada : public LibroSemen::Registro<CSemenEntrada> {
public:
    explicit CSemenEntrada(db::Connection& c);

    qint64 IDEntradaSemen = 0;
    qint64 IDElemento = 0;
    QString Fecha;
    QString Factura;
    QString Proveedor;
    qint64 Cantidad = 0;
    double Valor = 0;
    qint64 Restante = 0;  // kept with the row; nothing computes it
    qint64 IDMotivoEntrada = 0;
    qint64 IDProveedor = 0;
    QString Modificado;
    QString Creado;
    QString GuidSemenEntrada;

    void Init(qint64 idEntradaSemen);
    bool EliminarDesdeEntradaKardex(const CKardexEntrada& entrada);
    bool Validar();

    // The rows of the semen window of this table, stamped and tombstoned by
    // the table writer.
    class Filas : public FilasSemen {
    public:
        Filas();
    };

private:
    friend LibroSemen::Registro<CSemenEntrada>;
    static const LibroSemen::Columnas<CSemenEntrada>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
