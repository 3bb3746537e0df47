#pragma once

// The animal entity is declared with the table layer, which defines the
// writes of its row that events imply.
#include "records/CAnimal.h"
