/*
 * Registers one factory that turns a grid number into its behaviour object, bound to the grid and
 * window it is given. The numbers match those in DisenosEntrada::aperturas, so both change
 * together, and Instalar has to run before a behaviour is asked for.
 */
#include "entry/ComportamientosGrid.h"

#include "entry/CGridCalorServicio.h"
#include "entry/CGridEmbrionEntrada.h"
#include "entry/CGridEmbrionInventario.h"
#include "entry/CGridEmbrionSalida.h"
#include "entry/CGridTransferenciaEmbrion.h"
#include "entry/CGridUsuarioKardex.h"
#include "entry/IGrid.h"

namespace ComportamientosGrid {

void Instalar()
{
    instalarFabricaGrid([](int numero, DataGrid& grid, frmDatos& contexto) -> std::unique_ptr<IGrid> {
        switch (numero) {
        case 1:
            return std::make_unique<CGridCalorServicio>(grid, contexto);
        case 2:
            return std::make_unique<CGridEmbrionInventario>(grid, contexto);
        case 3:
            return std::make_unique<CGridEmbrionEntrada>(grid, contexto);
        case 4:
            return std::make_unique<CGridEmbrionSalida>(grid, contexto);
        case 5:
            return std::make_unique<CGridTransferenciaEmbrion>(grid, contexto);
        case 6:
            return std::make_unique<CGridUsuarioKardex>(grid, contexto);
        default:
            // Number 0, used by the openings without a behaviour, ends here.
            return nullptr;
        }
    });
}

}  // namespace ComportamientosGrid
