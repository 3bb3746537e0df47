#include "economy/CEconomia.h"

#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

CEconomia::Filas::Filas() : PropietarioFilas(u"Economia"_s) {}

void CEconomia::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant actividad = ValorFinal(c, fila, valores, u"IDActividad"_s);
    const QVariant rubro = ValorFinal(c, fila, valores, u"IDRubro"_s);
    const bool ingreso = ValorFinal(c, fila, valores, u"Ingreso"_s).toBool();
    // An item of another activity or kind would put the amount under a
    // concept the report never adds to this activity.
    if (actividad.isNull() || rubro.isNull()
        || c.scalar(u"SELECT 1 FROM ListaRubros WHERE IDRubro = ? AND IDActividad = ? AND IDTipo = ? LIMIT 1"_s,
                    {rubro, actividad, ingreso ? 1 : 2})
               .isNull())
        Rechazar(u"Debe relacionar el asiento con un concepto"_s);
}
