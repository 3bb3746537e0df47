#pragma once

// Kept for tests written against the old name; new tests include
// "support/FincaPrueba.h".
#include "support/FincaPrueba.h"
