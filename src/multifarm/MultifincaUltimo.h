#pragma once

#include <memory>

namespace db {
class Connection;
}

// The owner of MultifincaUltimo's names: the rows of the last comparison
// the portal returned, one per name, shipped with the template. Here only
// the names reach a farm; the portal's values update them by name.
namespace MultifincaUltimo {

// A farm with fewer rows than this has an older list.
inline constexpr int kMinimoNombres = 1417;

// Made ready before a comparison: a farm without the table gets the
// template's table with all its rows; one with fewer than kMinimoNombres
// rows gets the template's names it lacks (one row per name) with an empty
// value, the template's place and label. One transaction. Returns the rows
// added. Throws db::Error.
int Completar(const std::shared_ptr<db::Connection>& finca, db::Connection& plantilla);
// The same from the program's template file.
int Completar(const std::shared_ptr<db::Connection>& finca);

}  // namespace MultifincaUltimo
