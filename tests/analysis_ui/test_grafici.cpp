/*
 * Drives the analysis chart windows through their own widgets and checks both the series they draw
 * and the pictures they save. Each test writes a chart data file to the shared path given by
 * base::PercorsoDGrafico: a title line, then a label line and a value line for each point, all
 * ending in CRLF. It then opens a TFormGrafico or TFormGraficoMulti, calls prepara before show,
 * clicks named controls and reads GraficoQt's series, labels and rendered images. File choosers
 * are replaced through report::serviziFile().dialogoFile, which TearDown resets, and the messages
 * shown are read back from m_rec. Tests that compare two renders pixel by pixel reset the shared
 * colour index first; the last test runs the whole program from its main menu instead.
 */
#include "analysis/dati_grafico.h"
#include "analysis/ui/form_analisi_dati.h"
#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "analysis/ui/grafici.h"
#include "analysis/ui/grafico_qt.h"
#include "analysis/ui/serie_dipinte.h"
#include "analysis_ui/programma_analisi.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "cashbook/cassa_fixture.h"
#include "report/scelta_file.h"

#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStackedBarSeries>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace analysis;
using namespace analysis::ui;

namespace {

// Fixture that adds a temporary folder inside the test directory and helpers to write the chart
// file, save a window's picture and count its colours.
class GraficiTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // Points the shared temporary folder inside m_dir, so files the windows create land in
        // this test's own directory and not in a folder shared with other runs.
        base::cartelle().CartellaTmp = m_dir.filePath(u"Altri/Tmp/"_s);
        // mkpath builds every missing level, so the folder exists before any window is opened.
        QDir().mkpath(base::cartelle().CartellaTmp);
    }
    void TearDown() override
    {
        // Clears the file-chooser hook so that a lambda capturing a finished test's locals can
        // never be called by a later test.
        report::serviziFile() = {};
        CassaTest::TearDown();
    }

    // Every window reads this path in prepara, so it must be written before the window is
    // prepared.
    static void scrivi(const QByteArray& b) { writeBytes(base::PercorsoDGrafico(), b); }

    /// Saves the chart's picture; VVO_CHART_PICTURES keeps a copy to look at.
    QImage fotografa(GraficoQt* g, const QString& nome)
    {
        // The picture always goes into the test directory as a .bmp, whatever name is passed.
        const QString bmp = m_dir.filePath(nome + u".bmp"_s);
        // The save's own result is checked here, so each caller also asserts that saving worked.
        EXPECT_TRUE(g->salvaBmp(bmp));
        const QString copie = qEnvironmentVariable("VVO_CHART_PICTURES");
        if (!copie.isEmpty())
            QFile::copy(bmp, copie + u'/' + nome + u".bmp"_s);
        // Loads the picture back from disk, so callers test the saved file and not an in-memory
        // render.
        return QImage(bmp);
    }

    /// Different colours in the chart's plot area: a real chart has many.
    static int colori(const QImage& img)
    {
        // Samples every third pixel of the middle three fifths on each axis, skipping the margins
        // where title, axes and legend sit: on a 640x420 picture x runs 128, 131 … 509 and y 84 …
        // 333, 128 × 84 = 10752 samples.
        QSet<QRgb> visti;
        for (int y = img.height() / 5; y < img.height() * 4 / 5; y += 3)
            for (int x = img.width() / 5; x < img.width() * 4 / 5; x += 3)
                visti.insert(img.pixel(x, y));
        return visti.size();
    }
};

// Six months written as the data file expects them: '.' as thousands separator and ',' before the
// decimals, with some values carrying ",00" and some none.
const QByteArray mesi =
    "Uscite 2024\r\nGen\r\n1.200,00\r\nFeb\r\n800\r\nMar\r\n1.500,00\r\nApr\r\n"
    "300\r\nMag\r\n950\r\nGiu\r\n1.100,00\r\n";

// For each of the six single-series shapes, checks the window's object name and title, one series
// with six points, the chart title taken from the file's first line, and a saved picture at least
// 600 pixels wide with more than 8 colours.
TEST_F(GraficiTest, EachSingleSeriesWindowDrawsTheFileAndSavesItsPicture)
{
    scrivi(mesi);
    struct Caso {
        FormaGrafico forma;
        const char16_t* nome;
        const char16_t* titolo;
    };
    const Caso casi[] = {
        {FormaGrafico::Barre, u"FormGbar", u"Grafico a barre"},
        {FormaGrafico::Torta, u"FormGcir", u"Grafico circolare"},
        {FormaGrafico::Linea, u"FormGlin", u"Grafico Lineare"},
        {FormaGrafico::BarreOrizzontali, u"FormGorz", u"Grafico orizzontale"},
        {FormaGrafico::Area, u"FormGvol", u"Grafico Volumetrico"},
        {FormaGrafico::Punti, u"FormGpun", u"Grafico a Punti"},
    };
    for (const Caso& c : casi) {
        // Names the shape in any failure message, since the loop body is shared by all six.
        SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
        TFormGrafico f(c.forma);
        // prepara reads the data file and builds the series; show follows so the chart has a size
        // when it is photographed.
        f.prepara();
        f.show();
        EXPECT_EQ(f.objectName(), QString::fromUtf16(c.nome));
        // Only the end is checked because the window title carries a prefix before the chart's
        // name.
        EXPECT_TRUE(f.windowTitle().endsWith(QString::fromUtf16(c.titolo)));
        ASSERT_EQ(f.grafico()->serie().size(), 1u);
        EXPECT_EQ(f.grafico()->serie()[0].dati.punti.size(), 6u);
        EXPECT_EQ(f.grafico()->chart()->title(), u"Uscite 2024"_s);
        const QImage img = fotografa(f.grafico(), QString::fromUtf16(c.nome));
        EXPECT_GE(img.width(), 600);
        EXPECT_GT(colori(img), 8);
    }
}

// Label options chosen in one window are saved and picked up by the next, even for a different
// shape.
TEST_F(GraficiTest, MarksFollowTheSharedOptionsFromWindowToWindow)
{
    // Two points, 10 and 30, summing to 40.
    scrivi("T\r\nA\r\n10\r\nB\r\n30\r\n");
    {
        TFormGrafico f(FormaGrafico::Barre);
        f.prepara();
        f.show();
        // Labels start off, and the percent choice stays hidden until labels are ticked.
        EXPECT_TRUE(f.grafico()->testiEtichette().isEmpty());
        EXPECT_FALSE(f.findChild<QRadioButton*>(u"RadioButton1"_s)->isVisible());
        f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
        EXPECT_EQ(f.grafico()->testiEtichette(), QStringList({u"10"_s, u"30"_s}));
        f.findChild<QRadioButton*>(u"RadioButton1"_s)->click();
        // Percent labels are each value over the total: 10 / 40 gives "25 %", 30 / 40 gives "75
        // %".
        EXPECT_EQ(f.grafico()->testiEtichette(), QStringList({u"25 %"_s, u"75 %"_s}));
        fotografa(f.grafico(), u"barre_percento"_s);
        // Saves the options before this window is destroyed at the end of the block.
        f.salvaOpzioni();
    }
    TFormGrafico f(FormaGrafico::Linea);
    f.prepara();
    f.show();
    // The line window opens with the percent labels the bar window saved.
    EXPECT_EQ(f.grafico()->testiEtichette(), QStringList({u"25 %"_s, u"75 %"_s}));
    // RadioButton3 switches the labels to the points' names.
    f.findChild<QRadioButton*>(u"RadioButton3"_s)->click();
    EXPECT_EQ(f.grafico()->testiEtichette(), QStringList({u"A"_s, u"B"_s}));
}

// Ticking labels reveals the percent choice; the other three boxes must keep their places when it
// appears.
TEST_F(GraficiTest, TickingLabelsMovesNoOtherOption)
{
    scrivi("T\r\nA\r\n10\r\nB\r\n30\r\n");
    TFormGrafico f(FormaGrafico::Barre);
    f.prepara();
    f.show();
    // Lets the layout settle so the geometries recorded below are the final ones.
    QApplication::processEvents();
    std::vector<QRect> prima;
    const char* const caselle[] = {"CheckBox2", "CheckBox3", "CheckBox4"};
    for (const char* n : caselle)
        prima.push_back(f.findChild<QCheckBox*>(QString::fromLatin1(n))->geometry());
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    ASSERT_TRUE(f.findChild<QRadioButton*>(u"RadioButton1"_s)->isVisible());
    // Lets the layout react to the newly shown radio button before the geometries are compared
    // again.
    QApplication::processEvents();
    for (std::size_t i = 0; i < prima.size(); ++i)
        EXPECT_EQ(f.findChild<QCheckBox*>(QString::fromLatin1(caselle[i]))->geometry(), prima[i])
            << caselle[i];
}

// A vertical bar series with any value below zero loses its gradient; the same values as
// horizontal bars keep it, and all-positive vertical bars keep it too.
TEST_F(GraficiTest, NegativeBarsLoseTheGradientButHorizontalBarsKeepIt)
{
    struct Caso {
        QByteArray dati;
        FormaGrafico forma;
        bool gradiente;
    };
    const Caso casi[] = {
        {"T\r\nA\r\n5\r\nB\r\n-3\r\nC\r\n8\r\n", FormaGrafico::Barre, false},
        {"T\r\nA\r\n5\r\nB\r\n3\r\nC\r\n8\r\n", FormaGrafico::Barre, true},
        {"T\r\nA\r\n5\r\nB\r\n-3\r\nC\r\n8\r\n", FormaGrafico::BarreOrizzontali, true},
    };
    // Counts the cases for the failure trace and the picture names; it is incremented only as each
    // picture is saved.
    int i = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(i);
        // Each case rewrites the data file before its window is prepared.
        scrivi(c.dati);
        TFormGrafico f(c.forma);
        f.prepara();
        f.show();
        EXPECT_EQ(f.grafico()->serie()[0].gradiente, c.gradiente);
        fotografa(f.grafico(), u"gradiente_"_s + QString::number(i++));
    }
}

// With colours ticked each point has its own colour; unticking CheckBox3 gives every point the
// same one.
TEST_F(GraficiTest, UntickingColoursDrawsEveryPointRed)
{
    scrivi(mesi);
    TFormGrafico f(FormaGrafico::Barre);
    f.prepara();
    f.show();
    // Reads the series again on each call, since the click rebuilds them.
    const auto& punti = [&] { return f.grafico()->serie()[0].dati.punti; };
    // Two neighbouring points differ, so per-point colours are on by default.
    EXPECT_NE(punti()[0].colore, punti()[1].colore);
    f.findChild<QCheckBox*>(u"CheckBox3"_s)->click();
    for (const PuntoGrafico& p : punti())
        EXPECT_EQ(p.colore, 0x000000FFu);
}

TEST_F(GraficiTest, MultiBarsShowThirtyMonthsAsThreeSeriesAndAddASavedCopy)
{
    // Month names used to build labels such as "Mar.2023".
    static const char* nomi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                 "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    QByteArray b = "Trenta mesi\r\n";
    // Thirty points: i = 14 gives label "Mar.2023" and value 100 + 37 × 0 = 100; i = 5 gives
    // "Giu.2022" and 285.
    for (int i = 0; i < 30; ++i)
        b += QByteArray(nomi[i % 12]) + '.' + QByteArray::number(2022 + i / 12) + "\r\n" +
             QByteArray::number(100 + 37 * (i % 7)) + "\r\n";
    const QString das = m_dir.filePath(u"altro.das"_s);
    // The second file holds a negative value, so the series added from it must be drawn plain.
    writeBytes(das, "Altro\r\nGen\r\n50\r\nFeb\r\n-20\r\n");
    scrivi(b);
    // Runs once for the multi-bar window and once for the multi-line window.
    for (bool linee : {false, true}) {
        SCOPED_TRACE(linee);
        TFormGraficoMulti f(linee);
        // With 12 per series the thirty points become three series; the third is checked for 12
        // points although only six of the thirty are left for it.
        f.prepara(12);
        f.show();
        EXPECT_EQ(f.grafico()->chart()->title(), u"Trenta mesi"_s);
        ASSERT_EQ(f.grafico()->serie().size(), 3u);
        EXPECT_EQ(f.grafico()->serie()[2].dati.punti.size(), 12u);
        // The first series is offset by 0.45 when drawn as bars and not at all as lines.
        EXPECT_EQ(f.grafico()->serie()[0].spostamento, linee ? 0.0 : 0.45);
        f.findChild<QCheckBox*>(u"CheckBox3"_s)->click();
        fotografa(f.grafico(), linee ? u"FormGtli"_s : u"FormGtot"_s);

        report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
            EXPECT_EQ(r.titolo, u"Dati Analisi da confrontare"_s);
            EXPECT_EQ(r.filtro, u"Analisi|*.das"_s);
            // Returns altro.txt, while only altro.das exists; the series titled "Altro" shows the
            // window opened the .das file.
            return m_dir.filePath(u"altro.txt"_s);
        };
        f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
        ASSERT_EQ(f.grafico()->serie().size(), 4u);
        EXPECT_EQ(f.grafico()->serie()[3].dati.titolo, u"Altro"_s);
        // Adding a series leaves the chart title from the main file.
        EXPECT_EQ(f.grafico()->chart()->title(), u"Trenta mesi"_s);
        if (!linee) {
            // The added series contains -20, so as bars it has no gradient.
            EXPECT_FALSE(f.grafico()->serie()[3].gradiente);
        }
        // Rewrites the main data file before BitBtn3 is clicked.
        scrivi(b);

        f.findChild<QPushButton*>(u"BitBtn3"_s)->click();
        // After BitBtn3 no series is drawn and the window's data hold a first series titled "-".
        EXPECT_TRUE(f.grafico()->serie().empty());
        EXPECT_EQ(f.dati().serie[0].titolo, u"-"_s);
    }
}

// The multi-bar series were drawn flat, their gradient ending in their own colour: the first
// four run from their colour to an end colour of their own, and a series with a value below
// 0 is drawn plain.
TEST_F(GraficiTest, Issue98_MultiBarsRunToTheirGradientEndUnlessTheSeriesHasANegativeValue)
{
    // End colours of the gradients of the first four series; vicino lets each channel differ by at
    // most 12.
    const QColor fine[] = {QColor(68, 102, 163), QColor(243, 156, 53), QColor(241, 76, 20),
                           QColor(78, 151, 168)};
    const auto vicino = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    };
    // Four series of four points: series k stands alone at point k; a series marked negative
    // has -10 at the next point.
    for (bool pari : {false, true}) {
        SCOPED_TRACE(pari ? "series 1 and 3 negative" : "series 2 and 4 negative");
        // With pari true series 1 and 3 (k = 0, 2) carry a negative value, otherwise series 2 and
        // 4.
        const auto negativa = [pari](int k) { return (k % 2 == 0) == pari; };
        QByteArray b = "Quattro serie\r\n";
        for (int k = 0; k < 4; ++k)
            for (int p = 0; p < 4; ++p) {
                // For k = 1 with pari false: P1 gets 100, P2 gets -10, P0 and P3 get 0; for k = 3
                // the negative lands on P0, since (3 + 1) % 4 is 0.
                const int valore = p == k ? 100 : negativa(k) && p == (k + 1) % 4 ? -10 : 0;
                // Labels read "P<point>.S<series>", for example "P2.S2".
                b += "P" + QByteArray::number(p) + ".S" + QByteArray::number(k + 1) + "\r\n" +
                     QByteArray::number(valore) + "\r\n";
            }
        scrivi(b);
        TFormGraficoMulti f(false);
        // A fixed size keeps the bars tall enough for the pixel checks below.
        f.resize(640, 420);
        f.prepara(4);
        f.show();
        // Lets the layout finish so scene positions map to the final pixels.
        QApplication::processEvents();
        GraficoQt* g = f.grafico();
        ASSERT_EQ(g->serie().size(), 4u);
        // The pixels are read from the in-memory render; fotografa only saves a copy to look at.
        const QImage img = g->immagine();
        fotografa(g, pari ? u"multi_gradienti_pari"_s : u"multi_gradienti_dispari"_s);
        // The middle of the bar's front, on the points' axis of the first series drawn.
        QChart* c = g->chart();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("series " + std::to_string(k + 1));
            // Series k stands alone at category k, so its bar's centre is the category plus the
            // series' offset scaled by larghezzaBarre.
            const double x = k + g->serie()[std::size_t(k)].spostamento * larghezzaBarre;
            const QPoint alto = g->mapFromScene(c->mapToPosition(QPointF(x, 100), c->series()[0]));
            const QPoint basso = g->mapFromScene(c->mapToPosition(QPointF(x, 0), c->series()[0]));
            // The bar must be over 40 pixels tall so that samples 6 pixels inside each end stay on
            // the bar.
            ASSERT_GT(basso.y() - alto.y(), 40);
            const QColor sopra = img.pixelColor(alto.x(), alto.y() + 6);
            const QColor sotto = img.pixelColor(basso.x(), basso.y() - 6);
            if (negativa(k)) {
                // A series with a negative value is one flat colour from top to bottom.
                EXPECT_EQ(sopra, sotto);
            } else {
                EXPECT_FALSE(vicino(sopra, sotto)) << sopra.name().toStdString();
                // Otherwise the colour changes along the bar and, near the base, comes within 12
                // of that series' end colour.
                EXPECT_TRUE(vicino(sotto, fine[k])) << sotto.name().toStdString();
            }
        }
    }
}

TEST_F(GraficiTest, Issue89_AfterTheEleventhAddEverySeriesIsStillDrawn)
{
    // Ten files c1.das … c10.das, each with one point whose value is its number.
    for (int k = 1; k <= 10; ++k)
        writeBytes(
            m_dir.filePath(u"c%1.das"_s.arg(k)),
            "Copia " + QByteArray::number(k) + "\r\nGen\r\n" + QByteArray::number(k) + "\r\n");
    for (bool linee : {false, true}) {
        SCOPED_TRACE(linee);
        scrivi("Prima\r\nGen\r\n5\r\n");
        TFormGraficoMulti f(linee);
        // The main file holds one series, "Prima", before any copy is added.
        f.prepara(0);
        f.show();
        int k = 0;
        report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) {
            // Pre-increment makes the first click open c1.das and the tenth c10.das.
            return m_dir.filePath(u"c%1.das"_s.arg(++k));
        };
        for (int i = 0; i < 10; ++i)
            f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
        // The eleventh series took the place of the first; the other nine stay.
        ASSERT_EQ(f.grafico()->serie().size(), 10u);
        QStringList titoli;
        for (const SerieDisegno& s : f.grafico()->serie())
            titoli << s.dati.titolo;
        // Ten series remain: "Copia 10" sits in the first slot, where "Prima" was, and the nine
        // earlier copies keep their order.
        EXPECT_EQ(titoli, (QStringList{u"Copia 10"_s, u"Copia 1"_s, u"Copia 2"_s, u"Copia 3"_s,
                                       u"Copia 4"_s, u"Copia 5"_s, u"Copia 6"_s, u"Copia 7"_s,
                                       u"Copia 8"_s, u"Copia 9"_s}));
    }
}

// BitBtn3 saves the chart data, BitBtn4 opens another data file, Button_SvImm saves the picture;
// the same dialog answer is changed before each click.
TEST_F(GraficiTest, SaveAndOpenCopyTheChartDataAndImageSavesABitmap)
{
    scrivi(mesi);
    TFormGrafico f(FormaGrafico::Barre);
    f.prepara();
    f.show();
    QString risposta = m_dir.filePath(u"copia"_s);
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) { return risposta; };
    // The answer "copia" has no extension; the data are written to copia.das, byte for byte the
    // file the chart was drawn from.
    f.findChild<QPushButton*>(u"BitBtn3"_s)->click();
    EXPECT_EQ(readBytes(m_dir.filePath(u"copia.das"_s)), mesi);

    writeBytes(m_dir.filePath(u"nuovo.das"_s), "Nuovo\r\nX\r\n4\r\n");
    risposta = m_dir.filePath(u"nuovo.txt"_s);
    // nuovo.txt is chosen but nuovo.das is what the window reads, as the new title and single
    // point show.
    f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    EXPECT_EQ(f.grafico()->chart()->title(), u"Nuovo"_s);
    EXPECT_EQ(f.grafico()->serie()[0].dati.punti.size(), 1u);

    risposta = m_dir.filePath(u"figura.png"_s);
    f.findChild<QPushButton*>(u"Button_SvImm"_s)->click();
    const QByteArray bmp = readBytes(m_dir.filePath(u"figura.bmp"_s));
    // A .png name still yields figura.bmp, starting with the "BM" bitmap signature.
    EXPECT_TRUE(bmp.startsWith("BM"));
}

// "Apri" on an empty data file copied the emptiness over the chart's data (an empty chart, and
// "Salva" then wrote it); "Aggiungi" of the multi-series window, on a file it could not read,
// added the chart's old data again as if it were the file's. Each says why and changes nothing.
TEST_F(GraficiTest, Issue107_AnEmptyOrUnreadableFileOpensOrAddsNothing)
{
    // A file holding only a line break counts as empty.
    writeBytes(m_dir.filePath(u"vuoto.das"_s), "\r\n");
    struct Caso {
        const char* nome;
        QString scelto;
        QString messaggio;
    };
    // Each case names the file the chooser returns and the one message expected for it.
    const std::vector<Caso> casi{
        {"empty", m_dir.filePath(u"vuoto.das"_s),
         u"Errore: Il file "_s + m_dir.filePath(u"vuoto.das"_s) + u" è vuoto"_s},
        {"missing", m_dir.filePath(u"manca.das"_s),
         u"Errore: Impossibile leggere il file "_s + m_dir.filePath(u"manca.das"_s)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(mesi);
        // Captures c by reference; it outlives both windows opened in this pass.
        report::serviziFile().dialogoFile = [&c](const report::RichiestaFile&) { return c.scelto; };
        {
            TFormGrafico f(FormaGrafico::Barre);
            f.prepara();
            f.show();
            // Clears the recorder and the last error so only this click's messages are compared.
            m_rec.clear();
            base::statoMessaggi().UltimoErrore.clear();
            f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
            // Exactly one message is shown, naming the file.
            EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
            EXPECT_EQ(f.grafico()->chart()->title(), u"Uscite 2024"_s);
            EXPECT_EQ(f.grafico()->serie()[0].dati.punti.size(), 6u);
            // The chart keeps its title and six points, and its data file is left untouched.
            EXPECT_EQ(readBytes(base::PercorsoDGrafico()), mesi) << "the chart's data stay";
        }
        {
            TFormGraficoMulti f(false);
            f.prepara(12);
            f.show();
            // The series count before the failed add, to show nothing was appended.
            const std::size_t serie = f.grafico()->serie().size();
            m_rec.clear();
            base::statoMessaggi().UltimoErrore.clear();
            f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
            EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
            EXPECT_EQ(f.grafico()->serie().size(), serie) << "no series added";
        }
    }
}

// With the disk full, saving the picture reports an error and the previous file stays as it was.
TEST_F(GraficiTest, Issue29_APictureNotSavedOnAFullDiskIsReportedAndTheOldOneKept)
{
    scrivi(mesi);
    TFormGrafico f(FormaGrafico::Barre);
    f.prepara();
    f.show();
    const QString figura = m_dir.filePath(u"figura.bmp"_s);
    const QByteArray prima = "BM una figura di prima";
    writeBytes(figura, prima);
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) { return figura; };
    // A full disk for this process alone: files cannot grow past the old picture's size.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit normale{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normale), 0);
    rlimit stretto = normale;
    // The limit is the old file's 22 bytes, far less than any real bitmap.
    stretto.rlim_cur = rlim_t(prima.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
    m_rec.clear();
    // Answers yes to the question about replacing the existing file.
    m_rec.answers = {1};  // yes, replace it
    f.findChild<QPushButton*>(u"Button_SvImm"_s)->click();
    // Limits and signal handling are restored right after the click, before any check that could
    // end the test early.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &normale), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_EQ(m_rec.texts().back(), u"Errore: Impossibile salvare il file "_s + figura);
    // The old 22 bytes are still there, unchanged.
    EXPECT_EQ(readBytes(figura), prima);
}

// Past a few hundred points bars, areas and pies are painted by one item: the pictures
// must be the ones QtCharts' own items give.
TEST_F(GraficiTest, ManyPointsPaintedAsQtChartsWouldDrawThem)
{
    // 420 daily points from "1/1/2024" on: i = 0 gives -1000,50 and i = 1 gives (7919 % 5000) -
    // 1000 = 1919,50, so values run from -1000 to 3999 with decimals.
    QByteArray b = "Giorni\r\n";
    for (int i = 0; i < 420; ++i)
        b += QByteArray::number(i % 28 + 1) + '/' + QByteArray::number(i / 28 % 12 + 1) +
             "/2024\r\n" + QByteArray::number((i * 7919) % 5000 - 1000) + ",50\r\n";
    scrivi(b);
    const auto fotoCon = [&](auto&& apri, int soglia, const QString& nome) {
        // Resetting the colour index before each window makes both renders pick the same colours.
        base::statoRoutineVarie().IndiceColore = 0;
        return apri(soglia, nome);
    };
    const auto singola = [&](FormaGrafico forma) {
        return [&, forma](int soglia, const QString& nome) {
            TFormGrafico f(forma);
            // The threshold is set before prepara, which builds the series.
            f.grafico()->impostaSogliaDipinti(soglia);
            f.prepara();
            f.show();
            return fotografa(f.grafico(), nome);
        };
    };
    const auto multi = [&](int soglia, const QString& nome) {
        TFormGraficoMulti f(false);
        f.grafico()->impostaSogliaDipinti(soglia);
        // 210 points per series split the 420 into two series.
        f.prepara(210);
        f.show();
        return fotografa(f.grafico(), nome);
    };
    struct Caso {
        const char* nome;
        std::function<QImage(int, const QString&)> apri;
    };
    const Caso casi[] = {
        {"barre", singola(FormaGrafico::Barre)},
        {"torta", singola(FormaGrafico::Torta)},
        {"orizzontali", singola(FormaGrafico::BarreOrizzontali)},
        {"area", singola(FormaGrafico::Area)},
        {"multi", multi},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        // A threshold of 100000, above the 420 points, keeps QtCharts' own items; puntiDipinti
        // switches to the painted item.
        const QImage qtcharts = fotoCon(c.apri, 100000, u"molti_qtcharts_"_s + nome);
        const QImage dipinto = fotoCon(c.apri, GraficoQt::puntiDipinti, u"molti_"_s + nome);
        EXPECT_GT(colori(dipinto), 8);
        // The two pictures must match pixel for pixel, and the painted one must still hold a real
        // chart.
        EXPECT_TRUE(dipinto == qtcharts);
    }
}

// "3D" draws the depth the box promises; unticked, the picture is the flat one.
TEST_F(GraficiTest, ThreeDDrawsTheDepthAndUntickedTheFlatPicture)
{
    scrivi(mesi);
    // Counts differing pixels over the area both pictures share.
    const auto diversi = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    const FormaGrafico forme[] = {FormaGrafico::Barre, FormaGrafico::Torta,
                                  FormaGrafico::Linea, FormaGrafico::BarreOrizzontali,
                                  FormaGrafico::Area,  FormaGrafico::Punti};
    for (const FormaGrafico forma : forme) {
        const QString nome = u"forma_"_s + QString::number(int(forma));
        SCOPED_TRACE(nome.toStdString());
        // Each shape's windows start from the same colour index so the later pictures can be
        // compared exactly.
        base::statoRoutineVarie().IndiceColore = 0;
        TFormGrafico f(forma);
        f.resize(640, 420);
        f.prepara();
        f.show();
        auto* treD = f.findChild<QCheckBox*>(u"CheckBox2"_s);
        // 3D is ticked by default.
        ASSERT_TRUE(treD->isChecked());
        ASSERT_TRUE(f.grafico()->treD());
        const QImage rilievo = fotografa(f.grafico(), nome + u"_3d"_s);
        treD->click();
        EXPECT_FALSE(f.grafico()->treD());
        const QImage piatto = fotografa(f.grafico(), nome + u"_piatto"_s);
        // More than 150 changed pixels show the depth was really drawn.
        EXPECT_GT(diversi(rilievo, piatto), 150);

        // Flat from the start gives the same picture as unticked later.
        base::statoRoutineVarie().IndiceColore = 0;
        TFormGrafico g(forma);
        g.resize(640, 420);
        // CheckBox2 is unticked before prepara, so this window is flat from the start.
        g.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
        g.prepara();
        g.show();
        // Flat from the start must equal the picture of f after unticking.
        EXPECT_TRUE(fotografa(g.grafico(), nome + u"_piatto2"_s) == piatto);
        // Ticking 3D again on f must bring back its first 3D picture exactly.
        treD->click();
        EXPECT_TRUE(fotografa(f.grafico(), nome + u"_3d2"_s) == rilievo);
    }
}

TEST_F(GraficiTest, ThreeDBarsShowTheirTopFaceAboveTheFront)
{
    // Bar B, value 30, is the taller one and stands at category 1.
    scrivi("T\r\nA\r\n10\r\nB\r\n30\r\n");
    base::statoRoutineVarie().IndiceColore = 0;
    TFormGrafico f(FormaGrafico::Barre);
    f.resize(640, 420);
    f.prepara();
    f.show();
    const QImage rilievo = f.grafico()->immagine();
    f.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
    // The same window drawn flat, so both pictures share one layout.
    const QImage piatto = f.grafico()->immagine();
    // Just above the middle of the taller bar's top edge: the chart's background when
    // flat, the bar's top face in 3D.
    QChart* c = f.grafico()->chart();
    // Top centre of bar B in scene coordinates, mapped through the chart's first series.
    const QPointF cima = c->mapToPosition(QPointF(1, 30), c->series().front());
    // 4 pixels right and 3 up from that point, just over the bar's top edge.
    const QPoint sopra = f.grafico()->mapFromScene(cima + QPointF(4, -3));
    EXPECT_NE(rilievo.pixel(sopra), piatto.pixel(sopra));
}

// The line windows drew their points round; like the point window they draw them square.
TEST_F(GraficiTest, Issue98_LinePointAndMultiLineWindowsDrawSquarePoints)
{
    // Three points at the same height, so the line runs level through their centres.
    scrivi("T\r\nA\r\n10\r\nB\r\n10\r\nC\r\n10\r\n");
    const auto quadrati = [&](QWidget& f, GraficoQt* g) {
        f.resize(640, 420);
        f.show();
        // Flat: no depth beside the points, and the level line passes through their middle.
        f.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
        QApplication::processEvents();
        ASSERT_EQ(g->serie().size(), 1u);
        QScatterSeries* punti = nullptr;
        // Takes the scatter series with exactly three points, the one drawing the points, from the
        // chart's series.
        for (QAbstractSeries* s : g->chart()->series())
            if (auto* p = qobject_cast<QScatterSeries*>(s); p && p->count() == 3)
                punti = p;
        ASSERT_TRUE(punti);
        EXPECT_EQ(punti->markerShape(), QScatterSeries::MarkerShapeRectangle);
        // Near a corner of the middle point's square, outside the circle it would hold.
        const QImage img = g->immagine();
        const QPointF centro = g->chart()->mapToPosition(QPointF(1, 10), punti);
        // At (k, k) from the centre the distance is 0.4 × √2 ≈ 0.57 of the marker size, beyond a
        // circle's radius of 0.5 but inside a square's half-side: for size 10, k = 4, distance
        // 5.66 > 5.
        const int k = int(punti->markerSize() * 0.4);
        for (QPoint d : {QPoint(k, k), QPoint(-k, k), QPoint(k, -k), QPoint(-k, -k)}) {
            const QPoint angolo = g->mapFromScene(centro) + d;
            // A grey value below 170 means the corner is painted, not background.
            EXPECT_LT(qGray(img.pixel(angolo)), 170) << d.x() << ',' << d.y();
        }
    };
    for (FormaGrafico forma : {FormaGrafico::Linea, FormaGrafico::Punti}) {
        SCOPED_TRACE(int(forma));
        TFormGrafico f(forma);
        f.prepara();
        quadrati(f, f.grafico());
    }
    SCOPED_TRACE("multi-line");
    // The multi-line window is checked on the same data and in the same way.
    TFormGraficoMulti f(true);
    f.prepara(0);
    quadrati(f, f.grafico());
}

// In 3D the depth of the tallest bar covered the chart's title and that of the last bar ran
// past the window's edge: the axes leave the depth its room inside the plot area.
TEST_F(GraficiTest, Issue98_InThreeDTheDepthStaysInsideThePlotArea)
{
    static const char* nomi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                 "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    // 24 months; i = 4 ("Mag.2025") and i = 23 ("Dic.2026") get 1800, the tallest and the last
    // bar, while the rest run from 150 to 230.
    QByteArray b = "Entrate x Mese dal 01/01/2025 al 31/12/2026\r\n";
    for (int i = 0; i < 24; ++i)
        b += QByteArray(nomi[i % 12]) + '.' + QByteArray::number(2025 + i / 12) + "\r\n" +
             QByteArray::number(i == 4 || i == 23 ? 1800 : 150 + 20 * (i % 5)) + "\r\n";
    // The chart's picture with "3D" ticked and unticked, and the plot area in 3D.
    struct Foto {
        QImage rilievo;
        QImage piatto;
        QRectF area;
        QRectF areaPiatta;
    };
    // Takes the 3D picture first, then unticks 3D, recording the plot area in widget coordinates
    // each time.
    const auto fotografa2 = [](QWidget& f, GraficoQt* g) {
        f.resize(640, 420);
        f.show();
        QApplication::processEvents();
        Foto foto;
        EXPECT_TRUE(g->treD());
        foto.rilievo = g->immagine();
        foto.area = g->mapFromScene(g->chart()->plotArea()).boundingRect();
        f.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
        QApplication::processEvents();
        foto.piatto = g->immagine();
        foto.areaPiatta = g->mapFromScene(g->chart()->plotArea()).boundingRect();
        return foto;
    };
    struct Caso {
        const char* nome;
        std::function<Foto()> apri;
    };
    const auto singola = [&](FormaGrafico forma) {
        return [&, forma] {
            TFormGrafico f(forma);
            f.prepara();
            return fotografa2(f, f.grafico());
        };
    };
    const auto multi = [&](bool linee) {
        return [&, linee] {
            TFormGraficoMulti f(linee);
            f.prepara(12);
            return fotografa2(f, f.grafico());
        };
    };
    const Caso casi[] = {
        {"barre", singola(FormaGrafico::Barre)},
        {"orizzontali", singola(FormaGrafico::BarreOrizzontali)},
        {"linea", singola(FormaGrafico::Linea)},
        {"area", singola(FormaGrafico::Area)},
        {"punti", singola(FormaGrafico::Punti)},
        {"multi barre", multi(false)},
        {"multi linee", multi(true)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case rewrites the data file and resets the colour index, so the windows start
        // alike.
        scrivi(b);
        base::statoRoutineVarie().IndiceColore = 0;
        const Foto foto = c.apri();
        // The plot area's top and right edges must not move between 3D and flat.
        ASSERT_EQ(foto.area.top(), foto.areaPiatta.top());
        ASSERT_EQ(foto.area.right(), foto.areaPiatta.right());
        // Above the plot area (the title) and right of it, the picture is the flat one.
        const int sinistra = int(std::max(foto.area.left(), foto.areaPiatta.left())) + 1;
        const int alto = int(foto.area.top()) - 1;
        const int destra = int(foto.area.right()) + 2;
        const int basso = int(foto.area.bottom()) - 1;
        int sopra = 0;
        int fuori = 0;
        for (int y = 0; y < foto.rilievo.height(); ++y)
            for (int x = 0; x < foto.rilievo.width(); ++x) {
                // Only pixels that differ between 3D and flat are counted.
                if (foto.rilievo.pixel(x, y) == foto.piatto.pixel(x, y))
                    continue;
                if (y < alto && x >= sinistra)
                    ++sopra;
                else if (x >= destra && y < basso)
                    ++fuori;
            }
        // No depth may reach the title above the plot area or run past its right edge.
        EXPECT_EQ(sopra, 0);
        EXPECT_EQ(fuori, 0);
    }
}

TEST_F(GraficiTest, MissingDataFileLeavesTheDesignedTitle)
{
    // With no data file each window keeps its designed title: "Analisi Dati" for bars, "TChart"
    // for the pie.
    QFile::remove(base::PercorsoDGrafico());
    TFormGrafico bar(FormaGrafico::Barre);
    bar.prepara();
    EXPECT_EQ(bar.grafico()->chart()->title(), u"Analisi Dati"_s);
    TFormGrafico torta(FormaGrafico::Torta);
    torta.prepara();
    EXPECT_EQ(torta.grafico()->chart()->title(), u"TChart"_s);
}

// The multi-series windows took the missing file's empty title line as their chart title.
TEST_F(GraficiTest, Issue98_AMultiSeriesChartOnAMissingOrUnreadableFileKeepsItsDesignedTitle)
{
    for (bool illeggibile : {false, true}) {
        QFile::remove(base::PercorsoDGrafico());
        // Removes a folder left by the previous pass; rmdir leaves anything else alone.
        QDir().rmdir(base::PercorsoDGrafico());
        // A folder in the file's place cannot be read, even by root.
        if (illeggibile) {
            // A folder sits where the data file should be, so reading it fails.
            ASSERT_TRUE(QDir().mkpath(base::PercorsoDGrafico()));
        }
        for (bool linee : {false, true}) {
            SCOPED_TRACE(std::string(illeggibile ? "unreadable " : "missing ") +
                         (linee ? "lines" : "bars"));
            TFormGraficoMulti f(linee);
            f.prepara(12);
            EXPECT_EQ(f.grafico()->chart()->title(), u"Analisi Dati"_s);
            // Either no series or an empty first one: no points are drawn from the missing file.
            EXPECT_TRUE(f.grafico()->serie().empty() ||
                        f.grafico()->serie().front().dati.punti.empty());
        }
    }
    // Removes the folder so later tests can write the data file at that path.
    QDir().rmdir(base::PercorsoDGrafico());
}

// The program as a user runs it, on the walk data with movements: "Analisi" from the main menu,
// its bar chart command, and the chart's picture saved through the program's file chooser.
class GraficiProgramma : public analisitest::ProgrammaAnalisi {};

TEST_F(GraficiProgramma, Issue89_TheAnalysisBarChartIsDrawnAndItsPictureSavedWhereTheUserChose)
{
    // Movements in months 3 and 6 of the active year; the chart is expected to have two points.
    movimenti(3, {{14, 1200, u"Incasso"_s, u"E0001"_s}, {20, 80, u"Spese"_s, u"U0001"_s}});
    movimenti(6, {{1, 300, u"Vendita"_s, u"E0001"_s}});
    const QString a = QString::number(cashbook::statoContoAttivo().AnnoAttivo);
    const QString figura = m_base + u"figura.png"_s;
    QString titolo;
    QString titoloGrafico;
    QString titoloScelta;
    QString cartellaScelta;
    std::size_t punti = 0;
    // Handlers are registered before the action that opens each window, and nest in the order the
    // windows appear: statistics, bar chart, file chooser.
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpStat&>(w);
        // Clicking BitBtn3 on the statistics window before triggering its "Barre1" action.
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        quandoAperta(u"FormGbar"_s, [&](QWidget& g) {
            auto& grafico = static_cast<TFormGrafico&>(g);
            titolo = grafico.windowTitle();
            titoloGrafico = grafico.grafico()->chart()->title();
            punti = grafico.grafico()->serie().empty()
                        ? 0
                        : grafico.grafico()->serie()[0].dati.punti.size();
            // The chooser handler is registered before Button_SvImm is clicked, since the click
            // opens the dialog.
            quandoAperta(u"QFileDialog"_s, [&](QWidget& d) {
                titoloScelta = d.windowTitle();
                cartellaScelta = static_cast<QFileDialog&>(d).directory().absolutePath();
                // Picks figura.png; the saved file is expected as figura.bmp.
                static_cast<QFileDialog&>(d).selectFile(figura);
                static_cast<QDialog&>(d).accept();
            });
            QTest::mouseClick(grafico.findChild<QPushButton*>(u"Button_SvImm"_s), Qt::LeftButton);
            chiudi(grafico);
        });
        f.findChild<QAction*>(u"Barre1"_s)->trigger();
        chiudi(f);
    });
    // Opens the charts command from the main menu; every check above runs inside the handlers it
    // sets off.
    comando(u"Grafici1"_s);

    EXPECT_TRUE(titolo.endsWith(u"Grafico a barre"_s)) << titolo.toStdString();
    // The title spans the whole active year.
    EXPECT_EQ(titoloGrafico, u"Entrate x Mese dal 01/01/"_s + a + u" al 31/12/"_s + a);
    EXPECT_EQ(punti, 2u);
    EXPECT_EQ(titoloScelta, u"Immagine Analisi Statistica"_s);
    // The file chooser opens in the program's system data folder.
    EXPECT_EQ(cartellaScelta, QDir(base::cartelle().CartellaDatiSys).absolutePath());
    QFile bmp(m_base + u"figura.bmp"_s);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bmp.readAll().startsWith("BM"));
    // No message was shown and no other window opened during the run.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

}  // namespace
