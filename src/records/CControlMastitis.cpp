/*
 * Checks one grid row of the mastitis test, first against the shared event rules, then for each
 * half's score, with 0 and 10 both accepted.
 */
#include "records/CControlMastitis.h"

void CControlMastitis::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    FilasEvento::Comprobar(c, fila, valores);
    for (const QString& mitad : {QStringLiteral("Izquierdo"), QStringLiteral("Derecho")}) {
        const double n = Numero(c, fila, valores, mitad);
        if (n < 0 || n > 10)
            Rechazar(QStringLiteral("La prueba de mastitis de cada mitad va de 0 a 10."));
    }
}
