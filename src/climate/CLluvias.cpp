/*
 * Supplies the queries for the rain grids and checks a row before it is saved, so that no second
 * record gets the date of an existing one.
 */
#include "climate/CLluvias.h"

#include "core/db/Connection.h"

namespace {

const QString kColumnas = QStringLiteral("SELECT Fecha, Cantidad, GuidLluviaRegistro FROM Lluvias ");

}  // namespace

CLluvias::Consulta CLluvias::DelPeriodo(const QDate& inicio, const QDate& fin)
{
    // date(): a stored time of day keeps the last day inside the period.
    return {kColumnas + QStringLiteral("WHERE date(Fecha) BETWEEN date(?) AND date(?) ORDER BY Fecha DESC"),
            {inicio, fin}};
}

CLluvias::Consulta CLluvias::Ninguna()
{
    // The condition is never true, so the grid gets its columns but no rows.
    return {kColumnas + QStringLiteral("WHERE 1 = 2"), {}};
}

void CLluvias::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant fecha = ValorFinal(c, fila, valores, QStringLiteral("Fecha"));
    if (fecha.isNull() || !fecha.toDate().isValid())
        Rechazar(QStringLiteral("Debe ingresar la fecha de la lluvia."));
    // A save that leaves the date alone skips the search, so the amount can be corrected even on a
    // row whose date is already repeated.
    if (!Escribe(valores, QStringLiteral("Fecha")))
        return;
    // The row being edited must not count as its own duplicate; a new row has no rowid yet and
    // passes -1 instead.
    const QVariant otra = c.scalar(QStringLiteral("SELECT count(*) FROM Lluvias WHERE date(Fecha) = date(?) AND rowid <> ?"),
                                   {fecha.toDate(), fila.value_or(-1)});
    if (otra.toLongLong() > 0)
        Rechazar(kFechaRepetida);
}
