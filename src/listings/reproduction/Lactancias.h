#pragma once

#include <memory>

namespace db {
class Connection;
}

// The sources of the lactation listings (15 and 16): the rows of
// vw_ListLactVigentes and vw_ListLactTerminadas, with their columns, value
// types and order, tied rows included. The template views work each
// lactation out again for every milk recording they sum (and the current
// ones for every recording of the file); these temporary views pick the
// lactations once and sum each one's recordings by its own index range.
namespace basListados::reproduccion {

// Names of the temporary views the copy reads.
inline constexpr const char* kVistaLactanciasVigentes = "vw_ListLactVigentesListado";
inline constexpr const char* kVistaLactanciasTerminadas = "vw_ListLactTerminadasListado";

// Makes both temporary views on the connection. Throws db::Error.
void PrepararLactancias(db::Connection& c);

}  // namespace basListados::reproduccion
