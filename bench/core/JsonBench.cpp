// Parsing one object with many members, as a synchronisation download of a
// whole table arrives. Member look-up must stay constant, so the time grows
// linearly with the member count (200,000 members well under a second).
#include "core/JSON.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString objetoCon(int miembros)
{
    QString t;
    t.reserve(miembros * 24);
    t += u"[{";
    for (int i = 0; i < miembros; ++i) {
        if (i)
            t += u',';
        t += QStringLiteral("\"campo%1\":%2").arg(i).arg(i % 997);
    }
    t += u"}]";
    return t;
}

void BM_ParsearObjetoGrande(benchmark::State& state)
{
    const int miembros = int(state.range(0));
    const QString texto = objetoCon(miembros);
    for (auto _ : state) {
        const auto c = JSON::ParsearJson(texto);
        if (!c || c->item(1).objeto()->count() != miembros) {
            state.SkipWithError("el objeto no se leyó entero");
            break;
        }
        benchmark::DoNotOptimize(c);
    }
    state.SetComplexityN(miembros);
}

}  // namespace

BENCHMARK(BM_ParsearObjetoGrande)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
