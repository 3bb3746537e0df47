#pragma once

// Kept for tests written against the old name; new tests include
// "support/FincaPrueba.h" and call copiarPlantilla.
#include "support/FincaPrueba.h"

namespace fincaprueba {

inline QString copiaPlantilla(const QString& nombre = QStringLiteral("Granja Norte.fin"))
{
    return copiarPlantilla(nombre);
}

}  // namespace fincaprueba
