#pragma once

#include <memory>

namespace db {
class Connection;
}

// The work tables of the preventive treatments done (22): the rows of
// vw_ListPreventEjecutadoPeriodo in its order (day, name, entry). The
// template's view has the engine sort every row, the name through the
// collation; here its rows are read as they lie, the days and the names
// are ranked once each, and the rows are sorted in memory by those ranks
// and the entry. The copy reads them, in that order and with the values as
// the engine gave them, through a table of this connection alone.
namespace basListados::reproduccion {

bool TablaPreventivaEjecutada(const std::shared_ptr<db::Connection>& c);

}  // namespace basListados::reproduccion
