// A document drawn through a layout file into the preview bitmap, a PDF file and a printer
// writing to a file, and the document-model list's preview hook.

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/ui/installa.h"
#include "docprint/ui/stampa_layout.h"
#include "docstore/stato_documenti.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "shell/archivio_documenti.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Makes an Arial text item with the given size and Alln1 1. Its position and length are in the
// layout's sheet units, 210 × 297 here.
RecParDoc2 item(double x, double y, double lung, int size = 10)
{
    RecParDoc2 i;
    i.Cart1 = u"Arial"_s;
    i.Size1 = size;
    i.Alln1 = 1;
    i.x1 = x;
    i.y1 = y;
    i.Lung1 = lung;
    return i;
}

// Runs a poppler or zbar tool; empty when it is missing or fails.
QByteArray esegui(const QString& programma, const QStringList& argomenti)
{
    // Returns empty when the program is not on the path, does not finish within 30 seconds, or
    // exits non-zero. Tests that need a tool check findExecutable first, so a missing tool skips
    // the test instead of failing it.
    if (QStandardPaths::findExecutable(programma).isEmpty())
        return {};
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Reads pdfinfo's "Pages:" line. It returns -1 when pdfinfo gives nothing or no such line, so a
// page-count check then fails instead of passing.
int pagineDelPdf(const QString& file)
{
    const QByteArray info = esegui(u"pdfinfo"_s, {file});
    for (const QByteArray& riga : info.split('\n'))
        if (riga.startsWith("Pages:"))
            return riga.mid(6).trimmed().toInt();
    return -1;
}

class StampaLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_presenter);
        // The parameter folder is the temporary directory, so layouts that scriviLayout writes
        // there are found by bare name.
        m_opzioni.CartellaParametri = m_dir.path();
        m_opzioni.CarattereTabelle = 8;
        m_opzioni.larghezzaSchermo = 1024;
        m_opzioni.servizi = &m_servizi;
        ClearLayout(*m_layout);
        LayoutPdp& l = *m_layout;
        l.TitoloModulo = u"Fattura di prova"_s;
        l.LarghezzaFoglio = 210;
        l.AltezzaFoglio = 297;
        // The 40 rows built below overflow this detail band. The tests expect them to take 3
        // pages, with two "SEGUE" lines.
        l.YInizioDettaglio = 50;
        l.YFineDettaglio = 150;
        l.PassoRighe = 5;
        // The constant title prints on every page, so a three-page PDF holds it three times.
        l.ParCostanti[0] = item(10, 20, 80, 14);
        l.TestiCostanti[0] = u"FATTURA DI PROVA"_s;
        l.ParDettaglio[1] = item(20, 0, 120);
        l.ParTestata[13] = item(20, 160, 80);
        l.ParTestata[34] = item(180, 280, 15);
        l.Disegni[0] = {5, 0, 0x0000FF, 1, 150, 200, 10, 30};  // a red filled box
        // Rows ART1 to ART40, each with a quantity equal to its number, so "Articolo numero 40"
        // appears only if the last page is printed.
        for (int i = 1; i <= 40; ++i) {
            docstore::ARTC r;
            r.REC.CodArt = u"ART"_s + QString::number(i);
            r.REC.DSCR = u"Articolo numero "_s + QString::number(i);
            r.REC.QTA1 = i;
            m_doc.righe.push_back(r);
        }
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    void scriviLayout(const QString& nome = u"Fattura.Pdp"_s)
    {
        // Writing under a chosen name lets a test put a variant, such as the "_PDF" one, beside
        // Fattura.Pdp.
        ASSERT_TRUE(platform::writeWholeFile(m_dir.filePath(nome), ScriviLayout(*m_layout)));
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    DocumentoLayout m_doc;
    ServiziDocumento m_servizi;
    OpzioniLayout m_opzioni;
};

TEST_F(StampaLayoutTest, PreviewDrawsTheFirstPageIntoTheBitmap)
{
    scriviLayout();
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    // A preview run (the first flag) leaves the first page in the shared AnteprimaBitmap.
    const QImage& bitmap = ui::AnteprimaBitmap();
    ASSERT_FALSE(bitmap.isNull());
    // 1024 x 0.92 = 942 wide for 210 mm, 1.02 larger.
    EXPECT_EQ(bitmap.width(), 961);
    EXPECT_EQ(bitmap.height(), ArrotondaPix(ArrotondaPix(942 * 297.0 / 210) * 1.02));
    // The box of colour 0x000000FF is red; the page outside the drawings is white.
    const double k = bitmap.width() * 0.98 / 210;
    const QColor rosso = bitmap.pixelColor(ArrotondaPix(175 * k) + 3, ArrotondaPix(20 * k) + 3);
    EXPECT_EQ(rosso, QColor(255, 0, 0));
    EXPECT_EQ(bitmap.pixelColor(ArrotondaPix(100 * k), ArrotondaPix(200 * k)), QColor(Qt::white));
    // 40 rows give a total of 3 pages in the preview title. A successful run shows no message.
    EXPECT_EQ(TitoloAnteprima(), u"Anteprima di Stampa (Totale Pagine 3)"_s);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(StampaLayoutTest, PdfIsWrittenWholeWithEveryPageAndTheSegueLines)
{
    scriviLayout();
    const QString pdf = m_dir.filePath(u"doc.pdf"_s);
    // PercorsoPdfStampa is where a PDF run (the second flag) writes its file.
    statoStampaLayout().PercorsoPdfStampa = pdf;
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, true, false, m_doc, m_opzioni));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The PDF header is checked even without poppler; only the page and text checks need
    // pdftotext.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(pagineDelPdf(pdf), 3);
    const QString testo = QString::fromUtf8(esegui(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}));
    // Three pages need two "SEGUE" lines, one at the foot of each page that continues onto the
    // next.
    EXPECT_EQ(testo.count(u"* * * SEGUE * * *"_s), 2);
    EXPECT_TRUE(testo.contains(u"Articolo numero 40"_s));
    EXPECT_EQ(testo.count(u"FATTURA DI PROVA"_s), 3);
}

TEST_F(StampaLayoutTest, PdfPrefersThePdfLayout)
{
    scriviLayout();
    // A "_PDF" variant with different text is written beside Fattura.Pdp, and a PDF run asked for
    // Fattura.Pdp must draw the variant.
    m_layout->TestiCostanti[0] = u"VERSIONE PDF"_s;
    scriviLayout(u"Fattura_PDF.Pdp"_s);
    const QString pdf = m_dir.filePath(u"doc.pdf"_s);
    statoStampaLayout().PercorsoPdfStampa = pdf;
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, true, false, m_doc, m_opzioni));
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString testo = QString::fromUtf8(esegui(u"pdftotext"_s, {pdf, u"-"_s}));
    EXPECT_TRUE(testo.contains(u"VERSIONE PDF"_s));
}

TEST_F(StampaLayoutTest, PrinterWritingToAFilePrintsEveryPage)
{
    scriviLayout();
    const QString file = m_dir.filePath(u"stampa.pdf"_s);
    // A high-resolution printer with PDF output into a file lets the printer path be checked by
    // reading the file back.
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    ASSERT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                        m_opzioni, &stampante));
    ASSERT_TRUE(QFile::exists(file));
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(pagineDelPdf(file), 3);
}

TEST_F(StampaLayoutTest, PageSizeQuestionNamesThePrintersPageAndNoPrintsNothing)
{
    scriviLayout();
    const QString file = m_dir.filePath(u"stampa.pdf"_s);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    // RilevaFoglioOk makes a printer run ask a yes/no question with the printer's page width and
    // height before drawing. The expected text is built from this same printer's sizes.
    statoStampaLayout().RilevaFoglioOk = true;
    const QString domanda = u"L x H pagina di stampa "_s + QString::number(stampante.width()) +
                            u" x "_s + QString::number(stampante.height()) +
                            u" Effettuo la stampa"_s;

    // Answering "No" makes the call return false and leaves neither the file nor a ".tmp" file
    // beside it.
    m_presenter.answers = {base::RispostaNo};
    EXPECT_FALSE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                         m_opzioni, &stampante));
    EXPECT_EQ(m_presenter.texts(), QStringList{domanda});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + u".tmp"_s));

    m_presenter.clear();
    m_presenter.answers = {base::RispostaSi};
    EXPECT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                        m_opzioni, &stampante));
    EXPECT_EQ(m_presenter.texts(), QStringList{domanda});
    EXPECT_TRUE(QFile::exists(file));

    // The preview and PDF runs never ask.
    m_presenter.clear();
    // The switch is still on, yet a preview run asks nothing.
    EXPECT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(StampaLayoutTest, CopiesPrintedToAFileGoInOneFileWrittenOnlyWhenEveryCopyDrew)
{
    scriviLayout();
    const QString file = m_dir.filePath(u"stampa.pdf"_s);
    // The "VECCHIO" content shows whether a run replaced the file.
    ASSERT_TRUE(platform::writeWholeFile(file, "VECCHIO"));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    // With three copies and the question on, one question is asked per copy. Declining all three
    // must leave the old content, no ".tmp" file, and the printer's output name unchanged.
    statoStampaLayout().NumCopieStampa = 3;

    // Every copy declined: nothing reaches the file.
    statoStampaLayout().RilevaFoglioOk = true;
    m_presenter.answers = {base::RispostaNo, base::RispostaNo, base::RispostaNo};
    EXPECT_FALSE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                         m_opzioni, &stampante));
    EXPECT_EQ(m_presenter.texts().size(), 3);
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), QByteArray("VECCHIO"));
    vecchio.close();
    EXPECT_FALSE(QFile::exists(file + u".tmp"_s));
    EXPECT_EQ(stampante.outputFileName(), file);

    // With the question off, all three copies print into the one file: 3 × 3 = 9 pages.
    statoStampaLayout().RilevaFoglioOk = false;
    ASSERT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                        m_opzioni, &stampante));
    EXPECT_FALSE(QFile::exists(file + u".tmp"_s));
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(pagineDelPdf(file), 9);
}

// Issue 109: a "No" to the second copy's page-size question threw away the first copy the
// user had accepted, and the third was never asked for.
TEST_F(StampaLayoutTest, Issue109_ADeclinedCopyLeavesTheAcceptedOnesInTheFile)
{
    scriviLayout();
    const QString file = m_dir.filePath(u"stampa.pdf"_s);
    ASSERT_TRUE(platform::writeWholeFile(file, "VECCHIO"));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    statoStampaLayout().NumCopieStampa = 3;
    statoStampaLayout().RilevaFoglioOk = true;
    // Yes, No, Yes: copies one and three are printed, and the call is expected to succeed because
    // at least one copy was accepted.
    m_presenter.answers = {base::RispostaSi, base::RispostaNo, base::RispostaSi};
    EXPECT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, false, true, false, m_doc,
                                        m_opzioni, &stampante));
    EXPECT_EQ(m_presenter.texts().size(), 3) << "every copy is asked for";
    for (const QString& t : m_presenter.texts())
        EXPECT_TRUE(t.startsWith(u"L x H pagina di stampa "_s)) << t.toStdString();
    EXPECT_FALSE(QFile::exists(file + u".tmp"_s));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    f.close();
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    // Two copies of three pages each, with no blank sheet between them.
    EXPECT_EQ(pagineDelPdf(file), 6);
    const QString testo = QString::fromUtf8(esegui(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s}));
    EXPECT_EQ(testo.count(u"FATTURA DI PROVA"_s), 6);
}

TEST_F(StampaLayoutTest, AFullDiskKeepsTheOldPdfWhole)
{
    scriviLayout();
    const QString pdf = m_dir.filePath(u"doc.pdf"_s);
    ASSERT_TRUE(platform::writeWholeFile(pdf, "VECCHIO"));
    statoStampaLayout().PercorsoPdfStampa = pdf;
    // The PDF run happens in a child process, so whatever limit it runs under stays out of this
    // process. The child sends back its messages and exits with 1 when the run fails.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray& rapporto) {
            const bool ok = ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, true, false,
                                                    m_doc, m_opzioni);
            rapporto = m_presenter.texts().join(u'|').toUtf8();
            return ok ? 0 : 1;
        },
        4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 1);
    // The failure message must name doc.pdf, and the file must still hold its old content.
    EXPECT_TRUE(esito.report.contains("doc.pdf")) << esito.report.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("VECCHIO"));
}

TEST_F(StampaLayoutTest, LayoutErrorsAreShownAndNothingIsDrawn)
{
    // The bitmap is emptied first, so the check cannot see a page left from earlier drawing.
    ui::AnteprimaBitmap() = QImage();
    EXPECT_FALSE(
        ui::PrintLayoutDocument(u"Manca.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    EXPECT_TRUE(ui::AnteprimaBitmap().isNull());
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(m_presenter.texts()[0].contains(u"Parametri foglio non definiti (Manca.Pdp)"_s));
}

TEST_F(StampaLayoutTest, Issue55_SepaQrCodeDecodesBackToItsUtf8Payload)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // Codici[5] is the slot these tests fill with transfer data. Its fields are separated by
    // "<i>".
    CodicePdp& sepa = m_layout->Codici[5];
    sepa.Inserire = true;
    sepa.X = 20;
    sepa.Y = 180;
    sepa.L = 60;
    sepa.H = 50;  // a QR code is square: drawn 50 x 50
    sepa.Testo =
        u"Società Rossi<i>IT60X0542811101000000123456<i>BPMOIT22XXX<i>1.234,56<i>"
        u"Fattura 42<i>"_s;
    // The red box is cleared, so the page holds no filled drawing besides the code.
    m_layout->Disegni[0] = {};
    scriviLayout();
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    const QString png = m_dir.filePath(u"qr.png"_s);
    ASSERT_TRUE(ui::AnteprimaBitmap().save(png));
    // With -Sbinary, zbarimg gives the raw bytes. The payload must start with what CreaPayloadEpc
    // builds from the same fields, with the amount "1.234,56" turned into "EUR1234.56".
    const QByteArray letto = esegui(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sbinary"_s, png});
    const QByteArray atteso = CreaPayloadEpc({u"Società Rossi"_s, u"IT60X0542811101000000123456"_s,
                                              u"BPMOIT22XXX"_s, u"1.234,56"_s, u"Fattura 42"_s});
    EXPECT_TRUE(letto.startsWith(atteso)) << letto.toStdString();
    EXPECT_TRUE(atteso.contains("EUR1234.56"));
}

// Issue 109: the transfer code's twelve lines were joined by CR LF, so its last line had none.
TEST_F(StampaLayoutTest, Issue109_EachOfTheTransferCodesTwelveLinesEndsWithCrLf)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    CodicePdp& sepa = m_layout->Codici[5];
    sepa.Inserire = true;
    sepa.X = 20;
    sepa.Y = 180;
    sepa.L = 60;
    sepa.H = 50;
    sepa.Testo = u"Rossi<i>IT60X0542811101000000123456<i>BPMOIT22XXX<i>12,50<i>Fattura 7<i>"_s;
    m_layout->Disegni[0] = {};
    scriviLayout();
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    const QString png = m_dir.filePath(u"qr.png"_s);
    ASSERT_TRUE(ui::AnteprimaBitmap().save(png));
    QByteArray letto = esegui(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sbinary"_s, png});
    // zbarimg ends its output with a line feed of its own.
    if (letto.endsWith("\r\n\n"))
        letto.chop(1);
    // The amount "12,50" becomes "EUR12.50". Every line, the empty ones and the last included,
    // must end with CR LF.
    EXPECT_EQ(letto,
              QByteArray("BCD\r\n002\r\n1\r\nSCT\r\nBPMOIT22XXX\r\nRossi\r\n"
                         "IT60X0542811101000000123456\r\nEUR12.50\r\n\r\n\r\nFattura 7\r\n\r\n"));
}

// Issue 97: an older layout writes the transfer's amount with its currency, "EUR[TT15]"; the
// code then carried no amount at all.
TEST_F(StampaLayoutTest, Issue97_AnAmountWrittenWithItsCurrencyStaysInTheTransferCode)
{
    CodicePdp& sepa = m_layout->Codici[5];
    sepa.Inserire = true;
    sepa.X = 20;
    sepa.Y = 180;
    sepa.L = 50;
    sepa.H = 50;
    m_layout->Disegni[0] = {};
    m_doc.testata.TOT_FATTURA = 1234.56;
    // These runs use ui::OpzioniProgramma() rather than m_opzioni, so the global parameter folder
    // is pointed at the temporary directory to find the layout.
    base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
    // The amount field is written three ways: with "EUR", with "€" and a space, and bare. Each
    // must become EUR1234.56 from TOT_FATTURA 1234.56.
    for (const QString& importo : {u"EUR[TT15]"_s, u"€ [TT15]"_s, u"[TT15]"_s}) {
        SCOPED_TRACE(importo.toStdString());
        sepa.Testo = u"Società Rossi<i>IT60X0542811101000000123456<i>BPMOIT22XXX<i>"_s + importo +
                     u"<i>Fattura 42<i>"_s;
        scriviLayout();
        // The code generator's memory is cleared before each run, so its dati hold only this run's
        // payload. The split line at index 7 carries the amount.
        MemoriaGeneratoreCodici() = {};
        ASSERT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc,
                                            ui::OpzioniProgramma()));
        const QList<QByteArray> righe = MemoriaGeneratoreCodici().dati.split('\n');
        ASSERT_GT(righe.size(), 7);
        EXPECT_EQ(righe[7].trimmed(), QByteArray("EUR1234.56"));
    }
}

// Issue 107: a whole total of a thousand or more prints as "1.234" (no cents); the transfer
// code read its thousands point as the decimal one, "EUR1.23", or carried no amount.
TEST_F(StampaLayoutTest, Issue107_AWholeTotalOfAThousandOrMoreKeepsItsThousandsInTheTransferCode)
{
    CodicePdp& sepa = m_layout->Codici[5];
    sepa.Inserire = true;
    sepa.X = 20;
    sepa.Y = 180;
    sepa.L = 50;
    sepa.H = 50;
    sepa.Testo =
        u"Società Rossi<i>IT60X0542811101000000123456<i>BPMOIT22XXX<i>[TT15]<i>Fattura 42<i>"_s;
    m_layout->Disegni[0] = {};
    base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
    // Amounts shown with cents only when they have some, thousands marked by a point: 1234
    // prints "1.234".
    base::impostazioni().TipoArrImporti = 10;
    base::impostazioni().SeparatoreMigliaia = 0;
    scriviLayout();
    struct Caso {
        double totale;
        const char* atteso;
    };
    // 1234 prints as "1.234" and must become EUR1234.00, not EUR1.23. 999 has no thousands point,
    // and 1234.5 must keep its cents as .50.
    for (const Caso k :
         {Caso{1234, "EUR1234.00"}, Caso{1234567, "EUR1234567.00"}, Caso{1000, "EUR1000.00"},
          Caso{999, "EUR999.00"}, Caso{1234.5, "EUR1234.50"}}) {
        SCOPED_TRACE(k.totale);
        m_doc.testata.TOT_FATTURA = k.totale;
        MemoriaGeneratoreCodici() = {};
        ASSERT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc,
                                            ui::OpzioniProgramma()));
        const QList<QByteArray> righe = MemoriaGeneratoreCodici().dati.split('\n');
        ASSERT_GT(righe.size(), 7);
        EXPECT_EQ(righe[7].trimmed(), QByteArray(k.atteso));
    }
}

// Issue 92: a code block's payload went to the encoder as UTF-8 without the last line's end.
TEST_F(StampaLayoutTest, Issue92_ACodeBlockCarriesItsLinesInTheSingleByteCodePage)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    CodicePdp& qr = m_layout->Codici[0];
    qr.Inserire = true;
    qr.X = 20;
    qr.Y = 180;
    qr.L = 50;
    qr.H = 50;
    qr.Testo = u"Società Rossi<i>Via Roma 1<i>"_s;
    m_layout->Disegni[0] = {};
    scriviLayout();
    ASSERT_TRUE(
        ui::PrintLayoutDocument(u"Fattura.Pdp"_s, true, false, true, false, m_doc, m_opzioni));
    const QString png = m_dir.filePath(u"qr.png"_s);
    ASSERT_TRUE(ui::AnteprimaBitmap().save(png));
    const QByteArray letto = esegui(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sbinary"_s, png});
    EXPECT_TRUE(letto.startsWith("Societ\xE0 Rossi\r\nVia Roma 1\r\n")) << letto.toHex().data();
}

// One item alone on the sheet, printed to a PDF with the program's options: its text.
class ValoreStampatoTest : public StampaLayoutTest {
protected:
    enum class Tabella { Dettaglio, Totali };

    // Clears the layout and places one item, from the detail or totals table, at index codice − 1.
    // It prints to a PDF with the program's options and returns pdftotext's text, simplified. On
    // failure it returns "(non stampato) " plus the messages, so a failed comparison shows why.
    QString stampa(Tabella tabella, int codice)
    {
        LayoutPdp& l = *m_layout;
        ClearLayout(l);
        l.LarghezzaFoglio = 210;
        l.AltezzaFoglio = 297;
        l.YInizioDettaglio = 50;
        l.YFineDettaglio = 150;
        l.PassoRighe = 5;
        auto& tabellaItem = tabella == Tabella::Dettaglio ? l.ParDettaglio : l.ParTotali;
        tabellaItem[std::size_t(codice - 1)] =
            item(20, tabella == Tabella::Dettaglio ? 0 : 200, 60);
        scriviLayout();
        const QString pdf = m_dir.filePath(u"valore.pdf"_s);
        QFile::remove(pdf);
        statoStampaLayout().PercorsoPdfStampa = pdf;
        // The program's options are read with the global parameter folder pointed at the temporary
        // directory, where the one-item layout was just written.
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        OpzioniLayout opzioni = ui::OpzioniProgramma();
        opzioni.PiedeStampa.clear();  // the item's text alone
        if (!ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, true, false, m_doc, opzioni))
            return u"(non stampato) "_s + m_presenter.texts().join(u'|');
        return QString::fromUtf8(esegui(u"pdftotext"_s, {pdf, u"-"_s})).simplified();
    }
};

// Issue 97: quantities, percentages, second-currency amounts and additional-column totals
// printed with fixed picture codes, whatever the settings said.
TEST_F(ValoreStampatoTest, Issue97_PrintedNumbersTakeTheSettingsPictureCodes)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    docstore::ARTC r;
    r.REC.CodArt = u"A1"_s;
    r.REC.QTA1 = 2;
    r.REC.PRZ = 10;
    r.REC.SC1 = 5;
    r.REC.ColAgg2[0] = u"1,5"_s;
    m_doc.righe = {r};
    m_doc.testata.TOT_IMPONIBILE = 7.25;
    struct Caso {
        const char* impostazione;
        std::function<void(base::Impostazioni&)> imposta;
        Tabella tabella;
        int codice;
        const char16_t* prima;  ///< with the settings' defaults
        const char16_t* dopo;
    };
    // Each case prints once with default settings ("prima") and once after changing one setting
    // ("dopo"). For example, quantity 2 prints "2" by default and "2,00" with TipoArrQuantita 12.
    const Caso casi[] = {
        {"TipoArrQuantita", [](auto& i) { i.TipoArrQuantita = 12; }, Tabella::Dettaglio, 3, u"2",
         u"2,00"},
        {"TipoArrQuantita", [](auto& i) { i.TipoArrQuantita = 12; }, Tabella::Totali, 34, u"2",
         u"2,00"},
        {"TipoArrPercPiu", [](auto& i) { i.TipoArrPercPiu = 12; }, Tabella::Dettaglio, 11, u"5",
         u"5,00"},
        {"TipoArrPercPiu", [](auto& i) { i.TipoArrPercPiu = 12; }, Tabella::Dettaglio, 14, u"5",
         u"5,00"},
        // 19 euro in lire.
        {"TipoArrMoneta2", [](auto& i) { i.TipoArrMoneta2 = 12; }, Tabella::Dettaglio, 17,
         u"36 789", u"36 789,13"},
        {"TipoArrColAgg", [](auto& i) { i.TipoArrColAgg[0] = 1; }, Tabella::Totali, 50, u"1,5",
         u"2"},
        {"TipoArrImporti", [](auto& i) { i.TipoArrImporti = 1; }, Tabella::Totali, 13, u"7,25",
         u"7"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.impostazione) + " " + std::to_string(k.codice));
        // Settings return to their defaults before each case, so one case's change cannot carry
        // into the next.
        base::impostazioni() = base::Impostazioni{};
        EXPECT_EQ(stampa(k.tabella, k.codice), QString::fromUtf16(k.prima));
        k.imposta(base::impostazioni());
        EXPECT_EQ(stampa(k.tabella, k.codice), QString::fromUtf16(k.dopo));
    }
}

// Issue 97: "Quantità Totale" and the additional-column totals summed the store, described
// and reference rows too; they sum the ordinary rows only.
TEST_F(ValoreStampatoTest, Issue97_QuantityAndColumnTotalsLeaveOutTheStoreRows)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    m_doc.righe.clear();
    // The PV.C.001 row is left out of both totals. Total 34 is therefore 2 + 3 = 5, and total 53
    // sums ColAgg2[3] over A1 and A2: 20 + 30 = 50.
    for (const auto& [codice, qta] :
         {std::pair{u"PV.C.001"_s, 5.0}, std::pair{u"A1"_s, 2.0}, std::pair{u"A2"_s, 3.0}}) {
        docstore::ARTC r;
        r.REC.CodArt = codice;
        r.REC.QTA1 = qta;
        r.REC.ColAgg2[3] = QString::number(qta * 10);
        m_doc.righe.push_back(r);
    }
    EXPECT_EQ(stampa(Tabella::Totali, 34), u"5"_s);
    EXPECT_EQ(stampa(Tabella::Totali, 53), u"50"_s);
}

TEST_F(StampaLayoutTest, ModelListPreviewDrawsTheStoresCurrentDocument)
{
    scriviLayout();
    base::cartelle().CartellaParametri = m_dir.path();
    // The hook draws docstore's current rows, so the store gets the fixture's rows. ui::installa
    // registers the hook in shell::serviziDocumenti.
    docstore::stato().Righe = m_doc.righe;
    ui::installa();
    const auto& anteprima = shell::serviziDocumenti().PrintLayoutDocument;
    ASSERT_TRUE(anteprima);
    const QByteArray png = anteprima(m_dir.filePath(u"Fattura.Pdp"_s), true);
    const QImage immagine = QImage::fromData(png, "PNG");
    ASSERT_FALSE(immagine.isNull());
    // The PNG returned by the hook has the same size as the shared preview bitmap.
    EXPECT_EQ(immagine.size(), ui::AnteprimaBitmap().size());
    // A layout that cannot be drawn gives no picture and, in the list, no message.
    EXPECT_TRUE(anteprima(m_dir.filePath(u"Manca.Pdp"_s), true).isEmpty());
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

// Issue 109: the model list's thumbnail ignored "Visualizza la dimensione max dei dati", which
// the printing dialog and the layout editor set for every drawing of a layout.
TEST_F(StampaLayoutTest, Issue109_TheModelListPreviewFollowsTheDataSizeSwitch)
{
    m_layout->ParTestata[0] = item(20, 40, 60);  // the customer's name: empty in this document
    scriviLayout();
    base::cartelle().CartellaParametri = m_dir.path();
    docstore::stato().Righe = m_doc.righe;
    ui::installa();
    const auto& anteprima = shell::serviziDocumenti().PrintLayoutDocument;
    ASSERT_TRUE(anteprima);
    // Sets the editor's data-size switch, then redraws through the hook. Converting to RGB32 makes
    // two pictures comparable pixel by pixel.
    const auto disegna = [&](bool dimensioni) {
        statoEditorLayout().VisualizzaDimensioneDati = dimensioni;
        return QImage::fromData(anteprima(m_dir.filePath(u"Fattura.Pdp"_s), true), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage senza = disegna(false);
    const QImage con = disegna(true);
    ASSERT_FALSE(senza.isNull());
    ASSERT_EQ(con.size(), senza.size());
    EXPECT_NE(con, senza);
    // The empty item's box is framed only with the switch on: its top edge is dark.
    const StatoStampaLayout& s = statoStampaLayout();
    // The sample column lies inside the item (x 50 within 20 to 80) at its top edge (y 40). It is
    // mapped with the offsets, scale and margin that statoStampaLayout holds after the last
    // drawing, and scanned 20 px either side.
    const int y = ArrotondaPix((m_layout->SpazioIniziale + 40) * s.ScalaY) + s.MargineDisp;
    const int x = ArrotondaPix((m_layout->SpazioSinistro + 50) * s.ScalaX) + s.MargineDisp;
    int scuri = 0;
    int scuriSenza = 0;
    for (int dy = -20; dy <= 20; ++dy) {
        scuri += qGray(con.pixel(x, y + dy)) < 128 ? 1 : 0;
        scuriSenza += qGray(senza.pixel(x, y + dy)) < 128 ? 1 : 0;
    }
    EXPECT_GT(scuri, 0);
    EXPECT_EQ(scuriSenza, 0);
    // Drawing again with the switch off must give back the first picture exactly.
    EXPECT_EQ(disegna(false), senza) << "off again: as before";
}

// Issue 99: a picture file that holds no picture went unreported in the model list's preview,
// which hides the errors; only the missing file is left to the runs that show them.
TEST_F(StampaLayoutTest, Issue99_APictureThatCannotBeReadIsReportedAlsoWhereErrorsAreHidden)
{
    // "rotto.png" holds text and no picture, while "manca.png" does not exist. Both still give a
    // preview, but only the unreadable picture is reported; the missing one shows nothing here.
    testsupport::writeBytes(m_dir.filePath(u"rotto.png"_s), "non un'immagine");
    base::cartelle().CartellaParametri = m_dir.path();
    docstore::stato().Righe = m_doc.righe;
    ui::installa();
    const auto& anteprima = shell::serviziDocumenti().PrintLayoutDocument;
    ASSERT_TRUE(anteprima);
    struct Caso {
        QString file;
        QStringList messaggi;
    };
    for (const Caso& k : {Caso{u"rotto.png"_s, {u"Errore: Attenzione immagine vuota"_s}},
                          Caso{u"manca.png"_s, {}}}) {
        SCOPED_TRACE(k.file.toStdString());
        m_presenter.clear();
        m_layout->Immagini[0] = ImmaginePdp{true, k.file, 10, 60, 10, 40, false, false};
        scriviLayout();
        EXPECT_FALSE(anteprima(m_dir.filePath(u"Fattura.Pdp"_s), true).isEmpty());
        EXPECT_EQ(m_presenter.texts(), k.messaggi);
    }
}

}  // namespace
