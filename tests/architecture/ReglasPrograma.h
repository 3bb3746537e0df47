#pragma once

#include "VerificadorArquitectura.h"

namespace arquitectura {

// The program's own rules: the owner table docs/architecture.md points at,
// the work tables and exceptions, and the order of the areas.
Reglas ReglasPrograma();

}  // namespace arquitectura
