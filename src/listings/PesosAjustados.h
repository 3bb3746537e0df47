#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The work tables of the adjusted-weight listings (36, 67): the rows
// vw_PesosAjustados gives, built without its look-ups per animal. The
// weighings around each animal's adjustment day are picked in memory from
// one ordered read of Pesajes into a temporary table, with their dates and
// weights as stored; a temporary view then works out the weight from them
// with the same expression as the template's view, so the figures are the
// same. The copy writes the four computed columns (breed, daily and
// accumulated gain, relative value) itself, by the computed-column engine's
// rules, so the pass after it finds nothing to do.
namespace basListados {

// Name of the temporary view with the template view's rows.
inline constexpr const char* kVistaPesosAjustados = "vw_PesosAjustadosListado";

// Fills the temporary table and makes the temporary views; the listed
// animals, in the views' order. Throws db::Error.
std::vector<qint64> PrepararPesosAjustados(const std::shared_ptr<db::Connection>& c);

// GenerarTabla's builder for 36 and 67: the preparation, then the copy
// (GeneraTabla) with the computed cells, in one transaction. False after a
// reported failure.
bool TablaPesosAjustados(const std::shared_ptr<db::Connection>& c);

}  // namespace basListados
