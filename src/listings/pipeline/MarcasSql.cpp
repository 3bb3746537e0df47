/*
 * Lets a statement test row numbers against an in-memory vector through the SQL function Marcado.
 * MarcasDe registers the function once per connection and ties it to that connection's MarcasSql;
 * ConMarcas then lends it a vector for the length of one statement.
 */
#include "listings/pipeline/MarcasSql.h"

#include "core/db/Connection.h"
#include "core/db/FunctionRegistry.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

// A connection's marks (its state), read by its Marcado.
struct MarcasSql {
    // Borrowed from the caller of ConMarcas, and null whenever no such statement is running.
    const std::vector<char>* marcas = nullptr;
};

MarcasSql* MarcasDe(db::Connection& c)
{
    // The registered function captures this pointer, so it must be the connection's own state and
    // not a local copy.
    MarcasSql* p = &c.state<MarcasSql>("listados.marcas");
    try {
        db::defineOnce(c, "listados.marcado", [p](db::FunctionSet& f) {
            f.define(
                u"Marcado"_s, 1,
                [p](const db::FunctionArgs& a, db::FunctionResult& r) {
                    const db::CellType tipo = a.cellType(0);
                    // Without marks, or with a real, text or blob argument, the statement fails
                    // instead of taking the row as unmarked.
                    if (!p->marcas || (tipo != db::CellType::Integer && tipo != db::CellType::Null)) {
                        r.setError(u"Marcado: no hay marcas para este número"_s);
                        return;
                    }
                    if (tipo == db::CellType::Null) {
                        r.setInt64(0);
                        return;
                    }
                    const qint64 n = a.int64(0);
                    // The bounds are tested before indexing: with marks {0, 1, 0}, 1 gives 1,
                    // while 2, 3 and -1 give 0.
                    r.setInt64(n >= 0 && n < qint64(p->marcas->size()) && (*p->marcas)[size_t(n)] ? 1 : 0);
                },
                false);
        });
    } catch (const db::Error&) {
        return nullptr;
    }
    return p;
}

qint64 ConMarcas(MarcasSql& m, db::Connection& c, const std::vector<char>& marcas, const QString& sql,
                 const QVariantList& parametros)
{
    m.marcas = &marcas;
    qint64 n = 0;
    try {
        n = c.execute(sql, parametros);
    } catch (...) {
        // Cleared on the failing path too, since the caller's vector may be gone by the next use
        // of Marcado.
        m.marcas = nullptr;
        throw;
    }
    m.marcas = nullptr;
    return n;
}

}  // namespace basListados::camino
