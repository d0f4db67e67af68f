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
    Dati dati(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        (void)cashbook::CaricaScheda(0);
        benchmark::DoNotOptimize(cashbook::statoScheda().griglia.data());
    }
}
BENCHMARK(BM_AperturaScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SalvataggioScheda(benchmark::State& state)
{
    Dati dati(static_cast<int>(state.range(0)));
    (void)cashbook::CaricaScheda(0);
    for (auto _ : state) {
        cashbook::statoScheda().modificata = true;
        benchmark::DoNotOptimize(cashbook::SalvaScheda(0).ok);
    }
}
BENCHMARK(BM_SalvataggioScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
