/*
 * Adds up a lactation's litres in one pass over date-ordered recordings, keeping a whole total and
 * a 305-day total side by side. The 305-day figure follows the whole one until a recording lies
 * past the limit, then is closed with a partial segment and stays put. An empty list gives 0 for
 * both.
 */
#include "records/RecorridoLactancia.h"

#include <cmath>

namespace RecorridoLactancia {

Resultado Recorrer(const std::vector<Control>& controles, const Opciones& o)
{
    const QDate dia305 = o.ancla.addDays(305);
    Resultado r;
    QDate previo;
    int previoSegundos = 0;
    double previoLitros = 0;
    // Without conHora a time of day is not read: calendar days.
    const auto dias = [&](const QDate& desde, int sd, const QDate& hasta, int sh) {
        const double d = double(desde.daysTo(hasta));
        return o.conHora ? d + (sh - sd) / 86400.0 : d;
    };
    const auto diaLactancia = [&](const QDate& dia, int sd) {
        return qint64(std::nearbyint(dias(o.ancla, o.segundosAncla, dia, sd)));
    };
    bool pasado305 = false, sinPrevio305 = false;
    const auto media = [&](double anterior, double actual) {
        const double m = (anterior + actual) / 2.0;
        return o.simple ? double(float(m)) : m;
    };
    for (size_t n = 0; n < controles.size(); ++n) {
        const QDate f = controles[n].fecha;
        const int segundos = controles[n].segundos;
        const double leido = controles[n].litros;
        // This block must run before the total and the previo values move on: it needs the
        // recording before the limit. With calendar days, 10 litres on day 300 and 8 on day 310
        // add (5 - 1) * 9 = 36 here, while the whole total gains 10 * 9 = 90.
        if (!pasado305 && (o.conHora ? diaLactancia(f, segundos) > 305 : f > dia305)) {
            pasado305 = true;
            if (n > 0)
                r.litros305 += double((o.conHora ? 305 - diaLactancia(previo, previoSegundos) : previo.daysTo(dia305)) - 1) *
                               media(previoLitros, leido);
            else
                sinPrevio305 = true;
        }
        const double l = o.simple ? double(float(leido)) : leido;
        if (n == 0) {
            r.litros = o.diaExtraPrimerTramo ? l : 0.0;
        } else {
            r.litros += dias(previo, previoSegundos, f, segundos) * media(previoLitros, leido);
            // The first segment's extra day: its mean, of which the first
            // recording's half is already in.
            if (n == 1 && o.diaExtraPrimerTramo)
                r.litros += (l - previoLitros) / 2.0;
        }
        previo = f;
        previoSegundos = segundos;
        previoLitros = l;
        if (!pasado305)
            r.litros305 = r.litros;
    }
    // Done after the loop because the whole total is not complete until then.
    if (sinPrevio305)
        r.litros305 = o.sinDatos305 == Opciones::SinDatos305::Cero ? 0.0 : r.litros;
    return r;
}

}  // namespace RecorridoLactancia
