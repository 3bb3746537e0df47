#pragma once

#include <memory>

namespace db {
class Connection;
}
namespace basListados::inline camino { struct DeclaracionListado; }

// The work tables of the exits (7) and entries (6): the rows vw_ListSalidas
// and vw_ListEntradas give, without their look-ups of weighings per animal.
// One read of the weighings' index picks, for every animal that left (or
// entered) in the period, its last weighing before the day after it moved
// and, of an exit, its first weighing; a temporary view then works out the
// template view's columns from them, with its joins and order.
namespace basListados::poblacion {

// Name of the temporary view the copy reads.
inline constexpr const char* kVistaSalidas = "vw_ListSalidasListado";

// Fills the temporary tables (the picks, and each moved animal's breed and
// category for the copy) and makes the temporary views: the listing's, and
// the copy's with those two cells. Throws db::Error.
void PrepararSalidas(const std::shared_ptr<db::Connection>& c);

// GenerarTabla's builder for 7, in one of two forms: when the period's
// moves are fewer than half the farm's animals, the preparation, then the
// copy (GeneraTabla) from the copy's view, which is dropped with its breed
// and category after it; else (a long history) the same rows read and
// sorted in memory and handed to the copy. The template's view missing,
// its message. False after a reported failure.
bool TablaSalidas(const std::shared_ptr<db::Connection>& c);
// The same for another row of 7's columns: each column where the row puts
// it; a row with a column the builder does not make, the row's copy.
bool TablaSalidasDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila);

// The same for the entries (6), from its own temporary view.
inline constexpr const char* kVistaEntradas = "vw_ListEntradasListado";
void PrepararEntradas(const std::shared_ptr<db::Connection>& c);
bool TablaEntradas(const std::shared_ptr<db::Connection>& c);
bool TablaEntradasDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila);

}  // namespace basListados::poblacion
