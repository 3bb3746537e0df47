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
// function the build registers on the connection. A long listing repeats
// each animal and few days and paddocks over many rows: its rows are
// joined in memory, each cell made once per value, and handed to the copy
// without a table of stays.
namespace basListados {

struct FilasEnMemoria;

// Names of the temporary views the copy reads.
inline constexpr const char* kVistaTrasladosEntrada = "vw_ListTransfEntradasListado";
inline constexpr const char* kVistaTrasladosSalida = "vw_ListTransfSalidasListado";

// What the copy of listing 39 or 40 reads.
enum class FuenteTraslados {
    Vista,    // the listing's temporary view
    Celdas,   // its view over the animals' cells (vw_ListTransf*Celdas), those
              // columns made as cells named in GeneraTabla's `textos`
    Memoria,  // the rows built in memory, every cell made
};

// Fills the temporary tables with the animals of listing `codigo` (39 or
// 40) and makes both temporary views, judged at the listing dates; the
// other listing's view holds only the animals both list. A long listing's
// rows are joined in `enMemoria` instead, when given, and then written to
// no table. Throws db::Error.
FuenteTraslados PrepararTraslados(const std::shared_ptr<db::Connection>& c, int codigo,
                                  FilasEnMemoria* enMemoria = nullptr);

// GenerarTabla's builder for 39 and 40: the preparation, then the copy
// (GeneraTabla) from the listing's temporary view. False after a reported
// failure.
bool TablaTraslados(const std::shared_ptr<db::Connection>& c, int codigo);

}  // namespace basListados
