/*
 * Keeps one receiver for the whole program in a function-local static, which Entregar calls
 * directly once FijarReceptor has filled it.
 */
#include "drones/EntregaPradera.h"

namespace EntregaPradera {

namespace {

Receptor& receptor()
{
    static Receptor r;
    return r;
}

}  // namespace

void FijarReceptor(Receptor r) { receptor() = std::move(r); }

bool Entregar(int opcion, const Analisis& analisis)
{
    if (!receptor())
        return false;
    receptor()(opcion, analisis);
    return true;
}

}  // namespace EntregaPradera
