// A range of 1,000 invoices printed to PDF (one file each) and posted to the stock, the due
// dates and the cash book, as the printing dialog's jobs run them: the services the program
// installs at start, the shipped layout, the articles archive on disk. Only the pause the run
// makes after each posted document is left out.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/installa.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "cashbook/installa.h"
#include "cashbook/progressivi.h"
#include "docprint/dialogo_stampa.h"
#include "docprint/installa.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/installa.h"
#include "docprint/ui/lavori_stampa.h"
#include "docstore/archivio_doc.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "mail/installa.h"
#include "main_offscreen.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/sync_batch.h"
#include "report/installa.h"
#include "shell/installa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Each iteration rebuilds and processes this many invoices.
constexpr int Documenti = 1000;
// Article codes run from ART0 to ART199.
constexpr int Articoli = 200;

// The fixture builds a complete data root: it installs the services, then writes the accounts
// file, the layout, the articles archive and every invoice. Each failing step returns early, which
// leaves pronta false. The destructor clears the presenter and resets the global state again.
struct Fixture {
    QTemporaryDir dir;
    base::RecordingPresenter presenter;
    bool pronta = false;

    Fixture()
    {
        // The reset comes before the presenter and folders are set, so it cannot clear them.
        platform::resetAllState();
        base::setPresenter(&presenter);
        const QString root = dir.path() + u"/"_s;
        for (const char* sub : {"Dati", "Dati/Sys", "Conti", "PrimaNota", "Param", "Scambio", "Tmp",
                                "Scadenze", "Mag", "Arc", "Altri"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root + u"Dati/"_s;
        c.CartellaDatiSys = root + u"Dati/Sys/"_s;
        c.CartellaContiPN = root + u"Conti/"_s;
        c.CartellaPrimaNota = root + u"PrimaNota/"_s;
        c.CartellaParametri = root + u"Param/"_s;
        c.CartellaScambio = root + u"Scambio/"_s;
        c.CartellaTmp = root + u"Tmp/"_s;
        c.CartellaScadenze = root + u"Scadenze/"_s;
        c.CartellaMagazzino = root + u"Mag/"_s;
        c.CartellaArchivi = root + u"Arc/"_s;
        c.CartellaAltri = root + u"Altri/"_s;
        // The working date is 31/12/2024.
        base::statoDate().AnnoLavoro = 2024;
        base::statoDate().MeseLavoro = 12;
        base::statoDate().GiornoLavoro = 31;
        // The first movement files are created without asking; each PDF counts as delivered.
        base::statoMessaggi().RispostaAutomaticaOk = true;
        base::statoRoutineVarie().MailConfermaAutoOk = true;

        // The services the program installs at start.
        shell::installa();
        report::installa();
        cashbook::installa();
        archive::installa();
        mail::installa();
        docstore::installa();
        docprint::installa();
        docprint::ui::installa();
        // The document parameters go back to their defaults.
        parametriCorrenti() = ParametriDocumento{};

        QByteArray conti;
        // Each account is a CRLF pair of code and name: "CS001", then "Conto 1", up to CS006.
        for (int i = 1; i <= 6; ++i)
            conti += "CS00" + QByteArray::number(i) + "\r\nConto " + QByteArray::number(i) + "\r\n";
        // A failed write returns with pronta still false, which nuovaFixture turns into a skip.
        if (!platform::writeWholeFile(c.CartellaContiPN + u"Conti.Dat"_s, conti).ok)
            return;
        cashbook::LoadNumProgrPNota(true);
        if (!QFile::copy(QString::fromUtf8(VVO_SOURCE_ROOT) + u"/data/Fattura Def.Pdp"_s,
                         c.CartellaParametri + u"Fattura Def.Pdp"_s))
            return;

        // The articles archive on disk: code and stock side by side.
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        // This raw pointer refers to the descriptor owned by statoArchivi and is valid only while
        // that owner holds it.
        archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
        arc->NUMARCH = 3;
        arc->TP_ARC = 101;
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        // Each row is {number, length, NUMOK, ARRNM}. Field 1 takes bytes 1–10 and field 22 takes
        // bytes 11–22, so inizio ends at 23.
        const int campi[][4] = {{1, 10, 0, 0}, {22, 12, 1, 14}};
        int inizio = 1;
        int pos = 0;
        for (const auto& k : campi) {
            archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(k[0]);
            f.InizioCampo = inizio;
            f.LunghCampo = k[1];
            f.NUMOK = k[2];
            f.ARRNM = k[3];
            // Field numbers map to positions: [1] = 1 and [22] = 2.
            arc->DAT.CorrCampiDef3[std::size_t(k[0])] = pos;
            inizio += k[1];
        }
        arc->Arita = pos;
        archive::ELEM* ultimo = nullptr;
        std::vector<archive::ArchiveRecord> record;
        for (int i = 0; i < Articoli; ++i) {
            archive::ELEM* e = archive::newElement(*arc);
            // Each record starts as 22 blanks, which is inizio - 1.
            e->STR_ELEM.s = QByteArray(inizio - 1, ' ');
            archive::ScriviCampoNum(e->STR_ELEM, u"ART"_s + QString::number(i), arc, 1);
            archive::ScriviCampoNum(e->STR_ELEM, u"100000"_s, arc, 22);
            e->NUM_REC = i;
            // Article i has NUM_REC i and CodiceInt 10 + i; for example, ART0 is 10.
            e->CodiceInt = 10 + i;
            archive::linkAfter(*arc, ultimo, e);
            ultimo = e;
            // The file image mirrors the elements in memory, each tagged 'R'. It is written with
            // type 101, the same as TP_ARC.
            record.push_back({e->CodiceInt, 'R', e->STR_ELEM.s});
        }
        if (!platform::writeWholeFile(archive::PercorsoArchivio(u"ARTICOLI"_s),
                                      archive::formatRecordFile(101, record))
                 .ok)
            return;

        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        const docstore::ArchivioDoc a = docstore::ArchivioCorrente();
        docstore::ImpostazioniArchivio imp;
        for (int n = 1; n <= Documenti; ++n) {
            docstore::FileRec_TestFatt2v testata;
            docstore::Rec_TestFatt2v& t = testata.REC;
            t.NUM_FATT = n;
            t.ALFN_FATT2 = QString::number(n);
            // Customers cycle 1 to 300: n = 299 gives 300, and n = 300 gives 1.
            t.NOMECLIFATT = 1 + n % 300;
            // n = 13 is dated 14/2/2024.
            t.DGG = std::uint16_t(1 + n % 28);
            t.DMM = std::uint16_t(1 + n % 12);
            t.DAA = 2024;
            t.DestFattNom1 = u"Cliente "_s + QString::number(n % 300);
            t.NomeDoc = u"Fattura"_s;
            t.TOT_FATTURA = 122 + n;
            t.TOT_IMPOSTA = 22;
            // There is one instalment for the whole total; n = 1 gives "1|30/06/2024|123|".
            t.sScadDoc = u"1|30/06/2024|"_s + QString::number(122 + n) + u'|';
            docstore::RecKeyDoc key = docstore::AzzeraRecKey();
            key.NOMECLIFATT = t.NOMECLIFATT;
            docstore::RigheDoc righe;
            for (int i = 0; i < 5; ++i) {
                docstore::ARTC r;
                // The five lines take consecutive articles from (n × 7) % 200; n = 1 uses ART7 to
                // ART11.
                r.REC.CodArt = u"ART"_s + QString::number((n * 7 + i) % Articoli);
                r.REC.DSCR = u"Articolo "_s + r.REC.CodArt;
                r.REC.QTA1 = 1 + i;
                r.REC.PRZ = 10;
                r.REC.IVA3 = 22;
                righe.push_back(r);
            }
            // The invoice is saved under number n, which is the number the range 1 to Documenti
            // selects.
            if (!docstore::SalvaDocumento(a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                          true, imp)
                     .esito.ok)
                return;
        }
        // This is reached only after every step above succeeded.
        pronta = true;
    }
    ~Fixture()
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
};

/// The dialog's options for the whole range with stock, due dates and cash book ticked.
OpzioniStampaDocumenti opzioniDialogo()
{
    OpzioniStampaDocumenti o;
    o.modo = 1;
    o.tipo = 1;
    o.anno = 2024;
    o.unSoloDocumento = false;
    o.daNumero = 1;
    o.aNumero = Documenti;
    o.ultimoDocumento = Documenti;
    o.modulo = 1;
    // All six layout slots name the shipped layout, so any module the job selects finds it.
    o.nomiModuli = {u"Fattura Def"_s, u"Fattura Def"_s, u"Fattura Def"_s,
                    u"Fattura Def"_s, u"Fattura Def"_s, u"Fattura Def"_s};
    o.magazzino = true;
    o.scadenzario = true;
    o.primaNota = true;
    o.senzaConferma = true;
    // The posting settings come from ImpostaRegistrazioniPN with empty input.
    o.registrazioni = ImpostaRegistrazioniPN({});
    return o;
}

/// A fresh data folder for one iteration, made with the timing paused; null, and the
/// benchmark skipped, when it could not be written.
std::unique_ptr<Fixture> nuovaFixture(benchmark::State& state)
{
    // This runs while the caller's timing is paused. A fixture that failed to build skips the
    // benchmark, and the caller returns when it gets null.
    auto f = std::make_unique<Fixture>();
    if (f->pronta)
        return f;
    state.SkipWithError("dati di prova non scritti");
    return nullptr;
}

/// "-> PDF" over the range: the dialog's own job.
void pdfIntervallo(benchmark::State& state, const OpzioniStampaDocumenti& o)
{
    // Success is judged from disk: the exchange folder must hold exactly one *.pdf per invoice.
    ui::lavoriStampa().pdf(o, IntervalloDocumenti(o));
    if (QDir(base::cartelle().CartellaScambio).entryList({u"*.pdf"_s}).size() != Documenti)
        state.SkipWithError("PDF mancanti");
}

/// The dialog's posting job over the range, without its pause after each document.
void contabilizzaIntervallo(benchmark::State& state, const OpzioniStampaDocumenti& o)
{
    // The options are made current before the job options are derived from them.
    ui::RendiCorrenteStampa(o);
    OpzioniLavoroStampa l = ui::LavoroStampaProgramma(o);
    l.aggiorna = true;
    l.nonStampare = true;
    // A pause of zero seconds removes the wait between posted documents.
    l.pausaSecondi = 0;
    const EsitoStampaDocumenti r = StampaAggiornaDocumenti(l);
    // Every invoice must be posted and none may fail.
    if (r.contabilizzati != Documenti || r.conErrori != 0)
        state.SkipWithError("contabilizzazione incompleta");
}

// One iteration times both halves, PDF then posting, against the same fresh fixture. A timer
// splits the halves, and each half's disk syncs are counted.
void BM_StampaContabilizzaMilleFatture(benchmark::State& state)
{
    double msPdf = 0;
    double msContabilizza = 0;
    int sincronizzazioni = 0;
    int syncPdf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = nuovaFixture(state);
        if (!f)
            return;
        const OpzioniStampaDocumenti o = opzioniDialogo();
        // The sync count is taken before both halves. syncPdf is its difference right after the
        // PDFs, and sincronizzazioni is the difference after posting.
        const int syncPrima = platform::fileSyncsMade();
        state.ResumeTiming();

        QElapsedTimer orologio;
        orologio.start();
        pdfIntervallo(state, o);
        // Nanoseconds are divided by 10^6 to give milliseconds.
        msPdf += double(orologio.nsecsElapsed()) / 1e6;
        syncPdf += platform::fileSyncsMade() - syncPrima;

        orologio.restart();
        contabilizzaIntervallo(state, o);
        msContabilizza += double(orologio.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        sincronizzazioni += platform::fileSyncsMade() - syncPrima;
        // The fixture is destroyed with the timing paused, so removing the data root is not
        // measured.
        f.reset();
        state.ResumeTiming();
    }
    // Each counter is a per-iteration average; with Iterations(1) it equals the single run.
    state.counters["pdf_ms"] = msPdf / double(state.iterations());
    state.counters["contabilizza_ms"] = msContabilizza / double(state.iterations());
    state.counters["fsync"] = double(sincronizzazioni) / double(state.iterations());
    state.counters["fsync_pdf"] = double(syncPdf) / double(state.iterations());
}
// There is exactly one iteration, because each one builds and processes all 1,000 invoices from
// scratch.
BENCHMARK(BM_StampaContabilizzaMilleFatture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

/// The posting half alone: the same 1,000 invoices posted by the dialog's posting job.
void BM_ContabilizzaMilleFatture(benchmark::State& state)
{
    int sincronizzazioni = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = nuovaFixture(state);
        if (!f)
            return;
        const OpzioniStampaDocumenti o = opzioniDialogo();
        const int syncPrima = platform::fileSyncsMade();
        state.ResumeTiming();

        contabilizzaIntervallo(state, o);

        state.PauseTiming();
        sincronizzazioni += platform::fileSyncsMade() - syncPrima;
        f.reset();
        state.ResumeTiming();
    }
    state.counters["fsync"] = double(sincronizzazioni) / double(state.iterations());
}
// The posting half is measured alone, again with one iteration and real time.
BENCHMARK(BM_ContabilizzaMilleFatture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same range to PDF alone: the half of the run that is the processor's, not the disk's.
void BM_MilleFattureInPdf(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = nuovaFixture(state);
        if (!f)
            return;
        const OpzioniStampaDocumenti o = opzioniDialogo();
        state.ResumeTiming();
        pdfIntervallo(state, o);
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
// The PDF half is measured alone, with no posting and no sync count.
BENCHMARK(BM_MilleFattureInPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
