#include "animated/SerieClima.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ReproduccionPorTiempo.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The windows as a table of the statement: (column, first day, day after
// the last), each bound as a date.
QString Ventanas(const std::vector<SeleccionInformes::Intervalo>& ventanas, QVariantList& params)
{
    QStringList filas;
    for (size_t i = 0; i < ventanas.size(); ++i) {
        filas << u"(%1, ?, ?)"_s.arg(i + 1);
        params << ventanas[i].inicio << ventanas[i].fin.addDays(1);
    }
    return u"WITH v(col, desde, hasta) AS (VALUES "_s + filas.join(u", "_s) + u") "_s;
}

void Leer(db::Connection& c, const std::vector<SeleccionInformes::Intervalo>& ventanas, const QString& consulta,
          int codigo, TablaIndicadores& tabla)
{
    QVariantList params;
    auto st = c.prepare(Ventanas(ventanas, params) + consulta);
    st.bindAll(params);
    while (st.next())
        if (!st.value(1).isNull())
            tabla.fijar(codigo, st.value(0).toInt(), std::round(st.value(1).toDouble()));
}

}  // namespace

TablaIndicadores SerieClima::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso, FuentesSerie&) const
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla = TablaIndicadores::EnMemoria(PrimerCodigo(), UltimoCodigo(), n);
    if (n == 0)
        return tabla;
    Leer(*c, ventanas,
         u"SELECT v.col, AVG(r.ITH) FROM v JOIN RegistroITH r ON r.Fecha >= v.desde AND r.Fecha < v.hasta "
         u"GROUP BY v.col"_s,
         255, tabla);
    if (progreso && !progreso(u"Avance del Proceso.."_s, 50))
        throw db::makeError(3059);
    Leer(*c, ventanas,
         u"SELECT v.col, SUM(l.Cantidad) FROM v JOIN Lluvias l ON l.Fecha >= v.desde AND l.Fecha < v.hasta "
         u"GROUP BY v.col"_s,
         256, tabla);
    if (progreso && !progreso(u"Avance del Proceso.."_s, ReproduccionPorTiempo::Avance(n, n)))
        throw db::makeError(3059);
    return tabla;
}
