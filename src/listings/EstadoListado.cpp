/*
 * Keeps one listing state, created on first use and shared by all callers.
 */
#include "listings/EstadoListado.h"

namespace basListados {

EstadoListado& estadoListado()
{
    static EstadoListado e;
    return e;
}

}  // namespace basListados
