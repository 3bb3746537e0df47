#include "listings/columns/ContadorOcurrencias.h"

#include <QHash>

namespace basListados::inline columnas {

namespace {

// One entry per value: a hash, so counting a whole flock stays linear.
QHash<qint32, qint64>& tally()
{
    static QHash<qint32, qint64> t;
    return t;
}

}  // namespace

qint64 ContadorOcurrencias(qint32 valor) { return ++tally()[valor]; }

void VaciarContadorOcurrencias() { tally().clear(); }

}  // namespace basListados::columnas
