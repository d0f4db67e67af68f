/*
 * Exercises the run that prints documents and posts them to the cash book, due dates, statement,
 * stock and personal price lists. Pure helpers come first: the filters' number range and list, the
 * period filter and the cash-book amounts. The posting tests write invoices through the shared
 * fixture, run StampaAggiornaDocumenti and compare each document's ScaricatoMag bits with the
 * files written: 4 marks the cash book, 8 the due dates and 2 the statement. The failure cases
 * block a file with a folder, deny user rights, fail a sync or kill a child process at each file
 * call. They then check that every document ends up either fully posted or left unposted.
 */
#include "archive/archivio.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/listini_personali.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/stato_documenti.h"
#include "documenti_fixture.h"
#include "platform/append_file.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "platform/sync_batch.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

using StampaDocumentiTest = docprinttest::DocumentiTest;

// Number of times cosa occurs in testo; a customer's name found once in a file means that document
// was posted once.
int occorrenze(const QByteArray& testo, const QByteArray& cosa)
{
    return int(testo.count(cosa));
}

}  // namespace

TEST_F(StampaDocumentiTest, RangeFromTheBoxesTheListOrThePeriod)
{
    struct Caso {
        const char* nome;
        FiltriDocumenti f;
        bool vuoto;
        int primo;
        int ultimo;
    };
    FiltriDocumenti base;
    // Documents exist up to 20, which bounds the whole-year period and the case of a list without
    // numbers.
    base.ultimoEsistente = 20;
    // Each case starts from a copy of base and changes only what its lambda sets.
    auto con = [&](auto modifica) {
        FiltriDocumenti f = base;
        modifica(f);
        return f;
    };
    const std::vector<Caso> casi = {
        {"one document", con([](auto& f) { f.numero = 7; }), false, 7, 7},
        {"several documents", con([](auto& f) {
             f.unSoloDocumento = false;
             f.da = 3;
             f.a = 9;
         }),
         false, 3, 9},
        {"last below first", con([](auto& f) {
             f.unSoloDocumento = false;
             f.da = 9;
             f.a = 3;
         }),
         true, 9, 3},
        {"the list 7 3 12", con([](auto& f) {
             f.unSoloDocumento = false;
             f.soloNumeri = true;
             f.lista = u"7 3 12"_s;
         }),
         false, 3, 12},
        {"a list of text only runs over nothing", con([](auto& f) {
             f.unSoloDocumento = false;
             f.soloNumeri = true;
             f.lista = u"abc x"_s;
         }),
         true, 20, 1},
        {"a period runs over the whole year", con([](auto& f) {
             f.unSoloDocumento = false;
             f.periodo = 19;
             f.periodoVisibile = true;
         }),
         false, 1, 20},
    };
    // IntervalloDocumenti returns true for an empty range. A list spans its smallest to its
    // largest number, 3 to 12 for "7 3 12", and a list with no numbers gives 20 to 1, which is
    // empty.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        int primo = 0;
        int ultimo = 0;
        EXPECT_EQ(IntervalloDocumenti(c.f, primo, ultimo), c.vuoto);
        EXPECT_EQ(primo, c.primo);
        EXPECT_EQ(ultimo, c.ultimo);
    }
    FiltriDocumenti f = con([](auto& x) {
        x.soloNumeri = true;
        x.lista = u"7 3 12"_s;
    });
    // Inside 3..12 only the listed numbers count, so 4 is refused even though it lies within the
    // span.
    EXPECT_TRUE(NumeroInLista(f, 3));
    EXPECT_TRUE(NumeroInLista(f, 12));
    EXPECT_FALSE(NumeroInLista(f, 1));
    EXPECT_FALSE(NumeroInLista(f, 4));
}

TEST_F(StampaDocumentiTest, PeriodFilterByMonthQuarterAndDaysAroundTheWorkingDate)
{
    FiltriDocumenti f;
    f.unSoloDocumento = false;
    f.periodoVisibile = true;
    // The working date is 1 March 2024 and the document is dated 29 February, the day before, in
    // the previous month of the same quarter.
    f.dataLavoro = QDate(2024, 3, 1);
    docstore::Rec_TestFatt2v t;
    t.DGG = 29;
    t.DMM = 2;
    t.DAA = 2024;
    struct Caso {
        int periodo;
        bool atteso;
    };
    // Each period code is checked against that one date, and the table records which codes accept
    // it.
    for (const Caso c : std::vector<Caso>{{0, true},
                                          {2, true},
                                          {3, false},
                                          {13, true},
                                          {14, false},
                                          {17, true},
                                          {19, true},
                                          {18, false},
                                          {20, false}}) {
        SCOPED_TRACE(c.periodo);
        f.periodo = c.periodo;
        EXPECT_EQ(DocumentoNelPeriodo(f, t), c.atteso);
    }
}

TEST_F(StampaDocumentiTest, CreditNotesAndSplitPaymentAmounts)
{
    docstore::Rec_TestFatt2v t;
    // A total of 122 with 10 withheld gives totale 132, and imponibile 132 - 22 = 110.
    t.TOT_FATTURA = 122;
    t.TOT_IMPOSTA = 22;
    t.TotaleRitAcc = 10;
    ImportiPN i = ImportiPrimaNota(t);
    EXPECT_DOUBLE_EQ(i.totale, 132);
    EXPECT_DOUBLE_EQ(i.imposta, 22);
    EXPECT_DOUBLE_EQ(i.imponibile, 110);
    // A credit note turns all three amounts negative.
    t.NotaCreditoOk = true;
    i = ImportiPrimaNota(t);
    EXPECT_DOUBLE_EQ(i.totale, -132);
    EXPECT_DOUBLE_EQ(i.imposta, -22);
    EXPECT_DOUBLE_EQ(i.imponibile, -110);
    t.NotaCreditoOk = false;
    // With split payment the imponibile is the whole 132, with no tax taken off.
    t.SplitPaymentOk = true;
    EXPECT_DOUBLE_EQ(ImportiPrimaNota(t).imponibile, 132);
    // Document types map to accounting kinds; type 5 has none and gives -1.
    EXPECT_EQ(TipoContabileDoc(1), 4);
    EXPECT_EQ(TipoContabileDoc(2), 3);
    EXPECT_EQ(TipoContabileDoc(5), -1);
}

TEST_F(StampaDocumentiTest, PostingWritesCashBookAndDueDatesAndSetsTheBits)
{
    // The second invoice is written with its third argument set; it is the credit note whose
    // negative amounts are checked below.
    for (int n = 1; n <= 3; ++n)
        scriviFattura(n, 4, n == 2);
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(opzioni(1, 3));
    EXPECT_EQ(e.contabilizzati, 3);
    EXPECT_EQ(e.conErrori, 0);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const docstore::Rec_TestFatt2v t = testata(n);
        // 4 + 8 means the cash-book and due-date bits are both set.
        EXPECT_EQ(t.ScaricatoMag, 4 + 8);
        // The document records one entry for each of the accounts 04, 05 and 06 it posted to.
        EXPECT_EQ(t.sRegPnotaDoc2, u"S|04|EIF01|S|05|EIF01|S|06|EIF01|"_s);
        EXPECT_EQ(t.StampatoDoc3, 0);
        const QByteArray nome = "Cliente" + QByteArray::number(n);
        for (const char* conto : {"04", "05", "06"})
            EXPECT_EQ(occorrenze(mese(QString::fromLatin1(conto), 4), nome), 1) << conto;
        EXPECT_EQ(occorrenze(scadenze(), nome), 1);
    }
    // The credit note posts negative amounts.
    EXPECT_TRUE(mese(u"06"_s, 4).contains("-1.22000000000000E+0002"));
    EXPECT_TRUE(mese(u"04"_s, 4).contains("-1.00000000000000E+0002"));

    // A second run asks before posting again only with the stock box; without it the bits
    // already set keep their steps and nothing is posted twice by mistake of the flags.
    EXPECT_FALSE(QFile::exists(MarcaAnnullaContabilizzazione(m_a)));
    EXPECT_FALSE(QFile::exists(MarcaConfermaContabilizzazione(m_a)));
}

TEST_F(StampaDocumentiTest, Issue57_AFailedAccountKeepsOnlyItsOwnDocumentUnposted)
{
    // Invoice 2 goes to month 5, whose file the folder below blocks; the other invoices stay in
    // month 4.
    scriviFattura(1);
    scriviFattura(2, 5);
    scriviFattura(3);
    // The May file of account 05 cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaPrimaNota + u"M0500005.24"_s));
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(opzioni(1, 3));
    // Only invoice 2 fails, and invoices 1 and 3 post in full.
    EXPECT_EQ(e.conErrori, 1);
    EXPECT_EQ(testata(1).ScaricatoMag, 4 + 8);
    // Its due dates went in; its cash-book rows were undone, so the next run can post them.
    EXPECT_EQ(testata(2).ScaricatoMag, 8);
    EXPECT_EQ(testata(3).ScaricatoMag, 4 + 8);
    // None of invoice 2's rows remain in the month-5 files that could be written.
    EXPECT_EQ(occorrenze(mese(u"04"_s, 5), "Cliente2"), 0);
    EXPECT_EQ(occorrenze(mese(u"06"_s, 5), "Cliente2"), 0);
    EXPECT_EQ(occorrenze(mese(u"04"_s, 4), "Cliente3"), 1);
    // The message names the account error and the failing document's customer.
    bool errore = false;
    for (const QString& t : m_rec.texts())
        errore = errore || (t.contains(u"§§§ Nell'aggiornamento della Prima Nota [conti:"_s) &&
                            t.contains(u"Cliente2"_s));
    EXPECT_TRUE(errore) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(StampaDocumentiTest, Issue57_AReadOnlyUserPostsNothing)
{
    scriviFattura(1);
    // Access control is on, and every right of user 1 is set to N.
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().AccessiUtente[1] = QString(30, u'N');
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(opzioni(1, 1));
    EXPECT_TRUE(e.aggiornamentiNegati);
    EXPECT_EQ(e.contabilizzati, 0);
    // Denied rights leave the document, the cash book and the due dates untouched.
    EXPECT_EQ(testata(1).ScaricatoMag, 0);
    EXPECT_TRUE(mese(u"04"_s, 4).isEmpty());
    EXPECT_TRUE(scadenze().isEmpty());

    // Free on the documents but without the cash book's right on account 05.
    shell::statoUtenti().AccessiUtente[1] = QString(12, u'L') + u'B' + QString(17, u'L');
    const EsitoStampaDocumenti e2 = StampaAggiornaDocumenti(opzioni(1, 1));
    EXPECT_TRUE(e2.aggiornamentiNegati);
    EXPECT_TRUE(mese(u"04"_s, 4).isEmpty());
    // Partial rights on P04 to P06 cover the three accounts, so the third run posts.
    shell::statoUtenti().AccessiParziali[1] = u"P04 P05 P06"_s;
    const EsitoStampaDocumenti e3 = StampaAggiornaDocumenti(opzioni(1, 1));
    EXPECT_FALSE(e3.aggiornamentiNegati);
    EXPECT_EQ(testata(1).ScaricatoMag, 4 + 8);
}

TEST_F(StampaDocumentiTest, Issue57_ThePrintedFlagOnlyForADocumentThatPrinted)
{
    scriviFattura(1);
    scriviFattura(2);
    OpzioniLavoroStampa o = opzioni(1, 2);
    // Print only: no posting, and the stampa step reports printing as done only for document 2.
    o.aggiorna = false;
    o.nonStampare = false;
    o.moduloFile = u"Fattura.Pdp"_s;
    QStringList moduli;
    o.passi.stampa = [&](const QString& modulo) {
        moduli << modulo;
        return docstore::stato().LetNumDoc == 2;
    };
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(o);
    // The step ran for both documents with the module file, but only document 2 counts as printed
    // and gets StampatoDoc3.
    EXPECT_EQ(e.stampati, 1);
    EXPECT_EQ(moduli, QStringList({u"Fattura.Pdp"_s, u"Fattura.Pdp"_s}));
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_EQ(testata(2).StampatoDoc3, 1);
}

TEST_F(StampaDocumentiTest, Issue57_AKilledPostingRunLeavesEachDocumentWholeOrUntouched)
{
    for (int n = 1; n <= 2; ++n)
        scriviFattura(n);
    // chiamata is the file-layer call at which the child is killed, and each pass moves the kill
    // one call later.
    int chiamata = 1;
    for (;; ++chiamata) {
        SCOPED_TRACE(chiamata);
        // The run happens in a child process, so a kill ends only the child; the fault is cleared
        // if the run finishes.
        const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(chiamata, platform::FileFault::Kill);
            (void)StampaAggiornaDocumenti(opzioni(1, 2));
            platform::injectFileFault(0);
            return 0;
        });
        // A child that reaches the end without SIGKILL means the kill point lies past the run's
        // last file call.
        const bool ucciso = esito.signal == SIGKILL;
        // The next run settles what the killed one left, then checks each document.
        ASSERT_TRUE(RecuperaContabilizzazione(m_a).ok);
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n);
            const docstore::Rec_TestFatt2v t = testata(n);
            const QByteArray nome = "Cliente" + QByteArray::number(n);
            // After recovery each document must be at 0 or 12, and its customer must appear in
            // every file once if posted and never otherwise.
            const int atteso = t.ScaricatoMag == 0 ? 0 : 1;
            EXPECT_TRUE(t.ScaricatoMag == 0 || t.ScaricatoMag == 12) << int(t.ScaricatoMag);
            for (const char* conto : {"04", "05", "06"})
                EXPECT_EQ(occorrenze(mese(QString::fromLatin1(conto), 4), nome), atteso) << conto;
            EXPECT_EQ(occorrenze(scadenze(), nome), atteso);
        }
        // Back to the unposted state for the next kill point.
        for (int n = 1; n <= 2; ++n)
            scriviFattura(n);
        // The three accounts' files and the due-date file are removed, so every pass starts from
        // nothing posted.
        for (const char* conto : {"04", "05", "06"}) {
            QFile::remove(base::cartelle().CartellaPrimaNota + u"M04000"_s +
                          QString::fromLatin1(conto) + u".24"_s);
            QFile::remove(base::cartelle().CartellaPrimaNota + u"SLD000"_s +
                          QString::fromLatin1(conto) + u".24"_s);
        }
        QFile::remove(base::cartelle().CartellaScadenze + u"GSCA0001.DAT"_s);
        // The loop ends at the first pass that was not killed, and that child must have exited
        // normally.
        if (!ucciso) {
            EXPECT_TRUE(esito.exited);
            break;
        }
        // Bounds the loop in case the run never finishes unkilled.
        ASSERT_LT(chiamata, 2000);
    }
    // More than ten passes show that the kill fell inside the run many times.
    EXPECT_GT(chiamata, 10);
}

TEST_F(StampaDocumentiTest, CommitMarkRoundTripsAndRefusesAnythingElse)
{
    // Two numbers, a flag and the account text. È is written as the single Latin-1 byte 0xC8, and
    // each line ends with CRLF.
    const ConfermaContabilizzazione c{12, 13, true, u"S|04|EIF01|N|||S|06|È01|"_s};
    const QByteArray b = ScriviConfermaContabilizzazione(c);
    EXPECT_EQ(b, QByteArray("12\r\n13\r\n1\r\nS|04|EIF01|N|||S|06|\xc8"
                            "01|\r\n"));
    EXPECT_EQ(LeggiConfermaContabilizzazione(b), c);
    // Plain LF line ends are read too, and an empty last line gives an empty text.
    EXPECT_EQ(LeggiConfermaContabilizzazione("5\n4\n0\n\n"),
              (ConfermaContabilizzazione{5, 4, false, {}}));
    // Each input breaks the format in one way: empty input, a missing or unterminated last line,
    // numbers the reader refuses, a flag other than 0 or 1, a non-number, or an extra line.
    for (const char* guasto :
         {"", "12\r\n13\r\n1\r\n", "12\r\n13\r\n1\r\nx", "0\r\n1\r\n1\r\n\r\n",
          "1\r\n16\r\n1\r\n\r\n", "1\r\n-1\r\n1\r\n\r\n", "1\r\n2\r\n2\r\n\r\n",
          "a\r\n2\r\n1\r\n\r\n", "1\r\n2\r\n1\r\nx\r\ny\r\n"}) {
        SCOPED_TRACE(guasto);
        EXPECT_FALSE(LeggiConfermaContabilizzazione(QByteArray(guasto)));
    }
}

// Without a step of its own the run posts to the customer's statement through the store;
// with no customers archive loaded that step fails: the document keeps the statement bit
// clear for a later run, while the steps that went through keep theirs.
TEST_F(StampaDocumentiTest, TheStatementStepWithoutTheCustomersArchiveLeavesTheDocumentUnposted)
{
    scriviFattura(1);
    OpzioniLavoroStampa o = opzioni(1, 1);
    // Only the statement step is added to the usual options, and no customers archive is built.
    o.agg.estratto = true;
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(o);
    EXPECT_EQ(e.conErrori, 1);
    // Bit 2 stays clear for the statement, while bit 8 is kept for the due dates that went in.
    EXPECT_EQ(testata(1).ScaricatoMag & 2, 0);
    EXPECT_EQ(testata(1).ScaricatoMag & 8, 8);
    EXPECT_EQ(occorrenze(scadenze(), "Cliente1"), 1);
}

// The steps of a group of documents write without a sync each and are synced together before
// the group's commit mark; a failed sync there undoes the steps and leaves every document of
// the group unposted.
TEST_F(StampaDocumentiTest, TheGroupsStepsAreSyncedTogetherBeforeItsCommitMark)
{
    scriviFattura(1);
    scriviFattura(2);
    const QString passo = m_dir.path() + u"/passo.dat"_s;
    struct Caso {
        const char* nome;
        bool syncFallito;
    };
    for (const Caso& c : {Caso{"sync riuscito", false}, Caso{"sync fallito", true}}) {
        SCOPED_TRACE(c.nome);
        QFile::remove(passo);
        OpzioniLavoroStampa o = opzioni(1, 2);
        // The cash book is off, so the only file step is this test's scadenze hook.
        o.agg.primaNota = false;
        bool inBatch = true;
        int syncNelPasso = 0;
        // The hook checks that it runs inside a sync batch and counts the syncs made by its own
        // synced append. There must be none, because the sync is deferred to the group.
        o.passi.scadenze = [&](int) {
            const int prima = platform::fileSyncsMade();
            inBatch = inBatch && platform::syncBatchActive();
            const bool ok = platform::appendBytes(passo, "rata\r\n", platform::AppendSync::Yes).ok;
            syncNelPasso += platform::fileSyncsMade() - prima;
            // The next call of the file layer is the sync before the commit mark.
            if (c.syncFallito && docstore::stato().LetNumDoc == 2)
                platform::injectFileFault(1);
            return ok;
        };
        // Lists the file that the run must sync and, on failure, take back.
        o.passi.fileAccodati = [&](const AggiornamentiDoc&) { return QStringList{passo}; };
        const EsitoStampaDocumenti e = StampaAggiornaDocumenti(o);
        // Read before the fault is cleared, to tell whether the injected failure was reached.
        const bool fallito = platform::fileFaultHappened();
        platform::injectFileFault(0);
        EXPECT_TRUE(inBatch);
        EXPECT_EQ(syncNelPasso, 0);
        EXPECT_EQ(fallito, c.syncFallito);
        // On a failed sync both documents fall back to unposted, not only the second one.
        EXPECT_EQ(testata(1).ScaricatoMag, c.syncFallito ? 0 : 8);
        EXPECT_EQ(testata(2).ScaricatoMag, c.syncFallito ? 0 : 8);
        EXPECT_EQ(e.contabilizzati, c.syncFallito ? 0 : 2);
        EXPECT_EQ(e.conErrori, c.syncFallito ? 2 : 0);
        // Both rates were taken back with the group, and the file the run created with them.
        EXPECT_EQ(readBytes(passo), c.syncFallito ? QByteArray() : QByteArray("rata\r\nrata\r\n"));
        EXPECT_EQ(QFile::exists(passo), !c.syncFallito);
        // Neither outcome leaves a journal or a mark behind.
        EXPECT_FALSE(QFile::exists(GiornaleContabilizzazione(m_a)));
        EXPECT_FALSE(QFile::exists(MarcaAnnullaContabilizzazione(m_a)));
        EXPECT_FALSE(QFile::exists(MarcaConfermaContabilizzazione(m_a)));
        if (c.syncFallito) {
            bool detto = false;
            for (const QString& t : m_rec.texts())
                detto = detto || t.contains(u"Nella contabilizzazione del documento: "_s);
            EXPECT_TRUE(detto) << m_rec.texts().join(u'\n').toStdString();
        }
        // Rewrites the invoices as unposted for the next case.
        for (int n = 1; n <= 2; ++n)
            scriviFattura(n);
    }
}

namespace {

/// Invoices whose customers are in an archive in memory, each with one priced row.
class ListinoDaStampa : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        archive::statoArchivi().ArchClienti =
            archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_clienti = archive::statoArchivi().ArchClienti.get();
        m_clienti->NUMARCH = 1;
        // The customers archive's number is part of the documents' file names.
        m_a = docstore::ArchivioCorrente();
        // Default parameters, so each test sets only the options it needs.
        parametriCorrenti() = ParametriDocumento{};
        // A customer's first list creates its files without asking.
        base::statoMessaggi().RispostaAutomaticaOk = true;
    }

    archive::ELEM* cliente(std::int32_t codice)
    {
        // Appends after the last customer added, so customers stay in call order; the first call
        // links after null.
        archive::ELEM* e = archive::newElement(*m_clienti);
        e->CodiceInt = codice;
        archive::linkAfter(*m_clienti, m_ultimo, e);
        m_ultimo = e;
        return e;
    }

    void fatturaConRiga(int n, bool notaCredito)
    {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        // The customer code is 100 + n, which is what cliente() must be given for the customer to
        // be found.
        t.NOMECLIFATT = 100 + n;
        t.DGG = 3;
        t.DMM = 4;
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente"_s + QString::number(n);
        t.NotaCreditoOk = notaCredito;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        // One row of ART1, 2 at 10,50, whose price and date a list update must record.
        docstore::RigheDoc righe(1);
        righe.front().REC.CodArt = u"ART1"_s;
        righe.front().REC.QTA1 = 2;
        righe.front().REC.PRZ = 10.5;
        docstore::ImpostazioniArchivio imp;
        // Waits at most 200 ms for the document lock.
        imp.attesaBloccoMs = 200;
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
    }

    // Print-only options for documents da to a; the print step always succeeds and counts itself
    // in *stampati.
    OpzioniLavoroStampa stampa(int da, int a, int* stampati)
    {
        OpzioniLavoroStampa o = opzioni(da, a);
        o.aggiorna = false;
        o.nonStampare = false;
        o.moduloFile = u"Fattura.Pdp"_s;
        o.passi.stampa = [stampati](const QString&) {
            ++*stampati;
            return true;
        };
        return o;
    }

    archive::RecArchivio* m_clienti = nullptr;
    archive::ELEM* m_ultimo = nullptr;
};

}  // namespace

TEST_F(ListinoDaStampa, APrintedSalesDocumentUpdatesItsCustomersPersonalPriceList)
{
    struct Caso {
        const char* nome;
        bool opzione;  // the type's setting, line 157
        int tipoListino;
        bool notaCredito;
        bool clientePresente;
        bool aggiornato;
    };
    const std::vector<Caso> casi = {
        {"every customer", true, 2, false, true, true},
        {"setting off", false, 2, false, true, false},
        {"no list kind", true, 0, false, true, false},
        {"credit note", true, 2, true, true, false},
        {"customer not in the archive", true, 2, false, false, false},
        {"only customers with a list, none yet", true, 1, false, true, false},
    };
    // Each case uses its own invoice and customer, numbered by n, so no list carries over between
    // cases.
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ++n;
        fatturaConRiga(n, c.notaCredito);
        // When the customer is absent, no element 100 + n exists in the archive.
        archive::ELEM* e = c.clientePresente ? cliente(100 + n) : nullptr;
        parametriCorrenti().numero[157] = c.opzione ? 1 : 0;
        parametriCorrenti().doc.TipoListinoPersonale = c.tipoListino;
        int stampati = 0;
        const EsitoStampaDocumenti esito = StampaAggiornaDocumenti(stampa(n, n, &stampati));
        EXPECT_EQ(esito.stampati, 1);
        // Lists are read for archive 1 and the case's customer; only the first case finds one.
        const std::vector<docstore::RigaListino> lista = docstore::CaricaListino(1, 100 + n, false);
        if (!c.aggiornato) {
            EXPECT_TRUE(lista.empty());
        } else {
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0].CodArt, u"ART1"_s);
            EXPECT_DOUBLE_EQ(lista[0].PRZ, 10.5);
            EXPECT_EQ(lista[0].Giorno, 3);
            EXPECT_EQ(lista[0].Mese, 4);
            EXPECT_EQ(lista[0].Anno, 2024);
        }
        // The document's customer is the archive's current element.
        if (e) {
            EXPECT_EQ(m_clienti->PElemtr, e);
        }
    }
    // No case may show a message, including the cases where the update is declined.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(ListinoDaStampa, AFailedPriceListUpdateIsShownOnceForEachDocument)
{
    fatturaConRiga(1, false);
    fatturaConRiga(2, false);
    cliente(101);
    cliente(102);
    parametriCorrenti().numero[157] = 1;
    parametriCorrenti().doc.TipoListinoPersonale = 2;
    // A folder where the price list's key file goes: the list cannot be written.
    ASSERT_TRUE(QDir().mkpath(docstore::NomeFileListino(1, u"KEY"_s)));
    int stampati = 0;
    (void)StampaAggiornaDocumenti(stampa(1, 2, &stampati));
    // The pass of a print-also module opens the same documents again.
    OpzioniLavoroStampa copia = stampa(1, 2, &stampati);
    // The second pass prints the same two documents again, which brings the print count to 4.
    copia.copiaAggiuntiva = true;
    (void)StampaAggiornaDocumenti(copia);
    EXPECT_EQ(stampati, 4);
    QStringList errori;
    for (const QString& t : m_rec.texts())
        if (t.contains(u"Nell'aggiornamento del Listino Personale"_s))
            errori << t;
    // Exactly two errors, one per document and in document order, so the extra copy pass adds
    // none.
    ASSERT_EQ(errori.size(), 2) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(errori[0].contains(u"Cliente1"_s));
    EXPECT_TRUE(errori[1].contains(u"Cliente2"_s));
}

TEST_F(StampaDocumentiTest, Issue83_TheStockStepKeysEachMovementsPostcodeByTheCustomer)
{
    const QString radice = m_dir.path() + u"/"_s;
    for (const char* sub : {"Arc", "Mag"})
        QDir().mkpath(radice + QString::fromLatin1(sub));
    // Articles and stock go to their own folders under the temporary directory.
    base::cartelle().CartellaArchivi = radice + u"Arc/"_s;
    base::cartelle().CartellaMagazzino = radice + u"Mag/"_s;
    // The first movement file is created without asking.
    base::statoMessaggi().RispostaAutomaticaOk = true;
    parametriCorrenti() = ParametriDocumento{};
    // Article A1: its code and its stock, side by side.
    archive::statoArchivi().ArchArticoli =
        archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
    archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
    articoli->NUMARCH = 3;
    articoli->TP_ARC = 101;
    archive::AzzeraTabellaCampi(articoli->DatiCampi);
    // Field 1 holds the code in 10 characters and field 22 the numeric stock in the next 12, so
    // the record is 22 characters long.
    for (const auto& [numero, inizio, lunghezza, numerico] :
         {std::tuple{1, 1, 10, 0}, std::tuple{22, 11, 12, 1}}) {
        const int pos = numero == 1 ? 1 : 2;
        archive::INF_CAMPI& f = articoli->DatiCampi[std::size_t(pos)];
        f.NomeCampo = u"Campo "_s + QString::number(numero);
        f.InizioCampo = inizio;
        f.LunghCampo = lunghezza;
        f.NUMOK = numerico;
        f.ARRNM = numerico ? 14 : 0;
        articoli->DAT.CorrCampiDef3[std::size_t(numero)] = pos;
    }
    articoli->Arita = 2;
    archive::ELEM* e = archive::newElement(*articoli);
    e->STR_ELEM.s = QByteArray(22, ' ');
    archive::ScriviCampoNum(e->STR_ELEM, u"A1"_s, articoli, 1);
    archive::ScriviCampoNum(e->STR_ELEM, u"10"_s, articoli, 22);
    e->CodiceInt = 11;
    archive::linkAfter(*articoli, nullptr, e);
    // The record is also written to the ARTICOLI file, so a read of the archive from disk finds
    // A1.
    writeBytes(archive::PercorsoArchivio(u"ARTICOLI"_s),
               archive::formatRecordFile(101, {{e->CodiceInt, 'R', e->STR_ELEM.s}}));

    // Invoice 1 to customer 101 of postcode 20121, selling one A1.
    docstore::FileRec_TestFatt2v testata;
    docstore::Rec_TestFatt2v& t = testata.REC;
    t.NUM_FATT = 1;
    t.ALFN_FATT2 = u"1"_s;
    t.NOMECLIFATT = 101;
    t.DGG = 1;
    t.DMM = 4;
    t.DAA = 2024;
    t.DestFattNom1 = u"Cliente1"_s;
    // The postcode that the movement must carry.
    t.Cap = u"20121"_s;
    docstore::RecKeyDoc key = docstore::AzzeraRecKey();
    key.NOMECLIFATT = t.NOMECLIFATT;
    docstore::RigheDoc righe(1);
    righe.front().REC.CodArt = u"A1"_s;
    righe.front().REC.QTA1 = 1;
    righe.front().REC.PRZ = 100;
    docstore::ImpostazioniArchivio imp;
    imp.attesaBloccoMs = 200;
    ASSERT_TRUE(
        docstore::SalvaDocumento(m_a, 1, testata, key, righe, docstore::ParteDoc::Tutto, true, imp)
            .esito.ok);

    OpzioniLavoroStampa o = opzioni(1, 1);
    o.agg.primaNota = false;
    o.agg.scadenzario = false;
    o.agg.magazzino = true;
    // Only the stock step runs, and it does so without asking for confirmation.
    o.agg.senzaConferma = true;
    const EsitoStampaDocumenti esito = StampaAggiornaDocumenti(o);
    ASSERT_EQ(esito.contabilizzati, 1) << m_rec.texts().join(u'\n').toStdString();
    const docstore::FileMovMag mov =
        docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, false)));
    ASSERT_TRUE(mov.esito.ok);
    // Two records are read back, and the second is A1's movement.
    ASSERT_EQ(mov.record.size(), 2u);
    EXPECT_EQ(mov.record[1].CodArt3, u"A1"_s);
    // The postcode is followed by | and then the customer code 101 between # marks.
    EXPECT_EQ(mov.record[1].PnCap, u"20121|#C101#"_s);
}
