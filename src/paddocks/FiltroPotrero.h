#pragma once

#include <QDate>
#include <QList>

#include <functional>
#include <optional>

// "Filtro Animales" of the paddock tree asks the criteria wizard which of a
// paddock's animals to keep. The listings install the answer at start-up;
// without it the command says it is not available.
namespace FiltroPotrero {

// The animals of the paddock `potrero` and those below it on `dia` that meet
// the criteria the user enters, the listing period set to `dia`; nullopt
// when the user cancelled.
using Criterios = std::function<std::optional<QList<qint64>>(qint32 potrero, const QDate& dia)>;
Criterios& Filtrar();

}  // namespace FiltroPotrero
