#pragma once

#include "listings/columns/ColumnasCalculadas.h"

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The work tables of the adjusted-weight listings (36, 67): the rows
// vw_PesosAjustados gives, built without its look-ups per animal. The
// weighings around each animal's adjustment day are picked in memory from
// one ordered read of Pesajes; the statement that writes each animal's row
// into a temporary table works out the weight from their dates and weights
// as stored, with the same expression as the template's view, so the
// figures are the same. A temporary view gives the rows to the copy.
namespace basListados::inline genetica {

// Name of the temporary view the copy reads.
inline constexpr const char* kVistaPesosAjustados = "vw_PesosAjustadosListado";

// Fills the temporary table and makes the temporary view. Throws db::Error.
// `pesadas`, when given, receives every dated weighing of the file by
// animal as the weights family orders them, or stays empty when some are
// stored in a form that family reads apart (an animal or date not stored
// as its usual kind, a weight stored as text). `nacimientos`, when given,
// receives the birth, sex and dam of every row of Animales as those
// families read them, or stays empty when the farm's settings make the
// read repeat animals.
void PrepararPesosAjustados(const std::shared_ptr<db::Connection>& c, std::vector<SeriePesadas>* pesadas = nullptr,
                            std::vector<NacimientoRebano>* nacimientos = nullptr);

// GenerarTabla's builder for 36 and 67: the preparation, then the copy
// (GeneraTabla) from the temporary view, whose computed cells the engine's
// families work out row by row as the copy reads them, from the weighings
// the preparation read; the pass then has nothing left to do. False after
// a reported failure.
bool TablaPesosAjustados(const std::shared_ptr<db::Connection>& c);

}  // namespace basListados::genetica
