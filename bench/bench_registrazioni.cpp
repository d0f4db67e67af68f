// Registrations appended one by one to a month of 5,000 movements: each is written to disk
// with its recovery mark and its totals before the next starts, so the figure is mostly
// the file system's sync time.
#include "cashbook/registrazioni.h"
#include "dati_scheda.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void BM_AccodaRegistrazione(benchmark::State& state)
{
    benchdati::Dati dati(static_cast<int>(state.range(0)));
    int progressivo = 100000;
    for (auto _ : state)
        benchmark::DoNotOptimize(cashbook::AccodaRegistrazione(
            15, 3, 2024, 1, ++progressivo, u"U0002"_s, u"Affitto"_s, 12.5, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccodaRegistrazione)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
