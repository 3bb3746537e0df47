#pragma once

// Kept for tests written against the old name; new tests include
// "support/FincaPrueba.h" and use fincaprueba::FincaAnimales.
#include "support/FincaPrueba.h"

#include "records/CAnimal.h"

using fincaprueba::FincaAnimales;
