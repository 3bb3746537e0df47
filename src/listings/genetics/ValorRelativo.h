#pragma once

#include <optional>

#include <QString>

namespace db {
class Connection;
}

// The relative value of each female of listing 37 against the mean margin of
// the females of her age (CalcularValorRelativo), from the margin-by-age
// table the computed-column run has just filled.
namespace basListados::inline genetica {

// The age group of an age text "years.months": the whole years before the
// first "." (below 1 gives 0); nothing without a "." or from 26 years on.
std::optional<int> GrupoEdad(const QString& edad);

// Writes ValorRelativoVaca of every row of Personalizado: MargenVaca × 100
// over the mean margin of her age group, "0.0"; "-" when the group has no
// positive margin, its mean is below 1, or the age has no group (one log
// row per run for ages of 26 years or more). Runs in the caller's
// transaction; throws db::Error.
void CalcularValorRelativo(db::Connection& c);

}  // namespace basListados::genetica
