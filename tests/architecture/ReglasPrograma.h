#pragma once

#include "EspaciosCarpetas.h"
#include "VerificadorArquitectura.h"

namespace arquitectura {

// The program's own rules: the owner table docs/architecture.md points at,
// the work tables and exceptions, and the order of the areas.
Reglas ReglasPrograma();

// Each folder of the listings areas and the namespace its headers declare
// into (docs/architecture.md, "Names", points here).
std::vector<EspacioCarpeta> EspaciosPrograma();

}  // namespace arquitectura
