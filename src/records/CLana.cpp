#include "records/CLana.h"

void CLana::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    FilasEvento::Comprobar(c, fila, valores);
    if (!(Numero(c, fila, valores, QStringLiteral("LanaKilos")) > 0))
        Rechazar(QStringLiteral("Los kilos de lana deben ser mayores a 0."));
}
