#pragma once

// Kept for tests written against the old name; new tests include
// "support/FincaPrueba.h" and use fincaprueba::FincaRegistros.
#include "support/FincaPrueba.h"

namespace registrosprueba {

using fincaprueba::D;
using fincaprueba::FincaRegistros;

}  // namespace registrosprueba
