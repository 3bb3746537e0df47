#pragma once

#include "inventory/LibroKardex.h"

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>

#include <memory>

class CLoginInterno;

namespace db {
class Connection;
}

// One supply entry (EntradasKardex): a quantity of an item received on a day,
// with its total value, on the caller's connection; the supplies ledger's
// entry (LibroInsumos).
class CKardexEntrada : public LibroInsumos::Registro<CKardexEntrada> {
public:
    explicit CKardexEntrada(db::Connection& c);

    qint64 IDEntradaKardex = 0;
    qint64 IDElemento = 0;
    QString Fecha;
    QString Proveedor;
    double Cantidad = 0;
    double Valor = 0;
    qint64 Restante = 0;
    QString Factura;
    qint64 IDMotivoCompraKardex = 0;  // 0: none, stored as Null
    qint64 IDProveedor = 0;
    qint64 IDEntradaSemen = 0;
    QString Usuario;
    QString Modificado;
    QString Creado;
    QString GuidKardexEntrada;

    void Init(qint64 idEntradaKardex);
    void InitByIDEntradaSemen(qint64 idEntradaSemen);
    bool Validar(std::shared_ptr<CLoginInterno>& login);
    bool EliminarDesdeEntradaSemen(qint64 idEntradaSemen);
    // An entry from ids, refused (false, Error) in a closed month.
    bool CrearEntradaKardexDesdeElementos(qint64 idElemento, const QString& fecha, const QString& proveedor,
                                          double valor, qint64 idMotivoCompra, double cantidad, qint64 idProveedor,
                                          const QString& usuario);

    // An entry named by texts, on this record's connection (another farm's
    // file for a transfer): the item, the supplier (`origen`) and the
    // purchase reason are found or created, then the entry is made. One
    // transaction: a refusal (closed month) or a failure leaves nothing.
    bool CrearEntradaKardexDesdeElementosPorDescripcion(const QString& elemento, const QString& fecha,
                                                        const QString& origen, double valor,
                                                        const QString& motivoCompra, double cantidad,
                                                        const QString& usuario);

    // The rows of the entries window: stamped by the table writer; a sire's
    // semen entry mirrored (and kept in step on later saves); a row that goes
    // takes its semen and embryo entries first, and a "No" to going on after
    // a failed one refuses the delete, so the grid's transaction undoes it all.
    class Filas : public PropietarioFilas {
    public:
        Filas();
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
        void Eliminar(db::Connection& c, qint64 fila) override;
    };

private:
    friend LibroInsumos::Registro<CKardexEntrada>;
    static const LibroInsumos::Columnas<CKardexEntrada>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
