/*
 * Inserts, updates and deletes rows of one table through EscritorTabla, addressing existing rows
 * by rowid on the connection the caller passes in.
 */
#include "records/CPerimetroEscrotal.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("PEscrotal");
}

qint64 CPerimetroEscrotal::Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double perimetro)
{
    const EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal},
                                   {QStringLiteral("Fecha"), fecha},
                                   {QStringLiteral("PEscrotal"), perimetro}};
    // Key 0 stands for a row not stored yet; with another key the row is updated and the same key
    // handed back.
    if (clave == 0)
        return EscritorTabla::Insertar(c, kTabla, v);
    EscritorTabla::Actualizar(c, kTabla, v, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CPerimetroEscrotal::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ?"), {clave});
}

qint64 CPerimetroEscrotal::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}
