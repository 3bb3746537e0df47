#pragma once

#include "listings/fast/FilasEnMemoria.h"

#include <memory>

namespace db {
class Connection;
}

// The work tables of the weighing history (20): the rows
// vw_ListHistorialPesajes gives, without a look-up of the weighing before
// each one. The animals are numbered once in the order the listing sorts
// them; one read of the weighings, sorted in memory in that order, finds
// each one's previous weighing, and the period's weighings and condition
// scores are written in the listing's order with the values as stored. A
// temporary view works out the daily gain with the template view's
// expression, so the rows, their order and their values are the same.
namespace basListados::reproduccion {

// Name of the temporary view the copy reads.
inline constexpr const char* kVistaHistorialPesajes = "vw_ListHistorialPesajesListado";
// Fills the temporary tables and makes the temporary view, the copy's
// source where the farm's columns are not typed as the work tables'.
// Throws db::Error.
void PrepararHistorialPesajes(const std::shared_ptr<db::Connection>& c);

// The listing's work tables (GeneraTabla's) from the same rows handed to the
// copy from memory, no work table written to be read back; through
// PrepararHistorialPesajes and its view where the farm's columns are not
// typed as the work tables'. `empezar` is handed the copy from memory as
// CopiarFilasEnMemoria hands it. False after a reported failure; throws
// db::Error before the copy.
bool CopiarHistorialPesajes(const std::shared_ptr<db::Connection>& c, const EmpezarConCopia& empezar = {});

}  // namespace basListados::reproduccion
