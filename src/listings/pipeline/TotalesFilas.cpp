#include "listings/pipeline/TotalesFilas.h"

#include "listings/pages/CeldasListado.h"
#include "listings/pipeline/TotalesListado.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

QString TotalesDeFilas(db::Connection& c, const QStringList& columnas, const QList<QStringList>& filas)
{
    QStringList defs, marcas;
    for (const auto& col : columnas) {
        defs << db::quoteIdentifier(col) + u" TEXT"_s;
        marcas << u"?"_s;
    }
    QList<QByteArrayList> celdas;
    celdas.reserve(filas.size());
    {
        db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
        db::remakeWorkTables(c, {{u"Personalizado"_s, u"CREATE TABLE Personalizado (%1)"_s.arg(defs.join(u", "_s))},
                                 {u"Totales"_s, u"CREATE TABLE Totales (%1)"_s.arg(defs.join(u", "_s))}});
        auto st = c.prepare(u"INSERT INTO Personalizado VALUES (%1)"_s.arg(marcas.join(u", "_s)));
        // Bound as the texts' bytes: a year of a ledger is many cells. The
        // bytes stay in `celdas` until the totals are done with them.
        for (const auto& f : filas) {
            QByteArrayList& fila = celdas.emplace_back();
            fila.reserve(columnas.size());
            for (int i = 0; i < columnas.size(); ++i) {
                fila << (i < f.size() ? f.at(i).toUtf8() : QByteArray());
                const QByteArray& t8 = fila.back();
                if (!t8.isEmpty())
                    st.bindUtf8(i + 1, t8);
                else
                    st.bindNull(i + 1);
            }
            st.run();
            st.reset();
        }
        // The totals from the rows in hand: what was just stored, not read
        // back. A fill that fails has told the handler itself: the rows stay
        // with the totals saved so far, and the listing goes on to its page.
        LlenarTotales(c.shared_from_this(), ReglasTotales::Libro, columnas, celdas);
        t.commit();
    }
    return ArmarTotales(c, {}, ReglasTotales::Libro);
}

}  // namespace basListados::camino
