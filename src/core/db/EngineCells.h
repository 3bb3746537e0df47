#pragma once

// What this layer's sources share about the engine's values.

#include "core/db/Statement.h"

namespace db {

// The cell type of the engine's type code (SQLITE_INTEGER ...).
CellType cellTypeOf(int engineType);

}  // namespace db
