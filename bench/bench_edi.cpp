// The EURITMO INVOIC export of a generated year of 10,000 documents of 20 rows: each document
// read from the archive files (key, header, rows and their long texts) and appended to one
// export file, as an export of a range into one file does (target under 1 s).
// Run by hand: ./build/bench/bench_edi

#include "docstore/edi_esportazione.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "documenti_generati.h"
#include "platform/sync_batch.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Each timed iteration reads and exports this many documents, and items processed grows by this
// count only after a whole iteration has succeeded.
constexpr int documenti = 10000;
constexpr int righePerDocumento = 20;

// The year is built on the first call and kept in a function-local static, so both export
// benchmarks share one archive; the call in esportaAnno comes before the timed loop, which keeps
// generation out of the timing.
bench_doc::AnnoGenerato& anno()
{
    static const std::unique_ptr<bench_doc::AnnoGenerato> a =
        bench_doc::generaAnno(documenti, righePerDocumento);
    return *a;
}

// Builds the export parameters once per benchmark: sender texts, one correspondence for each of
// the three predefined grids (k = 0, 1, 2), the output folder and a VAT description callback that
// returns the same text whatever rate it is given.
ParametriEdi parametri(const QString& cartella)
{
    ParametriEdi p;
    p.mittente.testo(TestoMittente::Edit_Edi_Mitt_1) = u"IT01234567890"_s;
    p.mittente.testo(TestoMittente::Edit_RAGSOCF) = u"FORNITORE SRL"_s;
    for (int k = 0; k < 3; ++k)
        p.corrispondenze[std::size_t(k)] = CorrispondenzaDaGriglia(GrigliaPredefinita(k));
    p.CodiceFornitoreEDI = u"FORN01$91"_s;
    p.CartellaFileEdi = cartella;
    p.FilconadUnico = true;
    p.descrizioneIva = [](double) { return u"IVA ordinaria"_s; };
    return p;
}

// With scrivi true each document goes through EsportaMessaggioEdi into the export file; with it
// false only the message text is built by ScriviEuritmoInvoic and its size is kept from being
// optimised away, so the gap between the two benchmarks is the cost of writing.
template <bool scrivi>
void esportaAnno(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    QTemporaryDir uscita;
    const ParametriEdi p = parametri(uscita.path());
    std::int64_t esportati = 0;
    for (auto _ : state) {
        // The export file is removed at the start of each iteration, so no iteration finds the
        // previous one's output in the folder.
        QFile::remove(uscita.filePath(u"EDI_INVOIC-2"_s));
        FileArchivioLetto key;
        FileArchivioLetto tst;
        FileArchivioLetto dtt;
        FileArchivioLetto str;
        // All four archive files are opened with their fixed record lengths, and a failure to open
        // any of them ends the benchmark with an error.
        if (!key.apri(NomeFileArchivioDoc(a, u"KEY"_s, false), LunghezzaRecKey) ||
            !tst.apri(NomeFileArchivioDoc(a, u"TST"_s, false), LunghezzaRecTestata) ||
            !dtt.apri(NomeFileArchivioDoc(a, u"DTT"_s, false), LunghezzaRecDettaglio) ||
            !str.apri(NomeFileArchivioDoc(a, u"STR"_s, false), LunghezzaRecStr)) {
            state.SkipWithError("archivio non scritto");
            return;
        }
        // A run of exports syncs its file once at its end, as the program's run does.
        platform::SyncBatch batch;
        // One state serves every document of the iteration and owns the export file, which is
        // closed once after the last document.
        StatoEsportazioneEdi stato;
        for (int n = 1; n <= documenti; ++n) {
            RecKeyDoc k;
            FileRec_TestFatt2v t;
            EsitoCatena catena;
            // Key record n gives the position of the header record and of the first detail record;
            // the header is read together with its long texts from the STR file.
            if (!LeggiRecKey(key.record(n), k) ||
                !LeggiRecTestata(tst.record(k.RecTestata), str, 0, t, catena)) {
                state.SkipWithError("testata errata");
                return;
            }
            DocumentoEdi d;
            d.testata = std::move(t.REC);
            d.tipo = 1;
            d.anno = 2024;
            // The rows form a chain linked by NREC_SUCC, walked from the key's first detail
            // record. The walk stops when r falls outside 0 to righe - 1, or after righe steps, so
            // a chain that loops back on itself cannot keep it running.
            std::int32_t r = k.RecDettaglio;
            const qsizetype righe = dtt.conta();
            for (int i = 1; r >= 0 && r < righe && i <= righe; ++i) {
                FileRec_DettFatt2v riga;
                if (!LeggiRecDettaglio(dtt.record(r), str, 22, n, i, riga, catena)) {
                    state.SkipWithError("riga errata");
                    return;
                }
                ARTC nodo;
                nodo.REC = std::move(riga.REC_F);
                AccodaArtc(d.righe, std::move(nodo));
                r = riga.NREC_SUCC;
            }
            if constexpr (scrivi) {
                if (!EsportaMessaggioEdi(EdiInvoic, EdiModoSilenzioso, d, p, stato).ok) {
                    state.SkipWithError("file non scritto");
                    return;
                }
            } else {
                benchmark::DoNotOptimize(ScriviEuritmoInvoic(d, p, stato).size());
            }
        }
        // The file is closed before the batch flush, which syncs what the run wrote once, at its
        // end.
        stato.file.close();
        if (!batch.flush().ok) {
            state.SkipWithError("file non reso durevole");
            return;
        }
        esportati += documenti;
    }
    state.SetItemsProcessed(esportati);
}
void BM_EsportaInvoicAnno(benchmark::State& state)
{
    esportaAnno<true>(state);
}
BENCHMARK(BM_EsportaInvoicAnno)->Unit(benchmark::kMillisecond);

/// The same without the file: reading and the messages alone.
void BM_MessaggiInvoicAnno(benchmark::State& state)
{
    esportaAnno<false>(state);
}
BENCHMARK(BM_MessaggiInvoicAnno)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_UnMessaggioInvoic(benchmark::State& state)
{
    QTemporaryDir uscita;
    const ParametriEdi p = parametri(uscita.path());
    DocumentoEdi d;
    // A single document, with the header of generated document 7 and its 20 rows, is built once
    // outside the timed loop. The same state then serves every iteration.
    d.testata = bench_doc::testata(7).REC;
    for (int i = 1; i <= righePerDocumento; ++i) {
        ARTC nodo;
        nodo.REC = bench_doc::riga(7, i).REC_F;
        AccodaArtc(d.righe, std::move(nodo));
    }
    StatoEsportazioneEdi stato;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriviEuritmoInvoic(d, p, stato).size());
}
BENCHMARK(BM_UnMessaggioInvoic)->Unit(benchmark::kMicrosecond);
}  // namespace
