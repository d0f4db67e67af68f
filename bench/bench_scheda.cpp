// Opening and saving a month of 5,000 movements: the grid the sheet's view shows is filled
// by CaricaScheda (the view's model reads it in place), and SalvaScheda writes it back.
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/scheda.h"
#include "dati_scheda.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using benchdati::Dati;

void BM_AperturaScheda(benchmark::State& state)
{
    const int movimenti = static_cast<int>(state.range(0));
    Dati dati(movimenti);
    bool ok = true;
    for (auto _ : state) {
        ok = cashbook::CaricaScheda(0).ok && ok;
        benchmark::DoNotOptimize(cashbook::statoScheda().griglia.data());
    }
    // Every movement in the grid, after its header row.
    if (!ok || cashbook::UltimaRigaScheda() != movimenti)
        state.SkipWithError("the sheet did not load every movement of the month");
}
BENCHMARK(BM_AperturaScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SalvataggioScheda(benchmark::State& state)
{
    const int movimenti = static_cast<int>(state.range(0));
    Dati dati(movimenti);
    (void)cashbook::CaricaScheda(0);
    bool ok = true;
    for (auto _ : state) {
        cashbook::statoScheda().modificata = true;
        ok = cashbook::SalvaScheda(0).ok && ok;
    }
    // Every save succeeded and the month file reads back whole.
    const cashbook::ReadOutcome riletto =
        cashbook::LeggiFileMese(cashbook::NomeFileMese(3, 2024), true);
    if (!ok || riletto.partial() || riletto.count != movimenti)
        state.SkipWithError("the saved month does not read back with every movement");
}
BENCHMARK(BM_SalvataggioScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
