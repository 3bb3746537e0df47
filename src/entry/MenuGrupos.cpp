/*
 * Holds one pointer, null until Instalar sets it; it is never deleted here.
 */
#include "entry/MenuGrupos.h"

namespace MenuGrupos {

namespace {
IMenuGrupos*& actual()
{
    static IMenuGrupos* m = nullptr;
    return m;
}
}  // namespace

void Instalar(IMenuGrupos* menu)
{
    actual() = menu;
}

IMenuGrupos* Instalado()
{
    return actual();
}

}  // namespace MenuGrupos
