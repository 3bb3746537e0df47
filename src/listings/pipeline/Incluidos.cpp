#include "listings/pipeline/Incluidos.h"

#include "core/db/Connection.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/pipeline/TablasListado.h"


using namespace Qt::StringLiterals;

namespace basListados::inline camino {

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales) { EscribirIncluidos(c, animales, true); }

void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales, bool confirmado)
{
    TerminarLecturas(c, u"Incluidos"_s);
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    db::dropWorkTable(c, u"Incluidos"_s);
    c.execute(u"CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)"_s);
    // Many rows per statement: a whole flock is written, and one statement
    // per row costs more than its row. The rows go in their order.
    db::MultiRowInsert(c, u"INSERT INTO Incluidos (IDAnimal, Confirmado) VALUES"_s, 2, 100)
        .write(animales.size(), [&](db::Statement& st, int p, size_t k) {
            st.bindInt64(p, animales[k]);
            st.bindInt64(p + 1, confirmado ? -1 : 0);
        });
    t.commit();
}

void IncluirFilasPersonalizado(db::Connection& c)
{
    TerminarLecturas(c, u"Incluidos"_s);
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    db::dropWorkTable(c, u"Incluidos"_s);
    c.execute(u"CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)"_s);
    // The animal as a 32-bit read of the cell gives it (int32() of the
    // cast): no value is 0, a whole number keeps its low 32 bits.
    c.execute(u"INSERT INTO Incluidos (IDAnimal, Confirmado) "
              "SELECT IFNULL((CAST(Animal AS INTEGER) & 4294967295) - ((CAST(Animal AS INTEGER) & 2147483648) << 1), 0), "
              "-1 FROM Personalizado ORDER BY rowid"_s);
    t.commit();
}

}  // namespace basListados::camino
