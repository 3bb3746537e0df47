#pragma once

#include <QString>

namespace db {
class Connection;
}

// One low-stock limit of a supply item (LimiteElemento). The rows come from
// the synchronisation; the notice only reads them.
class CLimiteElemento {
public:
    explicit CLimiteElemento(db::Connection& c) : m_c(c) {}

    qint64 IDLimiteElemento = 0;
    qint64 IDElemento = 0;
    double CantidadMinima = 0;
    QString Creado;
    QString Modificado;
    QString GuidLimiteElemento;

    void Init(qint64 idLimiteElemento);
    // Of the item's limits at or above `cantidad`, the lowest; nothing
    // loaded when none is reached.
    void ObtenerLimiteMayorOIgual(qint64 idElemento, double cantidad);
    bool Guardar();

private:
    // A failed read reports under the operation that asked for it.
    void Cargar(const QString& procedimiento, const QString& sql, const QVariantList& p);

    db::Connection& m_c;
};
