/*
 * Loads rows held in memory into a fresh Personalizado, has LlenarTotales summarise it into an
 * equally fresh Totales, and returns what ArmarTotales builds from the connection.
 */
#include "listings/TotalesFilas.h"

#include "listings/CeldasListado.h"
#include "listings/TotalesListado.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace basListados {

QString TotalesDeFilas(db::Connection& c, const QStringList& columnas, const QList<QStringList>& filas)
{
    QStringList defs, marcas;
    for (const auto& col : columnas) {
        // TEXT affinity keeps a cell such as "1.50" as written instead of storing a number.
        defs << db::quoteIdentifier(col) + u" TEXT"_s;
        marcas << u"?"_s;
    }
    {
        db::Transaction t(c.shared_from_this());
        c.execute(u"DROP TABLE IF EXISTS Personalizado"_s);
        c.execute(u"DROP TABLE IF EXISTS Totales"_s);
        c.execute(u"CREATE TABLE Personalizado (%1)"_s.arg(defs.join(u", "_s)));
        c.execute(u"CREATE TABLE Totales (%1)"_s.arg(defs.join(u", "_s)));
        auto st = c.prepare(u"INSERT INTO Personalizado VALUES (%1)"_s.arg(marcas.join(u", "_s)));
        for (const auto& f : filas) {
            QVariantList v;
            // With three columns, a row {"5", ""} binds "5", null, null; cells past the last
            // column are dropped.
            for (int i = 0; i < columnas.size(); ++i)
                v << (i < f.size() && !f.at(i).isEmpty() ? QVariant(f.at(i)) : QVariant());
            st.bindAll(v);
            st.run();
            st.reset();
        }
        t.commit();
    }
    // The rows are committed by now, as LlenarTotales opens its own transaction; with no rows it
    // succeeds and leaves Totales empty.
    if (!LlenarTotales(c.shared_from_this(), ReglasTotales::Personalizado))
        throw db::Error(0, u"No se pudieron calcular los totales del listado."_s);
    return ArmarTotales(c);
}

}  // namespace basListados
