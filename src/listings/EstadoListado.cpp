#include "listings/EstadoListado.h"

EstadoListado& estadoListado()
{
    static EstadoListado e;
    return e;
}
