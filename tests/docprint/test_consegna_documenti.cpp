/*
 * Drives the PDF, email and PEC delivery routines over three invoices written by the fixture, with
 * the ServiziConsegna callbacks replaced so each drawing, name, mail and transmission can be
 * observed. The drawing callback writes the module and the customer into each PDF and fails for
 * the customer named in m_fallisce. Tests can therefore check which files exist, which documents
 * get their StampatoDoc3 mark and that each mail carries only its own customer's files. One test
 * sends through a local SMTP server; another runs in a child process under a time and memory cap.
 */
#include "docprint/consegna_documenti.h"
#include "docprint/dialogo_stampa.h"
#include "docstore/stato_documenti.h"
#include "documenti_fixture.h"
#include "mail/invio_email.h"
#include "mail/server_smtp.h"
#include "support/child_process.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Each test starts from documents 1-3 with their customers read from the current header.
class ConsegnaDocumentiTest : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        // Module 0 names the file after the customer alone; any other module adds "_n": extra
        // module 6 gives Cliente1_6.
        m_s.nomePdf = [](int modulo) {
            const docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
            return t.DestFattNom1 + (modulo > 0 ? u"_"_s + QString::number(modulo) : QString());
        };
        // A drawing writes the module and the customer into the file; customer 2 fails.
        m_s.disegnaPdf = [this](const QString& modulo, const QString& pdf) {
            const docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
            m_disegnati << modulo;
            // Returns before writing, so a failed drawing leaves no file of its own behind.
            if (t.DestFattNom1 == m_fallisce)
                return false;
            testsupport::writeBytes(pdf, (modulo + u' ' + t.DestFattNom1).toUtf8());
            return true;
        };
        m_s.destinatario = [] {
            return docstore::stato().Testata.REC.DestFattNom1.toLower() + u"@example.it"_s;
        };
        // Always confirms, so no question stops a send.
        m_s.confermaInvio = [] { return true; };
        m_o.filtri.unSoloDocumento = false;
        m_o.filtri.da = 1;
        m_o.filtri.a = 3;
        m_o.scelta.nomi = {u"Mod1"_s, u"Mod2"_s, u"Mod3"_s, u"Mod4"_s, u"Mod5"_s, u"Mod6"_s};
        // The PDFs hold "Mod3.Pdp", so a selection of 3 picks the third name: the selection counts
        // from 1.
        m_o.scelta.moduloSelezionato = 3;
        // pdf() builds paths in this same folder.
        m_o.cartella = base::cartelle().CartellaScambio;
        for (int n = 1; n <= 3; ++n)
            scriviFattura(n);
    }

    QString pdf(const QString& nome) const { return base::cartelle().CartellaScambio + nome; }

    ServiziConsegna m_s;
    OpzioniPdf m_o;
    QStringList m_disegnati;
    QString m_fallisce;
};

}  // namespace

TEST_F(ConsegnaDocumentiTest, Issue57_AFailedDrawingLeavesNoStalePdfAndNoFlag)
{
    // A PDF of an earlier run sits where customer 2's goes.
    testsupport::writeBytes(pdf(u"Cliente2.pdf"_s), "vecchio");
    m_fallisce = u"Cliente2"_s;
    m_o.segno = 2;
    // segno 2 is the mark that successful documents receive in StampatoDoc3.
    const EsitoPdf e = CreaPdfIntervallo(m_o, m_s);
    EXPECT_EQ(e.falliti, 1);
    EXPECT_EQ(e.pdf.size(), 2u);
    // The old file is gone even though its drawing failed, so no earlier PDF is mistaken for a new
    // one.
    EXPECT_FALSE(QFile::exists(pdf(u"Cliente2.pdf"_s)));
    EXPECT_EQ(testsupport::readBytes(pdf(u"Cliente1.pdf"_s)), QByteArray("Mod3.Pdp Cliente1"));
    EXPECT_EQ(testata(1).StampatoDoc3, 2);
    EXPECT_EQ(testata(2).StampatoDoc3, 0);
    EXPECT_EQ(testata(3).StampatoDoc3, 2);
    // The last PDF is the last one actually made, here customer 3's.
    EXPECT_EQ(e.ultimoPdf, pdf(u"Cliente3.pdf"_s));
}

// Asking the name of each PDF: one document reports its file, a range reports its count and
// folder after its last document, and a cancelled name ends the loop with the files made so far.
TEST_F(ConsegnaDocumentiTest, AskedNamesReportTheFileOrTheRangeAndACancelEndsTheLoop)
{
    const QString cartella = base::cartelle().CartellaScambio + u"Scelti/"_s;
    struct Caso {
        const char* nome;
        bool uno;
        QString annullaA;  // the name proposed when the user cancels
        QStringList messaggi;
        int creati;
    };
    // absolutePath drops the trailing slash, which is the form the range message shows.
    const QString dir = QFileInfo(cartella + u"x"_s).absolutePath();
    for (const Caso& k : {Caso{"one document",
                               true,
                               QString(),
                               {u"File "_s + cartella + u"Cliente2.pdf creato"_s},
                               1},
                          Caso{"a range", false, QString(), {u"Creati 3 file in "_s + dir}, 3},
                          Caso{"cancelled at the second", false, u"Cliente2"_s, {}, 1}}) {
        SCOPED_TRACE(k.nome);
        OpzioniPdf o = m_o;
        o.tipo = TipoPdf::Chiedi;
        o.filtri.unSoloDocumento = k.uno;
        o.filtri.numero = 2;
        ServiziConsegna s = m_s;
        // An empty name means the user cancelled; any other name puts the file in the chosen
        // folder.
        s.chiediNome = [&](const QString& proposto) {
            return proposto == k.annullaA ? QString() : cartella + proposto + u".pdf"_s;
        };
        QStringList messaggi;
        s.mostraCreato = [&](const QString&, const QString& m) { messaggi << m; };
        // The folder is emptied before each case, so the file count belongs to that case alone.
        QDir(cartella).removeRecursively();
        const EsitoPdf e = CreaPdfIntervallo(o, s);
        EXPECT_EQ(messaggi, k.messaggi);
        EXPECT_EQ(int(e.pdf.size()), k.creati);
        // Only the cancelled case reports annullato, and the file made before the cancel is kept.
        EXPECT_EQ(e.annullato, !k.annullaA.isEmpty());
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), k.creati);
    }
}

TEST_F(ConsegnaDocumentiTest, Issue57_EachMailCarriesItsOwnDocumentsPdfs)
{
    // The first customer's drawing fails: pairing by position would send customer 2's PDF
    // to customer 3.
    m_fallisce = u"Cliente2"_s;
    std::vector<std::pair<QString, QString>> inviate;
    std::vector<bool> salta;
    m_s.inviaMail = [&](const QString& a, const QString& allegati, bool mostraSalta) {
        inviate.emplace_back(a, allegati);
        salta.push_back(mostraSalta);
        return true;
    };
    std::array<bool, 6> extra{};
    // Index 5 adds module 6, whose PDF follows the main one in the '|'-joined attachment list.
    extra[5] = true;
    const EsitoEmail e = InviaEmailDocumenti(m_o, extra, m_s);
    EXPECT_EQ(e.inviate, 2);
    ASSERT_EQ(inviate.size(), 2u);
    EXPECT_EQ(inviate[0].first, u"cliente1@example.it"_s);
    EXPECT_EQ(inviate[0].second, pdf(u"Cliente1.pdf"_s) + u'|' + pdf(u"Cliente1_6.pdf"_s));
    EXPECT_EQ(inviate[1].first, u"cliente3@example.it"_s);
    EXPECT_EQ(inviate[1].second, pdf(u"Cliente3.pdf"_s) + u'|' + pdf(u"Cliente3_6.pdf"_s));
    // Each attachment must end with its own recipient's customer name (cliente1 becomes Cliente1),
    // which would fail if files were paired by position.
    for (const auto& [a, allegati] : inviate)
        for (const QString& f : allegati.split(u'|'))
            EXPECT_TRUE(testsupport::readBytes(f).endsWith(
                a.left(a.indexOf(u'@')).replace(u'c', u'C').toUtf8()))
                << f.toStdString();
    // The flag passed to the mail callback is true only for the first mail.
    EXPECT_EQ(salta, (std::vector<bool>{true, false}));
    // Mailed documents get 4; the document whose drawing failed keeps 0.
    EXPECT_EQ(testata(1).StampatoDoc3, 4);
    EXPECT_EQ(testata(2).StampatoDoc3, 0);
    EXPECT_EQ(testata(3).StampatoDoc3, 4);
}

TEST_F(ConsegnaDocumentiTest, AMailNotSentStopsTheRest)
{
    int chiamate = 0;
    // The second send fails; the loop stops there, so no third call is made and document 3 stays
    // unmarked.
    m_s.inviaMail = [&](const QString&, const QString&, bool) { return ++chiamate != 2; };
    const EsitoEmail e = InviaEmailDocumenti(m_o, {}, m_s);
    EXPECT_TRUE(e.interrotto);
    EXPECT_EQ(e.inviate, 1);
    EXPECT_EQ(chiamate, 2);
    EXPECT_EQ(testata(3).StampatoDoc3, 0);
}

TEST_F(ConsegnaDocumentiTest, PecLoopSendsEachDocumentOfTheList)
{
    m_o.filtri.soloNumeri = true;
    // With soloNumeri, only the listed numbers 1 and 3 are visited; the result counts only the
    // sends that succeeded, here document 3.
    m_o.filtri.lista = u"1 3"_s;
    m_o.filtri.ultimoEsistente = 3;
    QList<int> inviati;
    m_s.inviaPec = [&] {
        inviati << docstore::stato().LetNumDoc;
        return docstore::stato().LetNumDoc == 3;
    };
    EXPECT_EQ(InviaPecDocumenti(m_o.filtri, m_s), 1);
    EXPECT_EQ(inviati, (QList<int>{1, 3}));
}

TEST_F(ConsegnaDocumentiTest, Issue57_OnAnSmtpServerEachCustomerReceivesOnlyItsOwnPdf)
{
    // Customer 1's drawing fails, so the two sessions belong to customers 2 and 3, and session i
    // matches Cliente(i + 2).
    m_fallisce = u"Cliente1"_s;
    testmail::ServerSmtp server(testmail::ModoServer::Chiaro, {});
    m_s.inviaMail = [&](const QString& a, const QString& allegati, bool) {
        mail::ParametriSmtp p;
        p.host = u"127.0.0.1"_s;
        p.porta = server.porta();
        // A plain connection with short timeouts makes a stalled send fail quickly.
        p.sicurezza = mail::SicurezzaSmtp::Nessuna;
        p.mittente = u"ditta@esempio.it"_s;
        p.secondiConnessione = 5;
        p.secondiTotali = 20;
        mail::MessaggioEmail m;
        m.a = a;
        m.oggetto = u"Fattura"_s;
        m.allegati = allegati.split(u'|');
        return mail::InviaSmtp(p, m).ok;
    };
    const EsitoEmail e = InviaEmailDocumenti(m_o, {}, m_s);
    EXPECT_EQ(e.inviate, 2);
    const std::vector<testmail::Sessione> sessioni = server.sessioni();
    ASSERT_EQ(sessioni.size(), 2u);
    for (std::size_t i = 0; i < sessioni.size(); ++i) {
        const QByteArray cliente = "Cliente" + QByteArray::number(int(i) + 2);
        const testmail::Sessione& s = sessioni[i];
        SCOPED_TRACE(cliente.toStdString());
        ASSERT_EQ(s.destinatari.size(), 1u);
        EXPECT_TRUE(s.destinatari[0].contains(cliente.toLower()));
        // Exactly one attachment per message, named for its customer and holding that customer's
        // base64 content.
        EXPECT_EQ(s.dati.count("filename="), 1);
        EXPECT_TRUE(s.dati.contains("filename=\"" + cliente + ".pdf\""));
        EXPECT_TRUE(s.dati.contains(("Mod3.Pdp " + cliente).toBase64()));
        for (const char* altro : {"Cliente1", "Cliente2", "Cliente3"})
            if (cliente != altro) {
                EXPECT_FALSE(s.dati.contains(QByteArray(altro) + ".pdf")) << altro;
            }
    }
}

TEST_F(ConsegnaDocumentiTest, PecMarksTheDocumentOnlyOnceTheTransmissionIsMade)
{
    docstore::stato().LetNumDoc = 1;
    // InviaDocumentoPec works on the document loaded here.
    ASSERT_TRUE(docstore::LeggiDocumento());
    // A failed transmission leaves the mark at 0; a successful one sets it to 8.
    EXPECT_FALSE(InviaDocumentoPec(false, [] { return false; }));
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_TRUE(InviaDocumentoPec(false, [] { return true; }));
    EXPECT_EQ(testata(1).StampatoDoc3, 8);

    // Sent already: asked first; "No" sends nothing.
    int trasmissioni = 0;
    // The queued answers reply to the questions in order: 2 declines the resend, so the
    // transmission is never called, and 1 accepts the new mark.
    m_rec.answers = {2, 1};
    EXPECT_FALSE(InviaDocumentoPec(false, [&] { return ++trasmissioni > 0; }));
    EXPECT_EQ(trasmissioni, 0);
    // With true, the call asks about the mark and, once accepted, succeeds without any
    // transmission callback.
    EXPECT_TRUE(InviaDocumentoPec(true, {}));
    EXPECT_EQ(
        m_rec.texts(),
        QStringList({u"Il documento N. 1 di Cliente1 risulta già inviato. Lo invio di nuovo"_s,
                     u"Il documento N. 1 di Cliente1 risulta già contrassegnato. Lo "
                     u"contrassegno di nuovo"_s}));
}

// Issue 69: a range typed up to 99999999 over a KEY file made sparse to a gigabyte was
// walked one position at a time, each opening the archive. The dialog's range stops at the
// archive's last key, so the run makes its three PDFs at once; the child is given a
// generous two minutes and 200 MB.
TEST_F(ConsegnaDocumentiTest, Issue69_ARangeFarPastASparseKeyFileStopsAtItsLastDocument)
{
    const QString key = docstore::NomeFileArchivioDoc(m_a, u"KEY"_s, false);
    // The KEY file grows to just under 1 GiB, rounded down to whole records, which makes it
    // sparse.
    ASSERT_TRUE(QFile::resize(
        key, (qint64(1) << 30) / docstore::LunghezzaRecKey * docstore::LunghezzaRecKey));
    OpzioniStampaDocumenti o;
    o.tipo = m_a.tipo;
    o.anno = m_a.anno;
    o.serie = m_a.serie;
    o.unSoloDocumento = false;
    o.daNumero = 1;
    o.aNumero = 99999999;
    o.ultimoDocumento = 99999999;
    // The range stops at the archive's last document, 3, not at the 99999999 typed.
    EXPECT_EQ(IntervalloDocumenti(o).ultimo, 3);
    m_o.filtri = FiltriDocumentiStampa(o, QDate());
    // The child process keeps the alarm and the memory limit away from the test process.
    const testsupport::ChildOutcome figlio = testsupport::runInChild([this](QByteArray& report) {
        ::alarm(120);
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return 120;
        // The limit is the child's current size (the first field of statm, in pages) times the
        // page size, plus 200 MiB.
        const rlim_t limite = rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
                                  rlim_t(::sysconf(_SC_PAGESIZE)) +
                              (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        // Exit codes 120 and 121 tell a setup failure apart from a wrong result, which exits with
        // 1.
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 121;
        const EsitoPdf e = CreaPdfIntervallo(m_o, m_s);
        report = QByteArray::number(qsizetype(e.pdf.size()));
        // Success means exactly three PDFs and no failed drawing.
        return e.pdf.size() == 3 && e.falliti == 0 ? 0 : 1;
    });
    // A child killed by a signal, such as the alarm, did not exit, and the signal number is
    // reported.
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
}
