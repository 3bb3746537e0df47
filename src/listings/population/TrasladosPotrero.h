#pragma once

#include <memory>
#include <optional>

namespace db {
class Connection;
}
namespace basListados::inline paginas { struct DescriptorListado; }
namespace basListados::inline camino { struct DeclaracionListado; }

// The work tables of the moves between paddocks (39 incoming, 40 outgoing):
// the rows vw_ListTransfEntradas and vw_ListTransfSalidas give, without
// their three look-ups into the wide animal table per stay and without
// leaving breed and category to the computed-column pass, which would read
// and rewrite every row for two values of the animal. The stays are read
// once, each animal's together, and put in the listing's order on their
// keys alone; each animal's names, birth, age, breed and category are
// picked once; the rows are joined in memory, each cell made once per
// value as the copy would make it, and handed to the copy without a table
// of stays. Where a cell is the copy's own to make (a placeholder, a breed
// or category the engine's pass gives) the copy reads the template view.
namespace basListados::poblacion {

// The page a listing code's rows go to (the population listings' own
// descriptors), begun while the rows commit.
using DescriptorDe = std::optional<DescriptorListado> (*)(int codigo);

// GenerarTabla's builder for 39 and 40. False after a reported failure.
bool TablaTraslados(const std::shared_ptr<db::Connection>& c, int codigo, DescriptorDe descriptor);
// The same for another row of 39's or 40's columns (its `codigo` one of
// the two): each column where the row puts it; a row with a column the
// builder does not make, the row's copy. The page is begun for the code's
// own row alone.
bool TablaTrasladosDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila,
                      DescriptorDe descriptor);

}  // namespace basListados::poblacion
