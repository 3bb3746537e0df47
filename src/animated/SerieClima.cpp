#include "animated/SerieClima.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/FormatoInforme.h"
#include "reports/ReproduccionPorTiempo.h"

#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The windows as a table of the statement: (column, lower bound, upper
// bound), each bound a stored date text.
using Cota = QString (*)(const SeleccionInformes::Intervalo&);

QString Ventanas(const std::vector<SeleccionInformes::Intervalo>& ventanas, Cota desde, Cota hasta,
                 QVariantList& params)
{
    QStringList filas;
    for (size_t i = 0; i < ventanas.size(); ++i) {
        filas << u"(%1, ?, ?)"_s.arg(i + 1);
        params << desde(ventanas[i]) << hasta(ventanas[i]);
    }
    return u"WITH v(col, desde, hasta) AS (VALUES "_s + filas.join(u", "_s) + u") "_s;
}

void Leer(db::Connection& c, const std::vector<SeleccionInformes::Intervalo>& ventanas, Cota desde, Cota hasta,
          const QString& consulta, int codigo, TablaIndicadores& tabla)
{
    QVariantList params;
    auto st = c.prepare(Ventanas(ventanas, desde, hasta, params) + consulta);
    st.bindAll(params);
    // Written through the pattern "0": a half as the figure reads goes up,
    // though an average or a sum may hold it a hair below.
    while (st.next())
        if (!st.value(1).isNull())
            tabla.fijar(codigo, st.value(0).toInt(), FormatoInforme::Redondear(st.value(1).toDouble(), 0));
}

// Midnight of a day as the readings are stored: a reading stamped with a
// day alone is that day's midnight and sorts before any later moment of it.
QString Medianoche(const QDate& d) { return d.toString(u"yyyy-MM-dd 00:00:00"_s); }
QString PrimeraMedianoche(const SeleccionInformes::Intervalo& v) { return Medianoche(v.inicio); }
QString UltimaMedianoche(const SeleccionInformes::Intervalo& v) { return Medianoche(v.fin.addDays(1)); }
QString PrimerDia(const SeleccionInformes::Intervalo& v) { return v.inicio.toString(Qt::ISODate); }
QString DiaSiguiente(const SeleccionInformes::Intervalo& v) { return v.fin.addDays(1).toString(Qt::ISODate); }

}  // namespace

TablaIndicadores SerieClima::Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso, FuentesSerie&) const
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla = TablaIndicadores::EnMemoria(PrimerCodigo(), UltimoCodigo(), n);
    if (n == 0)
        return tabla;
    // Each read is a statement of the calculator's trap: going on past one
    // that failed leaves its code without values and the other read still
    // runs; leaving ends the calculator.
    const auto paso = [](const std::function<void()>& leer) {
        if (AtraparErrores(u"CalcularSerieClima"_s, u"basVideodata"_s, leer, 0).fin == FinPaso::Salida)
            throw Dejado{};
    };
    // The readings after the first midnight of the window up to the one
    // that ends it, that one included.
    paso([&] {
        Leer(*c, ventanas, PrimeraMedianoche, UltimaMedianoche,
             u"SELECT v.col, AVG(r.ITH) FROM v JOIN RegistroITH r ON r.Fecha > v.desde AND r.Fecha <= v.hasta "
             u"GROUP BY v.col"_s,
             255, tabla);
    });
    // The rain of the window's days.
    paso([&] {
        Leer(*c, ventanas, PrimerDia, DiaSiguiente,
             u"SELECT v.col, SUM(l.Cantidad) FROM v JOIN Lluvias l ON l.Fecha >= v.desde AND l.Fecha < v.hasta "
             u"GROUP BY v.col"_s,
             256, tabla);
    });
    // The bar steps once per window, as the other series do.
    for (int i = 0; i < n; ++i)
        if (progreso && !progreso(u"Avance del Proceso.."_s, ReproduccionPorTiempo::AvanceSerie(i + 1, ventanas)))
            throw db::makeError(3059);
    return tabla;
}
