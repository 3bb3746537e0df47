/*
 * Hands a whole selection to CSalidaAnimal and turns a database error into fields of the result.
 */
#include "entry/SalidasMultiples.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CSalidaAnimal.h"

namespace SalidasMultiples {

Resultado Registrar(db::Connection& c, const QList<qint64>& animales, const QDate& fecha, const QVariant& motivo,
                    const QVariant& destino, const Progreso& progreso)
{
    Resultado r;
    if (animales.isEmpty())
        return r;
    const int n = int(animales.size());
    try {
        // With no progress callback the answer is true. The 64-bit product keeps large counts from
        // overflowing: 30 done of 120 gives 25.
        CSalidaAnimal::RegistrarSalidas(c, animales, fecha, motivo, destino, [&](int hechos) {
            return !progreso || progreso(QStringLiteral("Registrando salidas..."), int(qint64(hechos) * 100 / n));
        });
        r.escrito = true;
    } catch (const db::Error& e) {
        r.error = e.description;
        r.numero = e.number;
    }
    return r;
}

}  // namespace SalidasMultiples
