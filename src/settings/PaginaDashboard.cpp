/*
 * Holds one shared, non-owning pointer, null until Instalar sets it, which Instalada hands back
 * unchanged.
 */
#include "settings/PaginaDashboard.h"

namespace PaginaDashboard {

namespace {

IPaginaDashboard*& actual()
{
    static IPaginaDashboard* p = nullptr;
    return p;
}

}  // namespace

void Instalar(IPaginaDashboard* pagina)
{
    actual() = pagina;
}

IPaginaDashboard* Instalada()
{
    return actual();
}

}  // namespace PaginaDashboard
