/*
 * Stores milk sales and looks for invoice numbers already in use, both directly on the caller's
 * connection and without opening a transaction here.
 */
#include "economy/CMercado.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

using namespace Qt::StringLiterals;

namespace CMercado {

qint64 Guardar(db::Connection& c, std::optional<qint64> idMercado, const EscritorTabla::Valores& valores)
{
    EscritorTabla::Valores v = valores;
    v.push_back({u"Modificado"_s, Reloj::Ahora()});
    if (!idMercado)
        return EscritorTabla::Insertar(c, u"Mercado"_s, v);
    if (EscritorTabla::Actualizar(c, u"Mercado"_s, v, u"IDMercado = ?"_s, {*idMercado}) == 0)
        throw db::makeError(3167, u"Mercado"_s);
    return *idMercado;
}

bool FacturaRepetida(db::Connection& c, const QString& numero, qint64 idComprador, std::optional<qint64> idMercado)
{
    // With no sale to leave out, -1 is bound instead of null: in SQL a comparison with null is
    // never true, so no repeat would be found.
    return !c.scalar(u"SELECT 1 FROM Mercado WHERE Numero = ? AND IDComprador = ? AND IDMercado <> ? LIMIT 1"_s,
                     {numero, idComprador, idMercado.value_or(-1)})
                .isNull();
}

}  // namespace CMercado
