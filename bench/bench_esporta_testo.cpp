// The text exports over a generated year of 10,000 documents of 20 rows, reading the
// documents included: the text pairs into one file, the document saved as text and the CSV
// file, each document into its own file. Target under 1 s each.
// Run by hand: ./build/bench/bench_esporta_testo

#include "docstore/archivio_doc.h"
#include "docstore/documento_testo.h"
#include "docstore/esporta_csv.h"
#include "docstore/esporta_testo.h"
#include "documenti_generati.h"
#include "platform/sync_batch.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

constexpr int documenti = 10000;
constexpr int righePerDocumento = 20;

bench_doc::AnnoGenerato& anno()
{
    static const std::unique_ptr<bench_doc::AnnoGenerato> a =
        bench_doc::generaAnno(documenti, righePerDocumento);
    return *a;
}

const ImpostazioniArchivio imp;

void BM_EsportaTestoCoppie(benchmark::State& state)
{
    (void)anno();  // generated once, outside the timing
    QTemporaryDir dir;
    ParametriEsportazioneTesto p;
    // Item 5 (kind $ nature) names no answer: the generated answers are words, not numbers.
    p.DatiAggiuntiviExport = u"1|1|1|1|0"_s;
    for (auto _ : state) {
        StatoEsportazione s;
        if (!EsportaTestoArchivio(anno().archivio, 1, documenti, imp, dir.path() + u"/Export.txt"_s,
                                  p, s)
                 .ok ||
            s.UltimaPosizioneEsportata != documenti) {
            state.SkipWithError("export non scritto");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * documenti);
}
BENCHMARK(BM_EsportaTestoCoppie)->Unit(benchmark::kMillisecond);

/// Each document into its own file, as the printing dialog's run does.
void perFile(benchmark::State& state,
             const std::function<platform::Result(const DocumentoDaEsportare&, const QString&,
                                                  StatoEsportazione&)>& scrivi)
{
    (void)anno();
    // Memory-backed when the system has one: the run's one sync at its end writes back every
    // dirty page of the file system, other programs' too, which on the shared build machine
    // would swamp the program's own work. The on-disk cost is the file system's, not ours.
    QTemporaryDir dir(QDir(u"/dev/shm"_s).exists() ? u"/dev/shm/bench_esporta-XXXXXX"_s
                                                   : QDir::tempPath() + u"/bench_esporta-XXXXXX"_s);
    for (auto _ : state) {
        StatoEsportazione s;
        s.CsvConSpiegazione = true;
        platform::SyncBatch batch;
        if (!PerDocumentiDaEsportare(
                 anno().archivio, 1, documenti, true, imp,
                 [&](const DocumentoDaEsportare& d) {
                     return scrivi(d, dir.path() + u"/Doc"_s + QString::number(d.posizione), s);
                 })
                 .ok ||
            !batch.flush().ok || s.UltimaPosizioneEsportata != documenti) {
            state.SkipWithError("documenti non scritti");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * documenti);
}

void BM_SalvaDocumentiSuFile(benchmark::State& state)
{
    perFile(state, [](const DocumentoDaEsportare& d, const QString& nome, StatoEsportazione& s) {
        return SalvaDocumentoSuFile(d, {}, nome + u".txt"_s, s);
    });
}
BENCHMARK(BM_SalvaDocumentiSuFile)->Unit(benchmark::kMillisecond);

void BM_EsportaDocumentiCsv(benchmark::State& state)
{
    const ParametriCsv p;
    perFile(state, [&p](const DocumentoDaEsportare& d, const QString& nome, StatoEsportazione& s) {
        return EsportaDocumentoCsv(d, p, nome + u".csv"_s, s);
    });
}
BENCHMARK(BM_EsportaDocumentiCsv)->Unit(benchmark::kMillisecond);

}  // namespace
