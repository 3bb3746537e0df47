/*
 * Holds one replaceable factory for the whole process and makes entry-grid handlers from it.
 */
#include "entry/IEventosEntrada.h"

namespace {

FabricaEventosEntrada& fabricaInstalada()
{
    static FabricaEventosEntrada fabrica;
    return fabrica;
}

}  // namespace

void instalarEventosEntrada(FabricaEventosEntrada fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

std::unique_ptr<IEventosEntrada> crearEventosEntrada()
{
    if (const auto& fabrica = fabricaInstalada()) {
        // An installed factory may still return null; the base handler then stands in, so callers
        // always get an object.
        if (auto eventos = fabrica())
            return eventos;
    }
    return std::make_unique<IEventosEntrada>();
}
