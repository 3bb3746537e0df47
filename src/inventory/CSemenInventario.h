#pragma once

#include "inventory/FilasSemen.h"
#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

class CKardexInventario;

// One count of a straw sire's straws (InventarioSemen) on the caller's
// connection. The semen ledger names the sire by its animal number in
// IDElemento. Its stock on a day follows the supplies ledger's rule over the
// three semen tables (LibroSemen).
class CSemenInventario : public LibroSemen::Registro<CSemenInventario> {
public:
    explicit CSemenInventario(db::Connection& c);

    qint64 IDInventarioSemen = 0;
    QString Fecha;
    qint64 IDElemento = 0;
    qint64 Cantidad = 0;
    QString Observaciones;
    QString Modificado;
    QString Creado;
    QString GuidInventarioSemen;

    // Whole straws' worth in the accessors: setting stores the whole number,
    // reading rounds halves to even; a loaded fraction is written back as is.
    qint64 Valor() const;
    void setValor(qint64 valor) { m_valor = double(valor); }
    double ValorGuardado() const { return m_valor; }

    void Init(qint64 idInventarioSemen);
    // Deletes the semen count the supplies count mirrors, tombstone first;
    // true when it mirrors nothing.
    bool EliminarDesdeInventarioKardex(const CKardexInventario& inventario);
    bool Validar();

    // A month's closing on the semen ledger, inside the caller's transaction:
    // the next month's day-1 counts replaced by each sire's straws and value
    // on the month's last day. Throws db::Error.
    static void GenerarInventarioSiguiente(db::Connection& c, const QDate& primerDia);
    // Every count of the month that starts on `primerDia` goes, tombstones
    // first. Throws db::Error.
    static void EliminarMes(db::Connection& c, const QDate& primerDia);

    // The sire's straws on `dia`; 0 when the read failed.
    double ObtenerExistenciasSemenPorFecha(qint64 idSemen, const QDate& dia) const;

    // The rows of the semen window of this table, stamped and tombstoned by
    // the table writer.
    class Filas : public FilasSemen {
    public:
        Filas();
    };

private:
    friend LibroSemen::Registro<CSemenInventario>;
    static const LibroSemen::Columnas<CSemenInventario>& Columnas();
    static const FilaLibro::Tabla& Fila();
    // The stock queries log under the class's own name, the row's work
    // under the table's.
    static QString ModuloFiguras();

    double m_valor = 0;
};
