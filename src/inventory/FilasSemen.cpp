/*
 * Turns away a semen row whose sire or straw count breaks the ledger's rule, testing the values
 * the row would end up with.
 */
#include "inventory/FilasSemen.h"

#include "core/db/Connection.h"

#include <cmath>

void FilasSemen::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Without fila both checks run; with one, a check runs only when its own column is being
    // written.
    if (!fila || Escribe(valores, QStringLiteral("IDElemento"))) {
        const QVariant toro = ValorFinal(c, fila, valores, QStringLiteral("IDElemento"));
        const bool esPajilla =
            !toro.isNull()
            && c.scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal = ? AND EsPajilla <> 0"), {toro})
                       .toLongLong()
                   > 0;
        if (!esPajilla)
            Rechazar(QStringLiteral("Debe relacionar algún elemento en la transacción."));
    }
    if (!fila || Escribe(valores, QStringLiteral("Cantidad"))) {
        const QVariant q = ValorFinal(c, fila, valores, QStringLiteral("Cantidad"));
        bool ok = false;
        const double v = q.toDouble(&ok);
        // floor(v) != v turns away 2.5, while 0 and 3 pass.
        if (q.isNull() || !ok || v < 0 || std::floor(v) != v)
            Rechazar(QStringLiteral("Cantidad no válida."));
    }
}
