/*
 * Reads the weighings around a period in one query whose date range is wide enough for two
 * consumers with different bounds, then marks on each row which of them takes it. The result is
 * shared under a key made from the connection and the period, so a second request for the same
 * dates can use the same vector.
 */
#include "reports/LecturasPesajes.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"

using namespace Qt::StringLiterals;

namespace LecturasPesajes {

std::shared_ptr<const std::vector<Pesaje>> DelPeriodo(const std::shared_ptr<db::Connection>& c, const QDate& inicio,
                                                      const QDate& fin)
{
    // The key carries both ends as Julian day numbers; another period must give another key, or it
    // would be handed these rows.
    const QString clave = u"Pesajes %1 %2"_s.arg(inicio.toJulianDay()).arg(fin.toJulianDay());
    return SeleccionInformes::LecturaCompartida::Compartir<std::vector<Pesaje>>(c, clave, [&] {
        std::vector<Pesaje> r;
        // The meat tree compares the stored text, the reproduction rows its
        // day: the wider text range holds both.
        db::Statement st = c->prepare(
            u"SELECT IDAnimal, Fecha, Peso, Fecha >= ?1 AND Fecha < ?2, COALESCE(date(Fecha) BETWEEN ?3 AND ?4, 0), "
            u"rowid FROM Pesajes WHERE Fecha >= ?5 AND Fecha < ?6 AND Peso IS NOT NULL"_s);
        // With `fin` on 31 January, the meat flag holds before 9 February and the reproduction
        // flag through 15 February, so the outer range stops before 16 February. Widening either
        // flag means widening ?5 and ?6 too.
        st.bindAll({inicio.addDays(-8), fin.addDays(9), inicio.addDays(-15).toString(Qt::ISODate),
                    fin.addDays(15).toString(Qt::ISODate), inicio.addDays(-15), fin.addDays(16)});
        while (st.next()) {
            Pesaje p{st.int32(0), LecturaInforme::Fecha(st, 1), st.real(2), st.int32(3) != 0, st.int32(4) != 0, {},
                     st.int64(5)};
            // The outer range reaches 15 days back and the meat flag 8, so a row 10 days before
            // `inicio` whose text has no readable day gets neither flag.
            if (!p.carne && !p.reproduccion)
                continue;
            if (st.cellType(1) == db::CellType::Text)
                p.texto = st.utf8(1).toByteArray();
            r.push_back(std::move(p));
        }
        return r;
    });
}

}  // namespace LecturasPesajes
