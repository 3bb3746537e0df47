/*
 * Holds one process-wide pointer to the menu host, null until installed; it is not deleted here.
 */
#include "settings/MenuEconomia.h"

namespace MenuEconomia {

namespace {
IMenuEconomia*& actual()
{
    static IMenuEconomia* m = nullptr;
    return m;
}
}  // namespace

void Instalar(IMenuEconomia* menu)
{
    actual() = menu;
}

IMenuEconomia* Instalado()
{
    return actual();
}

}  // namespace MenuEconomia
