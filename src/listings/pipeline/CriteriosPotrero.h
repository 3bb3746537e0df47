#pragma once

#include <QDate>
#include <QList>

#include <optional>

namespace basListados::inline camino {

// "Filtro Animales" of the paddock tree: the listing period ends on `dia`
// (from 1950-01-01), the work table tmpPastoreo holds the stays at or under
// `potrero` that cover that day (animal, IDPotrero, FechaEntrada,
// FechaSalida, by the animal's name) and Personalizado is built from it;
// the criteria wizard then selects. The animals kept, or nullopt when the
// wizard was cancelled or a step failed (reported).
std::optional<QList<qint64>> FiltrarAnimalesPotrero(qint32 potrero, const QDate& dia);

}  // namespace basListados::camino
