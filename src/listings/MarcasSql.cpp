/*
 * Lets SQL test a number against an in-memory vector through a function, Marcado. MarcasDe defines
 * it once per connection, or again after it has been replaced, and ConMarcas lends it a vector for
 * the length of one statement.
 */
#include "listings/MarcasSql.h"

#include "core/db/Connection.h"
#include "core/db/FunctionRegistry.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace basListados {

// A connection's marks (its state), read by its Marcado.
// Whether Marcado is still the one defined: another definition of the name
// drops it, and then it is defined again.
struct MarcaDefinida {
    std::shared_ptr<bool> viva;
    // Runs when the last holder of the function's closure goes, which is how MarcasDe learns that
    // the definition is gone.
    ~MarcaDefinida()
    {
        if (viva)
            *viva = false;
    }
};

struct MarcasSql {
    std::shared_ptr<bool> definida;
    const std::vector<char>* marcas = nullptr;
};

MarcasSql* MarcasDe(db::Connection& c)
{
    MarcasSql& m = c.state<MarcasSql>("listados.marcas");
    if (m.definida && *m.definida)
        return &m;
    // The function keeps this address, so the state must not move while Marcado is defined.
    MarcasSql* p = &m;
    // Each definition has its own flag, so the end of an old one can't mark the new one as gone.
    auto viva = std::make_shared<bool>(true);
    auto marca = std::make_shared<MarcaDefinida>();
    marca->viva = viva;
    try {
        c.defineFunction(
            u"Marcado"_s, 1,
            [p, marca](const db::FunctionArgs& a, db::FunctionResult& r) {
                const db::CellType tipo = a.cellType(0);
                if (!p->marcas || (tipo != db::CellType::Integer && tipo != db::CellType::Null)) {
                    r.setError(u"Marcado: no hay marcas para este número"_s);
                    return;
                }
                if (tipo == db::CellType::Null) {
                    r.setInt64(0);
                    return;
                }
                const qint64 n = a.int64(0);
                // Numbers below zero or past the vector's end count as unmarked: with 5 marks, 5
                // and -1 both give 0.
                r.setInt64(n >= 0 && n < qint64(p->marcas->size()) && (*p->marcas)[size_t(n)] ? 1 : 0);
            },
            false);
    } catch (const db::Error&) {
        return nullptr;
    }
    m.definida = std::move(viva);
    return &m;
}

qint64 ConMarcas(MarcasSql& m, db::Connection& c, const std::vector<char>& marcas, const QString& sql,
                 const QVariantList& parametros)
{
    m.marcas = &marcas;
    qint64 n = 0;
    try {
        n = c.execute(sql, parametros);
    } catch (...) {
        // The vector is only borrowed. With the pointer cleared on both paths, a later use of
        // Marcado reports an error instead of reading a vector that may no longer exist.
        m.marcas = nullptr;
        throw;
    }
    m.marcas = nullptr;
    return n;
}

}  // namespace basListados
