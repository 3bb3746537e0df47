#pragma once

#include <memory>

namespace db {
class Connection;
}
namespace basListados::inline camino { struct DeclaracionListado; }

// The work table of the present and non-present inventory (41): the rows
// vw_InventarioPyNP gives, without its look-ups per animal. Each
// animal's last weighing before the day after the projection, its current
// paddock and its parents' names are picked for the whole flock at once and
// served from memory as one temporary table (FilasEnMemoria); a temporary
// view then joins it where the template's view joins its look-ups, with the
// same columns and order.
namespace basListados::poblacion {

// Name of the temporary view of the template's rows.
inline constexpr const char* kVistaInventarioPyNP = "vw_InventarioPyNPListado";
// The same rows with the breed and category the computed-column engine
// would write into them: the view the copy reads.
inline constexpr const char* kVistaCopiaInventario = "vw_InventarioPyNPCopia";

// Serves the rows and makes the temporary views; the rows stay until the
// next build on the connection. Throws db::Error.
void PrepararInventarioPyNP(const std::shared_ptr<db::Connection>& c);

// GenerarTabla's builder for 41: the preparation, then the copy
// (GeneraTabla) from the copy's view. False after a reported failure.
bool TablaInventarioPyNP(const std::shared_ptr<db::Connection>& c);
// The same for another row of 41's columns, its views listing them in the
// row's order; a row with a column the builder does not make, the row's copy.
bool TablaInventarioPyNPDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila);

}  // namespace basListados::poblacion
