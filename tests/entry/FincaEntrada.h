#pragma once

// Kept for tests written against the old names; new tests include
// "support/FincaPrueba.h" and call fincaprueba::abrirConHistoriaEntrada,
// cerrarFinca and conexion.
#include "support/FincaPrueba.h"

namespace fixture {

using fincaprueba::conexion;
inline void abrirGranja() { fincaprueba::abrirConHistoriaEntrada(); }
inline void cerrarGranja() { fincaprueba::cerrarFinca(); }

}  // namespace fixture
