#include "records/RecorridoLactancia.h"

namespace RecorridoLactancia {

Resultado Recorrer(const std::vector<Control>& controles, const Opciones& o)
{
    const QDate dia305 = o.ancla.addDays(305);
    Resultado r;
    QDate previo;
    double previoLitros = 0;
    bool pasado305 = false, sinPrevio305 = false;
    const auto media = [&](double anterior, double actual) {
        const double m = (anterior + actual) / 2.0;
        return o.simple ? double(float(m)) : m;
    };
    for (size_t n = 0; n < controles.size(); ++n) {
        const QDate f = controles[n].fecha;
        const double leido = controles[n].litros;
        if (f > dia305 && !pasado305) {
            pasado305 = true;
            if (n > 0)
                r.litros305 += double(previo.daysTo(dia305) - 1) * media(previoLitros, leido);
            else
                sinPrevio305 = true;
        }
        const double l = o.simple ? double(float(leido)) : leido;
        if (n == 0) {
            r.litros = o.diaExtraPrimerTramo ? l : 0.0;
        } else {
            r.litros += double(previo.daysTo(f)) * media(previoLitros, leido);
            // The first segment's extra day: its mean, of which the first
            // recording's half is already in.
            if (n == 1 && o.diaExtraPrimerTramo)
                r.litros += (l - previoLitros) / 2.0;
        }
        previo = f;
        previoLitros = l;
        if (!pasado305)
            r.litros305 = r.litros;
    }
    if (sinPrevio305)
        r.litros305 = o.sinDatos305 == Opciones::SinDatos305::Cero ? 0.0 : r.litros;
    return r;
}

}  // namespace RecorridoLactancia
