#include "core/ParametrosInforme.h"

ParametrosInforme& ParametrosInforme::actual()
{
    static ParametrosInforme p;
    return p;
}
