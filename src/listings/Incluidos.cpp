/*
 * Rebuilds the Incluidos work table from a list of animals, all carrying the same confirmed flag.
 * Dropping, creating and filling share one transaction, so a failure part way leaves the previous
 * table in place. An empty list leaves an empty table.
 */
#include "listings/Incluidos.h"

#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <algorithm>
#include <optional>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace basListados {

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales) { EscribirIncluidos(c, animales, true); }

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales, bool confirmado)
{
    // SQLite refuses to drop a table that an open statement is still reading, so this comes before
    // the drop.
    TerminarLecturas(c, u"Incluidos"_s);
    // shared_from_this requires the connection to be owned by a shared_ptr.
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    db::dropWorkTable(c, u"Incluidos"_s);
    c.execute(u"CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)"_s);
    // Many rows per statement: a whole flock is written, and one statement
    // per row costs more than its row. The rows go in their order.
    constexpr size_t kFilas = 100;
    auto preparar = [&](size_t n) {
        QString sql = u"INSERT INTO Incluidos (IDAnimal, Confirmado) VALUES"_s;
        for (size_t i = 0; i < n; ++i)
            sql += i == 0 ? u" (?, ?)"_s : u", (?, ?)"_s;
        return c.prepare(sql);
    };
    std::optional<db::Statement> lleno;
    for (size_t desde = 0; desde < animales.size(); desde += kFilas) {
        const size_t n = std::min(kFilas, animales.size() - desde);
        std::optional<db::Statement> resto;
        // Full batches share one prepared statement and the remainder gets its own: 250 animals
        // run the 100-row statement twice, then a 50-row one.
        db::Statement& ins = n == kFilas ? (lleno ? *lleno : lleno.emplace(preparar(n))) : resto.emplace(preparar(n));
        ins.reset();
        sqlite3_stmt* raw = ins.raw();
        for (size_t i = 0; i < n; ++i) {
            // Row i takes parameters 2i+1 and 2i+2, so the third row uses 5 and 6.
            sqlite3_bind_int(raw, int(2 * i) + 1, animales[desde + i]);
            sqlite3_bind_int(raw, int(2 * i) + 2, confirmado ? -1 : 0);
        }
        ins.run();
    }
    t.commit();
}

}  // namespace basListados
