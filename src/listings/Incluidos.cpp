#include "listings/Incluidos.h"

#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace basListados {

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales) { EscribirIncluidos(c, animales, true); }

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales, bool confirmado)
{
    TerminarLecturas(c, u"Incluidos"_s);
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    db::dropWorkTable(c, u"Incluidos"_s);
    c.execute(u"CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)"_s);
    db::Statement ins = c.prepare(u"INSERT INTO Incluidos (IDAnimal, Confirmado) VALUES (?, ?)"_s);
    sqlite3_stmt* raw = ins.raw();
    for (qint32 id : animales) {
        ins.reset();
        sqlite3_bind_int(raw, 1, id);
        sqlite3_bind_int(raw, 2, confirmado ? -1 : 0);
        ins.run();
    }
    t.commit();
}

}  // namespace basListados
