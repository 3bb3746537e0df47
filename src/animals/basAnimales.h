#pragma once

#include "records/basAnimales.h"
