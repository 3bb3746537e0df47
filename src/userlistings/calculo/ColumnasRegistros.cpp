#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The latest milk recording and the abortions, as the record classes'
// look-ups give them, for all the table's animals in one read each.

QHash<qint32, UltimoControl> UltimosControles(db::Connection& c, const QDate& proyeccion, const QString& claves)
{
    QHash<qint32, UltimoControl> r;
    // Each listed animal's latest recording dated up to the projection day
    // (a time of day included), of two on that day the first entered: one
    // index seek per animal within one statement.
    db::Statement st = c.prepare(u"SELECT IDAnimal, Litros, DuracionOrdeno, CantidadComida FROM ControlLechero "
                                 "WHERE rowid IN (SELECT (SELECT x.rowid FROM ControlLechero x WHERE x.IDAnimal = k.id "
                                 "AND x.Fecha < ?1 ORDER BY x.Fecha DESC, x.rowid LIMIT 1) FROM %1 k)"_s.arg(claves));
    st.bindAll({proyeccion.addDays(1)});
    while (st.next())
        r.insert(qint32(st.int64(0)), {st.real(1), st.real(2), st.real(3)});
    return r;
}

QHash<qint32, qint64> AbortosHasta(db::Connection& c, const QDate& fecha, const QString& claves)
{
    QHash<qint32, qint64> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, COUNT(*) FROM Abortos WHERE Fecha < ? "
                                 "AND IDAnimal IN (SELECT id FROM %1) GROUP BY IDAnimal"_s.arg(claves));
    st.bindAll({fecha.addDays(1)});
    while (st.next())
        r.insert(qint32(st.int64(0)), st.int64(1));
    return r;
}

std::optional<QString> DatosPaso::celdaUltimoControl(int codigo, qint32 id)
{
    if (!controles) {
        Carga carga(*this);
        controles = UltimosControles(c, periodo.proyeccion, claves());
    }
    // Without a recording the figures are 0, never "-".
    const UltimoControl u = controles->value(id);
    return QString::number(codigo == 0 ? u.litros : codigo == 1 ? u.duracion : u.comida);
}

std::optional<QString> DatosPaso::celdaAbortos(qint32 id)
{
    if (!abortos) {
        Carga carga(*this);
        abortos = AbortosHasta(c, periodo.proyeccion, claves());
    }
    const qint64 n = abortos->value(id);
    return n == 0 ? kGuion : QString::number(n);
}

}  // namespace personalizado::calculo
