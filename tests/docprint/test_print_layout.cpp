/*
 * Checks the layout print engine by running MotoreLayout and StampaCopieLayout against
 * TelaRegistrata, a canvas that records each text, shape, fill and picture call instead of
 * drawing. Each test builds a LayoutPdp and a DocumentoLayout in the PrintLayoutTest fixture, runs
 * the engine, and compares the recorded pixel boxes with millimetre positions converted through
 * ArrotondaPix. The print state is global, so the fixture resets it before and after every test.
 * It also installs a RecordingPresenter, so messages can be checked and answers to questions
 * scripted. Layout, logo and photo files are written into a temporary directory that is also the
 * parameters folder the engine reads from.
 */
#include "archive/archivio.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docprint/file_layout.h"
#include "docprint/print_layout.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Records every drawing call. A character is `punti` pixels wide and a line `punti` + 2 high,
// so widths follow the font size.
class TelaRegistrata final : public TelaLayout {
public:
    // One recorded text call: pagina is the canvas page counter at the moment of drawing, box the
    // clip rectangle passed in, x and top the start point, and the font fields are whatever
    // carattere last set.
    struct Testo {
        int pagina;
        QString testo;
        int x;
        int top;
        QRect box;
        int punti;
        QString font;
        quint32 colore;
        int stile = 0;
    };
    // One recorded shape or fill. For riempi both penna and pieno hold the fill colour, so a
    // filter on either field finds it.
    struct Forma {
        int pagina;
        QString tipo;
        QRect r;
        quint32 penna;
        quint32 pieno;  ///< fill colour; 0xFFFFFFFF outline
    };

    // The target type decides the engine's scale and margin. In the tests, PDF runs expect no
    // margin, while preview runs expect a 3-pixel margin and extra shadow lines.
    TelaRegistrata(TargetLayout tipo, QSize pagina) : m_tipo(tipo), m_pagina(pagina) {}

    [[nodiscard]] TargetLayout tipo() const override { return m_tipo; }
    [[nodiscard]] QSize pagina() const override { return m_pagina; }
    // Counts every start. The start whose number equals rifiutaInizio throws ErroreTela; with the
    // default 0 no start throws, since the count is at least 1 after the increment. Setting 2 lets
    // the first job of a per-copy run start and fails the second.
    void inizia(const QString&) override
    {
        if (++inizi == rifiutaInizio)
            throw ErroreTela("rifiutata");
        iniziata = true;
    }
    // The counter starts at 1 because the first page needs no call, so a three-page run ends with
    // pagine 3. With rifiutaPagina set, any request for a further page throws instead.
    void nuovaPagina(bool) override
    {
        if (rifiutaPagina)
            throw ErroreTela("rifiutata");
        ++pagine;
    }
    void termina() override { terminata = true; }
    void annulla() override { annullata = true; }
    // Keeps the current font state. Every later testo call is stamped with it, so tests can check
    // the size, colour and style the engine chose for each text.
    void carattere(const QString& nome, int punti, int stile, quint32 colore) override
    {
        m_stile = stile;
        m_font = nome;
        m_punti = punti;
        m_colore = colore;
    }
    // Fake metrics where the width grows with the point size: "Totale" at 10 points measures 60 x
    // 12. This makes the engine's shrinking and alignment arithmetic predictable.
    [[nodiscard]] QSize misuraTesto(const QString& t) override
    {
        return {int(t.size()) * m_punti, m_punti + 2};
    }
    void testo(int x, int top, const QRect& ritaglio, const QString& t) override
    {
        // Each text is stamped with the page counter at call time, so texts drawn before any
        // nuovaPagina belong to page 1.
        testi.push_back({pagine, t, x, top, ritaglio, m_punti, m_font, m_colore, m_stile});
    }
    void penna(quint32 colore, int spessore) override
    {
        m_penna = colore;
        spessorePenna = spessore;
    }
    void pennello(quint32 colore, bool pieno) override { m_pieno = pieno ? colore : 0xFFFFFFFF; }
    void linea(QPoint da, QPoint a) override
    {
        // A line is stored as a QRect built from its two end points, so tests compare the end
        // points through the rectangle's corners.
        forme.push_back({pagine, u"linea"_s, QRect(da, a), m_penna, m_pieno});
    }
    void rettangolo(const QRect& r) override
    {
        forme.push_back({pagine, u"rettangolo"_s, r, m_penna, m_pieno});
    }
    void rettangoloArrotondato(const QRect& r, int) override
    {
        forme.push_back({pagine, u"arrotondato"_s, r, m_penna, m_pieno});
    }
    void ellisse(const QRect& r) override
    {
        forme.push_back({pagine, u"ellisse"_s, r, m_penna, m_pieno});
    }
    // A fill takes its colour directly, not from the pen or brush state. Barcode bars and QR
    // modules reach the canvas as such fills, one fill per bar in the tests below.
    void riempi(const QRect& r, quint32 colore) override
    {
        forme.push_back({pagine, u"riempi"_s, r, colore, colore});
    }
    // Records the requested path and answers a fixed size without reading the file. A picture file
    // therefore only has to exist for the engine to get this far.
    [[nodiscard]] QSize caricaImmagine(const QString& percorso) override
    {
        caricate.push_back(percorso);
        return dimensioneImmagine;
    }
    void disegnaImmagine(const QRect& r) override { immagini.push_back(r); }

    // Exact match only: testiCon("1") does not find "Riga 1".
    std::vector<Testo> testiCon(const QString& t) const
    {
        std::vector<Testo> v;
        for (const Testo& x : testi)
            if (x.testo == t)
                v.push_back(x);
        return v;
    }
    std::vector<Forma> formeDi(const QString& tipo) const
    {
        std::vector<Forma> v;
        for (const Forma& f : forme)
            if (f.tipo == tipo)
                v.push_back(f);
        return v;
    }

    int pagine = 1;
    bool iniziata = false;
    bool terminata = false;
    bool annullata = false;
    bool rifiutaPagina = false;
    int inizi = 0;
    int rifiutaInizio = 0;  ///< the start that throws, 0 none
    int spessorePenna = 0;
    // Every loaded picture claims this size, so the proportions the engine keeps are 2:1.
    QSize dimensioneImmagine{200, 100};
    std::vector<Testo> testi;
    std::vector<Forma> forme;
    std::vector<QRect> immagini;
    QStringList caricate;

private:
    TargetLayout m_tipo;
    QSize m_pagina;
    QString m_font;
    int m_punti = 0;
    int m_stile = 0;
    quint32 m_colore = 0;
    quint32 m_penna = 0;
    quint32 m_pieno = 0xFFFFFFFF;
};

// Builds an item position in Arial: x and y in millimetres, a box width in millimetres and a size
// in points. At 4.9 pixels a millimetre, a width of 10 gives a 49-pixel box. alln is stored
// unchanged in Alln1; the tests use 1 for ordinary items, 3 for the right-aligned total and 101
// for an item that prints its caption.
RecParDoc2 item(double x, double y, double lung, int size = 10, int alln = 1)
{
    RecParDoc2 i;
    i.Cart1 = u"Arial"_s;
    i.Size1 = size;
    i.Alln1 = alln;
    i.x1 = x;
    i.y1 = y;
    i.Lung1 = lung;
    return i;
}

class PrintLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Because the print state is global, resetting it first keeps flags such as
        // MostraErroriOk, or a page count, from leaking in from a previous test.
        platform::resetAllState();
        base::setPresenter(&m_presenter);
        ClearLayout(*m_layout);
        // A 200 x 280 mm sheet with the detail from 50 to 150 mm and a 5 mm step. Rows fall at 53,
        // 58 .. 143, which is 19 rows to a page.
        m_layout->LarghezzaFoglio = 200;
        m_layout->AltezzaFoglio = 280;
        m_layout->YInizioDettaglio = 50;
        m_layout->YFineDettaglio = 150;
        m_layout->PassoRighe = 5;
        // Shrinking and splitting stay off unless a test turns them on, so boxes keep their
        // requested size.
        m_layout->RiduciCaratteriOk = false;
        m_layout->DividiDescrizioniOk = false;
        m_opzioni.CarattereTabelle = 8;
        // The engine reaches article data, VAT texts and other document data only through these
        // callbacks, which each test fills as needed.
        m_opzioni.servizi = &m_servizi;
        // Picture and layout file names are resolved in the temporary directory.
        m_opzioni.CartellaParametri = m_dir.path();
    }
    void TearDown() override
    {
        // The presenter is a fixture member destroyed after TearDown, so the global pointer to it
        // is cleared before it can dangle.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // Appends n rows coded A1..An, described "Riga 1".. and with quantity 1; the articoli
    // callbacks find these rows by their codes.
    void righe(int n)
    {
        for (int i = 1; i <= n; ++i) {
            docstore::ARTC r;
            r.REC.CodArt = u"A"_s + QString::number(i);
            r.REC.DSCR = u"Riga "_s + QString::number(i);
            r.REC.QTA1 = 1;
            m_doc.righe.push_back(r);
        }
    }

    /// An articles archive whose articles, by code, have these texts of field n.
    void articoli(std::map<QString, std::map<int, QString>> campi)
    {
        // Every code gets a default-constructed element. Map nodes do not move, so the pointers
        // handed out below stay valid until articoli is called again.
        m_campi = std::move(campi);
        m_elementi.clear();
        for (const auto& voce : m_campi)
            m_elementi[voce.first];
        // A row that already points at an element keeps it. Otherwise the lookup goes by the row's
        // code, and an unknown or empty code yields nullptr, so the row has no article.
        m_servizi.ArticoloDiRiga = [this](const docstore::ARTC& r) -> archive::ELEM* {
            if (r.PArtc3)
                return r.PArtc3;
            const auto it = m_elementi.find(r.REC.CodArt);
            return it == m_elementi.end() ? nullptr : &it->second;
        };
        // Maps the element back to its code by address, then reads field n. A missing field reads
        // as an empty string (operator[] inserts it), and a row without an article also gets an
        // empty string.
        m_servizi.CampoArticoloRiga = [this](const docstore::ARTC& r, int n) {
            const archive::ELEM* e = m_servizi.ArticoloDiRiga(r);
            for (const auto& [codice, elemento] : m_elementi)
                if (&elemento == e)
                    return m_campi[codice][n];
            return QString();
        };
    }

    // The preview: a 1000-pixel bitmap gives 980 / 200 = 4.9 pixels a millimetre, margin 3.
    bool disegna(TelaRegistrata& tela)
    {
        // A fresh engine is built on each call. It works on the fixture's layout in place, so
        // corrections it stores there, such as code block sizes, are visible to the test
        // afterwards.
        MotoreLayout motore(*m_layout, m_doc, m_opzioni, tela);
        return motore.RenderLayoutDocument();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    DocumentoLayout m_doc;
    ServiziDocumento m_servizi;
    OpzioniLayout m_opzioni;
    std::map<QString, std::map<int, QString>> m_campi;
    std::map<QString, archive::ELEM> m_elementi;
};

TEST_F(PrintLayoutTest, ThreeItemLayoutDrawsItsBoxesWhereTheScalePutsThem)
{
    m_layout->ParCostanti[0] = item(10, 20, 50);
    m_layout->TestiCostanti[0] = u"Fattura"_s;
    m_layout->ParCostanti[1] = item(100, 30, 40, 10, 3);
    m_layout->TestiCostanti[1] = u"Totale"_s;
    // A blue rectangle. The filter below picks it out by pen colour from any other rectangle the
    // preview draws.
    m_layout->Disegni[0] = {1, 0x0000FF, 0, 2, 5, 195, 40, 10};
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    EXPECT_TRUE(tela.terminata);

    // Left text: box from XPix(10) = 49 + 3, centre YPix(20) = 98 + 3, width 245, height 12.
    const auto fattura = tela.testiCon(u"Fattura"_s);
    ASSERT_EQ(fattura.size(), 1u);
    // The box top is the centre minus half the 12-pixel height: 101 - 6 = 95.
    EXPECT_EQ(fattura[0].box, QRect(52, 95, 245, 12));
    EXPECT_EQ(fattura[0].x, 54);  // two pixels in from the left edge
    // Right text: box from 490 + 3 over 196 pixels, ends 3 pixels before the right edge.
    const auto totale = tela.testiCon(u"Totale"_s);
    ASSERT_EQ(totale.size(), 1u);
    EXPECT_EQ(totale[0].box, QRect(493, 144, 196, 12));
    // The box ends at 493 + 196 = 689; the 60-pixel text ends 3 pixels before that, so it starts
    // at x 626.
    EXPECT_EQ(totale[0].x, 493 + 196 - 60 - 3);
    // The rectangle (5, 10)-(195, 40): 24.5 and 955.5 round to even, plus the margin.
    std::vector<TelaRegistrata::Forma> rettangoli;
    for (const auto& f : tela.formeDi(u"rettangolo"_s))
        if (f.penna == 0x0000FF)
            rettangoli.push_back(f);
    ASSERT_EQ(rettangoli.size(), 1u);
    EXPECT_EQ(rettangoli[0].r, QRect(QPoint(27, 52), QPoint(959, 199)));
}

// The style bits of a position are held within 0..15 (bold, italic, underline, strike-out).
TEST_F(PrintLayoutTest, Issue92_FontStylesOutsideTheirBitsAreHeldWithinThem)
{
    const struct {
        int stile;
        int atteso;
    } casi[] = {{0, 0}, {1, 1}, {6, 6}, {15, 15}, {16, 15}, {301, 15}, {-2, 0}};
    // Each case uses a fresh canvas, so exactly one text is recorded and its stile is the one the
    // engine passed to carattere.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stile);
        m_layout->ParCostanti[0] = item(10, 20, 80);
        m_layout->ParCostanti[0].Styl1t = c.stile;
        m_layout->TestiCostanti[0] = u"Stile"_s;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        const auto testi = tela.testiCon(u"Stile"_s);
        ASSERT_EQ(testi.size(), 1u);
        EXPECT_EQ(testi[0].stile, c.atteso);
    }
}

TEST_F(PrintLayoutTest, TextShrinksOnePointAtATimeDownToTheSmallestSize)
{
    m_layout->RiduciCaratteriOk = true;
    struct Caso {
        int caratteri;
        int size;
        int attesa;
    };
    // A 10 mm box is 49 pixels: 10 characters fit at 4 points; 20 never fit and stop at the
    // smallest size, 3 in the preview, which a size already there still goes below.
    for (const Caso k : {Caso{10, 10, 4}, Caso{20, 10, 3}, Caso{20, 3, 2}, Caso{20, 4, 3}}) {
        SCOPED_TRACE(k.size);
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        MotoreLayout motore(*m_layout, m_doc, m_opzioni, tela);
        // DrawItemText is called on its own here, so the scale it converts with has to be set up
        // first.
        ASSERT_TRUE(motore.SetupLayoutScale());
        motore.DrawItemText(QString(k.caratteri, u'W'), 0, u"Arial"_s, 0, k.size, 0, 10, 20, 10);
        ASSERT_EQ(tela.testi.size(), 1u);
        EXPECT_EQ(tela.testi[0].punti, k.attesa);
    }
}

TEST_F(PrintLayoutTest, RightAlignedTextOnePixelNarrowerStartsOnePixelBeforeTheEdge)
{
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    MotoreLayout motore(*m_layout, m_doc, m_opzioni, tela);
    ASSERT_TRUE(motore.SetupLayoutScale());
    // 10 mm = 49 pixels; four characters of 12 points are 48 wide.
    motore.DrawItemText(u"ABCD"_s, 1, u"Arial"_s, 0, 12, 0, 10, 20, 10);
    ASSERT_EQ(tela.testi.size(), 1u);
    // The box starts at 52 and is 49 pixels wide; the 48-pixel text stops one pixel short of the
    // box end, so x is 52.
    EXPECT_EQ(tela.testi[0].x, 52 + 49 - 48 - 1);
    // Nothing for a box or y below 1 mm, nor for blanks.
    motore.DrawItemText(u"X"_s, 0, u"Arial"_s, 0, 12, 0, 0.5, 20, 10);
    motore.DrawItemText(u"X"_s, 0, u"Arial"_s, 0, 12, 0, 10, 0.5, 10);
    motore.DrawItemText(u"   "_s, 0, u"Arial"_s, 0, 12, 0, 10, 20, 10);
    EXPECT_EQ(tela.testi.size(), 1u);
}

TEST_F(PrintLayoutTest, ConversionsRoundHalfToEvenAndPageHalvesAreTruncated)
{
    m_layout->LarghezzaFoglio = 201;
    m_layout->AltezzaFoglio = 1;  // automatic: 201 x 297 / 210 = 284.27
    // PDF: 595 points x 1.332 / 201 mm.
    m_opzioni.FattoreScalaPdf = 0;
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    MotoreLayout motore(*m_layout, m_doc, m_opzioni, tela);
    ASSERT_TRUE(motore.SetupLayoutScale());
    const StatoStampaLayout& s = statoStampaLayout();
    // With FattoreScalaPdf 0 the test expects the factor 1.332 applied to the page width, and the
    // same scale vertically.
    EXPECT_DOUBLE_EQ(s.ScalaX, 595 * 1.332 / 201);
    EXPECT_DOUBLE_EQ(s.ScalaY, s.ScalaX);
    EXPECT_EQ(s.MargineDisp, 0);
    // 284.27 is truncated to 284, and its half to 142. The width 201 halves to 100, again
    // truncated.
    EXPECT_EQ(s.AltezzaPagina, 284);
    EXPECT_EQ(s.MetaAltezza, 142);
    EXPECT_EQ(s.MetaLarghezza, 100);
    // Exact halves go to the even neighbour, below zero as well.
    EXPECT_EQ(ArrotondaPix(2.5), 2);
    EXPECT_EQ(ArrotondaPix(3.5), 4);
    EXPECT_EQ(ArrotondaPix(-2.5), -2);
}

TEST_F(PrintLayoutTest, RowsBreakOverPagesWithSegueAndThePageCountOnTheLastPage)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);    // the description
    m_layout->ParTestata[13] = item(20, 160, 80);   // "SEGUE"
    m_layout->ParTestata[34] = item(180, 270, 15);  // the page count
    m_layout->ParTestata[19] = item(20, 200, 80);   // a final header code (20)
    m_doc.testata.TotTrasportoDoc = 12.5;
    righe(40);
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    // 53 .. 143 fit (19 rows a page): 19, 19 and 2 rows on three pages.
    EXPECT_EQ(tela.pagine, 3);
    EXPECT_EQ(statoStampaLayout().NumPagina, 3);
    const auto segue = tela.testiCon(u"* * * SEGUE * * *"_s);
    ASSERT_EQ(segue.size(), 2u);
    EXPECT_EQ(segue[0].pagina, 1);
    EXPECT_EQ(segue[1].pagina, 2);
    const auto conteggio = tela.testiCon(u"3"_s);
    ASSERT_EQ(conteggio.size(), 1u);
    EXPECT_EQ(conteggio[0].pagina, 3);
    // Row 19 ends page 1, row 20 opens page 2, and row 39 is one of the two rows on the last page.
    EXPECT_EQ(tela.testiCon(u"Riga 19"_s).at(0).pagina, 1);
    EXPECT_EQ(tela.testiCon(u"Riga 20"_s).at(0).pagina, 2);
    EXPECT_EQ(tela.testiCon(u"Riga 39"_s).at(0).pagina, 3);
    // The first row at detail start + 3: YPix(53) with 842 x 1.332 / 280 pixels a mm.
    const double scala = 842 * 1.332 / 280;
    EXPECT_EQ(tela.testiCon(u"Riga 1"_s).at(0).box.top(),
              ArrotondaPix(53 * scala) - tela.testiCon(u"Riga 1"_s).at(0).box.height() / 2);
    // Every page restarts the detail at the same height.
    EXPECT_EQ(tela.testiCon(u"Riga 20"_s).at(0).box.top(),
              tela.testiCon(u"Riga 1"_s).at(0).box.top());
    // Final header codes only on the last page.
    int finali = 0;
    // Texts between 195 and 205 mm come from the final header item placed at 200 mm.
    for (const auto& t : tela.testi) {
        if (t.box.top() > ArrotondaPix(195 * scala) && t.box.top() < ArrotondaPix(205 * scala)) {
            EXPECT_EQ(t.pagina, 3) << t.testo.toStdString();
            ++finali;
        }
    }
    EXPECT_GT(finali, 0);
}

// Issue 92 changed this test: it asserted that the preview stopped before the last-page content,
// so that its totals boxes stayed empty and no page count was drawn.
TEST_F(PrintLayoutTest, PreviewDrawsOnePageAndEstimatesTheCount)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->ParTestata[34] = item(180, 270, 15);
    m_layout->ParTotali[14] = item(150, 260, 40);
    m_doc.testata.TOT_FATTURA = 4321.5;
    righe(40);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    // The preview draws only the first page, so the canvas never gets a new-page request.
    EXPECT_EQ(tela.pagine, 1);
    // 40 div 19 + 1.
    EXPECT_EQ(statoStampaLayout().TotPagineAnteprima, 3);
    EXPECT_EQ(TitoloAnteprima(), u"Anteprima di Stampa (Totale Pagine 3)"_s);
    // Row 20 would be on page 2, which the preview does not draw.
    EXPECT_TRUE(tela.testiCon(u"Riga 20"_s).empty());
    // The rows stop at the break; the last-page content follows on the page shown, with the
    // estimated page count.
    EXPECT_EQ(tela.testiCon(u"3"_s).size(), 1u);
    // The totals item formats the amount with a space between thousands and a decimal comma.
    EXPECT_EQ(tela.testiCon(u"4 321,50"_s).size(), 1u);
}

TEST_F(PrintLayoutTest, APreviewOfOnePageCountsOnePage)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->ParTestata[34] = item(180, 270, 15);
    righe(5);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    // When everything fits on one page no estimate is kept, and the title carries no page total.
    EXPECT_EQ(statoStampaLayout().TotPagineAnteprima, 0);
    EXPECT_TRUE(TitoloAnteprima().isEmpty());
    // Only the page count prints exactly "1"; the row texts read "Riga 1" and so on.
    EXPECT_EQ(tela.testiCon(u"1"_s).size(), 1u);
}

TEST_F(PrintLayoutTest, TotalsAreDrawnFromTheLastSlotDown)
{
    // Totals 2 and 5: the taxable amounts of VAT slots 1 and 2.
    m_layout->ParTotali[1] = item(20, 200, 80);
    m_layout->ParTotali[4] = item(20, 210, 80);
    m_doc.testata.TOTALI_IMP[0] = 100;
    m_doc.testata.TOTALI_IMP[1] = 200;
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    std::vector<QString> ordine;
    // The first three characters identify each amount, whatever formatting follows them.
    for (const auto& t : tela.testi)
        if (t.testo.startsWith(u"100"_s) || t.testo.startsWith(u"200"_s))
            ordine.push_back(t.testo.left(3));
    ASSERT_EQ(ordine.size(), 2u);
    // Slot 4, holding 200, is drawn before slot 1, holding 100.
    EXPECT_EQ(ordine[0], u"200"_s);
    EXPECT_EQ(ordine[1], u"100"_s);
}

TEST_F(PrintLayoutTest, TwoColumnsShareALineAndTheThirdRowStartsANewOne)
{
    m_layout->ParDettaglio[1] = item(10, 0, 40);
    m_layout->DettaglioColonneOk = true;
    m_layout->NumColonne = 2;
    m_layout->LarghezzaColonna = 90;
    righe(3);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    const auto r1 = tela.testiCon(u"Riga 1"_s).at(0);
    const auto r2 = tela.testiCon(u"Riga 2"_s).at(0);
    const auto r3 = tela.testiCon(u"Riga 3"_s).at(0);
    EXPECT_EQ(r1.box.top(), r2.box.top());
    // The second column is shifted by the column width: 90 mm is 441 pixels.
    EXPECT_EQ(r2.box.left() - r1.box.left(), ArrotondaPix(90 * 4.9));
    EXPECT_EQ(r3.box.left(), r1.box.left());
    // Row 3 starts the next line back in column 1, one 5 mm step down: 284 - 260 = 24 pixels.
    EXPECT_EQ(r3.box.top() - r1.box.top(), ArrotondaPix(58 * 4.9) - ArrotondaPix(53 * 4.9));
}

TEST_F(PrintLayoutTest, AnAnnotationRowAdvancesByTheAnnotationStep)
{
    m_layout->ParDettaglio[1] = item(10, 0, 100);
    m_layout->ParDettaglio[2] = item(120, 0, 20);  // quantity
    m_layout->PassoAnnotazioniOk = true;
    m_layout->PassoAnnotazioni = 2.5;
    m_layout->PassoRighe = 4;  // below twice the content, so ordinary rows keep their step
    docstore::ARTC nota;
    nota.REC.DSCR = u"Solo testo"_s;
    m_doc.righe.push_back(nota);
    righe(1);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    // The note has no code, so it is the annotation row.
    const auto a = tela.testiCon(u"Solo testo"_s).at(0);
    const auto b = tela.testiCon(u"Riga 1"_s).at(0);
    // The annotation prints at y 0 of the row (53) and the next row follows 2.5 mm below.
    EXPECT_EQ(a.box.center().y(), ArrotondaPix(53 * 4.9) + 3 - 1);
    EXPECT_EQ(b.box.center().y(), ArrotondaPix(55.5 * 4.9) + 3 - 1);
}

TEST_F(PrintLayoutTest, TwoCopiesOnOneSheetRepeatItemsBelowAndDrawingsToo)
{
    m_layout->StampaDoppiaVertOk = true;
    m_layout->ParCostanti[0] = item(10, 20, 50);
    m_layout->TestiCostanti[0] = u"Copia"_s;
    m_layout->Disegni[0] = {2, 0, 0, 1, 10, 100, 10, 10};
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    const auto copie = tela.testiCon(u"Copia"_s);
    ASSERT_EQ(copie.size(), 2u);
    // The copy on the lower half is 140 mm lower, half of the 280 mm sheet: 784 - 98 = 686 pixels.
    EXPECT_EQ(copie[1].box.top() - copie[0].box.top(),
              ArrotondaPix(160 * 4.9) - ArrotondaPix(20 * 4.9));
    EXPECT_EQ(tela.formeDi(u"linea"_s).size() - 12u, 2u);  // twelve lines are the page shadow
}

TEST_F(PrintLayoutTest, DrawingsAreOrderedSkippedWithoutPenAndNegativeColoursAreBlack)
{
    m_layout->Disegni[0] = {2, -5, 0, 1, 100, 10, 10, 50};   // a line drawn backwards
    m_layout->Disegni[1] = {1, 0xFF, 0, 0, 10, 20, 10, 20};  // no pen: not drawn
    m_layout->Disegni[2] = {1, 0xFF, 0, 1, 10, 0, 10, 20};   // X2 0: not drawn
    m_layout->Disegni[3] = {5, 0, 0x00FF00, 1, 10, 20, 60, 70};
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    // PDF has no margin, and the vertical scale uses the 280 mm height, so the two scales differ.
    const double k = 595 * 1.332 / 200;
    const double ky = 842 * 1.332 / 280;
    // Exactly one line: the PDF target adds no shadow lines, and the two skipped entries are of
    // type 1, the type drawn as a rectangle in the first test.
    const auto linee = tela.formeDi(u"linea"_s);
    ASSERT_EQ(linee.size(), 1u);
    EXPECT_EQ(linee[0].r, QRect(QPoint(ArrotondaPix(10 * k), ArrotondaPix(10 * ky)),
                                QPoint(ArrotondaPix(100 * k), ArrotondaPix(50 * ky))));
    // Colour -5 comes out as black, 0.
    EXPECT_EQ(linee[0].penna, 0u);
    // Only the filled rectangle remains, 2 pixels larger in PDF, with its fill colour.
    const auto rett = tela.formeDi(u"rettangolo"_s);
    ASSERT_EQ(rett.size(), 1u);
    EXPECT_EQ(rett[0].pieno, 0x00FF00u);
    EXPECT_EQ(rett[0].r.right(), ArrotondaPix(20 * k) + 2);
}

TEST_F(PrintLayoutTest, ShadedBandsAlternateInsideTheDetail)
{
    m_layout->RigheChiareScureOk = true;
    m_layout->ColoreRigheScure = 0xEEEEEE;
    m_layout->RigheScureX1 = 10;
    m_layout->RigheScureX2 = 190;
    m_layout->PassoRighe = 10;  // bands at 60.9, 80.9, 100.9, 120.9 (140.9 + 10 > 150)
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    std::vector<QRect> bande;
    // Fills are filtered by the band colour, so only the bands are counted.
    for (const auto& f : tela.formeDi(u"riempi"_s))
        if (f.pieno == 0xEEEEEE)
            bande.push_back(f.r);
    ASSERT_EQ(bande.size(), 4u);
    // 60.9 x 4.9 = 298.41 rounds to 298, plus the 3-pixel margin.
    EXPECT_EQ(bande[0].top(), ArrotondaPix(60.9 * 4.9) + 3);
    EXPECT_EQ(bande[3].top(), ArrotondaPix(120.9 * 4.9) + 3);
}

TEST_F(PrintLayoutTest, ALogoWithoutEndsIsFifteenMillimetresHighAndKeepsItsProportions)
{
    QFile logo(m_dir.filePath(u"logo.png"_s));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    // One byte is enough: the canvas never reads the picture, and the engine only needs the file
    // to exist.
    logo.write("x");
    logo.close();
    m_layout->Immagini[0].Inserire = true;
    m_layout->Immagini[0].NomeFile = u"logo.png"_s;
    m_layout->Immagini[0].X1 = 10;
    m_layout->Immagini[0].Y1 = 10;
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    ASSERT_EQ(tela.immagini.size(), 1u);
    // 200 x 100 pixels: 15 mm high (10..25), 30 mm wide (10..40).
    EXPECT_EQ(tela.immagini[0], QRect(QPoint(52, 52), QPoint(199, 125)));
    EXPECT_EQ(tela.caricate.at(0), m_dir.filePath(u"logo.png"_s));
}

TEST_F(PrintLayoutTest, AMissingPictureIsNamedOnlyWhenErrorsAreShown)
{
    m_layout->Immagini[1].Inserire = true;
    m_layout->Immagini[1].NomeFile = u"manca.jpg"_s;
    m_layout->Immagini[1].X2 = 50;
    m_layout->Immagini[1].Y2 = 50;
    for (const bool mostra : {false, true}) {
        m_presenter.entries.clear();
        // Set after SetUp's reset and before the run, this flag alone decides whether the missing
        // file is reported.
        statoStampaLayout().MostraErroriOk = mostra;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        EXPECT_TRUE(tela.immagini.empty());
        const QStringList testi = m_presenter.texts();
        if (mostra) {
            ASSERT_EQ(testi.size(), 1);
            // The message names the full path inside the parameters folder.
            EXPECT_TRUE(testi[0].contains(u"File immagine \""_s + m_dir.filePath(u"manca.jpg"_s) +
                                          u"\" non trovato"_s))
                << testi[0].toStdString();
        } else {
            EXPECT_TRUE(testi.isEmpty());
        }
    }
}

TEST_F(PrintLayoutTest, APageRefusedFailsTheRunAndMarksThePdfNotToBeSaved)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    righe(40);
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    // 40 rows need a second PDF page, and that request throws.
    tela.rifiutaPagina = true;
    EXPECT_FALSE(disegna(tela));
    EXPECT_TRUE(tela.annullata);
    EXPECT_TRUE(statoStampaLayout().PdfNonSalvareOk);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Durante la stampa"_s));
}

TEST_F(PrintLayoutTest, LayoutSearchForPdfTriesTheTwoPdfNamesThenThePlainOne)
{
    auto scrivi = [&](const QString& nome, int larghezza) {
        LayoutPdp l;
        ClearLayout(l);
        l.LarghezzaFoglio = larghezza;
        l.YInizioDettaglio = 50;
        l.YFineDettaglio = 150;
        l.PassoRighe = 5;
        l.TitoloModulo = nome;
        // An ASSERT inside the lambda only leaves the lambda, which gtest allows because it
        // returns void.
        ASSERT_TRUE(platform::writeWholeFile(m_dir.filePath(nome), ScriviLayout(l)));
    };
    scrivi(u"Fattura.Pdp"_s, 210);
    const auto l = std::make_unique<LayoutPdp>();
    EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
              m_dir.filePath(u"Fattura.Pdp"_s));
    // A sheet width of 0 fails FoglioValido, so this file is passed over in the search.
    scrivi(u"Fattura_PDF.Pdp"_s, 0);
    scrivi(u"FatturaPDF.Pdp"_s, 200);
    // With Fattura_PDF invalid, FatturaPDF is the one found, and its width 200 is loaded into l.
    EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
              m_dir.filePath(u"FatturaPDF.Pdp"_s));
    EXPECT_EQ(l->LarghezzaFoglio, 200);
    scrivi(u"Fattura_PDF.Pdp"_s, 190);
    // Once it is valid, Fattura_PDF is preferred over FatturaPDF.
    EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
              m_dir.filePath(u"Fattura_PDF.Pdp"_s));
    // The preview and the printer take the name as it is.
    EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, false, *l),
              m_dir.filePath(u"Fattura.Pdp"_s));
}

TEST_F(PrintLayoutTest, Issue67_ARunReadsItsLayoutOnceAndTheNextRunReadsTheFileAgain)
{
    auto scrivi = [&](const QString& nome, int larghezza, const QString& datoAggiunto) {
        LayoutPdp l;
        ClearLayout(l);
        l.LarghezzaFoglio = larghezza;
        l.YInizioDettaglio = 50;
        l.YFineDettaglio = 150;
        l.PassoRighe = 5;
        l.NomiDatiAgg[0] = datoAggiunto;
        ASSERT_TRUE(platform::writeWholeFile(m_dir.filePath(nome), ScriviLayout(l)));
    };
    const auto l = std::make_unique<LayoutPdp>();
    scrivi(u"Fattura.Pdp"_s, 210, {});
    {
        // The run memory lasts for this block. While it lives, a repeated search with the same
        // name and mode reuses what the first one found.
        const MemoriaLayoutRun run;
        ASSERT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
                  m_dir.filePath(u"Fattura.Pdp"_s));
        EXPECT_EQ(l->LarghezzaFoglio, 210);
        // Inside the run the file is not read again, nor are the PDF names looked for.
        scrivi(u"Fattura.Pdp"_s, 190, {});
        scrivi(u"Fattura_PDF.Pdp"_s, 180, {});
        // Clearing l first shows that the second result is filled from memory, not left over from
        // before.
        ClearLayout(*l);
        EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
                  m_dir.filePath(u"Fattura.Pdp"_s));
        EXPECT_EQ(l->LarghezzaFoglio, 210);
        // Another name, or the plain search of the printer, is a search of its own.
        EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, false, *l),
                  m_dir.filePath(u"Fattura.Pdp"_s));
        // The plain search reads the rewritten file, so the width is 190.
        EXPECT_EQ(l->LarghezzaFoglio, 190);
    }
    // The next run sees what changed in between.
    const MemoriaLayoutRun run;
    EXPECT_EQ(CercaLayout(m_dir.path(), u"Fattura.Pdp"_s, true, *l),
              m_dir.filePath(u"Fattura_PDF.Pdp"_s));
    EXPECT_EQ(l->LarghezzaFoglio, 180);
    // A layout that warns is read, and warns, for every document.
    scrivi(u"Avviso.Pdp"_s, 200, u"PV"_s);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CercaLayout(m_dir.path(), u"Avviso.Pdp"_s, false, *l),
                  m_dir.filePath(u"Avviso.Pdp"_s));
    // Two warnings show the file was read twice, even with the run memory active.
    EXPECT_EQ(m_presenter.texts().filter(u"Filconad"_s).size(), 2)
        << m_presenter.texts().join(u'|').toStdString();
}

TEST_F(PrintLayoutTest, LayoutErrorsAreShownOnlyOnRequest)
{
    const auto l = std::make_unique<LayoutPdp>();
    // An empty name is reported as undefined; the third argument true asks for messages.
    EXPECT_FALSE(CaricaLayoutStampa(QString(), false, true, m_dir.path(), *l));
    EXPECT_FALSE(CaricaLayoutStampa(u"Manca.Pdp"_s, false, true, m_dir.path(), *l));
    // The same missing file with messages off fails silently, so only two texts are recorded.
    EXPECT_FALSE(CaricaLayoutStampa(u"Manca.Pdp"_s, false, false, m_dir.path(), *l));
    const QStringList testi = m_presenter.texts();
    ASSERT_EQ(testi.size(), 2);
    EXPECT_TRUE(testi[0].contains(u"File parametri documento non definito"_s));
    EXPECT_TRUE(testi[1].contains(u"Parametri foglio non definiti (Manca.Pdp)"_s));
}

TEST_F(PrintLayoutTest, ValidSheetNeedsWidthDetailAndStep)
{
    EXPECT_TRUE(FoglioValido(*m_layout));
    for (int campo = 0; campo < 4; ++campo) {
        // Each pass breaks one field of a copy of the valid fixture layout.
        LayoutPdp l = *m_layout;
        (campo == 0   ? l.LarghezzaFoglio
         : campo == 1 ? l.YInizioDettaglio
                      : l.YFineDettaglio) = campo < 3 ? 0 : l.YFineDettaglio;
        if (campo == 3)
            l.PassoRighe = 0;
        EXPECT_FALSE(FoglioValido(l)) << campo;
    }
}

TEST_F(PrintLayoutTest, ItemBarcodeIsCutToTheMaximumLengthAndErrorsAreReported)
{
    m_layout->ParCostanti[0] = item(10, 20, 50);
    m_layout->ParCostanti[0].hCodBar = 10;
    m_layout->ParCostanti[0].xCodBar = 10;
    m_layout->ParCostanti[0].yCodBar = 30;
    m_layout->ModuloCodBarDefault = 0.3;
    // The text is cut to three characters, so the code drawn is that of "ABC".
    m_layout->LungMaxCodBar = 3;
    m_layout->TestiCostanti[0] = u"ABCDEFGHIJ"_s;
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    // "ABC": start B, FNC1, three characters, check and stop = 70 modules; count the bars.
    ErroriCode128 e;
    const QString moduli = ModuliCode128(u"ABC"_s, e);
    int barre = 0;
    // A bar is a run of '1' modules, counted at each '1' that starts the string or follows a '0'.
    for (qsizetype i = 0; i < moduli.size(); ++i)
        if (moduli[i] == u'1' && (i == 0 || moduli[i - 1] == u'0'))
            ++barre;
    // Each bar is one fill, and nothing else on this PDF page is filled.
    EXPECT_EQ(int(tela.formeDi(u"riempi"_s).size()), barre);
    SegnalaErroriCodBar();
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

}  // namespace

namespace {

TEST_F(PrintLayoutTest, AQrBlockIsDrawnSquareOnItsHeight)
{
    CodicePdp& qr = m_layout->Codici[0];
    qr.Inserire = true;
    qr.X = 10;
    qr.Y = 10;
    qr.L = 30;
    qr.H = 20;
    qr.Testo = u"ABC<i>"_s;
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    QRect tutto;
    for (const auto& f : tela.formeDi(u"riempi"_s))
        tutto = tutto.united(f.r);
    ASSERT_FALSE(tutto.isEmpty());
    // The finder patterns reach every corner but the bottom right: 20 x 20 mm from (10, 10).
    EXPECT_EQ(tutto.left(), 52);
    EXPECT_EQ(tutto.top(), 52);
    // 30 mm is 147 pixels plus the margin of 3; QRect::right() is left + width - 1, hence the - 1.
    EXPECT_EQ(tutto.right(), ArrotondaPix(30 * 4.9) + 3 - 1);
    EXPECT_EQ(tutto.bottom(), ArrotondaPix(30 * 4.9) + 3 - 1);
}

// Issue 92: the size corrections of a code block were made on a copy: a QR block 30 x 20 was
// drawn 20 x 20 and the layout still said 30 x 20.
TEST_F(PrintLayoutTest, Issue92_TheSizeCorrectionsOfTheCodeBlocksAreStoredInTheLayout)
{
    struct Caso {
        int tipo;
        double l, h;
        double lStored, hStored;
    };
    // The expected values by case: type 0 takes its height as the side; type 1 with width 0 takes
    // its height; type 3 with height 0 takes its width; type 3 with both sides keeps them.
    for (const Caso k : {Caso{0, 30, 20, 20, 20}, Caso{1, 0, 25, 25, 25}, Caso{3, 40, 0, 40, 40},
                         Caso{3, 40, 10, 40, 10}}) {
        SCOPED_TRACE(std::to_string(k.tipo) + " " + std::to_string(k.l) + "x" +
                     std::to_string(k.h));
        CodicePdp& b = m_layout->Codici[1];
        b.Inserire = true;
        b.X = 10;
        b.Y = 10;
        b.L = k.l;
        b.H = k.h;
        b.TipoCodice = k.tipo;
        b.Testo = u"ABC<i>"_s;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        // b refers into the fixture's layout, so these are the values the engine stored back.
        EXPECT_EQ(b.L, k.lStored);
        EXPECT_EQ(b.H, k.hStored);
    }
}

TEST_F(PrintLayoutTest, Issue83_EachFurtherPieceOfASplitDescriptionHoldsItsTextAndTheArticle)
{
    m_layout->DividiDescrizioniOk = true;
    m_layout->ParDettaglio[0] = item(5, 0, 15);    // code
    m_layout->ParDettaglio[1] = item(25, 0, 20);   // description: 98 pixels, 9 characters
    m_layout->ParDettaglio[5] = item(50, 0, 10);   // VAT
    m_layout->ParDettaglio[42] = item(65, 0, 10);  // code counter
    m_layout->ParArticoli[1] = item(80, 0, 40);    // the article's field 2
    // VAT texts come only from this callback, so 22 prints as "22".
    m_servizi.TestoIvaRiga = [](double iva) { return QString::number(iva); };
    articoli({{u"A1"_s, {{2, u"8001"_s}}}, {u"A2"_s, {{2, u"8002"_s}}}});
    for (const auto& [codice, descrizione] :
         {std::pair{u"A1"_s, u"Viti zincate a testa piana"_s}, std::pair{u"A2"_s, u"Dadi"_s}}) {
        docstore::ARTC r;
        r.REC.CodArt = codice;
        r.REC.DSCR = descrizione;
        r.REC.QTA1 = 1;
        r.REC.IVA3 = 22;
        m_doc.righe.push_back(r);
    }
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));

    // The texts of one column, top to bottom.
    const auto colonna = [&tela](double x) {
        QStringList t;
        for (const auto& testo : tela.testi)
            if (testo.box.left() == ArrotondaPix(x * 4.9) + 3)
                t << testo.testo;
        return t;
    };
    // The 26-character description becomes four pieces of at most 9 characters each, broken at
    // blanks.
    EXPECT_EQ(colonna(25),
              (QStringList{u"Viti"_s, u"zincate"_s, u"a testa"_s, u"piana"_s, u"Dadi"_s}));
    // Code, VAT and code counter print once per document row, on its first piece.
    EXPECT_EQ(colonna(5), (QStringList{u"A1"_s, u"A2"_s}));
    EXPECT_EQ(colonna(50), (QStringList{u"22"_s, u"22"_s}));
    EXPECT_EQ(colonna(65), (QStringList{u"1"_s, u"2"_s}));
    // Every piece keeps the row's article.
    EXPECT_EQ(colonna(80), (QStringList{u"8001"_s, u"8001"_s, u"8001"_s, u"8001"_s, u"8002"_s}));
    // The document's own rows are not changed.
    ASSERT_EQ(m_doc.righe.size(), 2u);
    // The pieces are made for drawing only; the description in the document stays whole.
    EXPECT_EQ(m_doc.righe.front().REC.DSCR, u"Viti zincate a testa piana"_s);
}

// Issue 100: the last piece of a split description was kept whole when it fitted, even with a
// blank inside; every piece now ends at its last break character.
TEST_F(PrintLayoutTest, Issue100_EveryPieceOfASplitDescriptionEndsAtItsLastBreak)
{
    struct Caso {
        double box;  ///< mm: 20 holds 9 characters, 41 holds 20
        QString descrizione;
        QStringList pezzi;
    };
    const Caso casi[] = {
        {20, u"aaaa bbbb cccc dd"_s, {u"aaaa"_s, u"bbbb"_s, u"cccc"_s, u"dd"_s}},
        {41, u"Viti zincate a testa piana"_s, {u"Viti zincate a"_s, u"testa"_s, u"piana"_s}},
        {20, u"aaaaaaa cc-dd"_s, {u"aaaaaaa"_s, u"cc-"_s, u"dd"_s}},
        {20, u"abcdefghijkl"_s, {u"abcdefghi"_s, u"jkl"_s}},
        {20, u"Dadi M8"_s, {u"Dadi M8"_s}},
    };
    m_layout->DividiDescrizioniOk = true;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.descrizione.toStdString());
        m_layout->ParDettaglio[1] = item(25, 0, k.box);
        m_doc.righe.clear();
        docstore::ARTC r;
        r.REC.CodArt = u"A1"_s;
        r.REC.DSCR = k.descrizione;
        m_doc.righe.push_back(r);
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        QStringList pezzi;
        for (const auto& testo : tela.testi)
            if (testo.box.left() == ArrotondaPix(25 * 4.9) + 3)
                pezzi << testo.testo;
        EXPECT_EQ(pezzi, k.pezzi);
    }
}

// Issue 100: the barcodes of the continuation mark and of the page count were drawn only with
// their texts; they belong to every page's fixed content, and are drawn again where the texts
// are.
TEST_F(PrintLayoutTest, Issue100_TheContinuationAndPageCountBarcodesAreOnEveryPage)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->ParTestata[13] = item(20, 160, 80);   // "SEGUE"
    m_layout->ParTestata[34] = item(180, 270, 15);  // the page count
    // Both barcodes sit at 250 mm, SEGUE's at x 10 and the count's at x 120, so the left and right
    // halves of the page tell them apart.
    for (auto [slot, x] : {std::pair{13, 10.0}, std::pair{34, 120.0}}) {
        RecParDoc2& i = m_layout->ParTestata[std::size_t(slot)];
        i.hCodBar = 5;
        i.sCodBar = 0.3;
        i.xCodBar = x;
        i.yCodBar = 250;
    }
    righe(40);
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    ASSERT_EQ(tela.pagine, 3);
    const auto barre = [](const QString& testo) {
        ErroriCode128 e;
        const QString moduli = ModuliCode128(testo, e);
        int n = 0;
        for (qsizetype i = 0; i < moduli.size(); ++i)
            if (moduli[i] == u'1' && (i == 0 || moduli[i - 1] == u'0'))
                ++n;
        return n;
    };
    // About 400 pixels. SEGUE's bars start near 40 pixels and the count's near 476, so this
    // threshold separates them.
    const int meta = ArrotondaPix(100 * 842 * 1.332 / 280);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        int segue = 0;
        int conteggio = 0;
        for (const auto& f : tela.formeDi(u"riempi"_s))
            if (f.pagina == pagina)
                ++(f.r.left() < meta ? segue : conteggio);
        // The page's own content, then "SEGUE" at a break and the count on the last page.
        const bool ultima = pagina == 3;
        EXPECT_EQ(segue, barre(u"* * * SEGUE * * *"_s) * (ultima ? 1 : 2));
        // The count barcode encodes the page's own number, so each page is compared with the bars
        // of its own digit.
        EXPECT_EQ(conteggio, barre(QString::number(pagina)) * (ultima ? 2 : 1));
    }
    // The texts stay where they were: "SEGUE" at the two breaks, the count once.
    EXPECT_EQ(tela.testiCon(u"* * * SEGUE * * *"_s).size(), 2u);
    EXPECT_EQ(tela.testiCon(u"3"_s).size(), 1u);
}

TEST_F(PrintLayoutTest, AHighlightedRowKeepsItsMarkOnEveryPieceOfItsDescription)
{
    m_layout->DividiDescrizioniOk = true;
    m_layout->ParDettaglio[1] = item(25, 0, 20);
    m_layout->ParDettaglio[43] = item(25, 0, 20, 10);  // highlighted rows print here instead
    m_layout->ParDettaglio[43].Colr1 = 0x0000FF;
    docstore::ARTC r;
    r.REC.CodArt = u"A1"_s;
    r.REC.DSCR = u"Viti zincate"_s;
    // This row marker moves the row's items to slot 43, which the test gives colour 0x0000FF.
    r.REC.ColAgg2[5] = u"E"_s;
    m_doc.righe.push_back(r);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    QStringList rossi;
    for (const auto& testo : tela.testi)
        if (testo.colore == 0x0000FF)
            rossi << testo.testo;
    // Both pieces of the split description carry the highlight colour, and no other text does.
    EXPECT_EQ(rossi, (QStringList{u"Viti"_s, u"zincate"_s}));
}

TEST_F(PrintLayoutTest, Issue83_ElectronicInvoiceItemsPrintTheirCaptionWhenAskedTo)
{
    // Slot index 11 prints code 12. The alignment value 101 puts a caption before the value; 1
    // leaves it out.
    m_layout->ParElettronico[11] = item(10, 20, 120, 10, 101);  // caption, left
    m_layout->ParElettronico[12] = item(10, 30, 120, 10, 1);    // value only
    // The callback answers code 12 with one text and every other code with the second.
    m_servizi.DatoElettronico = [](int codice, bool) {
        return codice == 12 ? u"Ferramenta Rossi"_s : u"Via Roma"_s;
    };
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    EXPECT_EQ(tela.testiCon(u"Mitt - Rag. Sociale Ferramenta Rossi"_s).size(), 1u);
    EXPECT_EQ(tela.testiCon(u"Via Roma"_s).size(), 1u);
}

TEST_F(PrintLayoutTest, Issue83_ContainerTagsAreRebuiltForATypeThatPrintsTheirTable)
{
    m_layout->ParCostanti[0] = item(10, 20, 150);
    m_layout->TestiCostanti[0] = u"Cauzioni [CH2] [CH28]"_s;
    struct Caso {
        bool gestione;
        bool tabella;
        const char16_t* vuoti;
        const char16_t* atteso;
    };
    // A run that rebuilds nothing prints what the last rebuild left.
    const Caso casi[] = {
        {false, true, u"CASSA|10|4|1|2,5|", u"Cauzioni"},
        {true, false, u"CASSA|10|4|1|2,5|", u"Cauzioni"},
        {true, true, u"CASSA|10|4|1|2,5|", u"Cauzioni 4 CASSA"},
        {true, false, u"PALLET|0|7|0|8|", u"Cauzioni 4 CASSA"},
        {true, true, u"PALLET|0|7|0|8|", u"Cauzioni 7 PALLET"},
    };
    // The cases run in order and share the rebuilt tags. A case that rebuilds nothing prints what
    // the last rebuilding case left, so the cases cannot be reordered.
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.atteso).toStdString());
        m_opzioni.GestioneVuotiOk = k.gestione;
        m_doc.parametri.StampaTabVuotiOk = k.tabella;
        m_doc.testata.sVuotiDoc = QString::fromUtf16(k.vuoti);
        // The preparation runs on a copy, so m_doc stays as the test set it for the next case.
        DocumentoLayout doc = m_doc;
        // Rebuilding needs both the option and the document's table flag; if either is false, the
        // tags stay as they were.
        PreparaDocumentoLayout(doc, *m_layout, m_opzioni, false);
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        MotoreLayout motore(*m_layout, doc, m_opzioni, tela);
        ASSERT_TRUE(motore.RenderLayoutDocument());
        EXPECT_EQ(tela.testiCon(QString::fromUtf16(k.atteso)).size(), 1u);
    }
}

TEST_F(PrintLayoutTest, RowEanIsDrawnFromTheArticlesSecondFieldAndOnlyForDigits)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->CodBarRigaOk = true;
    m_layout->CodBarRigaX = 120;
    m_layout->CodBarRigaModulo = 0.33;
    m_layout->CodBarRigaAltezza = 4;
    // A1's field 2 is a 13-digit code; A2's contains a letter and draws nothing.
    articoli({{u"A1"_s, {{2, u"4006381333931"_s}}}, {u"A2"_s, {{2, u"40063X1333931"_s}}}});
    righe(2);
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    // EAN-13 has 30 bars; the second row's code holds a letter and prints none.
    const QString moduli = ModuliEan(u"4006381333931"_s);
    int barre = 0;
    for (qsizetype i = 0; i < moduli.size(); ++i)
        if (moduli[i] == u'1' && (i == 0 || moduli[i - 1] == u'0'))
            ++barre;
    EXPECT_EQ(barre, 30);
    const auto bars = tela.formeDi(u"riempi"_s);
    EXPECT_EQ(int(bars.size()), barre);
    const double k = 595 * 1.332 / 200;
    // PDF has no margin, so the first bar starts at 120 mm times the horizontal scale.
    EXPECT_EQ(bars.front().r.left(), ArrotondaPix(120 * k));
}

}  // namespace

namespace {

TEST_F(PrintLayoutTest, RowPhotoStandsAtTheRowWithItsWidthFromItsProportions)
{
    QFile foto(m_dir.filePath(u"foto.jpg"_s));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.write("x");
    foto.close();
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->FotoOk = true;
    m_layout->FotoX1 = 150;
    m_layout->FotoAltezza = 10;
    m_layout->UsaFoto2Ok = true;
    bool seconda = false;
    // The second flag passed to the callback follows UsaFoto2Ok. Only A1 gets a file name, so only
    // one picture is loaded.
    m_opzioni.fotoArticolo = [&](const docstore::ARTC& r, bool s) {
        seconda = s;
        return r.REC.CodArt == u"A1"_s ? m_dir.filePath(u"foto.jpg"_s) : QString();
    };
    righe(2);
    TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
    ASSERT_TRUE(disegna(tela));
    EXPECT_TRUE(seconda);
    // Corners: 150 x 4.9 + 3 = 738, 50 x 4.9 + 3 = 248, 170 x 4.9 + 3 = 836 and 60 x 4.9 + 3 =
    // 297.
    ASSERT_EQ(tela.immagini.size(), 1u);
    // Row 1 at 53: the photo from 50 to 60 mm, 20 mm wide for a 200 x 100 picture.
    EXPECT_EQ(tela.immagini[0], QRect(QPoint(738, 248), QPoint(836, 297)));
}

TEST_F(PrintLayoutTest, PicturesThreeAndFourTakeTheirFileFromTheDocumentSource)
{
    auto scrivi = [this](const QString& nome) {
        QFile f(m_dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // f is closed when it goes out of scope; its one byte only has to exist.
        return f.fileName();
    };
    const QString logo3 = scrivi(u"logo3.png"_s), logo4 = scrivi(u"logo4.png"_s);
    const QString allegato = scrivi(u"FT_24A1-7.jpg"_s), foto = scrivi(u"cliente.jpg"_s);
    // Sources 1 and 3 give files that exist, while 2 names a file never written. With source 0 the
    // picture's own NomeFile is loaded, as the first case shows.
    m_opzioni.immagineDocumento = [&](int fonte, const DocumentoLayout&) {
        switch (fonte) {
            case 1:
                return allegato;
            case 2:
                return m_dir.filePath(u"Frm_manca.jpg"_s);
            default:
                return foto;
        }
    };
    for (int n : {2, 3}) {
        ImmaginePdp& im = m_layout->Immagini[std::size_t(n)];
        im.Inserire = true;
        im.NomeFile = n == 2 ? u"logo3.png"_s : u"logo4.png"_s;
        im.X1 = im.Y1 = 10;
        im.X2 = im.Y2 = 50;
    }
    struct Caso {
        int fonte3;
        int fonte4;
        QStringList caricate;
    };
    const Caso casi[] = {
        {0, 0, {logo3, logo4}},
        {1, 3, {allegato, foto}},
        {2, 1, {allegato}},  // a missing signature picture is left out without a message
        {3, 2, {foto}},
    };
    // Errors are shown here, yet the missing file must still produce no message.
    statoStampaLayout().MostraErroriOk = true;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.fonte3 * 10 + k.fonte4);
        m_layout->FonteImmagine3 = k.fonte3;
        m_layout->FonteImmagine4 = k.fonte4;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        EXPECT_EQ(tela.caricate, k.caricate);
        EXPECT_EQ(tela.immagini.size(), std::size_t(k.caricate.size()));
    }
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();

    // On its own final page, picture 4 is the document's too, and only there.
    m_layout->PaginaFinaleOk = true;
    m_layout->FonteImmagine3 = 0;
    m_layout->Immagini[2].Inserire = false;
    m_layout->FonteImmagine4 = 1;
    TelaRegistrata stampa(TargetLayout::Stampante, {800, 1120});
    ASSERT_TRUE(disegna(stampa));
    EXPECT_EQ(stampa.pagine, 2);
    EXPECT_EQ(stampa.caricate, QStringList{allegato});
}

TEST_F(PrintLayoutTest, BillOfMaterialsRowTagsPrintOnlyWithArticleCodeSuffixes)
{
    m_layout->ParNomi[0] = item(100, 0, 90);
    m_layout->TestiNomi[0] = u"Comp. [DB2] di [DT1]"_s;
    std::vector<int> chiesti;
    // Records which component number each tag asks for; [DB2] asks for 2 once per row.
    m_servizi.ComponenteDistinta = [&](const docstore::ARTC& r, int n) {
        chiesti.push_back(n);
        return u"Vite "_s + r.REC.CodArt;
    };
    righe(2);
    for (const bool suffissi : {false, true}) {
        SCOPED_TRACE(suffissi);
        chiesti.clear();
        m_opzioni.SuffissoCodiceAttivo = suffissi;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        EXPECT_EQ(tela.testiCon(u"Comp. Vite A1 di A1"_s).size(), suffissi ? 1u : 0u);
        EXPECT_EQ(tela.testiCon(u"Comp. Vite A2 di A2"_s).size(), suffissi ? 1u : 0u);
        // Without suffixes the callback is never called.
        EXPECT_EQ(chiesti, (suffissi ? std::vector<int>{2, 2} : std::vector<int>{}));
        // In neither mode does a raw tag reach the canvas.
        for (const TelaRegistrata::Testo& t : tela.testi)
            EXPECT_FALSE(t.testo.contains(u"[DB"_s)) << t.testo.toStdString();
    }
}

TEST_F(PrintLayoutTest, ThreeCopiesWhereTheSecondFailsStopThereAndSaySo)
{
    m_layout->ParCostanti[0] = item(10, 20, 80);
    m_layout->TestiCostanti[0] = u"COPIA"_s;
    righe(3);
    struct Caso {
        bool unLavoro;
        bool rifiutaPagina;  // one job: the second copy's sheet is refused
        int rifiutaInizio;   // a job per copy: the second copy's job does not start
    };
    // One job fails at the second copy's sheet, and a job per copy fails at the second copy's
    // start. Either way copy three is never attempted.
    for (const Caso& k : {Caso{true, true, 0}, Caso{false, false, 2}}) {
        SCOPED_TRACE(k.unLavoro);
        m_presenter.entries.clear();
        // Each case starts without a stored error.
        base::statoMessaggi().UltimoErrore.clear();
        TelaRegistrata tela(TargetLayout::Stampante, {800, 1120});
        tela.rifiutaPagina = k.rifiutaPagina;
        tela.rifiutaInizio = k.rifiutaInizio;
        EXPECT_FALSE(StampaCopieLayout(*m_layout, m_doc, m_opzioni, tela, 3, k.unLavoro));
        EXPECT_EQ(tela.testiCon(u"COPIA"_s).size(), 1u) << "the third copy is not printed";
        // One job starts once; per-copy jobs start twice, and the second start throws.
        EXPECT_EQ(tela.inizi, k.unLavoro ? 1 : 2);
        EXPECT_TRUE(tela.annullata);
        const QStringList testi = m_presenter.texts();
        ASSERT_EQ(testi.size(), 1);
        EXPECT_TRUE(testi[0].contains(u"Durante la stampa"_s)) << testi[0].toStdString();
    }

    // Every copy drawn: one job ends once, after the third copy.
    TelaRegistrata tela(TargetLayout::Stampante, {800, 1120});
    EXPECT_TRUE(StampaCopieLayout(*m_layout, m_doc, m_opzioni, tela, 3, true));
    EXPECT_EQ(tela.testiCon(u"COPIA"_s).size(), 3u);
    // Three copies of a one-page document on one job make three sheets.
    EXPECT_EQ(tela.pagine, 3);
    EXPECT_TRUE(tela.terminata);
    EXPECT_FALSE(tela.annullata);
    EXPECT_EQ(m_doc.righe.size(), 3u) << "the caller's document is not changed";
}

// Issue 109: a "No" to the page-size question ended every later copy, and on one job (a
// printer writing to a file) it aborted the copies already accepted.
TEST_F(PrintLayoutTest, Issue109_ANoToThePageSizeQuestionSkipsThatCopyOnly)
{
    m_layout->ParCostanti[0] = item(10, 20, 80);
    m_layout->TestiCostanti[0] = u"COPIA"_s;
    righe(3);
    // Every copy now asks a question, answered in turn from the scripted answers.
    statoStampaLayout().RilevaFoglioOk = true;
    const int si = base::RispostaSi;
    const int no = base::RispostaNo;
    struct Caso {
        std::vector<int> risposte;
        bool unLavoro;
        bool esito;
        std::size_t copieStampate;
        int fogli;  // the sheets of the job
        bool annullata;
    };
    // The expected outcomes: on a job per copy a No cancels that copy's job. On one job the
    // declined copy adds no sheet, and the job ends normally if any copy printed. All No fails in
    // both modes.
    const std::vector<Caso> casi = {
        {{no, no, no}, false, false, 0, 1, true}, {{si, no, si}, false, true, 2, 1, true},
        {{si, no, si}, true, true, 2, 2, false},  {{no, si, no}, true, true, 1, 1, false},
        {{si, si, no}, true, true, 2, 2, false},  {{no, no, no}, true, false, 0, 1, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << k.risposte[0] << k.risposte[1] << k.risposte[2]
                                        << (k.unLavoro ? " one job" : " a job per copy"));
        m_presenter.entries.clear();
        m_presenter.answers = k.risposte;
        TelaRegistrata tela(TargetLayout::Stampante, {800, 1120});
        EXPECT_EQ(StampaCopieLayout(*m_layout, m_doc, m_opzioni, tela, 3, k.unLavoro), k.esito);
        EXPECT_EQ(m_presenter.texts().size(), 3) << "every copy is asked for";
        EXPECT_EQ(tela.testiCon(u"COPIA"_s).size(), k.copieStampate);
        // Sheets are checked only for one job, where all copies share the canvas's page counter.
        if (k.unLavoro) {
            EXPECT_EQ(tela.pagine, k.fogli) << "no blank sheet for a declined copy";
            EXPECT_EQ(tela.terminata, k.esito);
        }
        EXPECT_EQ(tela.annullata, k.annullata);
        // No copy's text lands on a sheet beyond those the job made.
        for (const auto& t : tela.testiCon(u"COPIA"_s))
            EXPECT_LE(t.pagina, k.fogli);
    }
}

// Issue 109: code 41 counted the pieces of a split description as rows of the document.
TEST_F(PrintLayoutTest, Issue109_TheRowNumberCountsDocumentRowsNotPiecesOfADescription)
{
    m_layout->DividiDescrizioniOk = true;
    m_layout->ParDettaglio[1] = item(25, 0, 20);   // description: 9 characters
    m_layout->ParDettaglio[40] = item(65, 0, 10);  // code 41, the row number
    m_layout->ParDettaglio[42] = item(85, 0, 10);  // code 43, the code counter
    for (const auto& [codice, descrizione] :
         {std::pair{u"A1"_s, u"Viti zincate a testa piana"_s}, std::pair{QString(), u"Nota"_s},
          std::pair{u"A3"_s, u"Dadi"_s}}) {
        docstore::ARTC r;
        r.REC.CodArt = codice;
        r.REC.DSCR = descrizione;
        r.REC.QTA1 = 1;
        m_doc.righe.push_back(r);
    }
    for (const bool dividi : {true, false}) {
        SCOPED_TRACE(dividi);
        m_layout->DividiDescrizioniOk = dividi;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        const auto colonna = [&tela](double x) {
            QStringList t;
            for (const auto& testo : tela.testi)
                if (testo.box.left() == ArrotondaPix(x * 4.9) + 3)
                    t << testo.testo;
            return t;
        };
        if (dividi) {
            // Six pieces: four from the first description, then "Nota" and "Dadi".
            EXPECT_EQ(colonna(25).size(), 6);
        }
        EXPECT_EQ(colonna(65), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        EXPECT_EQ(colonna(85), (QStringList{u"1"_s, u"2"_s}));
    }
}

// Issue 109: with photo stepping every row of an article in the archive was fitted and pushed as
// a photo row, since the program names a photo file whether it exists or not.
TEST_F(PrintLayoutTest, Issue109_RowsWhosePhotoFileIsMissingFitAsOrdinaryRows)
{
    m_layout->ParDettaglio[1] = item(20, 0, 80);
    m_layout->FotoOk = true;
    m_layout->FotoPassoDiversoOk = true;
    m_layout->FotoPasso = 20;
    m_layout->FotoAltezza = 10;
    QFile foto(m_dir.filePath(u"F001_A1.JPG"_s));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.write("x");
    foto.close();
    // As the archive does: the name the article's photo would have, in its own case.
    m_opzioni.fotoArticolo = [this](const docstore::ARTC& r, bool) {
        // Every row gets a name, but only A1's file exists.
        return m_dir.filePath(u"F001_"_s + r.REC.CodArt + u".jpg"_s);
    };
    righe(19);
    TelaRegistrata tela(TargetLayout::Pdf, {595, 842});
    ASSERT_TRUE(disegna(tela));
    // Row 1 has its photo (named in another case); the other rows step by 5 mm: 53 .. 143.
    EXPECT_EQ(tela.caricate, QStringList{m_dir.filePath(u"F001_A1.JPG"_s)});
    EXPECT_TRUE(tela.testiCon(u"* * * SEGUE * * *"_s).empty());
    EXPECT_EQ(tela.pagine, 1);
    ASSERT_EQ(tela.testiCon(u"Riga 19"_s).size(), 1u);
    EXPECT_EQ(tela.testiCon(u"Riga 19"_s)[0].pagina, 1);
}

// Issue 109: the look for an annotation row computed the values of codes 3.. and so added a
// codeless row to the running subtotals, then printing it added it again.
TEST_F(PrintLayoutTest, Issue109_TheAnnotationCheckLeavesTheRunningSubtotalsAlone)
{
    m_layout->ParDettaglio[1] = item(10, 0, 60);   // description
    m_layout->ParDettaglio[2] = item(120, 0, 20);  // code 3, the quantity
    m_layout->PassoAnnotazioniOk = true;
    m_layout->PassoAnnotazioni = 2.5;
    m_doc.parametri.SubtotaliRigheOk = true;
    // Codes starting with SUB are special rows of kind 1; any other code is an ordinary row.
    m_servizi.RigaSpecialeCodice = [](const QString& c) { return c.startsWith(u"SUB"_s) ? 1 : -1; };
    struct Caso {
        QString codice1, codice2;
    };
    // The cases vary which of the first two rows have a code; the subtotal must come out as 5 in
    // every case.
    for (const Caso& k :
         {Caso{QString(), QString()}, Caso{u"A1"_s, u"A2"_s}, Caso{QString(), u"A2"_s}}) {
        SCOPED_TRACE((k.codice1 + u'/' + k.codice2).toStdString());
        m_doc.righe.clear();
        for (const auto& [codice, descrizione, q] :
             {std::tuple{k.codice1, u"Manodopera"_s, 2.0}, std::tuple{k.codice2, u"Viti"_s, 3.0},
              std::tuple{QString(), u"Solo nota"_s, 0.0},
              std::tuple{u"SUB1"_s, u"Sommano"_s, 0.0}}) {
            docstore::ARTC r;
            r.REC.CodArt = codice;
            r.REC.DSCR = descrizione;
            r.REC.QTA1 = q;
            m_doc.righe.push_back(r);
        }
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        QStringList numeri;
        for (const auto& t : tela.testi)
            if (t.box.left() == ArrotondaPix(120 * 4.9) + 3)
                numeri << t.testo;
        // 2 and 3 are the quantities and 5 their subtotal. The note prints no quantity, and
        // counting a row twice would change the 5.
        EXPECT_EQ(numeri, (QStringList{u"2"_s, u"3"_s, u"5"_s}));
    }
}

// A price below the printed decimals still makes a row amount: 0,004 x 1000 is 4, not 0, when
// the separators follow the amounts.
TEST_F(PrintLayoutTest, Issue109_TheSeparatorsFollowTheRowsOwnAmountNotItsPrintedPrice)
{
    struct Caso {
        const char* nome;
        bool dopo;
        std::vector<double> prezzi;
        int linee;
    };
    // Expected separator lines: 1 when lines follow rows and only the first row has an amount, 2
    // in the second arrangement, none without amounts.
    const std::vector<Caso> casi = {
        {"after a row of 4 made of a price of 0,004", true, {0.004, 0}, 1},
        {"after a row whose next row makes 4", false, {1, 0.004}, 2},
        {"no amount at all", true, {0, 0}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_doc.righe.clear();
        righe(int(c.prezzi.size()));
        auto prezzo = c.prezzi.cbegin();
        for (docstore::ARTC& r : m_doc.righe) {
            // 1000 x 0.004 = 4: a nonzero row amount from a price too small for the printed
            // decimals.
            r.REC.QTA1 = 1000;
            r.REC.PRZ = *prezzo++;
        }
        m_layout->RigaSepOk = true;
        m_layout->RigaSepImportiOk = true;
        m_layout->RigaSepDopoOk = c.dopo;
        m_layout->RigaSepColore = 0x123456;
        m_layout->RigaSepX1 = 10;
        m_layout->RigaSepX2 = 190;
        TelaRegistrata tela(TargetLayout::Anteprima, {1000, 1400});
        ASSERT_TRUE(disegna(tela));
        int linee = 0;
        // The separator colour tells separators apart from the preview's shadow lines.
        for (const auto& f : tela.formeDi(u"linea"_s))
            if (f.penna == 0x123456)
                ++linee;
        EXPECT_EQ(linee, c.linee);
    }
}

}  // namespace
