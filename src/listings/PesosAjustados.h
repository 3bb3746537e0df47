#pragma once

#include <memory>

namespace db {
class Connection;
}

// The work tables of the adjusted-weight listings (36, 67): the rows
// vw_PesosAjustados gives, built without its look-ups per animal. The
// weighings around each animal's adjustment day are picked in memory from
// one ordered read of Pesajes into a temporary table, with their dates and
// weights as stored; a temporary view then works out the weight from them
// with the same expression as the template's view, so the figures are the
// same.
namespace basListados {

// Name of the temporary view the copy reads.
inline constexpr const char* kVistaPesosAjustados = "vw_PesosAjustadosListado";

// Fills the temporary table and makes the temporary view. Throws db::Error.
void PrepararPesosAjustados(const std::shared_ptr<db::Connection>& c);

// GenerarTabla's builder for 36 and 67: the preparation, then the copy
// (GeneraTabla) from the temporary view. False after a reported failure.
bool TablaPesosAjustados(const std::shared_ptr<db::Connection>& c);

}  // namespace basListados
