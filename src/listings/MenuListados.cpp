/*
 * Keeps the installed menu as an unowned pointer, null until Instalar sets it, so its owner must
 * remove it before destroying it.
 */
#include "listings/MenuListados.h"

namespace basListados::MenuListados {

namespace {
IMenuListados*& actual()
{
    static IMenuListados* m = nullptr;
    return m;
}
}  // namespace

void Instalar(IMenuListados* menu)
{
    actual() = menu;
}

IMenuListados* Instalado()
{
    return actual();
}

}  // namespace basListados::MenuListados
