// The engine's own forms of the rows' store calls, for callers that still
// step statements by hand: each goes with the last of its callers.
#include "listings/FilasEnMemoria.h"

#include "core/db/DbError.h"

#include <sqlite3.h>

namespace basListados {

// Ligar switches on SQLite's own type codes while a Valor's kinds are named by the kValor
// constants; if the two sets differed, values would be bound as the wrong type, so the build stops
// instead.
static_assert(kValorEntero == SQLITE_INTEGER && kValorReal == SQLITE_FLOAT && kValorTexto == SQLITE_TEXT
              && kValorBlob == SQLITE_BLOB && kValorNulo == SQLITE_NULL);

Valor guardar(FilasEnMemoria& f, sqlite3_value* v)
{
    return guardar(f, db::viewOf(v));
}

// Here i counts columns from 0, while in Ligar it counts parameters from 1.
Valor guardar(FilasEnMemoria& f, sqlite3_stmt* st, int i)
{
    return guardar(f, db::viewOf(sqlite3_column_value(st, i)));
}

Valor Agrupador::guardar(FilasEnMemoria& f, sqlite3_value* v)
{
    return guardar(f, db::viewOf(v));
}

Valor Agrupador::guardar(FilasEnMemoria& f, sqlite3_stmt* st, int i)
{
    return guardar(f, db::viewOf(sqlite3_column_value(st, i)));
}

// For text and blobs v.entero is an offset into f.bytes and v.largo the length, so v must be used
// with the rows that stored it. For an integer v.entero is the value itself.
void Ligar(const FilasEnMemoria& f, sqlite3_stmt* st, int i, const Valor& v)
{
    int rc = SQLITE_OK;
    switch (v.tipo) {
    case SQLITE_INTEGER: rc = sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: rc = sqlite3_bind_double(st, i, v.real); break;
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so f.bytes may later grow or move.
    case SQLITE_TEXT: rc = sqlite3_bind_text(st, i, f.bytes.constData() + v.entero, v.largo, SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: rc = sqlite3_bind_blob(st, i, f.bytes.constData() + v.entero, v.largo, SQLITE_TRANSIENT); break;
    default: rc = sqlite3_bind_null(st, i); break;
    }
    if (rc != SQLITE_OK)
        throw db::errorFromHandle(sqlite3_db_handle(st), rc, db::StatementKind::Other);
}

}  // namespace basListados
