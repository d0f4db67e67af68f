// The document exports over a generated year of 10,000 documents of 20 rows (each row with a
// text past its slot) and 500 customers: the XML export and the TRAF2000 export of the whole
// year into one file each, reading the documents included (target under 1 s each).
// Run by hand: ./build/bench/bench_esporta_xml

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "docstore/esporta_traf2000.h"
#include "docstore/esporta_xml.h"
#include "documenti_generati.h"

#include <QFile>

#include <benchmark/benchmark.h>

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

/// 500 customers whose field numbers 1..60 are 20-character fields side by side.
const archive::RecArchivio& clienti()
{
    // The descriptor is built once in an immediately invoked lambda. Field n starts at 1 + (n - 1)
    // * 20, so field 1 covers bytes 1–20 and field 60 covers 1181–1200. That is exactly the
    // 1200-byte record filled below. Each field's correspondence maps to its own number.
    static const std::unique_ptr<archive::RecArchivio> arc = [] {
        auto c = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        for (int n = 1; n <= 60; ++n) {
            archive::INF_CAMPI& f = c->DatiCampi[std::size_t(n)];
            f.InizioCampo = 1 + (n - 1) * 20;
            f.LunghCampo = 20;
            c->DAT.CorrCampiDef3[std::size_t(n)] = n;
        }
        c->Arita = 60;
        // ultimo tracks the last element linked, so the 500 customers are chained in order from i
        // = 0. The first link is made after a null element.
        archive::ELEM* ultimo = nullptr;
        for (int i = 0; i < 500; ++i) {
            archive::ELEM* e = archive::newElement(*c);
            archive::REC_254 rec;
            rec.s = QByteArray(1200, ' ');
            // Only fields 1, 3, 4 and 60 are written; the rest of the 1200 bytes stay spaces. The
            // element's internal code is its index i.
            archive::ScriviCampoPos(c.get(), rec, u"Cliente "_s + QString::number(i), 1);
            archive::ScriviCampoPos(c.get(), rec, u"Via Garibaldi 1"_s, 3);
            archive::ScriviCampoPos(c.get(), rec, u"Milano"_s, 4);
            archive::ScriviCampoPos(c.get(), rec, u"C"_s + QString::number(i), 60);
            archive::ImpostaTestoElemento(e, rec);
            e->CodiceInt = i;
            archive::linkAfter(*c, ultimo, e);
            ultimo = e;
        }
        return c;
    }();
    return *arc;
}

void BM_EsportaEasyfatt(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    const AnagraficheEsportazione an(&clienti());
    // Every iteration writes to the same path inside the generated year's folder, and the MB
    // counter reads the size of that file after the loop.
    const QString percorso = anno().dir.path() + u"/documenti.xml"_s;
    const ImpostazioniArchivio imp;
    for (auto _ : state) {
        const EsitoEsportazione e = EsportaEasyfattDocumenti(
            a, 1, documenti, imp, an, percorso, ParametriEsportazione{}, AziendaEasyfatt{});
        // The export counts as done only if it succeeds and lists all documenti as exported; a
        // shortfall skips the benchmark.
        if (!e.esito.ok || e.esportati.size() != documenti) {
            state.SkipWithError("esportazione non riuscita");
            return;
        }
    }
    state.counters["MB"] = double(QFile(percorso).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * documenti);
}
BENCHMARK(BM_EsportaEasyfatt)->Unit(benchmark::kMillisecond);

void BM_EsportaTraf2000(benchmark::State& state)
{
    const ArchivioDoc& a = anno().archivio;
    const AnagraficheEsportazione an(&clienti());
    const QString percorso = anno().dir.path() + u"/TRAF2000.txt"_s;
    const ImpostazioniArchivio imp;
    ImpostazioniTraf2000 impostazioni;
    // The account map is given as two pipe-separated strings of equal item count, paired in order.
    impostazioni.MappaContiTraf = {u"iv|rv"_s, u"5801|5899"_s};
    for (auto _ : state) {
        const EsitoEsportazione e = EsportaTraf2000Documenti(a, 1, documenti, imp, an, percorso,
                                                             impostazioni, ParametriEsportazione{});
        if (!e.esito.ok || e.esportati.size() != documenti) {
            state.SkipWithError("esportazione non riuscita");
            return;
        }
    }
    state.counters["MB"] = double(QFile(percorso).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * documenti);
}
BENCHMARK(BM_EsportaTraf2000)->Unit(benchmark::kMillisecond);

}  // namespace
