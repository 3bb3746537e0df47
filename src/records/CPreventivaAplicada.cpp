/*
 * Writes and deletes rows of PreventivaAplicada through EscritorTabla, on the connection passed in
 * and with no transaction opened here. Inserts return the key that Guardar and BorrarFila later
 * take as `clave` to find the row by rowid. Grid rows are checked by Filas::Comprobar instead.
 */
#include "records/CPreventivaAplicada.h"

#include "core/db/Connection.h"

namespace {
const QString kTabla = QStringLiteral("PreventivaAplicada");
}

qint64 CPreventivaAplicada::Insertar(db::Connection& c, qint64 animal, qint64 tratamiento, const QDate& fecha, double valor,
                                     qint64 cuenta)
{
    return EscritorTabla::Insertar(c, kTabla,
                                   {{QStringLiteral("IDAnimal"), animal},
                                    {QStringLiteral("IDPreventiva"), tratamiento},
                                    {QStringLiteral("Fecha"), fecha},
                                    {QStringLiteral("Valor"), valor},
                                    {QStringLiteral("IDListaCuentasKardex"), cuenta}});
}

qint64 CPreventivaAplicada::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, kTabla, columnas);
}

qint64 CPreventivaAplicada::Guardar(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    // 0 stands for a row not stored yet, so it must never be passed for an existing one: that
    // would add a second row.
    if (clave == 0)
        return EscritorTabla::Insertar(c, kTabla, columnas);
    EscritorTabla::Actualizar(c, kTabla, columnas, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

void CPreventivaAplicada::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("rowid = ?"), {clave});
}

void CPreventivaAplicada::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The checks common to event rows come first; the treatment is looked at only if they do not
    // throw.
    FilasEvento::Comprobar(c, fila, valores);
    if (Numero(c, fila, valores, QStringLiteral("IDPreventiva")) <= 0)
        Rechazar(QStringLiteral("Debe seleccionar el tratamiento."));
}
