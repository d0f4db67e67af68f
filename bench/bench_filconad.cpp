// The FILCONAD type-2 export of a generated year of 10,000 documents of 20 rows: each
// document read from the archive files with its rows, written as header and detail records,
// and the whole file saved once (target under 1 s). Also one user layout of the same shape.
// Run by hand: ./build/bench/bench_filconad

#include "docstore/archivio_doc.h"
#include "docstore/filconad.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/file_documento.h"
#include "documenti_generati.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

ContestoFilconad contesto()
{
    ContestoFilconad c;
    c.parametri.CodiceFornitoreGdo = u"123456"_s;
    c.campoArticolo = [](const QString&, int) { return QString(); };
    return c;
}

/// Every document of the year read once through its key, as an export run over a range
/// reads them, each handed to scrivi.
template <typename Scrivi>
void esporta(benchmark::State& state, Scrivi scrivi)
{
    const ArchivioDoc& a = anno().archivio;
    QTemporaryDir uscita;
    const QString file = uscita.path() + u"/FILCONAD-2"_s;
    std::int64_t righe = 0;
    for (auto _ : state) {
        // The archive files mapped, as a run over a range reads them record by record.
        QFile fk(NomeFileArchivioDoc(a, u"KEY"_s, false));
        QFile ft(NomeFileArchivioDoc(a, u"TST"_s, false));
        QFile fd(NomeFileArchivioDoc(a, u"DTT"_s, false));
        QFile fs(NomeFileArchivioDoc(a, u"STR"_s, false));
        for (QFile* f : {&fk, &ft, &fd, &fs}) {
            if (!f->open(QIODevice::ReadOnly)) {
                state.SkipWithError("archivio non scritto");
                return;
            }
        }
        const auto mappa = [](QFile& f) { return QByteArrayView(f.map(0, f.size()), f.size()); };
        const QByteArrayView key = mappa(fk);
        const QByteArrayView tst = mappa(ft);
        const QByteArrayView dtt = mappa(fd);
        const QByteArrayView str = mappa(fs);
        const auto record = [](QByteArrayView b, qint64 i, int lunghezza) {
            return b.sliced(i * lunghezza, lunghezza);
        };
        const qint64 righeDtt = dtt.size() / LunghezzaRecDettaglio;
        QStringList linee;
        linee.reserve(documenti * (righePerDocumento + 1));
        for (int pos = 1; pos <= documenti; ++pos) {
            RecKeyDoc k;
            FileRec_TestFatt2v t;
            EsitoCatena catena;
            (void)LeggiRecKey(record(key, pos, LunghezzaRecKey), k);
            (void)LeggiRecTestata(record(tst, k.RecTestata, LunghezzaRecTestata), str, 0, t,
                                  catena);
            RigheDoc righeDoc;
            std::int32_t r = k.RecDettaglio;
            for (int i = 1; r >= 0 && r < righeDtt && i <= righeDtt; ++i) {
                FileRec_DettFatt2v d;
                if (!LeggiRecDettaglio(record(dtt, r, LunghezzaRecDettaglio), str, 22, pos, i, d,
                                       catena) ||
                    !catena.ok()) {
                    state.SkipWithError("riga errata");
                    return;
                }
                ARTC nodo;
                nodo.REC = std::move(d.REC_F);
                AccodaArtc(righeDoc, std::move(nodo));
                r = d.NREC_SUCC;
            }
            if (righeDoc.size() != righePerDocumento) {
                state.SkipWithError("documento non letto");
                return;
            }
            linee += scrivi(t.REC, righeDoc);
        }
        if (!ScriviFileFilconad(file, linee, false).ok) {
            state.SkipWithError("file non scritto");
            return;
        }
        righe += linee.size();
    }
    state.SetItemsProcessed(righe);
}

void BM_EsportaFilconadTipo2(benchmark::State& state)
{
    const ContestoFilconad c = contesto();
    esporta(state, [&](const Rec_TestFatt2v& t, const RigheDoc& righe) {
        return RigheFilconadFisso(t, righe, c, 2, u"123456"_s, {});
    });
}
// One run swings by a fifth on a shared machine: the figure is the mean of five.
BENCHMARK(BM_EsportaFilconadTipo2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EsportaFilconadTracciato(benchmark::State& state)
{
    const ContestoFilconad c = contesto();
    const TracciatoFilconad t = TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}));
    esporta(state, [&](const Rec_TestFatt2v& testata, const RigheDoc& righe) {
        return RigheFilconadTracciato(testata, righe, c, t, u"123456"_s, {});
    });
}
BENCHMARK(BM_EsportaFilconadTracciato)->Unit(benchmark::kMillisecond);

/// The reading alone, for comparison.
void BM_LeggiDocumentiSoltanto(benchmark::State& state)
{
    esporta(state, [](const Rec_TestFatt2v&, const RigheDoc&) { return QStringList(); });
}
BENCHMARK(BM_LeggiDocumentiSoltanto)->Unit(benchmark::kMillisecond);

}  // namespace
