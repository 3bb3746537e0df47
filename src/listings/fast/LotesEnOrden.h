#pragma once

#include "listings/fast/FormasListado.h"

#include <algorithm>
#include <deque>
#include <future>
#include <system_error>

namespace basListados::inline rapidos {

// Batches 0 to `lotes` - 1 made by `hacer` on threads, at most `enVuelo`
// at a time, each handed to `entregar` in order on the caller's thread as
// soon as it and those before it are made: work split over several cores
// comes back in its order (a long page's rows, a long history's
// stretches). A batch whose thread cannot start is made on the caller's
// thread when its turn comes. A failure in `hacer` or `entregar` is thrown
// here once the batches in flight are done; none after it is handed over.
template <class Hacer, class Entregar>
void LotesEnOrden(size_t lotes, size_t enVuelo, const Hacer& hacer, const Entregar& entregar)
{
    using Lote = decltype(hacer(size_t(0)));
    std::deque<std::future<Lote>> enCurso;  // each waited for when dropped
    size_t siguiente = 0;
    const bool enHilos = UsarRapida(ConForma::Hilos, true);
    const auto lanzar = [&] {
        const size_t i = siguiente++;
        try {
            enCurso.push_back(std::async(enHilos ? std::launch::async : std::launch::deferred,
                                         [&hacer, i] { return hacer(i); }));
        } catch (const std::system_error&) {
            enCurso.push_back(std::async(std::launch::deferred, [&hacer, i] { return hacer(i); }));
        }
    };
    while (siguiente < lotes && enCurso.size() < std::max<size_t>(enVuelo, 1))
        lanzar();
    while (!enCurso.empty()) {
        Lote lote = enCurso.front().get();
        enCurso.pop_front();
        if (siguiente < lotes)
            lanzar();
        entregar(std::move(lote));
    }
}

}  // namespace basListados::rapidos
