/*
 * Writes the Lana table through EscritorTabla on the caller's connection: whole clips, corrections
 * of some columns, and deletions. Rows are picked by rowid, and the grid owner's check refuses a
 * clip without kilos.
 */
#include "records/CLana.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("Lana");
}

qint64 CLana::Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double kilos)
{
    const EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal},
                                   {QStringLiteral("Fecha"), fecha},
                                   {QStringLiteral("LanaKilos"), kilos}};
    if (clave == 0)
        return EscritorTabla::Insertar(c, kTabla, v);
    // The key is answered as it came in; the update's outcome is not looked at here.
    EscritorTabla::Actualizar(c, kTabla, v, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CLana::Corregir(db::Connection& c, qint64 clave, qint64 idAnimal, const EscritorTabla::Valores& columnas)
{
    // Both conditions must hold, so a key that belongs to another animal's clip changes nothing.
    EscritorTabla::Actualizar(c, kTabla, columnas, QStringLiteral("rowid = ? AND IDAnimal = ?"), {clave, idAnimal});
}

void CLana::BorrarFila(db::Connection& c, qint64 clave, std::optional<qint64> idAnimal)
{
    if (idAnimal)
        EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ? AND IDAnimal = ?"), {clave, *idAnimal});
    else
        EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ?"), {clave});
}

void CLana::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The common event checks run first.
    FilasEvento::Comprobar(c, fila, valores);
    if (!(Numero(c, fila, valores, QStringLiteral("LanaKilos")) > 0))
        Rechazar(QStringLiteral("Los kilos de lana deben ser mayores a 0."));
}
