#pragma once

#include "core/EscritorTabla.h"

#include <optional>

namespace db {
class Connection;
}

// The milk sales (table Mercado, not synchronised): one row per invoice of
// milk sold to a buyer.
namespace CMercado {

// Inserts the sale when `idMercado` is empty, else updates that row; stamps
// Modificado. Returns the sale's key (from the insert for a new one).
// Throws db::Error (3167 when the row to update is gone).
qint64 Guardar(db::Connection& c, std::optional<qint64> idMercado, const EscritorTabla::Valores& valores);

// Whether another sale (not `idMercado`) carries that invoice number for
// that buyer, letter case aside. Throws db::Error.
bool FacturaRepetida(db::Connection& c, const QString& numero, qint64 idComprador, std::optional<qint64> idMercado);

}  // namespace CMercado
