#pragma once

#include "core/db/Statement.h"

namespace basListados::inline columnas {

// A stored value's kind, numbered as the engine numbers it: the values read
// into the listings' own rows keep these numbers, and their readers compare
// them.
enum TipoGuardado : int { kTipoEntero = 1, kTipoReal = 2, kTipoTexto = 3, kTipoBlob = 4, kTipoNulo = 5 };

static_assert(int(db::CellType::Null) == 0 && int(db::CellType::Integer) == 1 && int(db::CellType::Real) == 2 &&
              int(db::CellType::Text) == 3 && int(db::CellType::Blob) == 4);

inline int TipoDe(db::CellType t)
{
    static constexpr int kTipos[] = {kTipoNulo, kTipoEntero, kTipoReal, kTipoTexto, kTipoBlob};
    return kTipos[int(t)];
}

// The kind of column `col` of the statement's current row.
inline int TipoDe(const db::Statement& st, int col) { return TipoDe(st.cellType(col)); }

}  // namespace basListados::columnas
