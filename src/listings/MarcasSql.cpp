#include "listings/MarcasSql.h"

#include "core/db/Connection.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace basListados {

struct MarcasSql {
    sqlite3* handle = nullptr;
    const std::vector<char>* marcas = nullptr;
};

namespace {

std::mutex& mutexMarcas()
{
    static std::mutex m;
    return m;
}

std::unordered_map<sqlite3*, MarcasSql*>& marcasPorConexion()
{
    static std::unordered_map<sqlite3*, MarcasSql*> m;
    return m;
}

void marcado(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const auto* m = static_cast<const MarcasSql*>(sqlite3_user_data(ctx));
    const int tipo = sqlite3_value_type(v[0]);
    if (!m->marcas || (tipo != SQLITE_INTEGER && tipo != SQLITE_NULL)) {
        sqlite3_result_error(ctx, "Marcado: no hay marcas para este número", -1);
        return;
    }
    if (tipo == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(v[0]);
    sqlite3_result_int(ctx, n >= 0 && n < sqlite3_int64(m->marcas->size()) && (*m->marcas)[size_t(n)] ? 1 : 0);
}

// The engine frees a connection's marks when it closes.
void soltarMarcas(void* p)
{
    auto* m = static_cast<MarcasSql*>(p);
    {
        const std::lock_guard<std::mutex> g(mutexMarcas());
        marcasPorConexion().erase(m->handle);
    }
    delete m;
}

}  // namespace

MarcasSql* MarcasDe(db::Connection& c)
{
    sqlite3* h = c.handle();
    {
        const std::lock_guard<std::mutex> g(mutexMarcas());
        if (const auto it = marcasPorConexion().find(h); it != marcasPorConexion().end())
            return it->second;
    }
    // Outside the lock: a failed registration frees the marks at once.
    auto* m = new MarcasSql{h, nullptr};
    if (sqlite3_create_function_v2(h, "Marcado", 1, SQLITE_UTF8, m, marcado, nullptr, nullptr, soltarMarcas)
        != SQLITE_OK)
        return nullptr;
    const std::lock_guard<std::mutex> g(mutexMarcas());
    marcasPorConexion()[h] = m;
    return m;
}

qint64 ConMarcas(MarcasSql& m, db::Connection& c, const std::vector<char>& marcas, const QString& sql,
                 const QVariantList& parametros)
{
    m.marcas = &marcas;
    qint64 n = 0;
    try {
        n = c.execute(sql, parametros);
    } catch (...) {
        m.marcas = nullptr;
        throw;
    }
    m.marcas = nullptr;
    return n;
}

}  // namespace basListados
