/*
 * Micro-benchmarks of the base text helpers: trimming, the emptiness test, cutting bar-separated
 * fields, replace-all and the sort key. Each helper runs on a fixed string or on one built to
 * state.range(0) items before the timed loop.
 */
#include "base/testo.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void trimUntouched(benchmark::State& state)
{
    const QString text = u"Conto cassa principale"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(base::TogliSpazi(text));
}
BENCHMARK(trimUntouched);

void trimBothEnds(benchmark::State& state)
{
    const QString text = u"  \tConto cassa principale \r\n"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(base::TogliSpazi(text));
}
BENCHMARK(trimBothEnds);

void emptinessTest(benchmark::State& state)
{
    // Thirteen blanks come before the only non-blank character, which is last.
    const QString text = u"      \t      x"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(base::StringaVuota(text));
}
BENCHMARK(emptinessTest);

void cutBarList(benchmark::State& state)
{
    QString list;
    for (int i = 0; i < state.range(0); ++i)
        list += base::CampoBarraIntero(i);
    for (auto _ : state) {
        QString work = list;
        // detach forces a real copy, so cutting work down to empty never touches the shared list.
        work.detach();
        while (!work.isEmpty())
            benchmark::DoNotOptimize(base::EstraiCampoBarra(work));
    }
    // One item is one field, e.g. 1024 fields per pass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(cutBarList)->Arg(16)->Arg(1024)->Arg(65536);

void replaceAll(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < state.range(0); ++i)
        text += u"riga; "_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(base::SostituisciTutto(text, u"; "_s, u"|"_s));
}
BENCHMARK(replaceAll)->Arg(16)->Arg(4096);

void sortKey(benchmark::State& state)
{
    const QString text = u"Rossi Mario & C. s.n.c."_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(base::ChiaveOrdinamento(text));
}
BENCHMARK(sortKey);

}  // namespace
