#pragma once

#include "core/Progreso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// One exit from the farm for every animal of a selection ("Salidas
// Múltiples"): the day, reason and destination as chosen (NULL for none),
// one transaction for the whole selection.
namespace SalidasMultiples {

struct Resultado {
    bool escrito = false;
    QString error;  // why nothing was written
    long numero = 0;  // the engine's number of that failure
};

Resultado Registrar(db::Connection& c, const QList<qint64>& animales, const QDate& fecha, const QVariant& motivo,
                    const QVariant& destino, const Progreso& progreso = {});

}  // namespace SalidasMultiples
