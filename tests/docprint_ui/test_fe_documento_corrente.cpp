/*
 * Tests the electronic-invoice flow for the store's current document: building the creation and
 * sending contexts, the creation window TFormDocXml, the phases window TFormFasiXml, and what
 * CreaXmlDocumentoCorrente saves when its window closes, including under injected file failures.
 * Tests set folders, firm data and options, and save an invoice and read it back through
 * documentoCorrente, before any context is built, because a context reads them when it is built.
 * Modal windows are driven by QTimer::singleShot(0, ...) callbacks queued before the blocking
 * call. These run once the modal loop starts and must close the window so the call can return.
 */
#include "archive/archivio.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/ultima.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ditta_fe.h"
#include "docprint/documenti_fixture.h"
#include "docprint/installa.h"
#include "docprint/ui/fe_documento_corrente.h"
#include "docprint/ui/form_doc_xml.h"
#include "docprint/ui/form_fasi_xml.h"
#include "docstore/archivio_doc.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "mail/archivio_fe.h"
#include "mail/file_cdx.h"
#include "mail/ui/installa.h"
#include "platform/file_faults.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

// Fixture over DocumentiTest, whose archive m_a, temporary folder m_dir, message recorder m_rec
// and testata(n), used to read a saved header back, serve every test here.
class FeDocumentoCorrenteTest : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        // As at program start: the workstation's remembered values at their defaults.
        base::ImpostaDefaultUltima();
    }

    // Invoice n with two article rows, read back as the store's current document.
    void documentoCorrente(int n, const QString& datiSdI = {})
    {
        // The header and rows are built in memory, saved as document n of m_a, then read back as
        // the current document.
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        // The customer code is 100 + n, so invoice 3 names customer 103, the code given to the
        // hand-built customer record further down.
        t.NOMECLIFATT = 100 + n;
        t.DGG = 15;
        t.DMM = 4;
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente Rossi"_s;
        t.DestFattInd = u"Via Po 3"_s;
        t.DestFattCit = u"Torino"_s;
        t.Cap = u"10100"_s;
        t.Prov = u"TO"_s;
        t.PartitaIva = u"09876543210"_s;
        t.NomeDoc = u"Fattura"_s;
        t.TOT_FATTURA = 61;
        // The numbers agree: two rows of quantity 5 at price 5 make 50 taxable, 22% of that is 11,
        // and 50 + 11 is the 61 in TOT_FATTURA.
        t.TOTALI_IMP = {50, 0, 0, 0};
        t.ALQ_IVA = {22, 0, 0, 0};
        t.sScadDoc = u"1|30/06/2024|61|"_s;
        t.sDati_SdI = datiSdI;
        // A cleared key that carries only the customer code, matching the header.
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::RigheDoc righe;
        for (const auto& [codice, descrizione] :
             {std::pair{u"A1"_s, u"Viti"_s}, std::pair{u"A2"_s, u"Bulloni"_s}}) {
            docstore::ARTC r;
            r.REC.CodArt = codice;
            r.REC.DSCR = descrizione;
            r.REC.QTA1 = 5;
            r.REC.PRZ = 5;
            r.REC.IVA3 = 22;
            righe.push_back(r);
        }
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        // Header and rows are saved together with ParteDoc::Tutto. The test stops if the save does
        // not report ok.
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
        // Selecting n and then reading with no arguments loads the document into
        // docstore::stato(), where the contexts and windows look for the current document.
        docstore::stato().LetNumDoc = n;
        ASSERT_TRUE(docstore::LeggiDocumento());
    }
};

TEST_F(FeDocumentoCorrenteTest, TheCreationContextHoldsTheCurrentInvoiceItsFirmAndFolders)
{
    // Firm data and the defaults file are written into this folder before the context reads them.
    const QString param = base::cartelle().CartellaParametri;
    DatiDittaFE ditta;
    ditta.imposta(6, u"01234567890"_s);
    ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
    ASSERT_TRUE(SalvaDatiDittaFE(param + u"DatiDittaFE.dat"_s, ditta).ok);
    // The file line ends in CR LF, and datiDefault below holds the same text without the line
    // ending.
    testsupport::writeBytes(param + u"ParDocXml9.dat"_s, "$1~default~\r\n");
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(3);

    // The argument is kept as c.modo. Header, rows and recipient fields come from the document
    // read above.
    const ContestoCreazioneFE c = ContestoCreazioneCorrente(1);
    EXPECT_EQ(c.modo, 1);
    EXPECT_EQ(c.testata.NUM_FATT, 3);
    EXPECT_EQ(c.testata.PartitaIva, u"09876543210"_s);
    ASSERT_EQ(c.righe.size(), 2u);
    EXPECT_EQ(c.righe.back().REC.DSCR, u"Bulloni"_s);
    // The firm's VAT number and name are the values set under keys 6 and 12 of DatiDittaFE.
    EXPECT_EQ(c.ditta.soggetto.partitaIva, u"01234567890"_s);
    EXPECT_EQ(c.ditta.soggetto.denominazione, u"Ferramenta Bianchi s.r.l."_s);
    EXPECT_EQ(c.cliente.partitaIva, u"09876543210"_s);
    EXPECT_EQ(c.cliente.denominazione, u"Cliente Rossi"_s);
    EXPECT_EQ(c.cliente.comune, u"Torino"_s);
    EXPECT_EQ(c.cliente.provincia, u"TO"_s);
    // DGG, DMM and DAA, which are 15, 4 and 2024, become the date 2024-04-15.
    EXPECT_EQ(c.data, QDate(2024, 4, 15));
    EXPECT_EQ(c.numero, u"3"_s);
    EXPECT_TRUE(c.descrizione.endsWith(u" 3 di Cliente Rossi"_s)) << c.descrizione.toStdString();
    EXPECT_EQ(c.documento.anno, 2024);
    EXPECT_EQ(c.documento.sigla, u"FT"_s);
    // A document without a stored name gets the firm's country, identifier and progressive.
    EXPECT_TRUE(c.documento.nfXml.startsWith(u"IT01234567890_"_s))
        << c.documento.nfXml.toStdString();
    EXPECT_EQ(c.opzioni.tipoDocumento, 1);
    EXPECT_EQ(c.opzioni.totaleConIva, 61);
    EXPECT_EQ(c.opzioni.datiDefault, u"$1~default~"_s);
    EXPECT_FALSE(c.opzioni.progressivoInvio.isEmpty());
    // No customers archive: the recipient data stay as loaded.
    ASSERT_TRUE(c.opzioni.campoCliente);
    EXPECT_FALSE(c.opzioni.campoCliente(50).has_value());
    EXPECT_EQ(c.fileErrori, param + u"ErroriXml.dat"_s);
    EXPECT_EQ(c.fileDefault, param + u"ParDocXml9.dat"_s);
    // Compared as absolute paths because the configured folder ends in a slash.
    EXPECT_EQ(QDir(c.cartellaXml).absolutePath(), QDir(m_dir.path() + u"/Xml"_s).absolutePath());
    EXPECT_TRUE(c.anteprima);
}

TEST_F(FeDocumentoCorrenteTest, CreatingTheXmlSavesTheDataStringAndNameIntoTheDocument)
{
    const QString param = base::cartelle().CartellaParametri;
    DatiDittaFE ditta;
    ditta.imposta(6, u"01234567890"_s);
    ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
    ditta.imposta(13, u"Via Roma"_s);
    ditta.imposta(15, u"20100"_s);
    ditta.imposta(16, u"Milano"_s);
    ASSERT_TRUE(SalvaDatiDittaFE(param + u"DatiDittaFE.dat"_s, ditta).ok);
    base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    // The window reads this option when it opens, so it is set before CreaXmlDocumentoCorrente is
    // called.
    opzioniFinestraFE().RadioGroup_Antpr = 2;
    documentoCorrente(6);

    bool cliccato = false;
    // Queued before the blocking call below. It runs inside the modal window's loop, fills the
    // fields the creation needs, clicks create, then closes the window so the call returns.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        w->findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
        w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
        w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        cliccato = true;
        w->close();
    });
    // True because the XML was created. If it is false, the recorded messages are printed.
    EXPECT_TRUE(CreaXmlDocumentoCorrente()) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(cliccato);

    // Read back from the archive, which shows that the data string, the mode and the XML name were
    // saved and not only set in memory.
    const docstore::Rec_TestFatt2v t = testata(6);
    EXPECT_TRUE(t.sFattutaPa.startsWith(u"$1~"_s)) << t.sFattutaPa.toStdString();
    EXPECT_EQ(t.Tp_0no_1PA_2B2B, 2);
    ASSERT_FALSE(t.nf_Xml.isEmpty());
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    // The file sits in the 2024 year folder under the stored name with .xml added.
    EXPECT_TRUE(QFileInfo::exists(QDir(anno).filePath(t.nf_Xml + u".xml"_s)));
    // The store's current header carries the same name as the saved one.
    EXPECT_EQ(docstore::stato().Testata.REC.nf_Xml, t.nf_Xml);
}

// Closing keeps what the window holds; the rest of the document, its XML name included,
// stays as it was.
TEST_F(FeDocumentoCorrenteTest, ClosingTheWindowWithoutCreatingStoresOnlyTheWindowsData)
{
    documentoCorrente(7);
    // The header as saved before the window opens.
    const docstore::Rec_TestFatt2v prima = testata(7);
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // Closing without creating returns false.
    EXPECT_FALSE(CreaXmlDocumentoCorrente());
    docstore::Rec_TestFatt2v dopo = testata(7);
    EXPECT_TRUE(dopo.sFattutaPa.startsWith(u"$1~"_s)) << dopo.sFattutaPa.toStdString();
    EXPECT_TRUE(dopo.nf_Xml.isEmpty()) << dopo.nf_Xml.toStdString();
    // The fields the close may rewrite are copied over from the old header. The equality then
    // checks that every other field, nf_Xml included, is unchanged.
    dopo.sFattutaPa = prima.sFattutaPa;
    dopo.sDati_SdI = prima.sDati_SdI;
    dopo.Tp_0no_1PA_2B2B = prima.Tp_0no_1PA_2B2B;
    dopo.LungStrDoc = prima.LungStrDoc;
    dopo.RecInz3 = prima.RecInz3;
    EXPECT_EQ(dopo, prima);
}

// Exchange-system data of a version the window cannot read are reported and, left untouched,
// stay in the document as they were.
TEST_F(FeDocumentoCorrenteTest, Issue109_ExchangeDataOfAnotherVersionAreReportedAndKept)
{
    for (const QString& datiSdI :
         {u"^2|4711|IT01234567890|||||||||x|S|"_s, u"1|4711|2024-04-15|||||||||"_s}) {
        // The string is saved into the header before the document is read, so the window meets it
        // when it opens.
        SCOPED_TRACE(datiSdI.toStdString());
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
        documentoCorrente(7, datiSdI);
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        EXPECT_FALSE(CreaXmlDocumentoCorrente());
        // Compared whole: closing the window did not rewrite the stored string.
        EXPECT_EQ(testata(7).sDati_SdI, datiSdI);
        EXPECT_TRUE(
            m_rec.texts().contains(u"Errore: Versione Dati SdI della Fattura Elettronica errata"_s))
            << m_rec.texts().join(u'\n').toStdString();
    }
}

// Issue 80: the close stores what the user typed. A failure or a kill at any file call made
// after the window closes leaves the header old or new, and a failed save says so.
TEST_F(FeDocumentoCorrenteTest, Issue80_AFaultAtEveryFileCallOfTheCloseLeavesTheHeaderOldOrNew)
{
    documentoCorrente(7);
    // The data string before any close, one of the two outcomes allowed.
    const QString vecchio = testata(7).sFattutaPa;
    QDir cartella(m_a.cartella);
    // A snapshot of every file in the archive folder. It is written back before each attempt so
    // that each one starts from the same bytes.
    std::map<QString, QByteArray> inizio;
    for (const QString& f : cartella.entryList(QDir::Files))
        inizio[f] = testsupport::readBytes(cartella.filePath(f));
    // Runs one close with a failure armed at file call number chiamata. The queued callback ticks
    // a box and types into the window, arms the failure only after that so the opening's own file
    // calls are not counted, and clicks BitBtn2. It returns whether the armed call was reached.
    const auto chiudi = [](int chiamata, platform::FileFault guasto) {
        QTimer::singleShot(0, [=] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            w->findChild<QCheckBox*>(u"CheckBox_219"_s)->setChecked(true);
            w->findChild<QLineEdit*>(u"Ed_2192"_s)->setText(u"Furgone"_s);
            platform::injectFileFault(chiamata, guasto);
            w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        (void)CreaXmlDocumentoCorrente();
        const bool colpito = platform::fileFaultHappened();
        // Disarmed before the checks, whose own reads must not fail.
        platform::injectFileFault(0);
        return colpito;
    };
    // Read as the next start reads it, which settles what a kill left.
    const auto letta = [this] {
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        return docstore::LeggiDocumento(m_a, 7, imp).doc.testata.REC.sFattutaPa;
    };
    // The typed text appears between tildes in the data string, which marks a header as the new
    // one.
    const auto nuova = [](const QString& s) { return s.contains(u"~Furgone~"_s); };
    int uccisioni = 0;
    for (const platform::FileFault guasto :
         {platform::FileFault::Fail, platform::FileFault::Kill}) {
        // Call numbers rise from 1 until the failure is no longer reached or the child exits. That
        // happens once the close makes fewer file calls than the number armed. The limit of 100
        // bounds the search.
        for (int chiamata = 1;; ++chiamata) {
            SCOPED_TRACE(testing::Message() << int(guasto) << " chiamata " << chiamata);
            ASSERT_LT(chiamata, 100);
            for (const QString& f : cartella.entryList(QDir::Files))
                QFile::remove(cartella.filePath(f));
            for (const auto& [f, byte] : inizio)
                testsupport::writeBytes(cartella.filePath(f), byte);
            // The store is reloaded from the restored files, so the window opens on the old
            // header.
            docstore::stato().LetNumDoc = 7;
            ASSERT_TRUE(docstore::LeggiDocumento());
            m_rec.clear();
            if (guasto == platform::FileFault::Fail) {
                const bool colpito = chiudi(chiamata, guasto);
                const QString s = letta();
                // Whichever call failed, the header read back is either exactly the old string or
                // one carrying the typed text.
                ASSERT_TRUE(s == vecchio || nuova(s)) << s.toStdString();
                // A header left old must come with the message that the document was not saved.
                if (!nuova(s)) {
                    EXPECT_TRUE(
                        m_rec.texts().contains(u"Errore: Il documento non è stato salvato"_s))
                        << m_rec.texts().join(u" | "_s).toStdString();
                }
                // The armed number lay past the last file call, so the close ran to its end, the
                // header must be new, and this failure mode is done.
                if (!colpito) {
                    EXPECT_TRUE(nuova(s));
                    break;
                }
                continue;
            }
            // A kill ends the process, so the close runs in a child process. This process then
            // reads what the child left on disk.
            const testsupport::ChildOutcome o = testsupport::runInChild([&](QByteArray&) {
                (void)chiudi(chiamata, guasto);
                return 0;
            });
            const QString s = letta();
            ASSERT_TRUE(s == vecchio || nuova(s)) << s.toStdString();
            // The child exited, so the kill was never reached and the close finished. The search
            // for kills ends here.
            if (o.exited) {
                EXPECT_TRUE(nuova(s));
                break;
            }
            // Otherwise the child must have died of SIGKILL at the armed call.
            ASSERT_EQ(o.signal, SIGKILL);
            ++uccisioni;
        }
    }
    // At least five file calls were killed, so the check covered several points of the save.
    EXPECT_GE(uccisioni, 5);
}

// Issue 80: the error list kept for the next opening is saved when the window closes; a
// failed save says so and leaves the old list whole.
TEST_F(FeDocumentoCorrenteTest, Issue80_AFailedSaveOfTheErrorListSaysSoAndKeepsTheOldList)
{
    documentoCorrente(7);
    // The error list's path is taken from the creation context, and the test reads that same path
    // after each close.
    const QString file = ContestoCreazioneCorrente(1).fileErrori;
    const QByteArray vecchio = "Documento 7\r\nerrore di ieri\r\n";
    int mancati = 0;
    for (int chiamata = 1;; ++chiamata) {
        SCOPED_TRACE(testing::Message() << "chiamata " << chiamata);
        ASSERT_LT(chiamata, 100);
        // The old list is written back before each attempt.
        testsupport::writeBytes(file, vecchio);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
        // Types a new error text, arms the failure at call chiamata only then, and clicks BitBtn2
        // to close and save.
        QTimer::singleShot(0, [=] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->setPlainText(u"Manca la via"_s);
            platform::injectFileFault(chiamata);
            w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        (void)CreaXmlDocumentoCorrente();
        const bool colpito = platform::fileFaultHappened();
        platform::injectFileFault(0);
        const QByteArray dopo = testsupport::readBytes(file);
        // When the new text is missing the save failed. The old bytes must then be whole, and the
        // error message must name the file.
        if (!dopo.contains("Manca la via")) {
            ++mancati;
            EXPECT_EQ(dopo, vecchio);
            EXPECT_TRUE(m_rec.texts().contains(u"Errore: Errore nel salvataggio di "_s + file))
                << m_rec.texts().join(u" | "_s).toStdString();
        }
        // Stop once the armed call was not reached, which means the save ran to its end.
        if (!colpito)
            break;
    }
    // At least one attempt hit a call whose failure lost the save, so the failure path was
    // exercised.
    EXPECT_GE(mancati, 1);
}

TEST_F(FeDocumentoCorrenteTest, AStoredXmlNameIsKept)
{
    documentoCorrente(4);
    // Set only in memory on the current header. The context takes the name from there instead of
    // building one.
    docstore::stato().Testata.REC.nf_Xml = u"IT09999999999_ABCDE"_s;
    EXPECT_EQ(ContestoCreazioneCorrente(1).documento.nfXml, u"IT09999999999_ABCDE"_s);
}

TEST_F(FeDocumentoCorrenteTest, ThePecContextFindsTheXmlAndTheSignedFileInTheYearFolder)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    // The record's file name is derived from this document through NomeFileArchivioFE.
    const mail::DocumentoFE d = docstore::DocumentoFECorrente().value();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    QDir().mkpath(anno);
    testsupport::writeBytes(anno + u"/IT01234567890_00005.xml"_s, "<x/>");
    mail::RecordFE r;
    r.fase1 = true;
    r.fileXml = u"IT01234567890_00005.xml"_s;
    r.fase2 = true;
    // A name recorded on a Windows workstation.
    r.fileFirmato = u"C:\\Firme\\IT01234567890_00005.xml.p7m"_s;
    // The record with phases 1 and 2 is saved in the year folder under the name NomeFileArchivioFE
    // gives.
    ASSERT_TRUE(mail::SalvaArchivioFE(QDir(anno).filePath(mail::NomeFileArchivioFE(d)), r));

    const ContestoFasiFE c = ContestoInvioPecCorrente();
    // Without an argument the sending context has mode 8.
    EXPECT_EQ(c.modo, 8);
    EXPECT_EQ(c.documento.nfXml, u"IT01234567890_00005"_s);
    EXPECT_EQ(QFileInfo(c.fileXml).canonicalFilePath(),
              QFileInfo(anno + u"/IT01234567890_00005.xml"_s).canonicalFilePath());
    // Only the file name of the backslash path is kept, and it is looked up in the year folder.
    EXPECT_EQ(QFileInfo(c.fileFirmato).fileName(), u"IT01234567890_00005.xml.p7m"_s);
    EXPECT_EQ(QFileInfo(c.fileFirmato).absolutePath(), QDir(anno).absolutePath());
    EXPECT_EQ(c.fileParametri, base::cartelle().CartellaParametri + u"arF23Xml.dat"_s);
    // The posting callback is set, so the phases window has something to call.
    EXPECT_TRUE(c.contabilizza);
}

// The creation window sends the file it has just created, before the header names it.
TEST_F(FeDocumentoCorrenteTest, ThePecContextTakesTheXmlJustCreatedByTheWindow)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml.clear();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    QDir().mkpath(anno);
    testsupport::writeBytes(anno + u"/IT01234567890_00009.xml"_s, "<x/>");

    // With nf_Xml empty and no name passed, no file is found, even though one exists in the year
    // folder.
    EXPECT_TRUE(ContestoInvioPecCorrente().fileXml.isEmpty());
    // A name passed in takes the place of the header's empty nf_Xml.
    const ContestoFasiFE c = ContestoInvioPecCorrente(u"IT01234567890_00009"_s);
    EXPECT_EQ(c.documento.nfXml, u"IT01234567890_00009"_s);
    EXPECT_EQ(QFileInfo(c.fileXml).canonicalFilePath(),
              QFileInfo(anno + u"/IT01234567890_00009.xml"_s).canonicalFilePath());
    // A name is never a way out of the year folder.
    EXPECT_EQ(QFileInfo(ContestoInvioPecCorrente(u"../../altro"_s).fileXml).fileName(),
              u"altro.xml"_s);
}

TEST_F(FeDocumentoCorrenteTest, NoCurrentDocumentCreatesAndSendsNothing)
{
    // An empty header with this state is not a current document. No callback is queued to close a
    // window, so both calls must return false without waiting on one.
    docstore::stato().Testata.REC = {};
    docstore::stato().Testata.Stato2 = u'A';
    EXPECT_FALSE(CreaXmlDocumentoCorrente());
    EXPECT_FALSE(InviaPecDocumentoCorrente());
}

// One row of the button table: window mode, document type, ScaricatoMag value, and whether
// Contabilizza shows.
struct CasoContabilizza {
    int modo;
    int tipo;
    int scaricato;
    bool visibile;
};

TEST_F(FeDocumentoCorrenteTest, ContabilizzaShowsForAnUnpostedSalesInvoiceWhenSending)
{
    // The button is visible only for modes 2 and 8 with type 1 and ScaricatoMag 0. Each other row
    // changes just one of these three.
    const std::vector<CasoContabilizza> casi = {
        {2, 1, 0, true},  {8, 1, 0, true},  {2, 1, 1, false}, {8, 1, 1, false},
        {8, 2, 0, false}, {2, 5, 0, false}, {1, 1, 0, false}, {3, 1, 0, false},
    };
    for (const CasoContabilizza& k : casi) {
        SCOPED_TRACE(testing::Message()
                     << "modo " << k.modo << " tipo " << k.tipo << " scaricato " << k.scaricato);
        // The window reads the type and the stock flag from the store, so they are set before it
        // is built.
        docstore::stato().TipoDocCorrente = k.tipo;
        docstore::stato().Testata.REC.ScaricatoMag = std::uint8_t(k.scaricato);
        int chiamate = 0;
        ContestoFasiFE c;
        c.modo = k.modo;
        c.fileParametri = m_dir.filePath(u"arF23Xml.dat"_s);
        // Counts calls, so one click must reach the context's callback exactly once.
        c.contabilizza = [&] { ++chiamate; };
        TFormFasiXml f(c);
        auto* b = f.findChild<QPushButton*>(u"Button_Contab"_s);
        ASSERT_NE(b, nullptr);
        // isVisibleTo judges visibility relative to the window, which is never shown here.
        EXPECT_EQ(b->isVisibleTo(&f), k.visibile);
        EXPECT_EQ(b->text(), u"Contabilizza"_s);
        if (k.visibile) {
            b->click();
            EXPECT_EQ(chiamate, 1);
        }

        // With no callback the button stays hidden in every case.
        c.contabilizza = nullptr;
        TFormFasiXml senza(c);
        EXPECT_FALSE(senza.findChild<QPushButton*>(u"Button_Contab"_s)->isVisibleTo(&senza));
    }
}

TEST_F(FeDocumentoCorrenteTest, ContabilizzaHidesOnceThePostingUpdatedTheStock)
{
    docstore::stato().TipoDocCorrente = 1;
    docstore::stato().Testata.REC.ScaricatoMag = 0;
    ContestoFasiFE c;
    c.modo = 8;
    c.fileParametri = m_dir.filePath(u"arF23Xml.dat"_s);
    // The posting marks the stock as updated in the store's current header.
    c.contabilizza = [] { docstore::stato().Testata.REC.ScaricatoMag = 1; };
    TFormFasiXml f(c);
    auto* b = f.findChild<QPushButton*>(u"Button_Contab"_s);
    ASSERT_TRUE(b->isVisibleTo(&f));
    b->click();
    // After the callback the window reads the flag again and hides the button.
    EXPECT_FALSE(b->isVisibleTo(&f));
}

}  // namespace

// The creation window shows the document's XML: its path, its name (from the printing dialog
// the document instead, in red), the data heading, the folder button; the title names the
// goods destination.
TEST_F(FeDocumentoCorrenteTest, Issue92_TheCreationWindowShowsTheXmlFileAndTheGoodsDestination)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    QDir().mkpath(anno);
    // Not an invoice: the window only shows where the file is.
    testsupport::writeBytes(anno + u"/it01234567890_00005.XML"_s, "<x/>");
    // The sending context finds the file despite the different letter case, and the name it found
    // is used in the checks below.
    const QString nome = QFileInfo(ContestoInvioPecCorrente().fileXml).fileName();
    ASSERT_FALSE(nome.isEmpty());
    struct Caso {
        int modo;
        const char* destinazione;
        bool dest;
    };
    // The destination appears in the title only when it is neither IDEM nor blank. The spaces
    // around the second case are trimmed.
    for (const Caso& k : {Caso{0, "Magazzino Nord", true}, Caso{1, " Magazzino Nord ", true},
                          Caso{0, "IDEM", false}, Caso{1, "", false}}) {
        SCOPED_TRACE(testing::Message() << k.modo << " " << k.destinazione);
        docstore::stato().Testata.REC.DestMercNom = QString::fromUtf8(k.destinazione);
        ContestoCreazioneFE c = ContestoCreazioneCorrente(k.modo);
        QStringList cartelle;
        // Records the folder the button asks to open instead of opening it.
        c.esploraCartella = [&](const QString& cartella) { cartelle.append(cartella); };
        TFormDocXml f(std::move(c));
        f.show();
        EXPECT_EQ(f.windowTitle().contains(u" di Cliente Rossi (Dest. Magazzino Nord)"_s), k.dest)
            << f.windowTitle().toStdString();
        auto* percorso = f.findChild<QLineEdit*>(u"Edit_FileXml"_s);
        ASSERT_NE(percorso, nullptr);
        EXPECT_TRUE(percorso->isVisible());
        EXPECT_EQ(QFileInfo(percorso->text()).canonicalFilePath(),
                  QFileInfo(anno + u'/' + nome).canonicalFilePath());
        EXPECT_EQ(percorso->toolTip(), u"File Xml del documento"_s);
        auto* nomeXml = f.findChild<QLineEdit*>(u"Edit_NfXml1"_s);
        ASSERT_NE(nomeXml, nullptr);
        // Mode 1 shows in red the same description text the title carries. Other modes show in
        // blue the file name found on disk.
        if (k.modo == 1) {
            EXPECT_TRUE(f.windowTitle().contains(nomeXml->text())) << nomeXml->text().toStdString();
            EXPECT_TRUE(nomeXml->text().contains(u" di Cliente Rossi"_s));
            EXPECT_EQ(nomeXml->styleSheet(), u"color: red;"_s);
        } else {
            EXPECT_EQ(nomeXml->text(), nome);
            EXPECT_EQ(nomeXml->styleSheet(), u"color: blue;"_s);
        }
        auto* etichetta = f.findChild<QLabel*>(u"Label19"_s);
        ASSERT_NE(etichetta, nullptr);
        EXPECT_EQ(etichetta->text(),
                  u"Dati aggiuntivi relativi al documento elettronico  "_s + nome);
        // The tooltip carries the stored nf_Xml, not the case-differing name on disk.
        EXPECT_EQ(etichetta->toolTip(), u"Documento elettronico  IT01234567890_00005"_s);
        auto* cartella = f.findChild<QPushButton*>(u"Button_ApriCart"_s);
        ASSERT_NE(cartella, nullptr);
        ASSERT_TRUE(cartella->isVisible());
        // One click asks once for the year folder.
        cartella->click();
        ASSERT_EQ(cartelle.size(), 1);
        EXPECT_EQ(QDir(cartelle[0]).canonicalPath(), QDir(anno).canonicalPath());
    }

    // Without the file the path and the folder button hide.
    QFile::remove(anno + u"/it01234567890_00005.XML"_s);
    TFormDocXml f(ContestoCreazioneCorrente(0));
    f.show();
    EXPECT_FALSE(f.findChild<QLineEdit*>(u"Edit_FileXml"_s)->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_ApriCart"_s)->isVisible());
    EXPECT_EQ(f.findChild<QLabel*>(u"Label19"_s)->text(),
              u"Dati aggiuntivi relativi al documento elettronico  "_s);
}

// Opening prepares the year's folder; the exchange address saved in the window reaches the
// settings every workstation shares, the rest of that file kept.
TEST_F(FeDocumentoCorrenteTest, Issue92_ThePhasesWindowPreparesTheYearFolderAndSharesTheSdIAddress)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    // The year folder does not exist before the window opens.
    ASSERT_FALSE(QDir(anno).exists());
    // Entry 131 is written to the shared file and then cleared in memory. Finding it in the file
    // afterwards shows that the window's save kept the lines it did not change.
    base::statoCondivise().testoMulti[131] = u"altra stazione"_s;
    ASSERT_TRUE(base::ScriviMulti());
    base::statoCondivise().testoMulti[131].clear();

    ContestoFasiFE c = ContestoInvioPecCorrente();
    c.modo = 2;
    bool cartellaPronta = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        // Checked while the window is still open, so the opening itself made the folder.
        cartellaPronta = QDir(anno).exists();
        w->findChild<QPushButton*>(u"Button_Abilita"_s)->click();
        w->findChild<QLineEdit*>(u"Edit_MailSDI"_s)->setText(u"sdi99@pec.fatturapa.it"_s);
        w->findChild<QPushButton*>(u"Button_Salva"_s)->click();
        // reject closes the dialog after the save button has stored the address.
        w->reject();
    });
    (void)ApriFasiFatturaElettronica(std::move(c));
    EXPECT_TRUE(cartellaPronta);
    const QStringList righe =
        QString::fromLatin1(testsupport::readBytes(base::PercorsoMulti())).split(u"\r\n"_s);
    ASSERT_GE(righe.size(), 136);
    EXPECT_EQ(righe[135], u"sdi99@pec.fatturapa.it"_s);
    EXPECT_EQ(righe[130], u"altra stazione"_s);
}

TEST_F(FeDocumentoCorrenteTest, TheYearAndSeriesSettingNamesTheFileAndTheNumberGivesTheProgressive)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(3);
    const ContestoCreazioneFE senza = ContestoCreazioneCorrente(0);
    ASSERT_TRUE(senza.nomeXml.has_value());
    // Without OpzioneSys193 the name settings report the year-and-series option as off.
    EXPECT_FALSE(senza.nomeXml->NomeXmlAnnoSerieOk);
    ASSERT_TRUE(senza.progressivoInvio);
    // progressivoInvio(0) gives the progressive already in the options, and another number gives a
    // different one.
    EXPECT_EQ(senza.progressivoInvio(0), senza.opzioni.progressivoInvio);
    EXPECT_NE(senza.progressivoInvio(5), senza.opzioni.progressivoInvio);

    base::impostazioni().OpzioneSys193 = true;
    const ContestoCreazioneFE c = ContestoCreazioneCorrente(0);
    ASSERT_TRUE(c.nomeXml.has_value());
    EXPECT_TRUE(c.nomeXml->NomeXmlAnnoSerieOk);
    // With the option on, the name starts with the document year and ends with the number padded
    // to five digits, so invoice 3 of 2024 gives 2024_…_00003.
    EXPECT_TRUE(c.documento.nfXml.startsWith(u"2024_"_s)) << c.documento.nfXml.toStdString();
    EXPECT_TRUE(c.documento.nfXml.endsWith(u"_00003"_s)) << c.documento.nfXml.toStdString();
}

// Issue 72: "Progressivo invio" showed "***N3OWB": the customer's name gave "*" for every
// check character, which the transmission's progressive may not hold.
TEST_F(FeDocumentoCorrenteTest, Issue72_TheSendingProgressiveIsMadeOfLettersAndDigits)
{
    documentoCorrente(8);
    // The progressive the context computed, which the window's field must end with.
    const QString progressivo = ContestoCreazioneCorrente(0).opzioni.progressivoInvio;
    QString invio;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        invio = w->findChild<QLineEdit*>(u"Ed_NumInvio1"_s)->text();
        w->close();
    });
    (void)CreaXmlDocumentoCorrente();
    // Three digits followed by five upper-case letters or digits, so no character outside that set
    // passes.
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{3}[0-9A-Z]{5}$"_s).match(invio).hasMatch())
        << invio.toStdString();
    EXPECT_TRUE(invio.endsWith(progressivo)) << progressivo.toStdString();
}

TEST_F(FeDocumentoCorrenteTest,
       Issue67_TheRecipientFieldsAreFoundByTheirMeaningWhereverTheArchiveKeepsThem)
{
    documentoCorrente(3);
    docprint::installa();
    // A customers archive whose fields are not in the standard order: "Privato o Ente (P/E)"
    // (standard 57) is its second field, "Codice Ufficio o SdI" (53) its third.
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    const struct {
        const char16_t* nome;
        int lunghezza;
    } campi[] = {
        {u"Ragione Sociale", 20}, {u"Privato o Ente (P/E)", 1}, {u"Codice Ufficio o SdI", 7}};
    int inizio = 1;
    int p = 0;
    for (const auto& c : campi) {
        // Field slots start at 1: p is raised before use, so the three fields take slots 1 to 3.
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++p)];
        f.NomeCampo = QString::fromUtf16(c.nome);
        // Start positions are 1-based and follow each other: 1 for 20 characters, 21 for 1, and 22
        // for 7.
        f.InizioCampo = inizio;
        f.LunghCampo = c.lunghezza;
        inizio += c.lunghezza;
    }
    arc->Arita = p;
    // Standard names are assigned and the map is rebuilt, so meanings 57 and 53 resolve to slots 2
    // and 3.
    archive::ImpostaNomiCampiStandard(*arc);
    archive::RicalcolaMappaCampi(*arc);
    archive::ELEM* e = archive::newElement(*arc);
    // 103 is the customer code documentoCorrente(3) put in the header, that is 100 + 3.
    e->CodiceInt = 103;
    // Twenty characters of name, then P, then seven zeros, matching the three field lengths.
    e->STR_ELEM.s = QByteArray("Cliente Rossi       P0000000");
    archive::linkAfter(*arc, nullptr, e);
    // Installed as the customers archive, which the context's campoCliente consults.
    archive::statoArchivi().ArchClienti = std::move(arc);

    const ContestoCreazioneFE c = ContestoCreazioneCorrente(1);
    ASSERT_TRUE(c.opzioni.campoCliente);
    EXPECT_EQ(c.opzioni.campoCliente(57).value_or(u"(assente)"_s).toStdString(), "P");
    EXPECT_EQ(c.opzioni.campoCliente(53).value_or(u"(assente)"_s).toStdString(), "0000000");
    // A meaning the archive does not have keeps the window's value.
    EXPECT_FALSE(c.opzioni.campoCliente(49).has_value());
}

// Issue 99: a protected invoice whose XML file is there offered "Crea XML" in every mode; made
// again it is only from the printing dialog.
TEST_F(FeDocumentoCorrenteTest, Issue99_AProtectedInvoiceWithItsFileIsMadeAgainOnlyFromPrinting)
{
    const QString param = base::cartelle().CartellaParametri;
    DatiDittaFE ditta;
    ditta.imposta(6, u"01234567890"_s);
    ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
    ditta.imposta(13, u"Via Roma"_s);
    ditta.imposta(15, u"20100"_s);
    ditta.imposta(16, u"Milano"_s);
    ASSERT_TRUE(SalvaDatiDittaFE(param + u"DatiDittaFE.dat"_s, ditta).ok);
    base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    opzioniFinestraFE().RadioGroup_Antpr = 2;
    documentoCorrente(6);
    // The file made from the printing dialog, checked against the shipped schemas.
    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        w->findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
        w->findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
        w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        w->close();
    });
    // Creating once leaves the invoice's file in the year folder.
    ASSERT_TRUE(CreaXmlDocumentoCorrente()) << m_rec.texts().join(u'\n').toStdString();
    const QString nome = testata(6).nf_Xml;
    const QString file = QDir(mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024))
                             .filePath(nome + u".xml"_s);
    ASSERT_TRUE(QFileInfo::exists(file));

    struct Caso {
        int modo;
        bool modificabile;
        bool conFile;
        bool crea;
    };
    // Crea XML is hidden only in mode 0 for a document that cannot be changed and whose file
    // exists. Mode 1, a changeable document, or a missing file all show it.
    for (const Caso& k : {Caso{1, false, true, true}, Caso{0, false, true, false},
                          Caso{0, true, true, true}, Caso{0, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << k.modo << k.modificabile << k.conFile);
        if (!k.conFile) {
            // The file is moved aside for the case without it and moved back at the end of that
            // case.
            ASSERT_TRUE(QFile::rename(file, file + u".via"_s));
        }
        ContestoCreazioneFE c = ContestoCreazioneCorrente(k.modo);
        c.opzioni.modificabile = k.modificabile;
        TFormDocXml f(std::move(c));
        f.show();
        EXPECT_EQ(f.findChild<QLineEdit*>(u"Edit_FileXml"_s)->isVisible(), k.conFile);
        EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->isVisible(), k.crea);
        // The menu action follows the button's visibility.
        const auto* voce = f.findChild<QAction*>(u"Action_CreaXml"_s);
        ASSERT_NE(voce, nullptr);
        EXPECT_EQ(voce->isVisible(), k.crea);
        if (!k.conFile) {
            ASSERT_TRUE(QFile::rename(file + u".via"_s, file));
        }
    }
}

// Issue 97: "Allega PDF" named the courtesy copy with the progressive computed when the window
// opened, not with its "Progressivo file": the copy and the XML it goes into disagreed.
TEST_F(FeDocumentoCorrenteTest, Issue97_TheCourtesyCopyIsNamedAsTheXmlItGoesInto)
{
    DatiDittaFE ditta;
    ditta.imposta(6, u"01234567890"_s);
    ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
    ditta.imposta(13, u"Via Roma"_s);
    ditta.imposta(15, u"20100"_s);
    ditta.imposta(16, u"Milano"_s);
    ASSERT_TRUE(
        SalvaDatiDittaFE(base::cartelle().CartellaParametri + u"DatiDittaFE.dat"_s, ditta).ok);
    base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    opzioniFinestraFE().RadioGroup_Antpr = 2;
    documentoCorrente(6);
    const QString pdf = m_dir.filePath(u"Fattura 6.pdf"_s);
    testsupport::writeBytes(pdf, "%PDF-1.4 cortesia\n");
    // The file chooser returns the prepared PDF without showing a dialog.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) { return pdf; };

    TFormDocXml f(ContestoCreazioneCorrente(0));
    f.show();
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    // The progressive typed here names the XML, giving IT01234567890_00042.xml.
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00042"_s);
    f.findChild<QCheckBox*>(u"CheckBox_25"_s)->setChecked(true);
    auto* crea = f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s);
    // Creation runs in the shown window itself, so the same window can then attach the PDF and
    // create again.
    crea->click();
    ASSERT_TRUE(f.creato()) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(f.fileXml()).fileName(), u"IT01234567890_00042.xml"_s);

    auto* allega = f.findChild<QPushButton*>(u"Button_AllPdf"_s);
    ASSERT_TRUE(allega->isVisible());
    allega->click();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    // Exactly one copy, named after the XML with _Copia_di_Cortesia.pdf appended.
    EXPECT_EQ(QDir(anno).entryList({u"*_Copia_di_Cortesia.pdf"_s}, QDir::Files),
              QStringList{u"IT01234567890_00042_Copia_di_Cortesia.pdf"_s});

    // Made again, the invoice carries its copy and keeps its name.
    crea->click();
    EXPECT_EQ(QFileInfo(f.fileXml()).fileName(), u"IT01234567890_00042.xml"_s);
    // The second creation embeds the PDF's bytes, base64-encoded, in the XML.
    EXPECT_TRUE(
        testsupport::readBytes(f.fileXml()).contains(QByteArray("%PDF-1.4 cortesia\n").toBase64()));
}

namespace {

/// The attachment the e-mail dialog shows when the program sends the current invoice by PEC
/// through its mail manager; the dialog is closed unsent.
QString allegatoPec()
{
    // The store and the mail UI are installed so that the sending path reaches the e-mail dialog.
    docstore::installa();
    mail::ui::installa();
    QString allegato = u"(nessuna finestra)"_s;
    // When a window named FormEmail opens, the script reads its attachment list and closes it
    // unsent.
    testreport::CopioneModale copione(
        {{u"FormEmail"_s, [&](QWidget* w) {
              allegato = w->findChild<QPlainTextEdit*>(u"AttachmentMemo"_s)->toPlainText();
              w->close();
          }}});
    (void)ApriFasiFatturaElettronica(ContestoInvioPecCorrente());
    // Stays "(nessuna finestra)" if no e-mail window appeared.
    return allegato.trimmed();
}

}  // namespace

// Issue 97: "Documento da inviare" took the signed copy whenever phase 2 was recorded, also
// with the signature phase switched off.
TEST_F(FeDocumentoCorrenteTest, Issue97_WithTheSignaturePhaseOffThePecSendsTheXml)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const mail::DocumentoFE d = docstore::DocumentoFECorrente().value();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    QDir().mkpath(anno);
    const QString xml = QDir(anno).filePath(u"IT01234567890_00005.xml"_s);
    const QString firmato = QDir(anno).filePath(u"IT01234567890_00005_firmato.p7m"_s);
    testsupport::writeBytes(xml, "<x/>");
    testsupport::writeBytes(firmato, "p7m");
    mail::RecordFE r;
    r.fase1 = true;
    r.fileXml = u"IT01234567890_00005.xml"_s;
    r.fase2 = true;
    r.fileFirmato = u"IT01234567890_00005_firmato.p7m"_s;
    ASSERT_TRUE(mail::SalvaArchivioFE(QDir(anno).filePath(mail::NomeFileArchivioFE(d)), r));
    // Phase 2 stays recorded in both passes. Only OpzioneSys170 changes, choosing between the
    // signed file and the XML.
    for (const bool firma : {true, false}) {
        SCOPED_TRACE(firma);
        base::impostazioni().OpzioneSys170 = firma;
        ContestoFasiFE c = ContestoInvioPecCorrente();
        c.modo = 2;
        TFormFasiXml f(c);
        // Edit_nf3 shows the file to send, and the e-mail attachment must be the same file.
        const QString daInviare = f.findChild<QLineEdit*>(u"Edit_nf3"_s)->text();
        EXPECT_EQ(QFileInfo(daInviare).fileName(), QFileInfo(firma ? firmato : xml).fileName());
        EXPECT_EQ(QFileInfo(allegatoPec()).fileName(), QFileInfo(firma ? firmato : xml).fileName());
    }
}

// Issue 97: the e-mail dialog looked for a PEC attachment's signed copy with the working
// year, so in January a December invoice, whose copy stands outside its year folder, went
// out unsigned.
TEST_F(FeDocumentoCorrenteTest, Issue97_APecInTheNextYearTakesTheInvoicesSignedCopy)
{
    // The working year is 2025 while the invoice is of 2024.
    base::statoDate().AnnoLavoro = 2025;
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    ASSERT_EQ(docstore::stato().AnnoDocCorrente, 2024);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    QDir().mkpath(anno);
    testsupport::writeBytes(QDir(anno).filePath(u"IT01234567890_00005.xml"_s), "<x/>");
    // Signed by a program that writes beside the invoices' folder, not in its year.
    const QString firmato = base::cartelle().CartellaXmlFatture + u"IT01234567890_00005.xml.p7m"_s;
    testsupport::writeBytes(firmato, "p7m");
    EXPECT_EQ(QFileInfo(allegatoPec()).canonicalFilePath(), QFileInfo(firmato).canonicalFilePath());
}

// Issue 100: the creation window read its defaults file past the read check, so a file it could
// not open left no trace in the logs; the window still opens with the values it has.
TEST_F(FeDocumentoCorrenteTest, Issue100_AnUnreadableDefaultsFileGoesThroughTheReadCheck)
{
    // Diagnostic mode makes the read check write to ErrDebug.dat.
    base::statoLogIO().diagnosticMode = true;
    // A folder where the file should be: it exists and cannot be opened.
    const QString file = base::cartelle().CartellaParametri + u"ParDocXml9.dat"_s;
    // A directory is created at the file's own path.
    ASSERT_TRUE(QDir().mkpath(file));
    documentoCorrente(3);
    QString pagamento;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        pagamento = w->findChild<QComboBox*>(u"Cb_CondPag6"_s)->currentText();
        w->close();
    });
    (void)CreaXmlDocumentoCorrente();
    // The payment combo still shows a value even though the defaults file was not read.
    EXPECT_TRUE(pagamento.startsWith(u"MP05"_s)) << pagamento.toStdString();

    const QString sys = base::cartelle().CartellaDatiSys;
    const QString diagnostica =
        QString::fromLatin1(testsupport::readBytes(sys + u"ErrDebug.dat"_s));
    // Both the diagnostic log and the start log record the failed read of that path.
    EXPECT_TRUE(diagnostica.contains(u"@ read CaricaDa >>> "_s + file + u" Errore IO  = 5"_s))
        << diagnostica.toStdString();
    const QString avvio = QString::fromLatin1(testsupport::readBytes(sys + u"L_Avvio.txt"_s));
    EXPECT_TRUE(avvio.contains(u"CaricaDa >>> "_s + file + u" <<< Ok3=false"_s))
        << avvio.toStdString();
}

namespace {

/// The lines of the current invoice's archive record in its year folder.
QStringList righeRecord(const QString& cartellaAnno)
{
    // The record file is named by NomeFileArchivioFE for the current document, and its CR LF lines
    // are returned in order.
    const mail::DocumentoFE d = docstore::DocumentoFECorrente().value();
    return QString::fromUtf8(
               testsupport::readBytes(QDir(cartellaAnno).filePath(mail::NomeFileArchivioFE(d))))
        .split(u"\r\n"_s);
}

}  // namespace

// Issue 108: recording a PEC send wrote phase 3 over the record as read, while the archive
// window first adapts it to the settings: without the signature phase the XML file stands as
// the signed one (lines 6-8), without the time validation phase 5 is off.
TEST_F(FeDocumentoCorrenteTest, Issue108_APecSendRecordedAdaptsTheRecordToTheSettings)
{
    struct Caso {
        const char* nome;
        bool firma;
        bool validazione;
        QStringList righe6a8;
        QString riga13;
    };
    const std::vector<Caso> casi = {
        {"no signature phase",
         false,
         true,
         {u"1"_s, u"IT01234567890_00005.xml"_s, u"15/04/2024"_s},
         u"1"_s},
        {"no time validation", true, false, {QString(), QString(), QString()}, QString()},
    };
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const mail::DocumentoFE d = docstore::DocumentoFECorrente().value();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    // Link mode: the Pec button opens an address through apriIndirizzo.
    ParametriFasiFE p;
    p.RadioButton_Mail3 = false;
    p.RadioButton_link3 = true;
    p.Edit_link3 = u"https://pec.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(ContestoInvioPecCorrente().fileParametri, p).ok);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case recreates the folder and saves a fresh record with phases 1 and 5.
        ASSERT_TRUE(QDir().mkpath(anno));
        mail::RecordFE r;
        r.fase1 = true;
        r.numero = u"5"_s;
        r.data = u"15/04/2024"_s;
        r.fileXml = u"IT01234567890_00005.xml"_s;
        r.fase5 = true;
        r.fileValidazione = u"IT01234567890_00005.tsd"_s;
        r.dataValidazione = u"16/04/2024"_s;
        ASSERT_TRUE(mail::SalvaArchivioFE(QDir(anno).filePath(mail::NomeFileArchivioFE(d)), r));
        base::impostazioni().OpzioneSys170 = c.firma;
        base::impostazioni().OpzioneSys174 = c.validazione;
        ContestoFasiFE contesto = ContestoInvioPecCorrente();
        contesto.modo = 2;
        // The browser's stand-in: the certified mail goes out from the provider's page.
        contesto.apriIndirizzo = [](const QString&) { return true; };
        const QString oggi = contesto.dataLavoro;
        TFormFasiXml f(std::move(contesto));
        f.show();
        f.findChild<QPushButton*>(u"Button_Pec"_s)->click();
        m_rec.clear();
        // The queued yes answers the confirmation that Contrassegna asks for.
        m_rec.answers = {base::RispostaSi};
        f.findChild<QPushButton*>(u"Button_Contrassegna"_s)->click();
        EXPECT_TRUE(m_rec.texts().contains(
            u"La Fase, relativa alla Trasmissione del documento, è stata aggiornata"_s))
            << m_rec.texts().join(u" | "_s).toStdString();
        const QStringList righe = righeRecord(anno);
        ASSERT_GE(righe.size(), 15);
        EXPECT_EQ(righe.mid(5, 3), c.righe6a8);
        EXPECT_EQ(righe[8], u"1"_s);
        EXPECT_EQ(righe[9], oggi);
        EXPECT_EQ(righe[12], c.riga13);
    }
}

// Issue 108: a send recorded when the year folder is not there (moved away, or never made on
// this workstation) failed to save the record; the folder is made and filled first, as the
// archive window does.
TEST_F(FeDocumentoCorrenteTest, Issue108_ASendRecordedMakesTheMissingYearFolder)
{
    base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
    documentoCorrente(5);
    docstore::stato().Testata.REC.nf_Xml = u"IT01234567890_00005"_s;
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    ASSERT_FALSE(QFileInfo::exists(anno));
    // Uploaded on the exchange system's portal by hand: no window prepares the folder first.
    const ContestoCreazioneFE c = ContestoCreazioneCorrente(1);
    ASSERT_TRUE(c.pulsanti.invia);
    // invia(true, name) records the send of that XML and must create the missing year folder.
    EXPECT_TRUE(c.pulsanti.invia(true, u"IT01234567890_00005"_s));
    EXPECT_TRUE(QDir(anno).exists());
    const QStringList righe = righeRecord(anno);
    ASSERT_GE(righe.size(), 15);
    EXPECT_EQ(righe[0], u"$cFe#1"_s);
    EXPECT_EQ(righe[4], u"IT01234567890_00005.xml"_s);
    EXPECT_EQ(righe[8], u"1"_s);
    // No message mentioning the folder was shown.
    EXPECT_TRUE(m_rec.texts().filter(u"cartella"_s).isEmpty())
        << m_rec.texts().join(u" | "_s).toStdString();
}
