#pragma once

#include <QtGlobal>

#include <vector>

namespace db {
class Connection;
}

namespace basListados::inline camino {

// Incluidos made anew with these animals, in this order, each confirmed:
// the one writer of the selection table of listings and reports. Runs in
// the caller's transaction when there is one; throws db::Error.
void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales);
// The same with every row's Confirmado as given.
void EscribirIncluidos(db::Connection& c, const std::vector<qint32>& animales, bool confirmado);
// Incluidos made anew with the animal of every row of Personalizado, in
// the rows' order, each confirmed: what EscribirIncluidos gives the
// animals read from the listing, without reading them out.
void IncluirFilasPersonalizado(db::Connection& c);

}  // namespace basListados::camino
