// Attaching the customers of an archive to their account-statement keys at start-up, over a
// key file written into a temporary folder. Run by hand: ./build/bench/bench_estratti_conto

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "docstore/estratti_conto.h"
#include "platform/save_file.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void CaricaChiavi(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    base::cartelle().CartellaEstrattiConto = dir.path() + u"/"_s;
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    arc->NUMARCH = 1;
    QByteArray chiavi;
    archive::ELEM* ultimo = nullptr;
    for (int i = 1; i <= n; ++i) {
        archive::ELEM* e = archive::newElement(*arc);
        e->CodiceInt = i;
        archive::linkAfter(*arc, ultimo, e);
        ultimo = e;
        // Keys in another order than the list, a few deleted.
        const std::int32_t codice = std::int32_t((std::int64_t(i) * 7919) % n + 1);
        chiavi += docstore::ScriviChiaveEC({codice, i, i % 50 == 0 ? 'A' : 'N'});
    }
    (void)platform::writeWholeFile(docstore::NomeFileEstrattoConto(1, u"KEY"_s), chiavi);
    for (auto _ : state)
        docstore::CaricaChiaviEstrattiConto(*arc, true, false);
    // Every customer whose key is not deleted has its key record.
    int attaccati = 0;
    for (const archive::ELEM* e = arc->PE; e != nullptr; e = e->Psucc)
        attaccati += e->NREC_FILE1 != docstore::NessunMovimentoEC;
    if (attaccati != n - n / 50)
        state.SkipWithError("the statement keys were not attached to every customer");
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Goal: 50,000 customers in under 50 ms, so the start-up stays under its 0.3 s.
BENCHMARK(CaricaChiavi)->Arg(50000)->Unit(benchmark::kMillisecond);
