// "-> PDF" of one document as the printing dialog's job runs it: the document opened, its
// layout found (the shipped "Fattura Def"), three pages drawn and the file written durably.

#include "base/cartelle.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "cashbook/progressivi.h"
#include "docprint/consegna_documenti.h"
#include "docprint/ui/consegna_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "main_offscreen.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Each of these rows becomes one article line of the saved document. The "pagine" counter set
// after the loop is a fixed 3 and is not counted from the output, so changing this number leaves
// that counter unchanged.
constexpr int Righe = 60;  // three pages of the shipped layout

// Everything before the loop runs once and is not timed: the data root, the layout copy and the
// saving of one document. Each iteration then only runs CreaPdfIntervallo over document 1.
void BM_UnDocumentoInPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    // This runs before any of the settings below, so whatever it resets cannot undo them.
    platform::resetAllState();
    base::RecordingPresenter presenter;
    base::setPresenter(&presenter);
    // Any call to the multi-user wait hook now does nothing, so waiting adds no time to the run.
    base::statoMultiutente().wait = [](double) {};
    // The root ends in "/", so each folder below is plain concatenation; for example, root +
    // "Conti/".
    const QString root = dir.path() + u"/"_s;
    for (const char* sub : {"Conti", "Param", "Scambio", "Tmp"})
        QDir().mkpath(root + QString::fromLatin1(sub));
    base::Cartelle& c = base::cartelle();
    c.CartellaBase = root;
    c.CartellaDatiSys = root;
    c.CartellaContiPN = root + u"Conti/"_s;
    // The prima nota folder shares the accounts folder.
    c.CartellaPrimaNota = c.CartellaContiPN;
    c.CartellaParametri = root + u"Param/"_s;
    c.CartellaScambio = root + u"Scambio/"_s;
    c.CartellaTmp = root + u"Tmp/"_s;
    // The temporary directory is new, so the target cannot already exist. A failed copy means the
    // layout is missing under VVO_SOURCE_ROOT/data, and the benchmark is skipped before its loop.
    if (!QFile::copy(QString::fromUtf8(VVO_SOURCE_ROOT) + u"/data/Fattura Def.Pdp"_s,
                     c.CartellaParametri + u"Fattura Def.Pdp"_s)) {
        state.SkipWithError("layout mancante");
        return;
    }
    cashbook::LoadNumProgrPNota(true);

    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    docstore::FileRec_TestFatt2v testata;
    docstore::Rec_TestFatt2v& t = testata.REC;
    t.NUM_FATT = 1;
    t.ALFN_FATT2 = u"1"_s;
    t.NOMECLIFATT = 1;
    t.DGG = 10;
    t.DMM = 4;
    t.DAA = 2024;
    t.DestFattNom1 = u"Cliente"_s;
    t.NomeDoc = u"Fattura"_s;
    t.TOT_FATTURA = 7320;
    // The key starts zeroed and only its customer field is set, to the same value 1 that the
    // header holds.
    docstore::RecKeyDoc key = docstore::AzzeraRecKey();
    key.NOMECLIFATT = 1;
    docstore::RigheDoc righe;
    // Row i has code ART<i>, quantity i and price 10. For example, row 3 is ART3, quantity 3.
    for (int i = 1; i <= Righe; ++i) {
        docstore::ARTC r;
        r.REC.CodArt = u"ART"_s + QString::number(i);
        r.REC.DSCR = u"Articolo numero "_s + QString::number(i);
        r.REC.QTA1 = i;
        r.REC.PRZ = 10;
        r.REC.IVA3 = 22;
        righe.push_back(r);
    }
    // The document is saved whole as number 1, which is the second argument. That is the number
    // the PDF filters ask for below.
    if (!docstore::SalvaDocumento(docstore::ArchivioCorrente(), 1, testata, key, righe,
                                  docstore::ParteDoc::Tutto, true, docstore::ImpostazioniArchivio{})
             .esito.ok) {
        state.SkipWithError("documento non salvato");
        return;
    }

    OpzioniPdf pdf;
    // Both bounds are 1, so the range holds only the saved document.
    pdf.filtri.numero = 1;
    pdf.filtri.ultimoEsistente = 1;
    // Only the first of the six layout slots names the shipped layout; the other five hold "-".
    pdf.scelta.nomi = {u"Fattura Def"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s};
    pdf.scelta.moduloSelezionato = 1;
    // The PDF is written into the exchange folder.
    pdf.cartella = c.CartellaScambio;
    ServiziConsegna servizi = ui::ServiziConsegnaProgramma(OpzioniStampaDocumenti{}, {}, 0);
    // The access check is replaced by one that returns true, so no iteration stops on it.
    servizi.accesso = [] { return true; };
    for (auto _ : state) {
        const EsitoPdf e = CreaPdfIntervallo(pdf, servizi);
        // Each iteration must yield exactly one PDF. Any other count skips the benchmark and
        // leaves the loop.
        if (e.pdf.size() != 1) {
            state.SkipWithError("PDF non scritto");
            break;
        }
    }
    state.counters["pagine"] = 3;
    // This clears the pointer before the local RecordingPresenter is destroyed at the end of the
    // function.
    base::setPresenter(nullptr);
}
// Real time is used because the wall-clock cost includes writing the file to disk.
BENCHMARK(BM_UnDocumentoInPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
