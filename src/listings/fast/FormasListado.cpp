/*
 * Keeps the form asked for per entry in atomics, so threads can read it unlocked.
 */
#include "listings/fast/FormasListado.h"

#include <atomic>

namespace basListados::inline rapidos {

namespace {
// CacheMayor must stay the last enumerator; one after it would index past g_formas.
constexpr unsigned kListados = unsigned(ConForma::CacheMayor) + 1;
// Starts at zero, which is Elegida.
std::atomic<Forma> g_formas[kListados];
}  // namespace

void PedirForma(ConForma listado, Forma forma) { g_formas[unsigned(listado)].store(forma); }

Forma FormaPedida(ConForma listado) { return g_formas[unsigned(listado)].load(std::memory_order_relaxed); }

}  // namespace basListados::rapidos
