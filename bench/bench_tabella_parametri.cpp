// Reading and writing a large positional file through its line table: 557 lines of texts,
// integers, plain reals and ticks, as the print-parameter files will have.

#include "base/tabella_parametri.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// 200 texts, 200 integers, 150 reals and 6 ticks make 556 values; BM_LeggiTabella557 checks that
// the table counts 557 lines.
struct Grande {
    std::array<QString, 200> testi;
    std::array<int, 200> interi{};
    std::array<double, 150> reali{};
    std::array<bool, 6> spunte{};
};

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;

// Each row binds one member array, through a pointer to member, to a run of lines of one kind;
// fineDati(0) closes the table.
const base::RigaParametri kGrande[] = {
    testo(membro<&Grande::testi>(), {}, 200),
    riga(Intero, membro<&Grande::interi>(), 0, 200),
    riga(RealeSemplice, membro<&Grande::reali>(), 0, 150),
    riga(Uno, membro<&Grande::spunte>(), 0, 6),
    fineDati(0),
};

Grande esempio()
{
    Grande g;
    for (std::size_t i = 0; i < g.testi.size(); ++i)
        g.testi[i] = u"Colonna àè %1 – descrizione"_s.arg(i);
    // Integers run from -100 to 899; e.g. i = 30 gives 1110 % 1000 - 100 = 10.
    for (std::size_t i = 0; i < g.interi.size(); ++i)
        g.interi[i] = int(i * 37 % 1000) - 100;
    for (std::size_t i = 0; i < g.reali.size(); ++i)
        g.reali[i] = double(i) * 1.25 + 0.01;
    for (std::size_t i = 0; i < g.spunte.size(); ++i)
        g.spunte[i] = i % 2 == 0;
    return g;
}

void BM_LeggiTabella557(benchmark::State& state)
{
    // The bytes are written once, untimed, so each iteration times only the reading into a fresh
    // Grande.
    const QByteArray bytes = base::BytesTabella(kGrande, esempio());
    if (base::ContaRighe(kGrande) != 557)
        state.SkipWithError("the table is not 557 lines");
    for (auto _ : state) {
        Grande g;
        benchmark::DoNotOptimize(base::LeggiBytes(kGrande, bytes, g));
        // Touching the last integer keeps the read result in use.
        benchmark::DoNotOptimize(g.interi[199]);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LeggiTabella557);

void BM_ScriviTabella557(benchmark::State& state)
{
    const Grande g = esempio();
    qsizetype dimensione = 0;
    for (auto _ : state) {
        const QByteArray bytes = base::BytesTabella(kGrande, g);
        // The size is the same on every pass, since g never changes.
        dimensione = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * dimensione);
}
BENCHMARK(BM_ScriviTabella557);

}  // namespace
