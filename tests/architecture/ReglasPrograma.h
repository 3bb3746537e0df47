#pragma once

#include "VerificadorArquitectura.h"

namespace arquitectura {

// The program's own rules: the owner table of docs/architecture.md, its
// work tables and exceptions, and the order of the areas.
Reglas ReglasPrograma();

}  // namespace arquitectura
