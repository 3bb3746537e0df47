/*
 * Works out the report window's measures by arithmetic alone, taking sizes in and giving sizes
 * back without touching a widget.
 */
#include "DisposicionReporte.h"

#include <cmath>

namespace DisposicionReporte {

QList<int> AnchosColumnas(const QList<int>& longitudes, int anchoGrid)
{
    QList<int> anchos;
    long long total = 0;
    for (int n : longitudes) {
        anchos << n * kTwipsPorCaracter;
        total += anchos.back();
    }
    // Lengths 10 and 30 give 900 and 2700; a grid of 7200 doubles both, while one of 3000 leaves
    // them as they are.
    if (total > 0 && anchoGrid > total)
        for (int& a : anchos)
            a = int(std::lround(double(anchoGrid) * a / double(total)));
    return anchos;
}

Disposicion Calcular(int anchoVentana, int altoVentana)
{
    Disposicion d;
    // A window smaller than its margins keeps a grid of no size.
    d.altoGrid = qMax(0, altoVentana - 1515);
    d.anchoGrid = qMax(0, anchoVentana - 345);
    d.izquierdaCerrar = anchoVentana - 1425;
    d.arribaCerrar = altoVentana - 855;
    d.arribaOtros = altoVentana - 885;
    return d;
}

}  // namespace DisposicionReporte
