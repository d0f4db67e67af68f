/*
 * Checks the catalogue's card layout and drawing helpers against fixed numbers.
 * ImpostaPaginaCatalogo sizes a screen page from a usable width, column and row counts, a card
 * total and a text-row height, and ImpostaStampaCatalogo sizes a printed page from the printer's
 * page. The LayoutCatalogo they return is then used by posizione and casellaFoto to place each
 * card and its photo box, and by RettangoloFoto to fit a picture inside that box. TestoInCasella
 * and DisegnaSchedaCatalogo paint text and frames through a QPainter onto white images, which are
 * then checked pixel by pixel. The two fixture cases build TestiScheda from archive elements and
 * show which entries of an eight-flag array put which fields on each text line.
 */
#include "archive/ui/form_cat_schede.h"
#include "catalogo_fixture.h"

#include <QImage>
#include <QPainter>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using namespace archive::ui;

namespace {

using CatalogoSchede = catalogotest::CatalogoTest;

// Every case uses an 841-wide screen and 14-high text rows, so the page width always comes out 823
// and the text row stays 14. The page height is always the rows shown times the row step: 3 × 185
// = 555 for the first case.
TEST(LayoutCatalogo, ScreenPageFollowsColumnsRowsAndCards)
{
    // Each case lists its inputs (columns, rows, cards) and then the expected card width, column
    // step, photo height, rows on a page and row step. With 4 columns, 13 cards need (13 + 3) / 4
    // = 4 rows. "Righe" 3 caps the page at 3 rows, while 0 and 9 both give the 4 that are needed.
    // A column count of 0 or below is taken as one column, which makes the card 816 wide. With 100
    // columns the card shrinks to 4 units but one card still needs only one row.
    const struct Caso {
        int colonne, righe, totale;
        int larghezza, passoColonna, altezzaFoto, righePagina, passoRiga;
    } casi[] = {
        {4, 3, 12, 201, 205, 151, 3, 185},  // twelve cards: three full rows
        {4, 3, 13, 201, 205, 151, 3, 185},  // thirteen: still three rows a page
        {4, 0, 13, 201, 205, 151, 4, 185},  // "Righe" 0: every card on the page
        {4, 9, 13, 201, 205, 151, 4, 185},  // more rows than needed: those needed
        {0, 3, 13, 816, 815, 612, 3, 646},  // no columns counts as one
        {-2, 3, 2, 816, 815, 612, 2, 646},  // nor does a negative count divide
        {100, 3, 1, 4, 7, 3, 1, 37},        // many columns, one card: still one row
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.colonne << " " << c.righe << " " << c.totale);
        const LayoutCatalogo l = ImpostaPaginaCatalogo(841, c.colonne, c.righe, c.totale, 14);
        EXPECT_EQ(l.larghezza, c.larghezza);
        EXPECT_EQ(l.passoColonna, c.passoColonna);
        EXPECT_EQ(l.altezzaFoto, c.altezzaFoto);
        EXPECT_EQ(l.altezzaRiga, 14);
        EXPECT_EQ(l.righe, c.righePagina);
        EXPECT_EQ(l.passoRiga, c.passoRiga);
        EXPECT_EQ(l.larghezzaPagina, 823);
        EXPECT_EQ(l.altezzaPagina, c.righePagina * c.passoRiga);
    }
    const LayoutCatalogo l = ImpostaPaginaCatalogo(841, 4, 3, 12, 14);
    // posizione counts cards from 1 and fills each row left to right from the origin (1,1). Card 6
    // of 4 columns is at row (6-1)/4 = 1 and column (6-1)%4 = 1, so it is one column step and one
    // row step away. Card 12 is at column 3, row 2.
    EXPECT_EQ(l.posizione(1), QPoint(1, 1));
    EXPECT_EQ(l.posizione(6), QPoint(1 + 205, 1 + 185));
    EXPECT_EQ(l.posizione(12), QPoint(1 + 3 * 205, 1 + 2 * 185));
    // Card 6 starts at (206,186). Its photo box still contains the point 201 across and 151 down
    // from there, but not the point 152 down, so the box ends exactly at the photo height.
    EXPECT_TRUE(l.casellaFoto(l.posizione(6)).contains(206 + 201, 186 + 151));
    EXPECT_FALSE(l.casellaFoto(l.posizione(6)).contains(206, 186 + 152));
}

TEST(LayoutCatalogo, PrintedPageFromThePrintersPage)
{
    // On a 1000 × 2000 printer page with 5 columns and a text size of 20, the layout starts at the
    // margins (50, 80). The text row comes out 22, not the 20 passed in, and 9 rows fit on the
    // page.
    const LayoutCatalogo l = ImpostaStampaCatalogo(1000, 2000, 5, 20);
    EXPECT_EQ(l.x0, 50);
    EXPECT_EQ(l.y0, 80);
    EXPECT_EQ(l.larghezza, 177);
    EXPECT_EQ(l.passoColonna, 181);
    EXPECT_EQ(l.altezzaFoto, 133);
    EXPECT_EQ(l.altezzaRiga, 22);
    EXPECT_EQ(l.righe, 9);
    EXPECT_EQ(l.passoRiga, 204);
    // Card 7 with 5 columns is at (7-1)/5 = 1 row down and (7-1)%5 = 1 column across, so it is one
    // step of each from the margins.
    EXPECT_EQ(l.posizione(7), QPoint(50 + 181, 80 + 204));
    // Print "Colonne" 0 prints one column.
    EXPECT_EQ(ImpostaStampaCatalogo(1000, 2000, 0, 20).colonne, 1);
}

TEST(LayoutCatalogo, Issue34_ACardTallerThanThePageStillGetsARowPerPage)
{
    // One column on a landscape page: the card is taller than the usable height.
    const LayoutCatalogo l = ImpostaStampaCatalogo(2000, 1000, 1, 20);
    // On a landscape page with one column, the photo alone (1348) is taller than the page. The
    // layout still keeps one row, so schedePerPagina is 1 and not 0. Its row step of 920 is
    // smaller than the card itself.
    EXPECT_EQ(l.altezzaFoto, 1348);
    EXPECT_EQ(l.righe, 1);
    EXPECT_EQ(l.schedePerPagina(), 1);
    EXPECT_EQ(l.passoRiga, 920);
}

TEST(LayoutCatalogo, PhotosKeepTheirProportionsInThePhotoArea)
{
    LayoutCatalogo l;
    l.larghezza = 200;
    l.altezzaFoto = 150;
    // RettangoloFoto fits a picture into larghezza × altezzaFoto keeping its proportions, centres
    // it, and places it one unit inside the card origin (10,20). A 400×100 picture keeps width 200
    // and becomes 50 high, which leaves 100 spare; half of that plus the one-unit inset gives the
    // offset of 51. A 100×300 picture becomes 50×150 and is centred across at (200-50)/2 + 1 = 76.
    // On screen the first picture comes out 3 units shorter. A 20×15 picture is enlarged to fill
    // the whole area, and a zero width gives an empty QRect.
    const struct Caso {
        QSize foto;
        bool schermo;
        QRect atteso;
    } casi[] = {
        {{400, 100}, false, {11, 20 + 51, 200, 50}},  // reduced, 51 below the top
        {{400, 100}, true, {11, 20 + 51, 200, 47}},   // on screen 3 shorter
        {{100, 300}, false, {10 + 76, 21, 50, 150}},  // tall: centred across
        {{20, 15}, false, {11, 21, 200, 150}},        // small: enlarged
        {{0, 15}, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.foto.width() << "x" << c.foto.height());
        EXPECT_EQ(RettangoloFoto(l, {10, 20}, c.foto, c.schermo), c.atteso);
    }
    // Across these three samples the catalogue font size stays between 4 and 30: 2 is raised to 4,
    // 8 is kept, and 40 is lowered to 30.
    EXPECT_EQ(DimensioneCarattereCatalogo(2), 4);
    EXPECT_EQ(DimensioneCarattereCatalogo(8), 8);
    EXPECT_EQ(DimensioneCarattereCatalogo(40), 30);
}

TEST(LayoutCatalogo, TextInABoxShrinksToFitDownToFivePoints)
{
    // The image starts white so that any ink outside a text box shows up in the pixel scan below.
    QImage immagine(400, 100, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QPainter p(&immagine);
    p.setFont(QFont(u"Arial"_s));
    // TestoInCasella returns the point size it drew with. It shrinks the requested size while the
    // text does not fit, but never below 5, so a 30-wide box with long text gets 5.
    EXPECT_EQ(TestoInCasella(p, 0, 0, 30, 40, u"Descrizione molto lunga"_s, 14), 5);
    // A size already below 6 is kept.
    EXPECT_EQ(TestoInCasella(p, 0, 50, 10, 90, u"Descrizione"_s, 4), 4);
    // The painter must end before the pixels are read, so that every drawn stroke is in the image.
    // The scan then requires that nothing was drawn from column 31 onward.
    p.end();
    // The text is clipped to its box.
    for (int y = 0; y < 100; ++y)
        for (int x = 31; x < 400; ++x)
            ASSERT_EQ(immagine.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    QImage altra(400, 100, QImage::Format_RGB32);
    QPainter q(&altra);
    q.setFont(QFont(u"Arial"_s));
    // A padded code fits a 399-wide box at the full 14 points. A text made only of spaces gets 0,
    // meaning nothing was drawn.
    EXPECT_EQ(TestoInCasella(q, 0, 0, 399, 40, u"  A001  "_s, 14), 14);
    EXPECT_EQ(TestoInCasella(q, 0, 0, 399, 40, u"   "_s, 14), 0);
}

TEST(LayoutCatalogo, Issue100_TheCardFrameAndTextBoxesEndOneUnitInsideTheirCorners)
{
    // inchiostro joins a 1×1 rectangle for every non-white pixel, so it returns the bounds of all
    // ink. A blank image gives an empty QRect.
    const auto inchiostro = [](const QImage& im) {
        QRect r;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, y) != qRgb(255, 255, 255))
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    QImage scheda(40, 40, QImage::Format_RGB32);
    scheda.fill(Qt::white);
    {
        QPainter p(&scheda);
        LayoutCatalogo l;
        l.larghezza = 10;
        l.altezzaFoto = 10;
        l.altezzaRiga = 2;
        // A card at (5,5) with a 10×10 photo, 2-high text rows, no texts and a null image. Only
        // the frame and the empty text boxes are drawn.
        DisegnaSchedaCatalogo(p, l, {5, 5}, TestiScheda{}, QImage(), 8, true);
    }
    // The ink runs from (4,4) to (16,19): the far edges of the frame and text boxes stop one unit
    // inside their corners.
    EXPECT_EQ(inchiostro(scheda), QRect(QPoint(4, 4), QPoint(16, 19)));

    QImage casella(40, 40, QImage::Format_RGB32);
    casella.fill(Qt::white);
    {
        QPainter p(&casella);
        p.setFont(QFont(u"Arial"_s));
        (void)TestoInCasella(p, 0, 0, 9, 9, u"WWWWWWWW"_s, 5);
    }
    const QRect r = inchiostro(casella);
    EXPECT_FALSE(r.isEmpty());
    // A 9×9 box at the origin may ink columns and rows 0 to 8 only, even when the text is far too
    // wide for it.
    EXPECT_LE(r.right(), 8);
    EXPECT_LE(r.bottom(), 8);
}

TEST_F(CatalogoSchede, CardTextsOfAnArticlesArchive)
{
    // aggiungi fills the article's fields in order. The eighth value is left empty, so one of the
    // four price slots has nothing to show.
    ELEM* e = aggiungi({u"A001"_s, u"8001234567890"_s, u"Penna blu"_s, u"PZ"_s, u"22"_s, u"1,50"_s,
                        u"1,20"_s, QString(), u"0,90"_s});
    ELEM* senzaBarre = aggiungi({u"A002"_s, QString(), u"Matita"_s});
    using C = std::array<bool, 8>;
    // For articles, entry 0 puts the code, entry 1 the barcode and entries 3 onward the prices on
    // riga1, while entry 2 puts the description on riga2. The prices share one "E" prefix and are
    // joined by " / ". Four price flags show only three figures because one price is empty. An
    // empty barcode still keeps its separators, as "A002  -   - " shows, but the barcode alone,
    // being empty, leaves riga1 empty.
    const struct Caso {
        ELEM* e;
        C campi;
        QString riga1, riga2;
    } casi[] = {
        {e, {true, true, true, true}, u"A001  - 8001234567890  - E  1,50"_s, u"Penna blu"_s},
        {e,
         {false, false, false, true, true, true, true, false},
         u"E  1,50 /  1,20 /  0,90"_s,
         QString()},
        {e, {false, false, true, false}, QString(), u"Penna blu"_s},
        {e, {true, false, false, false}, u"A001  - "_s, QString()},
        {senzaBarre, {true, true, false, true}, u"A002  -   - "_s, QString()},
        {senzaBarre, {false, true, false, false}, QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga1.toStdString());
        const TestiScheda t = TestiSchedaCatalogo(*m_arc, c.e, c.campi);
        EXPECT_EQ(t.riga1, c.riga1);
        EXPECT_EQ(t.riga2, c.riga2);
    }
    // An all-false array still fills the no-photo texts, here with the article's code and
    // description.
    const TestiScheda t = TestiSchedaCatalogo(*m_arc, e, {});
    EXPECT_EQ(t.senzaFoto1, u"A001"_s);
    EXPECT_EQ(t.senzaFoto2, u"Penna blu"_s);
}

TEST_F(CatalogoSchede, CardTextsOfOtherArchives)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    // A customers archive of nine fields with no prices, so the same flags pick other fields than
    // for articles.
    archiviotest::impostaCampi(*arc, {{"Ragione sociale", 20},
                                      {"Indirizzo", 20},
                                      {"Citta", 10},
                                      {"Codice", 6},
                                      {"Codice fiscale", 16},
                                      {"Telefono", 10},
                                      {"Fax", 10},
                                      {"Fido", 8},
                                      {"Partita IVA", 11}});
    // Each standard name at index n is set to the name of field n, for fields 1 to 9, before
    // RicalcolaMappaCampi runs on the archive.
    for (int n = 1; n <= 9; ++n)
        arc->NomeCampiDef3[std::size_t(n)] = arc->DatiCampi[std::size_t(n)].NomeCampo;
    RicalcolaMappaCampi(*arc);
    ELEM* e = newElement(*arc);
    // The record text is cleared with AzzeraTestoRecord and then written field by field through
    // ScriviCampoNum, numbering fields from 1. The sixth and seventh fields stay empty.
    REC_254 r;
    AzzeraTestoRecord(r, true);
    const QStringList campi{u"Rossi Mario"_s, u"Via Roma 1"_s, u"Bologna"_s,
                            u"C12"_s,         u"RSSMRA"_s,     QString(),
                            QString(),        u"100"_s,        u"01234567890"_s};
    for (int n = 0; n < campi.size(); ++n)
        ScriviCampoNum(r, campi[n], arc.get(), n + 1);
    ImpostaTestoElemento(e, r);
    linkAfter(*arc, nullptr, e);

    using C = std::array<bool, 8>;
    // For customers, entry 0 picks the code, 1 the fiscal code, 3 the credit figure and 4 the VAT
    // number with a "P.IVA" label, while entry 2 puts the company name on riga2. As the expected
    // strings show, the separator depends on the pair: two spaces between some neighbours and "  -
    // " between others. Entries 5 to 7 add nothing.
    const struct Caso {
        C campi;
        QString riga1, riga2;
    } casi[] = {
        {{true, true, true, true}, u"C12  RSSMRA  - 100"_s, u"Rossi Mario"_s},
        {{false, false, false, true, true}, u"100  P.IVA  01234567890"_s, QString()},
        {{false, true, false, false, true}, u"RSSMRA  - P.IVA  01234567890"_s, QString()},
        // Prezzo 3 to 5 mean nothing here.
        {{false, false, false, false, false, true, true, true}, QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga1.toStdString());
        const TestiScheda t = TestiSchedaCatalogo(*arc, e, c.campi);
        EXPECT_EQ(t.riga1, c.riga1);
        EXPECT_EQ(t.riga2, c.riga2);
    }
    // With no flags, the no-photo texts of a customer are the company name and the address.
    const TestiScheda t = TestiSchedaCatalogo(*arc, e, {});
    EXPECT_EQ(t.senzaFoto1, u"Rossi Mario"_s);
    EXPECT_EQ(t.senzaFoto2, u"Via Roma 1"_s);
}

}  // namespace
