// Every grid cell of the program is formatted and read back through these two routines.
#include "base/numeri.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Cycles through six values, from large to negative to zero, with the format code taken from the
// argument.
void FormattaNumeroAmount(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const std::vector<double> values = {1234567.891, 0.5, -42.125, 3, 98765.4321, 0};
    std::size_t i = 0;
    for (auto _ : state) {
        QString s = base::FormattaNumero(code, false, values[i]);
        benchmark::DoNotOptimize(s);
        // The index wraps back to the start after the sixth value.
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormattaNumeroAmount)->Arg(0)->Arg(1)->Arg(12)->Arg(17)->Arg(20)->Arg(23)->Arg(31);

void TestoInNumeroOkTyped(benchmark::State& state)
{
    // The texts cover thousands separators, a decimal comma, surrounding spaces, a trailing sign
    // and an empty string.
    const std::vector<QString> texts = {u"1.234.567,89"_s,   u"12,5"_s, u"-42"_s,
                                        u"  98 765,4321 "_s, u"5+"_s,   u""_s};
    const int code = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        double x = 0;
        bool ok = base::TestoInNumeroOk(texts[i], x, code);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x);
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TestoInNumeroOkTyped)->Arg(12)->Arg(17);

// The slow path: a text that is not a plain number goes to the calculator.
void TestoInNumeroOkExpression(benchmark::State& state)
{
    // The percent sign makes this text an expression rather than a plain number.
    const QString text = u"200+10%"_s;
    for (auto _ : state) {
        double x = 0;
        bool ok = base::TestoInNumeroOk(text, x, 12);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(TestoInNumeroOkExpression);

void RoundTrip(benchmark::State& state)
{
    // v grows by 0.01 in each iteration, so a different value is formatted and read back every
    // time.
    double v = 1234.56;
    for (auto _ : state) {
        double x = 0;
        const QString s = base::FormattaNumero(12, false, v);
        bool ok = base::TestoInNumeroOk(s, x, 12);
        benchmark::DoNotOptimize(ok);
        v += 0.01;
    }
}
BENCHMARK(RoundTrip);

}  // namespace
