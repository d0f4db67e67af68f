// A due-date register of 100,000 instalments: loading it (read, sort) and filling the editor's
// grid with its totals. Run by hand: ./build/bench/bench_scadenze

#include "base/cartelle.h"
#include "base/date.h"
#include "docstore/griglia_scadenze.h"
#include "docstore/scadenzari.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

constexpr int voci = 100000;

// The register is written to disk once, on the first call to registro(). Both benchmarks then load
// the same file.
struct Registro {
    QTemporaryDir dir;
    Registro()
    {
        platform::resetAllState();
        base::cartelle().CartellaScadenze = dir.path() + u"/"_s;
        base::statoDate().AnnoLavoro = 2024;
        std::vector<RecGSCA> lista;
        lista.reserve(voci);
        for (int i = 0; i < voci; ++i) {
            RecGSCA v;
            // Day, month and year cycle separately: i = 30 gives 3/2/2022, and i = 0 gives
            // 1/1/2020.
            v.SG = std::uint16_t(1 + i % 28);
            v.SM = std::uint16_t(1 + (i / 28) % 12);
            v.SA = std::uint16_t(2020 + i % 7);
            v.Annotz = QString::number(1 + i % 3) + u"/3 F "_s + QString::number(i) +
                       u" del 03/02/2024 CLIENTE "_s + QString::number(i % 500);
            // Amounts repeat every 1,000 instalments. For example, i = 1005 gives 5 × 12.34 =
            // 61.70.
            v.IMPORTO = (i % 1000) * 12.34;
            v.TIPOSC = u"E."_s + QString::number(i);
            // i % 3 == 0 marks paid ('P'); the other two in three are left blank.
            v.Pagato = i % 3 ? u' ' : u'P';
            lista.push_back(std::move(v));
        }
        // The register is selected before NomeFileScadenze is asked for the file to write.
        ImpostaScadenzario(1);
        // A constructor cannot skip a benchmark, and without the file every result would mean
        // nothing, so the process aborts.
        if (!platform::writeWholeFile(NomeFileScadenze(), ScriviScadenze(lista)).ok)
            std::abort();
    }
};

Registro& registro()
{
    static Registro r;
    return r;
}

void BM_CaricaScadenze(benchmark::State& state)
{
    (void)registro();
    for (auto _ : state) {
        CaricaScadenze();
        benchmark::DoNotOptimize(statoScadenze().ListaScadenze.data());
    }
    if (statoScadenze().ListaScadenze.size() != voci)
        state.SkipWithError("the register did not load every instalment");
    state.counters["voci"] = double(statoScadenze().ListaScadenze.size());
}
BENCHMARK(BM_CaricaScadenze)->Unit(benchmark::kMillisecond);

void BM_CaricaETotaliScadenze(benchmark::State& state)
{
    (void)registro();
    // Today is 15/3/2024, given as a date key.
    const int oggi = base::ChiaveData(15, 3, 2024);
    std::size_t righe = 0;
    TotaliScadenze t;
    for (auto _ : state) {
        CaricaScadenze();
        GrigliaScadenze visibili;
        GrigliaScadenze nascoste;
        RiempiGriglieScadenze(statoScadenze().ListaScadenze, visibili, nascoste, 12, oggi);
        t = CalcolaTotaliScadenze(visibili, 0, 12);
        benchmark::DoNotOptimize(t.tutte());
        righe = visibili.size();
    }
    // Every instalment in the grid, and the totals add up to what the register holds.
    double atteso = 0;
    // Each block of 1,000 sums to 12.34 × 499,500 = 6,163,830, so 100 blocks give 616,383,000. The
    // tolerance of 1.0 absorbs floating-point rounding.
    for (int i = 0; i < voci; ++i)
        atteso += (i % 1000) * 12.34;
    // The grid must hold every instalment plus RigheVuoteScadenze empty rows, and its paid and
    // unpaid totals must add up to the sum above.
    if (righe != std::size_t(voci + RigheVuoteScadenze) || t.datiErrati ||
        std::abs(t.pagate + t.nonPagate - atteso) > 1.0)
        state.SkipWithError("the grid or its totals do not match the register");
}
BENCHMARK(BM_CaricaETotaliScadenze)->Unit(benchmark::kMillisecond);

}  // namespace
