/*
 * Holds the program's one run state, built on the first call.
 */
#include "listings/pipeline/EstadoListado.h"

namespace basListados::inline camino {

EstadoListado& estadoListado()
{
    static EstadoListado e;
    return e;
}

}  // namespace basListados::camino
