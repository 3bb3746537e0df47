/*
 * Refuses a grid row of ProgramacionToros whose IDHembra is NULL, not a number, zero or negative.
 */
#include "records/CProgramacionToros.h"

void CProgramacionToros::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    if (ValorFinal(c, fila, valores, QStringLiteral("IDHembra")).toLongLong() <= 0)
        Rechazar(QStringLiteral("Debe seleccionar la hembra."));
}
