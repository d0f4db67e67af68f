/*
 * Tests the electronic-invoice window's buttons and its courtesy PDF. Each test builds a
 * ContestoCreazioneFE through contesto(), whose phase callbacks (firma, invia, salvaDocumento,
 * stampa, dirittoModifica) only record into the fixture's lists and flags. It then constructs
 * TFormDocXml and drives its widgets, found by object name. The recording presenter collects every
 * message the window shows, and the assertions compare those texts and the recorded calls.
 * Sending, signing and attaching show their buttons only once the XML exists, so most tests call
 * creaXml first.
 */
#include "base/presenter.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/fattura_pa.h"
#include "docprint/ui/form_doc_xml.h"
#include "fixture_doc_xml.h"
#include "mail/archivio_fe.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "support/file_bytes.h"
#include "support/tab_order.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

// Builds one document row with VAT 22 and Importo3 = qta × prezzo. For example, the "Viti" row
// gives 10 × 1.5 = 15, which the detail test expects as "15,00".
docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta, double prezzo)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = 22;
    r.Importo3 = qta * prezzo;
    return r;
}

class PulsantiDocXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Global state is reset before the presenter is installed and again after it is removed,
        // so each test starts from the same state and leaves it behind.
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // An interactive window over a two-row invoice to private parties with the phases set up.
    ContestoCreazioneFE contesto()
    {
        // The window opens in mode 0, the interactive mode. Only there is the prepared courtesy
        // PDF attached on opening, while mode 1 (opened from the printing dialog) skips it and
        // hides Save and Print.
        ContestoCreazioneFE c;
        c.modo = 0;
        // The taxable amount is 40, from the two article rows 10 × 1.5 + 5 × 5. At 22% that adds
        // 8.8 of VAT, so TOT_FATTURA is 48.8, and the one-instalment schedule string repeats it as
        // 48,80.
        c.testata.TOTALI_IMP = {40, 0, 0, 0};
        c.testata.ALQ_IVA = {22, 0, 0, 0};
        c.testata.TOT_FATTURA = 48.8;
        c.testata.sScadDoc = u"1|28/02/2025|48,80|"_s;
        // The first row has no code and zero amounts, and its VAT is zeroed just below. The save
        // test expects only the two article rows to reach salvaDocumento, and the detail test
        // lists only those two.
        c.righe = {riga(QString(), u"DDT N. 15 DEL 10/01/2025"_s, 0, 0),
                   riga(u"A1"_s, u"Viti"_s, 10, 1.5), riga(u"A2"_s, u"Bulloni"_s, 5, 5)};
        c.righe.front().REC.IVA3 = 0;
        c.opzioni.totaleConIva = 48.8;
        c.ditta.soggetto.partitaIva = u"01234567890"_s;
        c.ditta.soggetto.denominazione = u"Ferramenta Rossi s.n.c."_s;
        c.ditta.soggetto.indirizzo = u"Via Roma 1"_s;
        c.ditta.soggetto.cap = u"20100"_s;
        c.ditta.soggetto.comune = u"Milano"_s;
        c.cliente.partitaIva = u"09876543210"_s;
        c.cliente.denominazione = u"Cliente S.p.A."_s;
        c.cliente.indirizzo = u"Corso Italia 5"_s;
        c.cliente.cap = u"10100"_s;
        c.cliente.comune = u"Torino"_s;
        c.data = QDate(2025, 1, 15);
        c.numero = u"7"_s;
        c.descrizione = u"Fattura 7 di Cliente S.p.A."_s;
        c.documento.sigla = u"FT"_s;
        c.documento.anno = 2025;
        c.documento.serie = u"A"_s;
        c.documento.numero = u"7"_s;
        c.documento.cliente = u"Cliente S.p.A."_s;
        c.documento.data = c.data;
        // The XML name IT01234567890_00007 is given both here and as nomeXmlNuovo. With
        // "_Copia_di_Cortesia.pdf" appended, it forms the courtesy copy's file name that the tests
        // look for.
        c.documento.nfXml = u"IT01234567890_00007"_s;
        c.documento.fatturaPaOk = true;
        // Schemas and help come from the source tree. The XML folder and the error file sit in the
        // fresh temporary directory, so no test sees another test's output.
        c.cartellaSchemi = testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s;
        c.cartellaXml = m_dir.path() + u"/Xml/"_s;
        c.cartelleHelp = {testsupport::sourceRoot() + u"/help/"_s};
        c.fileErrori = m_dir.filePath(u"ErroriXml.dat"_s);
        // The phase services are the window's only way to sign, send, save, print and check
        // rights. Here each one records its call and the XML name it was given, so a test can
        // assert both the order and the arguments.
        ServiziPulsantiFE& s = c.pulsanti;
        s.pecConfigurata = true;
        s.firmaConfigurata = true;
        s.nomeXmlNuovo = u"IT01234567890_00007"_s;
        s.firma = [this](const QString& nomeXml) {
            m_chiamate.append(u"firma"_s);
            m_nomiXml.append(nomeXml);
            return true;
        };
        s.invia = [this](bool portale, const QString& nomeXml) {
            m_chiamate.append(portale ? u"portale"_s : u"pec"_s);
            m_nomiXml.append(nomeXml);
            return true;
        };
        s.salvaDocumento = [this](const docstore::Rec_TestFatt2v& t,
                                  const docstore::RigheDoc& righe) {
            m_salvata = t;
            m_righeSalvate = int(righe.size());
            // m_esitoSalva decides what the save reports, so a test can switch it to false to see
            // the window's failure message.
            return m_esitoSalva;
        };
        s.stampa = [this] { m_chiamate.append(u"stampa"_s); };
        // m_diritto is what the rights check returns. When it is false, the unlock action does
        // nothing and shows nothing.
        s.dirittoModifica = [this] { return m_diritto; };
        return c;
    }

    // Creates the XML of the window as an invoice to private parties.
    static void creaXml(TFormDocXml& f) { fixturedocxml::creaXml(f); }

    // The window with a courtesy PDF prepared, "prima.pdf"; another one, "seconda.pdf", beside it.
    ContestoCreazioneFE contestoConCortesia()
    {
        // Writes two small PDFs with different contents, so a test can tell from the copied bytes
        // which one became the courtesy copy.
        ContestoCreazioneFE c = contesto();
        c.pulsanti.pdfCortesia = m_dir.filePath(u"prima.pdf"_s);
        testsupport::writeBytes(c.pulsanti.pdfCortesia, "%PDF-1.4 prima\n");
        testsupport::writeBytes(secondaPdf(), "%PDF-1.4 seconda\n");
        return c;
    }
    QString secondaPdf() const { return m_dir.filePath(u"seconda.pdf"_s); }

    // The 2025 year folder under the same Xml folder that contesto() sets. Courtesy copies are
    // expected to land there.
    QString cartellaAnno() const { return mail::CartellaAnnoFE(m_dir.path() + u"/Xml/"_s, 2025); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    QStringList m_chiamate;
    QStringList m_nomiXml;  ///< the XML name each phase call was given
    docstore::Rec_TestFatt2v m_salvata;
    // -1 marks that salvaDocumento was never called.
    int m_righeSalvate = -1;
    bool m_esitoSalva = true;
    bool m_diritto = true;
};

}  // namespace

TEST_F(PulsantiDocXmlTest, ThePreparedCourtesyPdfIsAttachedWhenTheInteractiveWindowOpens)
{
    const QByteArray pdf = "%PDF-1.4 copia di cortesia\n%%EOF\n";
    ContestoCreazioneFE c = contesto();
    c.pulsanti.pdfCortesia = m_dir.filePath(u"Fattura 7 di Cliente.pdf"_s);
    testsupport::writeBytes(c.pulsanti.pdfCortesia, pdf);
    // Just constructing the window in interactive mode with an existing pdfCortesia copies it into
    // the year folder under the XML's name and reports it; no button is pressed.
    TFormDocXml f(c);
    EXPECT_TRUE(m_rec.texts().contains(u"La Copia di cortesia in PDF è stata allegata"_s));
    const QString copia =
        QDir(cartellaAnno()).filePath(u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s);
    EXPECT_EQ(testsupport::readBytes(copia), pdf);
    // conclusione writes the window's data into the header's sFattutaPa, which
    // CaricaDatiFatturaElettronica reads back. Attachments grid row 1 must then hold the original
    // name in column 0 and the copy's name in column 4.
    f.conclusione();
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, d);
    EXPECT_TRUE(d.CheckBox_25);
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    EXPECT_EQ(g.cella(1, 0), u"Fattura 7 di Cliente.pdf"_s);
    EXPECT_EQ(g.cella(1, 2), u"PDF"_s);
    EXPECT_EQ(g.cella(1, 3), u"Copia di cortesia in PDF"_s);
    EXPECT_EQ(g.cella(1, 4), u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s);

    // The invoice carries the copy.
    creaXml(f);
    // The created XML must embed the PDF's bytes, base64-encoded, inside an Attachment element.
    EXPECT_TRUE(testsupport::readBytes(f.fileXml())
                    .contains("<Attachment>" + pdf.toBase64() + "</Attachment>"));
}

TEST_F(PulsantiDocXmlTest, NoCourtesyCopyOutsideTheInteractiveModeOrWithoutThePdf)
{
    struct Caso {
        int modo;
        bool pdfPresente;
    };
    // Two cases: mode 1 with the PDF present, and mode 0 with it missing. In both, the window
    // shows no message and leaves the attachments box unticked.
    for (const Caso& k : std::vector<Caso>{{1, true}, {0, false}}) {
        SCOPED_TRACE(k.modo);
        m_rec.clear();
        ContestoCreazioneFE c = contesto();
        c.modo = k.modo;
        c.pulsanti.pdfCortesia = m_dir.filePath(u"cortesia.pdf"_s);
        if (k.pdfPresente)
            testsupport::writeBytes(c.pulsanti.pdfCortesia, "%PDF-1.4\n");
        else
            QFile::remove(c.pulsanti.pdfCortesia);
        TFormDocXml f(c);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        f.conclusione();
        DatiCreazioneFE d;
        (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, d);
        EXPECT_FALSE(d.CheckBox_25);
    }
}

TEST_F(PulsantiDocXmlTest, ACourtesyCopyThatCannotBeWrittenIsReportedAndNotAttached)
{
    ContestoCreazioneFE c = contesto();
    // The year folder is made before the size limit is lowered, so only the copy's write can fail
    // and not the folder's creation.
    ASSERT_TRUE(mail::PreparaCartellaAnnoFE(c.cartellaXml, 2025, c.cartelleHelp, c.data).ok);
    c.pulsanti.pdfCortesia = m_dir.filePath(u"grande.pdf"_s);
    // 8192 bytes is more than the 1024-byte limit set below, so copying this PDF must fail part
    // way.
    testsupport::writeBytes(c.pulsanti.pdfCortesia, QByteArray(8192, 'x'));
    const QString copia =
        QDir(cartellaAnno()).filePath(u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s);
    // A full disk for this process alone: no file may grow past 1 KB.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit normale{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normale), 0);
    rlimit stretto = normale;
    stretto.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
    // The window is built on the heap so that only its construction runs under the lowered limit.
    // The normal limit and the SIGXFSZ default are restored before it is used further or
    // destroyed.
    auto f = std::make_unique<TFormDocXml>(c);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &normale), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(m_rec.texts().contains(u"La Copia di cortesia in PDF è stata allegata"_s));
    ASSERT_FALSE(m_rec.texts().isEmpty());
    // The last message must end with the copy's path, and no partial copy may be left in its
    // place.
    EXPECT_TRUE(m_rec.texts().back().endsWith(copia)) << m_rec.texts().back().toStdString();
    EXPECT_FALSE(QFileInfo::exists(copia));
    f->conclusione();
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(f->testata().sFattutaPa, d);
    EXPECT_FALSE(d.CheckBox_25);
}

// The courtesy copy's year folder that could not be made was reported as "Errore nella
// creazione della cartella ", unlike the archive window and the creation of the XML.
TEST_F(PulsantiDocXmlTest, Issue99_ACourtesyCopyWhoseYearFolderCannotBeMadeIsReportedWithIt)
{
    ContestoCreazioneFE c = contestoConCortesia();
    // A plain file where the invoice folder should be: no folder can be made under it.
    testsupport::writeBytes(m_dir.filePath(u"occupato"_s), "x");
    // This Xml folder lies under a plain file, so its year folder cannot be made. The only message
    // expected is the folder error followed by that year folder's path; there is no success
    // message.
    c.cartellaXml = m_dir.filePath(u"occupato/Xml/"_s);
    const QString anno = mail::CartellaAnnoFE(c.cartellaXml, 2025);
    TFormDocXml f(c);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nella creazione della cartella "_s + anno});
    EXPECT_FALSE(QFileInfo::exists(anno));
    f.conclusione();
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, d);
    EXPECT_FALSE(d.CheckBox_25);
}

TEST_F(PulsantiDocXmlTest, SendingAndSigningButtonsCallThePhasesOnceTheXmlExists)
{
    TFormDocXml f(contesto());
    f.show();
    auto* pec = f.findChild<QPushButton*>(u"Button_pec"_s);
    auto* firma = f.findChild<QPushButton*>(u"Button_Firma"_s);
    ASSERT_NE(pec, nullptr);
    ASSERT_NE(firma, nullptr);
    // Before the XML exists, both buttons are hidden. After creation, the default PEC choice shows
    // only the sending button.
    EXPECT_FALSE(pec->isVisible());
    EXPECT_FALSE(firma->isVisible());
    creaXml(f);
    EXPECT_TRUE(pec->isVisible());
    EXPECT_FALSE(firma->isVisible());
    EXPECT_EQ(pec->text(), u"Invio -> pec"_s);
    EXPECT_TRUE(f.findChild<QAction*>(u"Action_Pec"_s)->isVisible());
    pec->click();
    EXPECT_EQ(m_chiamate, QStringList{u"pec"_s});

    // "Firma" only: the signing button takes the place of the sending one.
    f.findChild<QRadioButton*>(u"RadioGroup_pec_2"_s)->setChecked(true);
    EXPECT_FALSE(pec->isVisible());
    EXPECT_TRUE(firma->isVisible());
    EXPECT_TRUE(f.findChild<QAction*>(u"Action_Firma"_s)->isEnabled());
    firma->click();
    EXPECT_EQ(m_chiamate.last(), u"firma"_s);
    // The third choice hides both buttons. Triggering the hidden Action_Firma must not reach the
    // firma service, so the recorded calls stay at two.
    f.findChild<QRadioButton*>(u"RadioGroup_pec_3"_s)->setChecked(true);
    EXPECT_FALSE(pec->isVisible());
    EXPECT_FALSE(firma->isVisible());
    f.findChild<QAction*>(u"Action_Firma"_s)->trigger();  // hidden: does nothing
    EXPECT_EQ(m_chiamate.size(), 2);
}

// Sending or signing right after the creation works on the file just created, which the
// document read by the phases does not name yet.
TEST_F(PulsantiDocXmlTest, SendingAndSigningRightAfterTheCreationNameTheFileJustCreated)
{
    ContestoCreazioneFE c = contesto();
    // With nf_Xml cleared, the header names no XML file. Both phase calls must therefore get the
    // base name (no extension) of the file just created.
    c.testata.nf_Xml.clear();
    TFormDocXml f(c);
    f.show();
    creaXml(f);
    const QString creato = QFileInfo(f.fileXml()).completeBaseName();
    ASSERT_FALSE(creato.isEmpty());
    f.findChild<QPushButton*>(u"Button_pec"_s)->click();
    f.findChild<QRadioButton*>(u"RadioGroup_pec_2"_s)->setChecked(true);
    f.findChild<QPushButton*>(u"Button_Firma"_s)->click();
    EXPECT_EQ(m_chiamate, (QStringList{u"pec"_s, u"firma"_s}));
    EXPECT_EQ(m_nomiXml, (QStringList{creato, creato}));
}

TEST_F(PulsantiDocXmlTest, ThePortalButtonCopiesTheXmlPathAndMarksTheDocument)
{
    ContestoCreazioneFE c = contesto();
    // With InvioPortaleFEOk, the same Button_pec turns into "Portale". Clicking it calls invia
    // with portale true and puts the XML's full path on the clipboard.
    c.pulsanti.InvioPortaleFEOk = true;
    TFormDocXml f(c);
    f.show();
    creaXml(f);
    auto* pec = f.findChild<QPushButton*>(u"Button_pec"_s);
    EXPECT_EQ(pec->text(), u"Portale"_s);
    EXPECT_EQ(
        pec->toolTip(),
        u"Copia il percorso del file XML negli appunti e contrassegna che la FE è stata caricata sul portale"_s);
    EXPECT_EQ(f.findChild<QAction*>(u"Action_Pec"_s)->text(), u"Portale"_s);
    // The clipboard is cleared first, so the comparison proves that the click put the path there.
    QGuiApplication::clipboard()->clear();
    pec->click();
    EXPECT_EQ(m_chiamate, QStringList{u"portale"_s});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.fileXml());
}

TEST_F(PulsantiDocXmlTest, SaveStoresTheWindowDataIntoTheDocumentAndSaysWhenItFailed)
{
    TFormDocXml f(contesto());
    f.show();
    auto* salva = f.findChild<QPushButton*>(u"Button_Salva"_s);
    ASSERT_NE(salva, nullptr);
    EXPECT_TRUE(salva->isVisible());
    EXPECT_EQ(salva->text(), u"Salva doc."_s);
    // Ticking RadioButton_Prv6 is expected to save 2 into Tp_0no_1PA_2B2B, and the PEC address
    // typed here must come back from the saved sFattutaPa.
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_PecCl1"_s)->setText(u"cliente@pec.it"_s);
    salva->click();
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(m_salvata.sFattutaPa, d);
    EXPECT_EQ(d.Ed_PecCl1, u"cliente@pec.it"_s);
    EXPECT_EQ(m_salvata.Tp_0no_1PA_2B2B, 2);
    EXPECT_EQ(m_righeSalvate, 2);  // the delivery-note reference row went into the table
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // This second save goes through the menu action while the service returns false, so the window
    // must tell the user the document was not saved.
    m_esitoSalva = false;
    f.findChild<QAction*>(u"Action_SalvaDoc"_s)->trigger();
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().back().contains(u"Il documento non è stato salvato"_s));

    // Saving records nothing in m_chiamate, so after BitBtn_St the list holds only the stampa
    // call.
    f.findChild<QPushButton*>(u"BitBtn_St"_s)->click();
    EXPECT_EQ(m_chiamate, QStringList{u"stampa"_s});
}

TEST_F(PulsantiDocXmlTest, SaveAndPrintAreHiddenWhenThePrintingDialogOpensTheWindow)
{
    ContestoCreazioneFE c = contesto();
    // Mode 1 is the opening from the printing dialog. Save and Print, both button and action, are
    // hidden there, while Detail stays visible.
    c.modo = 1;
    TFormDocXml f(c);
    f.show();
    EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_Salva"_s)->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>(u"BitBtn_St"_s)->isVisible());
    EXPECT_FALSE(f.findChild<QAction*>(u"Action_SalvaDoc"_s)->isVisible());
    EXPECT_TRUE(f.findChild<QPushButton*>(u"Button_Dett"_s)->isVisible());
}

TEST_F(PulsantiDocXmlTest, UnlockMakesAProtectedDocumentEditableWithTheRightAndConfirmation)
{
    ContestoCreazioneFE c = contesto();
    // A non-editable document starts with its fields and Save disabled. opzioneSblocca 2 hides the
    // unlock action altogether, while the default shows it.
    c.opzioni.modificabile = false;
    {
        ContestoCreazioneFE vietato = c;
        vietato.pulsanti.opzioneSblocca = 2;
        TFormDocXml f(vietato);
        EXPECT_FALSE(f.findChild<QAction*>(u"Action_Sblocca"_s)->isVisible());
    }
    TFormDocXml f(c);
    f.show();
    auto* sblocca = f.findChild<QAction*>(u"Action_Sblocca"_s);
    auto* codice = f.findChild<QLineEdit*>(u"Ed_CodUf1"_s);
    auto* salva = f.findChild<QPushButton*>(u"Button_Salva"_s);
    ASSERT_TRUE(sblocca->isVisible());
    EXPECT_FALSE(codice->isEnabled());
    EXPECT_FALSE(salva->isEnabled());

    // The unlock is tried three times. With no right, nothing is asked or unlocked. With the right
    // and answer 0 to the one question, it stays locked. With answer 1, the fields and Save are
    // enabled and the action is hidden.
    m_diritto = false;
    sblocca->trigger();
    EXPECT_FALSE(codice->isEnabled());
    EXPECT_TRUE(m_rec.texts().isEmpty());  // the rights check speaks for itself

    m_diritto = true;
    m_rec.answers = {0};  // no
    sblocca->trigger();
    EXPECT_FALSE(codice->isEnabled());
    ASSERT_EQ(m_rec.texts().size(), 1);

    m_rec.answers = {1};
    sblocca->trigger();
    EXPECT_TRUE(codice->isEnabled());
    EXPECT_TRUE(salva->isEnabled());
    EXPECT_FALSE(sblocca->isVisible());
}

TEST_F(PulsantiDocXmlTest, DetailListsTheRowsAsTheInvoiceCarriesThem)
{
    ContestoCreazioneFE c = contesto();
    // The discounts apply in sequence to the last row: 5 × 5 = 25, less 10% is 22.5, less 5% is
    // 21.375, shown as "21,38". The undiscounted row 10 × 1.5 shows "15,00" with an empty discount
    // cell.
    c.righe.back().REC.SC1 = 10;
    c.righe.back().REC.SC2 = 5;
    TFormDocXml f(std::move(c));
    f.show();
    QStringList descrizioni;
    QStringList sconti;
    QStringList totali;
    // The detail window is modal, so its checks are queued on a zero-delay timer that runs inside
    // the modal loop. Clicking BitBtn_Chiudi ends that loop and lets the Detail button's click
    // return.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), u"FormDettaglioFE"_s);
        auto* t = w->findChild<QTableWidget*>(u"StringGrid_Dett"_s);
        ASSERT_NE(t, nullptr);
        for (int r = 0; r < t->rowCount(); ++r) {
            descrizioni.append(t->item(r, 1)->text());
            sconti.append(t->item(r, 5)->text());
            totali.append(t->item(r, 6)->text());
        }
        EXPECT_FALSE(t->editTriggers() & QAbstractItemView::DoubleClicked);
        w->findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
    });
    f.findChild<QPushButton*>(u"Button_Dett"_s)->click();
    EXPECT_EQ(descrizioni, (QStringList{u"A1 Viti"_s, u"A2 Bulloni"_s}));
    EXPECT_EQ(sconti, (QStringList{QString(), u"-10% -5%"_s}));
    EXPECT_EQ(totali, (QStringList{u"15,00"_s, u"21,38"_s}));
}

TEST_F(PulsantiDocXmlTest, AnotherPdfReplacesTheCourtesyCopyOnceTheInvoiceIsIssued)
{
    ContestoCreazioneFE c = contestoConCortesia();
    const QString seconda = secondaPdf();
    QStringList cartelle;
    // scegliPdf records the folder it is asked to open and answers with the second PDF. The folder
    // is expected to be the one holding the prepared PDF.
    c.pulsanti.scegliPdf = [&](const QString& cartella) {
        cartelle.append(cartella);
        return seconda;
    };
    TFormDocXml f(c);
    f.show();
    auto* allega = f.findChild<QPushButton*>(u"Button_AllPdf"_s);
    ASSERT_NE(allega, nullptr);
    EXPECT_FALSE(allega->isVisible());  // nothing issued yet
    creaXml(f);
    ASSERT_TRUE(allega->isVisible());
    // The opening already attached "prima.pdf" and reported it. Clearing the messages leaves only
    // the replacement's message to check.
    m_rec.clear();
    allega->click();
    EXPECT_EQ(cartelle, QStringList{m_dir.path()});
    EXPECT_EQ(m_rec.texts(), QStringList{u"La Copia di cortesia in PDF è stata allegata"_s});
    EXPECT_EQ(testsupport::readBytes(
                  QDir(cartellaAnno()).filePath(u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s)),
              "%PDF-1.4 seconda\n");
    f.conclusione();
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, d);
    // After conclusione, the grid's first attachment row must name the replacement instead of the
    // prepared PDF.
    EXPECT_EQ(d.griglia(GrigliaDatiFE::Allegati).cella(1, 0), u"seconda.pdf"_s);
}

// Issue 88: "Allega PDF" asked for the PDF through a bare file dialog of its own, past the
// program's chooser.
TEST_F(PulsantiDocXmlTest, Issue88_AllegaPdfChoosesThePdfThroughTheProgramsChooser)
{
    ContestoCreazioneFE c = contestoConCortesia();
    const QString seconda = secondaPdf();
    std::vector<report::RichiestaFile> richieste;
    QString risposta;
    // Replacing dialogoFile routes the program's file chooser to this lambda, which records each
    // request and returns risposta.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return risposta;
    };
    // A dialog of Qt's own would wait for the user: close it, so the test fails rather than hangs.
    const testreport::CopioneModale guardia({{u"nessuna"_s, {}}});
    TFormDocXml f(c);
    f.show();
    auto* allega = f.findChild<QPushButton*>(u"Button_AllPdf"_s);
    ASSERT_NE(allega, nullptr);
    creaXml(f);
    ASSERT_TRUE(allega->isVisible());
    const QString copia =
        QDir(cartellaAnno()).filePath(u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s);
    // Each click, whether answered empty or with the second PDF, must make exactly one open (not
    // save) request with this title, folder and filter. Only the last click's message and copy are
    // checked afterwards.
    for (const QString& scelta : {QString(), seconda}) {
        SCOPED_TRACE(scelta.toStdString());
        m_rec.clear();
        risposta = scelta;
        richieste.clear();
        allega->click();
        ASSERT_EQ(richieste.size(), 1U);
        EXPECT_EQ(richieste[0].titolo, u"Copia di cortesia in PDF"_s);
        EXPECT_EQ(richieste[0].cartella, m_dir.path());
        EXPECT_EQ(richieste[0].filtro, u"File PDF|*.pdf"_s);
        EXPECT_FALSE(richieste[0].salva);
    }
    EXPECT_EQ(m_rec.texts(), QStringList{u"La Copia di cortesia in PDF è stata allegata"_s});
    EXPECT_EQ(testsupport::readBytes(copia), "%PDF-1.4 seconda\n");
}

// Issue 99: "Allega PDF" read the window's data as the last "Crea XML" had left them, so a tick
// of "Allegati" showed it, and an untick hid it, only at the next creation.
TEST_F(PulsantiDocXmlTest, Issue99_AllegaPdfFollowsTheAttachmentsBoxAtOnce)
{
    // The schema is loaded separately so that the XML created with the box unticked can be
    // validated against it.
    QString errore;
    const auto schema =
        SchemaFE::carica(testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s, false, errore);
    ASSERT_TRUE(schema) << errore.toStdString();
    TFormDocXml f(contesto());
    f.show();
    auto* allegati = f.findChild<QCheckBox*>(u"CheckBox_25"_s);
    auto* allega = f.findChild<QPushButton*>(u"Button_AllPdf"_s);
    ASSERT_NE(allegati, nullptr);
    ASSERT_NE(allega, nullptr);
    ASSERT_FALSE(allegati->isChecked());
    // Ticking and unticking before the XML exists never shows the attach button. The box is left
    // unticked before creation.
    allegati->click();
    EXPECT_FALSE(allega->isVisible());  // nothing issued yet
    allegati->click();
    creaXml(f);
    EXPECT_EQ(schema->valida(testsupport::readBytes(f.fileXml())), QStringList());
    ASSERT_FALSE(allega->isVisible());
    // After creation, each click on the box must show or hide the attach button at once, without
    // another "Crea XML".
    for (const bool spuntato : {true, false, true}) {
        SCOPED_TRACE(spuntato);
        allegati->click();
        ASSERT_EQ(allegati->isChecked(), spuntato);
        EXPECT_EQ(allega->isVisible(), spuntato);
    }
}

TEST_F(PulsantiDocXmlTest, TabWalksTheButtonRowInItsOrderAndEscCloses)
{
    TFormDocXml f(contesto());
    f.show();
    creaXml(f);
    QApplication::processEvents();
    // The buttons shown and enabled (Tab passes over a disabled one), left to right.
    QHBoxLayout* riga = nullptr;
    // The button row is the horizontal layout that holds BitBtn2. Its visible, enabled widgets,
    // taken in layout order, are the expected Tab sequence.
    for (QHBoxLayout* l : f.findChildren<QHBoxLayout*>())
        if (l->indexOf(f.findChild<QPushButton*>(u"BitBtn2"_s)) >= 0)
            riga = l;
    ASSERT_NE(riga, nullptr);
    std::vector<std::string> attesi;
    for (int i = 0; i < riga->count(); ++i)
        if (QWidget* w = riga->itemAt(i)->widget(); w && w->isVisible() && w->isEnabled())
            attesi.push_back(w->objectName().toStdString());
    ASSERT_GE(attesi.size(), 6u);
    EXPECT_EQ(attesi.back(), "BitBtn2");
    auto* primo = f.findChild<QPushButton*>(QString::fromStdString(attesi.front()));
    // Starting from the first button, tabWalk must reach every following button in order.
    const std::vector<std::string> passi = testsupport::tabWalk(primo, int(attesi.size()) - 1);
    EXPECT_EQ(passi, std::vector<std::string>(attesi.begin() + 1, attesi.end()));

    // Enter in a field leaves the file alone; Esc closes the window.
    const QDateTime creato = QFileInfo(f.fileXml()).lastModified();
    auto* codice = f.findChild<QLineEdit*>(u"Ed_CodUf1"_s);
    codice->setFocus();
    QTest::keyClick(codice, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QFileInfo(f.fileXml()).lastModified(), creato);
    QTest::keyClick(codice, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
