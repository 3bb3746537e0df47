#pragma once

#include <QDateTime>
#include <QString>

#include "paddocks/CorrerPaso.h"

#include <functional>

namespace db {
class Connection;
}

// "Activar Transferencia Animal": before animals leave for another farm file
// the open stays of the present animals carry this farm's identity.
namespace TransferenciaPotreros {

struct Activacion {
    qint64 insertadas = 0;
    qint64 actualizadas = 0;
};


// The farm's name, file, place (as numbers, null where not found, as a
// newborn's place of birth is found) and rural district on every open stay
// of a present animal, a new open stay for a present animal without one.
// Without `correr`, in one transaction, throwing db::Error. With it, as the
// command's steps: 2 the farm's values read, 4 the new stays, 5 the open
// stays rewritten, each run by `correr` (the command's trap), what went
// through kept.
Activacion ActualizarTrazabilidad(db::Connection& c, const QString& archivoFinca, const QDateTime& ahora,
                                  const CorrerPaso& correr = {});

// Whether two paths name the same farm file (however they are written).
bool MismaFinca(const QString& a, const QString& b);

}  // namespace TransferenciaPotreros
