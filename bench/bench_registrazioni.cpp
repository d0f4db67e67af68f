// Registrations appended one by one to a month of 5,000 movements: each is written to disk
// with its recovery mark and its totals before the next starts, so the figure is mostly
// the file system's sync time.
#include "cashbook/file_mese.h"
#include "cashbook/registrazioni.h"
#include "dati_scheda.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void BM_AccodaRegistrazione(benchmark::State& state)
{
    const int movimenti = static_cast<int>(state.range(0));
    benchdati::Dati dati(movimenti);
    int progressivo = 100000;
    bool ok = true;
    for (auto _ : state)
        ok = cashbook::AccodaRegistrazione(15, 3, 2024, 1, ++progressivo, u"U0002"_s, u"Affitto"_s,
                                           12.5, false) &&
             ok;
    // Every append was taken and the month holds them all after its own movements.
    const cashbook::ReadOutcome letto =
        cashbook::LeggiFileMese(cashbook::NomeFileMese(3, 2024), true);
    if (!ok || letto.partial() || letto.count != movimenti + int(state.iterations()))
        state.SkipWithError("an appended registration is missing from the month file");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccodaRegistrazione)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
