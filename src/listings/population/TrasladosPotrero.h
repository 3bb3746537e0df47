#pragma once

#include <memory>

namespace db {
class Connection;
}

// The work tables of the moves between paddocks (39 incoming, 40 outgoing):
// the rows vw_ListTransfEntradas and vw_ListTransfSalidas give, without
// their three look-ups into the wide animal table per stay and without
// leaving breed and category to the computed-column pass, which would read
// and rewrite every row for two values of the animal. Each animal's names,
// birth, age, breed and category are picked once into a temporary table,
// the paddocks' names into another, and the listed stays, put in the
// listing's order on their keys alone, into a third; a temporary view per
// listing then joins them as the template's view joins its look-ups, with
// the same columns, declared types, values and order. The stays' entry and
// exit days, read once per distinct date, reach the views through a
// function the build registers on the connection.
namespace basListados {

// Names of the temporary views the copy reads.
inline constexpr const char* kVistaTrasladosEntrada = "vw_ListTransfEntradasListado";
inline constexpr const char* kVistaTrasladosSalida = "vw_ListTransfSalidasListado";

// Fills the temporary tables with the animals of listing `codigo` (39 or
// 40) and makes both temporary views, judged at the listing dates; the
// other listing's view holds only the animals both list. True when the
// animals' cells were made for the copy, so that it reads the views over
// them (vw_ListTransf*Celdas), with their columns made as cells named in
// GeneraTabla's `textos`. Throws db::Error.
bool PrepararTraslados(const std::shared_ptr<db::Connection>& c, int codigo);

// GenerarTabla's builder for 39 and 40: the preparation, then the copy
// (GeneraTabla) from the listing's temporary view. False after a reported
// failure.
bool TablaTraslados(const std::shared_ptr<db::Connection>& c, int codigo);

}  // namespace basListados
