/*
 * Tests printing of the working table grid: the preview bitmap, output to a PDF printer, direct
 * PDFs, the mail attachment, export and device failures. Before each test the fixture fills
 * statoStampaGriglia with a three-column grid of 60 rows. Tests adjust the print window values and
 * request flags, then call EseguiStampaTabella, CreaPdfTabella, InviaTabellaEmail or
 * EsportaTabella. Finally they inspect the produced image or file, rendered with the poppler
 * command-line tools when those are installed, and the messages recorded in m_rec. Email and
 * export first ask serviziAvvio().AccessoModulo for module 26.
 */
#include "base/avvio.h"
#include "base/impostazioni.h"
#include "copione_modale.h"
#include "report/layout_stampa.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_exp_tot.h"
#include "report/ui/stampa_tabella.h"
#include "report/ui/superficie_stampa.h"
#include "shell/accessi.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using report::statoStampaGriglia;

namespace {

// The fixture builds on TabelleTest, which provides m_rec, m_root, the exchange folder and the
// readBytes and writeBytes helpers.
class StampaTabella : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // The access layer as the program installs it: with access control off, all allowed.
        shell::registraAccessi();
        // With 60 rows the grid fills two pages in portrait and three in landscape, as the PDF
        // tests assert.
        griglia(60);
    }

    static void griglia(int righe)
    {
        report::StatoStampaGriglia& s = statoStampaGriglia();
        report::GrigliaTesti& g = s.finestra.grigliaLavoro;
        // The grid has righe + 2 rows: row 0 holds column numbers, row 1 the headings, and the
        // data starts at row 2. For example, griglia(2) gives 4 rows.
        g = report::GrigliaTesti(3, righe + 2, 2, 1);
        g.setRow(0, {u"0"_s, u"1"_s, u"2"_s});
        g.setRow(1, {u"Conto"_s, u"Dare"_s, u"Avere"_s});
        for (int r = 1; r <= righe; ++r)
            g.setRow(r + 1, {u"Riga "_s + QString::number(r), u"1.000,50"_s, u"2"_s});
        // One width per column, in the same order as the three columns.
        s.finestra.larghezzeColonne = {100, 60, 60};
        s.finestra.titolo = u"Saldi"_s;
        s.finestra.carattereTabella = {u"Arial"_s, 0, 10, 0};
        s.chiamata.ultimaRiga = righe;
        // One letter per column. "S" prints a column; the export test later switches the middle
        // column to "N".
        s.finestra.colonneStampate = u"SSS"_s;
        // The line spacing is given as text with a decimal comma.
        s.finestra.interlineaTesto = u"1,5"_s;
    }

    // The pages of a PDF as pdftoppm renders them at 10 dpi.
    static std::vector<QSize> pagine(const QString& pdf, const QString& cartella)
    {
        QProcess p;
        // -r 10 renders at 10 dpi. pdftoppm writes one PNG per page, named from the prefix "p" in
        // the given folder.
        p.start(u"pdftoppm"_s, {u"-r"_s, u"10"_s, u"-png"_s, pdf, cartella + u"/p"_s});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<QSize> dimensioni;
        // Only the page images count, sorted by name so the sizes come out in page order.
        const QStringList file = QDir(cartella).entryList({u"p*.png"_s}, QDir::Files, QDir::Name);
        for (const QString& f : file)
            dimensioni.push_back(QImage(cartella + u'/' + f).size());
        return dimensioni;
    }

    // Tests that need pdftoppm skip when it is not on the PATH.
    static bool pdftoppm() { return !QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty(); }

    // Names are appended directly, so CartellaScambio is expected to end with a separator.
    QString scambio(const QString& nome) const { return base::cartelle().CartellaScambio + nome; }
};

TEST_F(StampaTabella, TwoPagePreviewGivesTheBitmapOfTwoPages)
{
    statoStampaGriglia().richiesta.anteprima = true;
    ASSERT_TRUE(report::ui::EseguiStampaTabella());
    // w is the width of one preview page, and h is derived from the A4 ratio. For example, w = 210
    // gives h = 297 and a bitmap of 214 × 606, since 210 × 1.02 rounds to 214 and 297 × 1.02 × 2
    // rounds to 606.
    const int w = report::ui::LarghezzaAnteprima(0);
    const int h = int(std::nearbyint(w * 297.0 / 210));
    const QImage& b = report::ui::BitmapAnteprima();
    EXPECT_EQ(b.size(), QSize(int(std::nearbyint(w * 1.02)), int(std::nearbyint(h * 1.02 * 2))));
    // White paper, with the grey outline of the second sheet drawn too.
    EXPECT_EQ(b.pixelColor(0, 0), QColor(Qt::white));
    // The second sheet's outline sits at (297 + 1)/297 of a page height. With h = 297 that is y =
    // 298. x is taken at mid-width so the pixel lands on the horizontal grey edge.
    const int yFoglio2 = int(std::nearbyint((297 + 1) * double(h) / 297));
    const int xMezzo = w / 2;
    EXPECT_EQ(b.pixelColor(xMezzo, yFoglio2), QColor(0x80, 0x80, 0x80));
    // A successful preview shows no message box.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(StampaTabella, PrintsOnAPdfPrinterInPortraitAndLandscape)
{
    if (!pdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    // 0 is portrait and 1 is landscape. The value is set both on the QPrinter and in the print
    // window.
    for (const int orientamento : {0, 1}) {
        SCOPED_TRACE(orientamento);
        QTemporaryDir pagineDir;
        const QString file = scambio(u"stampa%1.pdf"_s.arg(orientamento));
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(file);
        stampante.setPageOrientation(orientamento ? QPageLayout::Landscape : QPageLayout::Portrait);
        report::StatoStampaGriglia& s = statoStampaGriglia();
        s.finestra.valori.orientamento = orientamento;
        // The request is assigned as a whole each round, so no flag from a previous round carries
        // over.
        s.richiesta = {false, true};
        ASSERT_TRUE(report::ui::EseguiStampaTabella(&stampante));
        const auto dim = pagine(file, pagineDir.path());
        // 60 rows take two portrait pages or three landscape pages.
        ASSERT_EQ(dim.size(), orientamento ? 3u : 2u);
        for (const QSize& d : dim)
            EXPECT_EQ(d.width() > d.height(), orientamento == 1);
    }
}

TEST_F(StampaTabella, EachCopyIsAJobNumberingItsPagesFrom1WithoutTotal)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const QString file = scambio(u"copie.pdf"_s);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    report::StatoStampaGriglia& s = statoStampaGriglia();
    s.finestra.valori.copie = 2;
    s.richiesta.stampa = true;
    ASSERT_TRUE(report::ui::EseguiStampaTabella(&stampante));
    // The file holds the last job, the second copy.
    QProcess p;
    // The "-" argument makes pdftotext write the text to standard output.
    p.start(u"pdftotext"_s, {file, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(testo.contains(u"Pag. 1"_s)) << testo.left(300).toStdString();
    EXPECT_TRUE(testo.contains(u"Pag. 2"_s));
    EXPECT_FALSE(testo.contains(u"Pag. 3"_s));
    // The absence of "/2" shows the page footer carries no page total.
    EXPECT_FALSE(testo.contains(u"/2"_s));
    // The last data row proves the whole grid reached the second copy.
    EXPECT_TRUE(testo.contains(u"Riga 60"_s));
}

TEST_F(StampaTabella, PdfHasEveryPageLandscapeWhenAsked)
{
    if (!pdftoppm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    for (const int orientamento : {0, 1}) {
        SCOPED_TRACE(orientamento);
        QTemporaryDir pagineDir;
        report::StatoStampaGriglia& s = statoStampaGriglia();
        s.finestra.valori.orientamento = orientamento;
        // With a name given, the direct PDF is written to the exchange folder as that name plus
        // ".pdf".
        s.chiamata.pdfDiretto = true;
        s.chiamata.nomePdf = u"Tabella"_s;
        report::ui::CreaPdfTabella();
        const QString file = scambio(u"Tabella.pdf"_s);
        ASSERT_TRUE(QFile::exists(file));
        const auto dim = pagine(file, pagineDir.path());
        // At 10 dpi an A4 page is 210/25.4 × 10 ≈ 82.7 and 297/25.4 × 10 ≈ 116.9 pixels, which the
        // renderer rounds.
        ASSERT_EQ(dim.size(), orientamento ? 3u : 2u);
        // A4 at 10 dpi: 83 × 117 pixels.
        for (const QSize& d : dim)
            EXPECT_EQ(d, orientamento ? QSize(117, 83) : QSize(83, 117));
    }
}

TEST_F(StampaTabella, DirectPdfWithoutANameLandsInTheExchangeFolder)
{
    report::StatoStampaGriglia& s = statoStampaGriglia();
    s.chiamata.pdfDiretto = true;
    // The clock used for messages is fixed, so the generated file name is predictable.
    base::statoMessaggi().now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    report::ui::CreaPdfTabella();
    // Without nomePdf the name is "Pdf-" followed by day, month and four-digit year, a space, then
    // hour, minute and second of that clock.
    const QString file = scambio(u"Pdf-05032024 140709.pdf"_s);
    EXPECT_EQ(report::statoSceltaFile().FileCreato, file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(readBytes(file).startsWith("%PDF"));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(StampaTabella, Issue20_AFailedPdfLeavesNoFileAndMailsNothing)
{
    int posta = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail&) { ++posta; };
    const QString file = scambio(u"Saldi.pdf"_s);
    // A stale PDF is placed at the target path. The test can then see that a failed run removes it
    // rather than leaving an old file to be mailed.
    writeBytes(file, "%PDF vecchio");
    // A top margin that leaves no room for one row.
    statoStampaGriglia().finestra.valori.margineSup = 280;
    report::ui::InviaTabellaEmail(nullptr);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(posta, 0);
    EXPECT_TRUE(report::statoEmail().AllegatiEmail.isEmpty());
    // pdfAnnullato records that the PDF run was aborted.
    EXPECT_TRUE(statoStampaGriglia().pdfAnnullato);
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Durante la stampa"_s));

    // Made, it is attached under the title's name, the subject being the title.
    statoStampaGriglia().finestra.valori.margineSup = 7;
    // The title's surrounding spaces are dropped both for the subject and for the file name
    // Saldi.pdf.
    statoStampaGriglia().finestra.titolo = u"  Saldi  "_s;
    report::RichiestaEmail vista;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail& r) {
        vista = r;
        ++posta;
    };
    report::ui::InviaTabellaEmail(nullptr);
    EXPECT_EQ(posta, 1);
    EXPECT_EQ(vista.allegati, file);
    EXPECT_EQ(vista.oggetto, u"Saldi"_s);
    EXPECT_TRUE(readBytes(file).startsWith("%PDF-"));
}

TEST_F(StampaTabella, Issue20_APdfThatCannotBeWrittenIsReportedAndNotMailed)
{
    int posta = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail&) { ++posta; };
    // The exchange folder does not exist, so the PDF cannot be written. The error message names
    // the file.
    base::cartelle().CartellaScambio = m_root + u"manca/"_s;
    report::ui::InviaTabellaEmail(nullptr);
    EXPECT_EQ(posta, 0);
    EXPECT_FALSE(QFile::exists(m_root + u"manca/Saldi.pdf"_s));
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Saldi.pdf"_s))
        << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(StampaTabella, StampaBitmapStretchesTheWholePictureIntoTheRectangle)
{
    // The 2×1 source is stretched into the 20×10 rectangle at (10,5): x 10–19 become red and x
    // 20–29 blue. x = 9 and x = 30 lie just outside and stay white.
    QImage origine(2, 1, QImage::Format_RGB32);
    origine.setPixelColor(0, 0, Qt::red);
    origine.setPixelColor(1, 0, Qt::blue);
    QImage pagina(40, 20, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter p(&pagina);
        report::ui::StampaBitmap(p, QRect(10, 5, 20, 10), origine);
    }
    EXPECT_EQ(pagina.pixelColor(12, 8), QColor(Qt::red));
    EXPECT_EQ(pagina.pixelColor(27, 12), QColor(Qt::blue));
    EXPECT_EQ(pagina.pixelColor(9, 8), QColor(Qt::white));
    EXPECT_EQ(pagina.pixelColor(30, 8), QColor(Qt::white));
}

TEST_F(StampaTabella, Issue20_EmailAndExportCheckTheExportRightFirst)
{
    std::vector<int> moduli;
    // The hook records each module asked for and refuses it, so neither email nor export may go
    // on. Both actions ask for module 26, reading only, with a message.
    base::serviziAvvio().AccessoModulo = [&](int modulo, bool modifica, bool messaggio) {
        moduli.push_back(modulo);
        EXPECT_FALSE(modifica);
        EXPECT_TRUE(messaggio);
        return false;
    };
    int posta = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail&) { ++posta; };
    report::ui::InviaTabellaEmail(nullptr);
    report::ui::EsportaTabella(nullptr);
    EXPECT_EQ(moduli, (std::vector<int>{26, 26}));
    EXPECT_EQ(posta, 0);
    EXPECT_FALSE(QFile::exists(scambio(u"Saldi.pdf"_s)));
}

TEST_F(StampaTabella, EmailStaysOffWithoutAMailDialog)
{
    // The fixture leaves ApriPostaElettronica unset, and email counts as available only once that
    // hook is set.
    EXPECT_FALSE(report::ui::EmailDisponibile());
    report::serviziEmail().ApriPostaElettronica = [](const report::RichiestaEmail&) {};
    EXPECT_TRUE(report::ui::EmailDisponibile());
}

TEST_F(StampaTabella, Issue20_NoPrinterGivesAnErrorBox)
{
    statoStampaGriglia().richiesta.stampa = true;
    // A print request with no printer fails and shows the printing error.
    EXPECT_FALSE(report::ui::EseguiStampaTabella(nullptr));
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Durante la stampa"_s));
}

TEST_F(StampaTabella, ExportHandsTheWorkingGridWithTheTotalsRow)
{
    // Two data rows, with totals asked for the second and third columns ("NSS").
    griglia(2);
    report::StatoStampaGriglia& s = statoStampaGriglia();
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"NSS"_s;
    s.richiesta.anteprima = true;
    ASSERT_TRUE(report::ui::EseguiStampaTabella());
    s.finestra.colonneStampate = u"SNS"_s;
    int righe = -1;
    QString ultima;
    // CopioneModale answers the modal FormExpTot: the handler reads the export grid, then closes
    // the form with its close button.
    testreport::CopioneModale copione({{u"FormExpTot"_s, [&](QWidget* w) {
                                            auto* g = w->findChild<QTableWidget*>(u"StringGrid1"_s);
                                            righe = g->rowCount();
                                            ultima = g->item(righe - 1, 0)->text();
                                            w->findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
                                        }}});
    report::ui::EsportaTabella(nullptr);
    EXPECT_EQ(righe, 3);
    // A "#" in the first cell of the last row marks the totals row that the export adds after the
    // grid's rows.
    EXPECT_EQ(ultima, u"#"_s);
}

}  // namespace

TEST_F(StampaTabella, WithoutAnAccessLayerEmailAndExportAreRefused)
{
    // With no access layer installed, both email and export are refused.
    base::serviziAvvio().AccessoModulo = nullptr;
    int posta = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail&) { ++posta; };
    report::ui::InviaTabellaEmail(nullptr);
    report::ui::EsportaTabella(nullptr);
    EXPECT_EQ(posta, 0);
    EXPECT_FALSE(QFile::exists(scambio(u"Saldi.pdf"_s)));
}

TEST_F(StampaTabella, DeviceFaultsEndThePrintWithTheDrawingError)
{
    struct Caso {
        const char* nome;
        // prepara sets up one fault and returns the printer's output file, or an empty string to
        // use stampa.pdf in the exchange folder.
        std::function<QString()> prepara;  // the printer's output file, empty for the preview
    };
    const std::vector<Caso> casi = {
        {"a printer that does not open", [this] { return m_root + u"manca/stampa.pdf"_s; }},
        {"a logo that cannot be read", [this] {
             report::FinestraStampaGriglia& f = statoStampaGriglia().finestra;
             f.stampaIntestazione = true;
             f.intestazione = {u"Ditta"_s};
             f.logoInserire = true;
             f.logoFile = u"LOGO.PNG"_s;
             base::cartelle().CartellaParametri = m_root;
             // The logo file holds text rather than image data, so loading it fails during
             // drawing.
             writeBytes(m_root + u"logo.png"_s, "non una immagine");
             return QString();
         }}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Messages and the last error are cleared each round, so each case must produce exactly
        // the one printing error.
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        const QString uscita = c.prepara();
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(uscita.isEmpty() ? scambio(u"stampa.pdf"_s) : uscita);
        statoStampaGriglia().richiesta = {false, true};
        EXPECT_FALSE(report::ui::EseguiStampaTabella(&stampante));
        EXPECT_EQ(m_rec.texts().join(u'\n'), u"Errore: Durante la stampa"_s);
    }
}

TEST_F(StampaTabella, APdfScaleFactorBelowAHundredthBecomes1332)
{
    // A factor of 0 is below 0.01. Making the PDF replaces it with 1.332 and stores that back in
    // the settings.
    base::impostazioni().FattoreScalaPdf = 0;
    report::StatoStampaGriglia& s = statoStampaGriglia();
    s.chiamata.pdfDiretto = true;
    s.chiamata.nomePdf = u"Scala"_s;
    report::ui::CreaPdfTabella();
    EXPECT_TRUE(QFile::exists(scambio(u"Scala.pdf"_s)));
    EXPECT_DOUBLE_EQ(base::impostazioni().FattoreScalaPdf, 1.332);
}
