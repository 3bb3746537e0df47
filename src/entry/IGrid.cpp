/*
 * Keeps one process-wide factory in a function-local static; CrearGrid calls it when one is set
 * and returns nullptr while it is empty.
 */
#include "entry/IGrid.h"

namespace {

FabricaGrid& fabricaInstalada()
{
    static FabricaGrid fabrica;
    return fabrica;
}

}  // namespace

void instalarFabricaGrid(FabricaGrid fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

std::unique_ptr<IGrid> CrearGrid(int numero, DataGrid& grid, frmDatos& contexto)
{
    if (const auto& fabrica = fabricaInstalada())
        return fabrica(numero, grid, contexto);
    return nullptr;
}
