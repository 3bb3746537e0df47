#pragma once

#include "paddocks/basPoligonoPotrero.h"

#include <QDateTime>

namespace db {
class Connection;
}

// The animals' tracks over the paddock plan: one dot per collar fix, in the
// animal's own colour, placed with the plan's transform so tracks and
// outlines line up.
namespace basPoligonoAnimal {

constexpr double kRadioPunto = 25;  // twips

// The animal's colour (packed blue-green-red), drawn at random the first time
// and kept while the program runs.
quint32 ObtenerColorAnimal(qint32 idAnimal);
// A whole number from `bajo` to `alto`, both included.
qint32 ObtenerColorAleatorio(qint32 bajo, qint32 alto);

// Draws the animal's fixes from `desde` to `hasta` (both included); returns
// how many were drawn.
int PintarRecorrido(db::Connection& c, ILienzo& lienzo, qint32 idAnimal, const QDateTime& desde, const QDateTime& hasta,
                    const basPoligonoPotrero::Extremos& caja, const basPoligonoPotrero::Desplazamiento& desplazamiento);

}  // namespace basPoligonoAnimal
