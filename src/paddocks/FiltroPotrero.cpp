/*
 * Keeps one shared criteria callback, built on first use and empty until assigned.
 */
#include "paddocks/FiltroPotrero.h"

namespace FiltroPotrero {

Criterios& Filtrar()
{
    static Criterios f;
    return f;
}

}  // namespace FiltroPotrero
