#pragma once

#include "capture/TratamientosLector.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The chute's birth and pregnancy-check reads: what they check at the chip,
// the move of a checked female to the destination paddock and the
// treatments given with a check. Boxes through the dialog service; writes
// through the owners.
namespace CapturaReproduccion {

// The birth window's check at the chip: false, after saying so, when the
// dam has a birth stored on `fecha`.
bool ValidaFechaParto(db::Connection& c, qint32 idAnimal, const QString& nombre, const QDate& fecha);

// The move of a checked female to the paddock `destino` on `fecha`.
enum class Traslado {
    Mover,      // `origen` is the paddock of her open stay begun by the date
    Rechazado,  // told why: no open stay begun by the date, or an entry there that day
};
// `destino` -1 (the blank entry): nobody moves, nothing is said. The
// paddock she stands in is no refusal: her stay there closes and opens anew.
Traslado ValidarCambioPotrero(db::Connection& c, const QString& nombre, qint32 idAnimal, qint32 destino,
                              const QString& nombreDestino, const QDate& fecha, qint32& origen);
// Closes her open stay in `origen` on `fecha` and opens the destination's,
// in one transaction, through the stays' owner.
void TrasladarPotreroDestino(db::Connection& c, qint32 idAnimal, qint32 origen, qint32 destino, const QDate& fecha);

} // namespace CapturaReproduccion
