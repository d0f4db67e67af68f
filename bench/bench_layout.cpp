// The layout file of a busy invoice: 200 items with both positions, prefixes and barcodes
// over the header, totals, detail, constants and customer tables, read from its bytes and
// written back. Run by hand: ./build/bench/bench_layout

#include "docprint/file_layout.h"
#include "docprint/layout.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// With 40 items in each of the header, totals, detail and constants tables, the remaining 40 go
// into the customer table.
constexpr int elementi = 200;

// Every value is derived from n, so no two items are alike. For n = 15: Lung1 is 35, Size1 is 11,
// Alln1 is 1, Lung2 is 15 (every third item has a second field) and the item gets a prefix and a
// barcode (every fifth item).
void riempi(RecParDoc2& it, int n)
{
    it.Lung1 = 20 + n % 50;
    it.Cart1 = u"Arial"_s;
    it.Size1 = 8 + n % 4;
    it.Alln1 = 1 + n % 3;
    it.x1 = 10.5 + n;
    it.y1 = 20.25 + n % 200;
    it.Lung2 = n % 3 == 0 ? 15 : 0;
    it.Cart2 = u"Courier New"_s;
    it.x2 = 150;
    it.y2 = 10 + n % 250;
    if (n % 5 == 0) {
        it.Prefisso = u"Rif."_s;
        it.hCodBar = 8;
        it.xCodBar = 100;
        it.yCodBar = 40;
    }
}

std::unique_ptr<LayoutPdp> layoutPieno()
{
    auto l = std::make_unique<LayoutPdp>();
    l->TitoloModulo = u"Fattura accompagnatoria"_s;
    int n = 0;
    for (int i = 0; i < 40; ++i)
        riempi(l->ParTestata[std::size_t(i)], n++);
    for (int i = 0; i < 40; ++i)
        riempi(l->ParTotali[std::size_t(i)], n++);
    for (int i = 0; i < 40; ++i)
        riempi(l->ParDettaglio[std::size_t(i)], n++);
    for (int i = 0; i < 40; ++i) {
        riempi(l->ParCostanti[std::size_t(i)], n++);
        l->TestiCostanti[std::size_t(i)] = u"Costante [TS9] del [TS10] n. "_s + QString::number(i);
    }
    // After the four loops n is 160, so the customer table is filled at indices 0 through 39.
    while (n < elementi) {
        riempi(l->ParAnagrafica[std::size_t(n - 160)], n);
        ++n;
    }
    // Thirty drawings, with TipoDis cycling through 1 to 6.
    for (int i = 0; i < 30; ++i) {
        RecDisegnoPdp& d = l->Disegni[std::size_t(i)];
        d.TipoDis = 1 + i % 6;
        d.X1 = i;
        d.X2 = 100 + i;
        d.Y1 = 2 * i;
        d.Y2 = 200;
    }
    return l;
}

void BM_LeggiLayout200(benchmark::State& state)
{
    const auto scritto = layoutPieno();
    // The bytes are produced once before timing. The same target layout is read into in every
    // iteration.
    const QByteArray bytes = ScriviLayout(*scritto);
    auto letto = std::make_unique<LayoutPdp>();
    for (auto _ : state) {
        const EsitoLayout esito = LeggiLayout(bytes, *letto);
        benchmark::DoNotOptimize(esito);
    }
    // What was read must write back to the same bytes, or a broken reader would time well.
    const EsitoLayout esito = LeggiLayout(bytes, *letto);
    // The read is accepted only if the format was recognised, nothing was flagged as wrong, two
    // sampled fields match and the layout writes back byte for byte.
    if (esito.formato == FormatoLayout::Sconosciuto || esito.datiErrati ||
        letto->TitoloModulo != scritto->TitoloModulo ||
        letto->ParDettaglio[39].Lung1 != scritto->ParDettaglio[39].Lung1 ||
        ScriviLayout(*letto) != bytes)
        state.SkipWithError("the layout read back differs from the one written");
    // Throughput is iterations times the size of the layout file.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LeggiLayout200)->Unit(benchmark::kMillisecond);

void BM_ScriviLayout200(benchmark::State& state)
{
    const auto layout = layoutPieno();
    QByteArray bytes;
    for (auto _ : state) {
        bytes = ScriviLayout(*layout);
        benchmark::DoNotOptimize(bytes);
    }
    // The bytes written must read back as the same layout.
    auto letto = std::make_unique<LayoutPdp>();
    const EsitoLayout esito = LeggiLayout(bytes, *letto);
    // Samples from the constants texts, the customer table and the drawings are checked, along
    // with a byte-identical rewrite.
    if (esito.formato == FormatoLayout::Sconosciuto || esito.datiErrati ||
        letto->TestiCostanti[7] != layout->TestiCostanti[7] ||
        letto->ParAnagrafica[39].x1 != layout->ParAnagrafica[39].x1 ||
        letto->Disegni[29].TipoDis != layout->Disegni[29].TipoDis || ScriviLayout(*letto) != bytes)
        state.SkipWithError("the layout written does not read back the same");
}
BENCHMARK(BM_ScriviLayout200)->Unit(benchmark::kMillisecond);

}  // namespace
