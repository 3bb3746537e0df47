// The measuring's engine-handle forms, for callers not yet on the
// connection: each goes with the last of its callers.
#include "listings/MedidasCalculo.h"

#include <QHash>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {


struct Conteo {
    MedidasCalculo* m = nullptr;
    QHash<QByteArray, std::size_t> porSql;   // statement text → its entry
    QHash<const void*, std::size_t> porSt;   // a live statement → its entry
};
Conteo g_conteo;

struct Perfil {
    sqlite3* db = nullptr;
    medidas::TrazaPerfil traza = nullptr;
    void* contexto = nullptr;
};
Perfil g_perfil;

bool conPerfil(sqlite3* db) { return g_perfil.traza && g_perfil.db == db; }

int traza(unsigned tipo, void*, void* p, void* x)
{
    if (tipo == SQLITE_TRACE_PROFILE)
        return g_perfil.traza ? g_perfil.traza(tipo, g_perfil.contexto, p, x) : 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (tipo == SQLITE_TRACE_STMT) {
        // A statement's address can be reused by a later one: each execution
        // looks its text up again.
        const QByteArray sql(sqlite3_sql(st));
        auto it = g_conteo.porSql.constFind(sql);
        if (it == g_conteo.porSql.cend()) {
            g_conteo.m->lecturas.push_back({QString::fromUtf8(sql), 0, 0});
            it = g_conteo.porSql.insert(sql, g_conteo.m->lecturas.size() - 1);
        }
        g_conteo.porSt.insert(st, *it);
        ++g_conteo.m->lecturas[*it].veces;
    } else if (tipo == SQLITE_TRACE_ROW) {
        if (const auto it = g_conteo.porSt.constFind(st); it != g_conteo.porSt.cend())
            ++g_conteo.m->lecturas[*it].filas;
    }
    return 0;
}

}  // namespace

namespace medidas {

void PerfilarSentencias(sqlite3* db, TrazaPerfil traza, void* contexto)
{
    g_perfil = traza ? Perfil{db, traza, contexto} : Perfil{};
    if (db)
        sqlite3_trace_v2(db, traza ? SQLITE_TRACE_PROFILE : 0, traza, contexto);
}

ContadorFilas::ContadorFilas(sqlite3* db)
{
    if (!MidiendoCalculo() || !db)
        return;
    m_db = db;
    g_conteo = Conteo{&MedidasUltimoCalculo(), {}, {}};
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | (conPerfil(db) ? SQLITE_TRACE_PROFILE : 0), traza,
                     nullptr);
}

void SoltarTrazaMotor(sqlite3* m_db)
{
    if (!m_db)
        return;
    {
        if (conPerfil(m_db))
            sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, g_perfil.traza, g_perfil.contexto);
        else
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    g_conteo = Conteo{};
}

}  // namespace medidas

}  // namespace basListados
