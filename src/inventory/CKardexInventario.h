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

// One stock count (InventarioKardex): the opening stock of an item on a day,
// with its total value, on the caller's connection; the supplies ledger's
// count (LibroInsumos).
class CKardexInventario : public LibroInsumos::Registro<CKardexInventario> {
public:
    explicit CKardexInventario(db::Connection& c);

    qint64 IDInventarioKardex = 0;
    qint64 IDElemento = 0;
    qint64 IDInventarioSemen = 0;
    QString Fecha;
    double Cantidad = 0;
    double Valor = 0;
    QString Observaciones;
    QString Usuario;
    QString Modificado;
    QString Creado;
    QString GuidKardexInventario;

    void Init(qint64 idInventarioKardex);
    void InitByIDInventarioSemen(qint64 idInventarioSemen);
    bool Validar(std::shared_ptr<CLoginInterno>& login);
    bool EliminarDesdeInventarioSemen(qint64 idInventarioSemen);

    // One supply item per straw sire, prefix + name, where no item has that
    // text yet (any case, blanks trimmed); with its treatment twin. False
    // after a failure (nothing written).
    bool ActualizarListaElementosConSemen(const QString& prefijo);

    // Closes month `mes` of `anio` by the next month's day-1 counts of the
    // supplies, semen and embryo ledgers: each item with a row in the month
    // carries its stock and value on the month's last day; the day-1 counts
    // there were are replaced, later ones kept. One transaction. False, with
    // Error, for a month whose next one starts after today or after a
    // failure (nothing written).
    bool GenerarCosteo(int anio, int mes);
    // Every count of the latest supplies count month goes from the three
    // ledgers, reopening the month before. One transaction; true with
    // nothing to undo.
    bool EliminarUltimoCosteo();
    // The month's supply exits valued at its unit value (LibroInsumos'
    // counts and entries of the month). One transaction.
    bool CostearSalidas(int anio, int mes);

    // The item's count day on `dia` in the short date form, empty without a count.
    QString ObtenerFechaInventarioPorElemento(qint64 idElemento, const QDate& dia) const;

    // The rows of the stock-count window: stamped by the table writer; a
    // sire's semen count mirrored; a row that goes takes its semen and embryo
    // counts first, and a "No" to going on refuses the whole delete.
    class Filas : public PropietarioFilas {
    public:
        Filas();
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
        void Eliminar(db::Connection& c, qint64 fila) override;
    };

private:
    void GenerarInventarioKardexSiguiente(const QDate& primerDia);

    friend LibroInsumos::Registro<CKardexInventario>;
    static const LibroInsumos::Columnas<CKardexInventario>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
