#pragma once

#include "inventory/LibroKardex.h"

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
    bool Guardar();
    bool Eliminar(qint64 idInventarioKardex);
    bool EliminarDesdeInventarioSemen(qint64 idInventarioSemen);

    // One supply item per straw sire, prefix + name, where no item has that
    // text yet (any case, blanks trimmed); with its treatment twin. False
    // after a failure (nothing written).
    bool ActualizarListaElementosConSemen(const QString& prefijo);

    // The item's count day on `dia` in the short date form, empty without a count.
    QString ObtenerFechaInventarioPorElemento(qint64 idElemento, const QDate& dia) const;

private:
    friend LibroInsumos::Registro<CKardexInventario>;
    static const LibroInsumos::Columnas<CKardexInventario>& Columnas();
    static const FilaLibro::Tabla& Fila();
};
