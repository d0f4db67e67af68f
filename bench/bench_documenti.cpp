// The document archive files over a generated year of 20,000 documents of 20 rows, each row
// with a text past its slot: reading every header through its key as a list does (target 1
// million a second, 20 ms) and decoded whole, and reading one document
// with its rows and their long texts. Also the totals of a 1,000-row document (target under
// 0.2 ms) and the save of a 100-row document with its mirror (target under 20 ms). The list
// of the same year whose KEY file is sparse to a gigabyte past its last key: under 40 ms.
// Run by hand: ./build/bench/bench_documenti

#include "docstore/archivio_doc.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "docstore/totali_doc.h"
#include "documenti_generati.h"
#include "platform/save_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

constexpr int documenti = 20000;
constexpr int righePerDocumento = 20;

using bench_doc::AnnoGenerato;
using bench_doc::riga;
using bench_doc::testata;

/// The year, written once per run.
AnnoGenerato& anno()
{
    static const std::unique_ptr<AnnoGenerato> a =
        bench_doc::generaAnno(documenti, righePerDocumento);
    return *a;
}

/// Page faults of the process so far: fresh memory costs one each 4 KB, however loaded the
/// machine, and a loaded machine hides that cost in its timings.
long paginePrese()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

/// Every header as a document list reads it: key, numbers, totals and the customer's name.
/// The first read of a process is the one a user waits for: "faults" is its count.
void BM_LeggiTutteLeTestate(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    const ImpostazioniArchivio imp;
    std::int64_t letti = 0;
    long pagine = 0;
    for (auto _ : state) {
        const long prima = paginePrese();
        const ElencoTestate elenco =
            LeggiElencoTestate(a, TestiElenco::DestFattNom1 | TestiElenco::DestFattNom2, imp);
        pagine += paginePrese() - prima;
        if (!elenco.esito.ok || elenco.voci.size() != documenti) {
            state.SkipWithError("archivio non letto");
            return;
        }
        benchmark::DoNotOptimize(elenco.voci.back().testata.TOT_FATTURA);
        letti += qint64(elenco.voci.size());
    }
    state.SetItemsProcessed(letti);
    state.counters["faults"] =
        benchmark::Counter(double(pagine), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LeggiTutteLeTestate)->Unit(benchmark::kMillisecond);

/// The same headers decoded whole, every text included.
void BM_LeggiTutteLeTestateComplete(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    std::int64_t letti = 0;
    for (auto _ : state) {
        FileArchivioLetto key;
        FileArchivioLetto tst;
        FileArchivioLetto str;
        if (!key.apri(NomeFileArchivioDoc(a, u"KEY"_s, false), LunghezzaRecKey) ||
            !tst.apri(NomeFileArchivioDoc(a, u"TST"_s, false), LunghezzaRecTestata) ||
            !str.apri(NomeFileArchivioDoc(a, u"STR"_s, false), LunghezzaRecStr)) {
            state.SkipWithError("archivio non scritto");
            return;
        }
        RecKeyDoc k;
        FileRec_TestFatt2v t;
        EsitoCatena catena;
        for (qsizetype n = 1; n < key.conta(); ++n) {
            if (!LeggiRecKey(key.record(n), k) ||
                !LeggiRecTestata(tst.record(k.RecTestata), str, 0, t, catena)) {
                state.SkipWithError("record errato");
                return;
            }
            benchmark::DoNotOptimize(t.REC.TOT_FATTURA);
            ++letti;
        }
    }
    state.SetItemsProcessed(letti);
}
BENCHMARK(BM_LeggiTutteLeTestateComplete)->Unit(benchmark::kMillisecond);

/// The same year's list with its KEY file made sparse to a gigabyte past its last key: the
/// hole is stepped over, not read.
void BM_LeggiTestateKeyRadaUnGigabyte(benchmark::State& state)
{
    static QTemporaryDir dir;
    ArchivioDoc a = anno().archivio;
    a.cartella = dir.path() + u'/';
    // The KEY file copied, the others the year's own files.
    for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"STR"_s}) {
        const QString copia = NomeFileArchivioDoc(a, tipo, false);
        const QString origine = NomeFileArchivioDoc(anno().archivio, tipo, false);
        if (!QFile::exists(copia) &&
            !(tipo == u"KEY"_s ? QFile::copy(origine, copia) : QFile::link(origine, copia))) {
            state.SkipWithError("archivio non copiato");
            return;
        }
    }
    if (!QFile::resize(NomeFileArchivioDoc(a, u"KEY"_s, false),
                       (qint64(1) << 30) / LunghezzaRecKey * LunghezzaRecKey)) {
        state.SkipWithError("KEY non ingrandito");
        return;
    }
    const ImpostazioniArchivio imp;
    std::int64_t letti = 0;
    for (auto _ : state) {
        const ElencoTestate elenco =
            LeggiElencoTestate(a, TestiElenco::DestFattNom1 | TestiElenco::DestFattNom2, imp);
        if (!elenco.esito.ok || elenco.voci.size() != documenti) {
            state.SkipWithError("archivio non letto");
            return;
        }
        letti += qint64(elenco.voci.size());
    }
    state.SetItemsProcessed(letti);
}
BENCHMARK(BM_LeggiTestateKeyRadaUnGigabyte)->Unit(benchmark::kMillisecond);

void BM_LeggiUnDocumento(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    int n = 1;
    for (auto _ : state) {
        FileRecordDoc key;
        FileRecordDoc tst;
        FileRecordDoc dtt;
        FileRecordDoc str;
        if (!key.apri(NomeFileArchivioDoc(a, u"KEY"_s, false), LunghezzaRecKey) ||
            !tst.apri(NomeFileArchivioDoc(a, u"TST"_s, false), LunghezzaRecTestata) ||
            !dtt.apri(NomeFileArchivioDoc(a, u"DTT"_s, false), LunghezzaRecDettaglio) ||
            !str.apri(NomeFileArchivioDoc(a, u"STR"_s, false), LunghezzaRecStr)) {
            state.SkipWithError("archivio non scritto");
            return;
        }
        RecKeyDoc k;
        FileRec_TestFatt2v t;
        EsitoCatena catena;
        (void)LeggiRecKey(key.record(n), k);
        (void)LeggiRecTestata(tst.record(k.RecTestata), str, 0, t, catena);
        RigheDoc righe;
        std::int32_t r = k.RecDettaglio;
        for (int i = 1; r >= 0 && r < dtt.conta() && i <= dtt.conta(); ++i) {
            FileRec_DettFatt2v d;
            if (!LeggiRecDettaglio(dtt.record(r), str, 22, n, i, d, catena) || !catena.ok()) {
                state.SkipWithError("riga errata");
                return;
            }
            ARTC nodo;
            nodo.REC = std::move(d.REC_F);
            AccodaArtc(righe, std::move(nodo));
            r = d.NREC_SUCC;
        }
        if (righe.size() != righePerDocumento) {
            state.SkipWithError("righe mancanti");
            return;
        }
        benchmark::DoNotOptimize(righe.back().REC.ColAgg2[1]);
        n = n % documenti + 1;
    }
}
BENCHMARK(BM_LeggiUnDocumento)->Unit(benchmark::kMicrosecond);

/// 1,000 rows over four VAT rates with row and header discounts and a withholding.
void BM_TotaliMilleRighe(benchmark::State& state)
{
    Rec_TestFatt2v t;
    t.DAA = 2024;
    t.ScontoPerc1 = 3;
    t.SCONTO2PERC = 2;
    t.PercRitAcc = 20;
    t.TrasportoDoc = 25;
    t.IVATRASP = 22;
    RigheDoc righe;
    const double aliquote[] = {22, 10, 4, 5};
    for (int i = 0; i < 1000; ++i) {
        ARTC a;
        a.REC.CodArt = u"ART-"_s + QString::number(i);
        a.REC.DSCR = u"Articolo "_s + QString::number(i);
        a.REC.QTA1 = 1 + i % 7;
        a.REC.PRZ = 3.57 + i % 13;
        a.REC.IVA3 = aliquote[i % 4];
        a.REC.SC1 = i % 3 * 5;
        a.REC.SC2 = i % 2 * 10;
        righe.push_back(std::move(a));
    }
    const ParametriTotali p;
    for (auto _ : state) {
        Rec_TestFatt2v lavoro = t;
        if (!CalcolaTotaliDoc(lavoro, righe, p).ok) {
            state.SkipWithError("totali non calcolati");
            return;
        }
        benchmark::DoNotOptimize(lavoro.TOT_FATTURA);
    }
}
BENCHMARK(BM_TotaliMilleRighe)->Unit(benchmark::kMicrosecond);

/// A 100-row document saved over itself (main files, mirror and the recovery mark) in a
/// year of 200 documents.
void BM_SalvaDocumentoCentoRighe(benchmark::State& state)
{
    QTemporaryDir dir;
    const ArchivioDoc a{1, 2024, 0, 1, dir.path() + u"/"_s};
    const ImpostazioniArchivio imp;
    RigheDoc righe;
    for (int i = 1; i <= 100; ++i) {
        ARTC nodo;
        nodo.REC = riga(1, i).REC_F;
        righe.push_back(std::move(nodo));
    }
    RecKeyDoc key;
    for (int n = 1; n <= 200; ++n) {
        FileRec_TestFatt2v t = testata(n);
        RigheDoc r = righe;
        if (!SalvaDocumento(a, n, t, key, r, ParteDoc::Tutto, false, imp).esito.ok) {
            state.SkipWithError("archivio non scritto");
            return;
        }
    }
    int giro = 0;
    for (auto _ : state) {
        FileRec_TestFatt2v t = testata(100);
        // Every save changes a few rows, as an edit does.
        auto it = righe.begin();
        for (int i = 0; i < 5; ++i, ++it)
            it->REC.QTA1 = 1 + (giro + i) % 9;
        ++giro;
        if (!SalvaDocumento(a, 100, t, key, righe, ParteDoc::Tutto, false, imp).esito.ok) {
            state.SkipWithError("salvataggio fallito");
            return;
        }
    }
}
BENCHMARK(BM_SalvaDocumentoCentoRighe)->Unit(benchmark::kMillisecond);

}  // namespace
