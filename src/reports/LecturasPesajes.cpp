#include "reports/LecturasPesajes.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"
#include "reports/SeleccionInformes.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace LecturasPesajes {

std::shared_ptr<const std::vector<Pesaje>> DelPeriodo(const std::shared_ptr<db::Connection>& c, const QDate& inicio,
                                                      const QDate& fin)
{
    const QString clave = u"Pesajes %1 %2"_s.arg(inicio.toJulianDay()).arg(fin.toJulianDay());
    return SeleccionInformes::LecturaCompartida::Compartir<std::vector<Pesaje>>(c, clave, [&] {
        std::vector<Pesaje> r;
        // The meat tree compares the stored text, the reproduction rows its
        // day: the wider text range holds both.
        db::Statement st = c->prepare(
            u"SELECT IDAnimal, Fecha, Peso, Fecha >= ?1 AND Fecha < ?2, COALESCE(date(Fecha) BETWEEN ?3 AND ?4, 0), "
            u"rowid FROM Pesajes WHERE Fecha >= ?5 AND Fecha < ?6 AND Peso IS NOT NULL"_s);
        st.bindAll({inicio.addDays(-8), fin.addDays(9), inicio.addDays(-15).toString(Qt::ISODate),
                    fin.addDays(15).toString(Qt::ISODate), inicio.addDays(-15), fin.addDays(16)});
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            Pesaje p{sqlite3_column_int(raw, 0), LecturaInforme::Fecha(raw, 1), sqlite3_column_double(raw, 2),
                     sqlite3_column_int(raw, 3) != 0, sqlite3_column_int(raw, 4) != 0, {}, sqlite3_column_int64(raw, 5)};
            if (!p.carne && !p.reproduccion)
                continue;
            if (sqlite3_column_type(raw, 1) == SQLITE_TEXT)
                p.texto = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)), sqlite3_column_bytes(raw, 1));
            r.push_back(std::move(p));
        }
        return r;
    });
}

}  // namespace LecturasPesajes
