// The layout editor's commands over the model: what lies in a range, moving, shrinking and
// clearing it, font sizes, the choosers' numbers, clipboard rows, import, enabling, tab widths.

#include "docprint/comandi_editor_layout.h"
#include "docprint/editor_layout.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Builds an item with only its first position, length and font size set; every other field keeps
// its default.
RecParDoc2 voce(double x, double y, double lung, int size = 10)
{
    RecParDoc2 v;
    v.x1 = x;
    v.y1 = y;
    v.Lung1 = lung;
    v.Size1 = size;
    return v;
}

// Enables both axes; a range whose axis is left off does not restrict on that axis.
IntervalloPosizioni intervallo(double daX, double aX, double daY, double aY)
{
    IntervalloPosizioni r;
    r.asseX = true;
    r.daX = daX;
    r.aX = aX;
    r.asseY = true;
    r.daY = daY;
    r.aY = aY;
    return r;
}

// A heading block at x 10-90, y 20-40; a total at x 150; a detail column; a frame.
LayoutPdp layoutProva()
{
    LayoutPdp l;
    l.LarghezzaFoglio = 210;
    l.AltezzaFoglio = 297;
    // Together these two values place the detail's first row, which the test below takes to be at
    // y 102.5.
    l.YInizioDettaglio = 100;
    l.PassoRighe = 5;
    l.ParTestata[0] = voce(10, 20, 60);
    l.ParTestata[1] = voce(10, 30, 40);
    // Only this item has a second position, so the tests can see that a transform touches both
    // positions.
    l.ParTestata[1].x2 = 60;
    l.ParTestata[1].y2 = 30;
    l.ParTestata[1].Lung2 = 30;
    // At y 60 it lies outside the y range 10-50 used below, so it checks that nothing outside the
    // range moves.
    l.ParTestata[2] = voce(10, 60, 120);  // below the block
    l.ParTotali[0] = voce(150, 30, 40);
    // The detail's y1 of 1 is an offset within a row, not a page coordinate.
    l.ParDettaglio[0] = voce(20, 1, 50, 9);
    // The last four numbers are the drawing's x span 5-95 and y span 15-45, as the translated
    // result below shows; the second drawing's x span reaches 205.
    l.Disegni[0] = {1, 0, 0, 1, 5, 95, 15, 45};
    l.Disegni[1] = {1, 0, 0, 1, 5, 205, 10, 290};
    return l;
}

TEST(ComandiEditorLayout, TraslaMovesExactlyWhatLiesWhollyInTheRange)
{
    LayoutPdp l = layoutProva();
    const LayoutPdp prima = l;
    Trasformazione t;
    t.dx = 10;
    t.dy = -2.5;
    // The x range 0-100 and y range 10-50 wholly hold ParTestata[0] and [1] (2 items) and
    // Disegni[0] (1 drawing). The total at x 150, the item at y 60 and the drawing reaching x 205
    // are left alone.
    const EsitoComando e = TrasformaPosizioni(l, intervallo(0, 100, 10, 50), t);
    EXPECT_EQ(e.voci, 2);
    EXPECT_EQ(e.disegni, 1);
    EXPECT_EQ(l.ParTestata[0].x1, 20);
    // 20 + (-2.5) = 17.5.
    EXPECT_EQ(l.ParTestata[0].y1, 17.5);
    EXPECT_EQ(l.ParTestata[1].x2, 70);  // both positions
    EXPECT_EQ(l.ParTestata[1].y2, 27.5);
    // A translation moves positions only; the length stays 60.
    EXPECT_EQ(l.ParTestata[0].Lung1, 60);
    EXPECT_EQ(l.Disegni[0], (RecDisegnoPdp{1, 0, 0, 1, 15, 105, 12.5, 42.5}));
    // Everything else as it was.
    EXPECT_EQ(l.ParTestata[2], prima.ParTestata[2]);
    EXPECT_EQ(l.ParTotali, prima.ParTotali);
    EXPECT_EQ(l.ParDettaglio, prima.ParDettaglio);
    EXPECT_EQ(l.Disegni[1], prima.Disegni[1]);
}

TEST(ComandiEditorLayout, AnAxisLeftOffDoesNotRestrictAndIsNotMoved)
{
    LayoutPdp l = layoutProva();
    // Only the X axis is on, so any y matches and dy is not applied: ParTotali[0] goes from x 150
    // to 145 and keeps y 30. It is the only item counted, since no other item lies wholly within x
    // 140-200.
    IntervalloPosizioni r;
    r.asseX = true;
    r.daX = 140;
    r.aX = 200;
    Trasformazione t;
    t.dx = -5;
    t.dy = 50;
    EXPECT_EQ(TrasformaPosizioni(l, r, t).voci, 1);
    EXPECT_EQ(l.ParTotali[0].x1, 145);
    EXPECT_EQ(l.ParTotali[0].y1, 30);
}

TEST(ComandiEditorLayout, RowItemsAreFoundOnTheFirstRowAndTheirOffsetsStay)
{
    LayoutPdp l = layoutProva();
    Trasformazione t;
    t.dx = 3;
    t.dy = 7;
    // The detail's first row is at 102.5.
    EXPECT_EQ(TrasformaPosizioni(l, intervallo(0, 100, 100, 105), t).voci, 1);
    EXPECT_EQ(l.ParDettaglio[0].x1, 23);
    EXPECT_EQ(l.ParDettaglio[0].y1, 1);
    EXPECT_EQ(TrasformaPosizioni(l, intervallo(0, 100, 0, 1.5), t).voci, 0);
}

TEST(ComandiEditorLayout, OneGridAloneCanBeChosen)
{
    LayoutPdp l = layoutProva();
    IntervalloPosizioni r = intervallo(0, 200, 0, 297);
    // With the whole sheet in range, tabella 4 restricts the command to one grid: only the total
    // moves (150 to 151), the heading stays at 10 and no drawing counts.
    r.tabella = 4;
    Trasformazione t;
    t.dx = 1;
    const EsitoComando e = TrasformaPosizioni(l, r, t);
    EXPECT_EQ(e.voci, 1);
    EXPECT_EQ(e.disegni, 0);
    EXPECT_EQ(l.ParTotali[0].x1, 151);
    EXPECT_EQ(l.ParTestata[0].x1, 10);
}

TEST(ComandiEditorLayout, RiduciBringsPositionsNearerTheRangesStart)
{
    LayoutPdp l = layoutProva();
    Trasformazione t;
    t.modo = ModoTrasforma::Riduci;
    t.percento = 50;
    IntervalloPosizioni r = intervallo(10, 100, 10, 50);
    (void)TrasformaPosizioni(l, r, t);
    EXPECT_EQ(l.ParTestata[1].x2, 35);
    EXPECT_EQ(l.ParTestata[1].Lung2, 15);
    EXPECT_EQ(l.ParTestata[1].y2, 20);
    EXPECT_EQ(l.ParTestata[0].x1, 10);
}

TEST(ComandiEditorLayout, AzzeraEmptiesThePositionsInTheRange)
{
    LayoutPdp l = layoutProva();
    // Barcode fields are set so the test can see that Azzera clears them too.
    l.ParTestata[0].hCodBar = 8;
    l.ParTestata[0].xCodBar = 15;
    l.ParTestata[0].yCodBar = 25;
    Trasformazione t;
    t.modo = ModoTrasforma::Azzera;
    // Items and drawings wholly in range are emptied: positions, length, barcode and text go to
    // zero or empty and the drawing to its default. The total at x 150 keeps its length of 40.
    const EsitoComando e = TrasformaPosizioni(l, intervallo(0, 100, 10, 50), t);
    EXPECT_EQ(e.voci, 2);
    EXPECT_EQ(l.ParTestata[0].Lung1, 0);
    EXPECT_EQ(l.ParTestata[0].x1, 0);
    EXPECT_EQ(l.ParTestata[0].hCodBar, 0);
    EXPECT_EQ(l.ParTestata[0].Cart1, QString());
    EXPECT_EQ(l.ParTestata[0].Size1, 10);  // the font stays for the next time
    EXPECT_EQ(l.Disegni[0], RecDisegnoPdp{});
    EXPECT_EQ(l.ParTotali[0].Lung1, 40);
}

TEST(ComandiEditorLayout, FontSizesChangeInWholePoints)
{
    struct Caso {
        int punti;
        double percento;
        bool aumenta;
        int atteso;
    };
    // Results are rounded to whole points: 8 × 1.2 = 9.6 gives 10, 9 × 1.2 = 10.8 gives 11, 7 ×
    // 1.05 = 7.35 stays 7. A 1-point font reduced by 90% stays 1, and 0 stays 0.
    for (const Caso& c : std::vector<Caso>{{10, 20, true, 12},
                                           {9, 20, true, 11},
                                           {8, 20, true, 10},  // 9.6
                                           {10, 20, false, 8},
                                           {1, 90, false, 1},
                                           {0, 50, true, 0},
                                           {7, 5, true, 7}}) {
        SCOPED_TRACE(c.punti);
        EXPECT_EQ(DimensioneVariata(c.punti, c.percento, c.aumenta), c.atteso);
    }
    LayoutPdp l = layoutProva();
    // No axis is on, so every position matches and tabella 3 alone chooses the detail grid: 9 ×
    // 1.2 = 10.8 gives 11, while the heading's 10 stays.
    IntervalloPosizioni r;
    r.tabella = 3;
    EXPECT_EQ(CambiaDimensioneCaratteri(l, r, 20, true).voci, 1);
    EXPECT_EQ(l.ParDettaglio[0].Size1, 11);
    EXPECT_EQ(l.ParTestata[0].Size1, 10);
}

TEST(ComandiEditorLayout, TheTransformGroupsTextsAndEnabling)
{
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Trasla).comando, u"Trasla"_s);
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Trasla).etichettaX, u"trasla la X di"_s);
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Trasla).etichettaY, u"trasla la Y di"_s);
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Riduci).comando, u"Riduci"_s);
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Riduci).etichettaX, u"riduci in % di"_s);
    // Riduci takes one percentage, so its Y label is empty; Azzera takes no amount, so it has no
    // labels.
    EXPECT_TRUE(TestiComandoTrasforma(ModoTrasforma::Riduci).etichettaY.isEmpty());
    EXPECT_EQ(TestiComandoTrasforma(ModoTrasforma::Azzera).comando, u"Azzera"_s);
    EXPECT_TRUE(TestiComandoTrasforma(ModoTrasforma::Azzera).etichettaX.isEmpty());
    // Azzera is enabled even with all three flags false, while Trasla and Riduci are enabled only
    // for the flag combinations shown here.
    EXPECT_FALSE(TrasformaAbilitata(ModoTrasforma::Trasla, false, false, true));
    EXPECT_FALSE(TrasformaAbilitata(ModoTrasforma::Riduci, false, true, false));
    EXPECT_TRUE(TrasformaAbilitata(ModoTrasforma::Riduci, false, true, true));
    EXPECT_TRUE(TrasformaAbilitata(ModoTrasforma::Azzera, false, false, false));
    EXPECT_EQ(TestoComandoCaratteri(true), u"Riduci"_s);
    EXPECT_EQ(TestoComandoCaratteri(false), u"Aumenta"_s);
    EXPECT_EQ(TestiComandoImporta(true).comando, u"Importa P"_s);
    EXPECT_EQ(TestiComandoImporta(true).suggerimento,
              u"Copia i dati da un altro file parametri contenuto nella cartella dei Moduli "
              u"Personalizzati"_s);
    EXPECT_EQ(TestiComandoImporta(false).comando, u"Importa"_s);
    EXPECT_EQ(TestiComandoImporta(false).suggerimento,
              u"Copia i dati da un altro file parametri"_s);
}

TEST(ComandiEditorLayout, StyleAndAlignmentNumbersRoundTrip)
{
    // The four style flags pack as bits: {true, false, true, false} gives 1 + 4 = 5, 15
    // round-trips all four, and 8 alone sets barrato.
    EXPECT_EQ(NumeroStile({true, false, true, false}), 5);
    EXPECT_EQ(NumeroStile(StileDaNumero(15)), 15);
    EXPECT_TRUE(StileDaNumero(8).barrato);
    // A caption adds 100 to the direction: {3, true} gives 103. An unknown number such as 7
    // decodes to direction 0.
    EXPECT_EQ(NumeroAllineamento({3, true}), 103);
    EXPECT_EQ(NumeroAllineamento({2, false}), 2);
    EXPECT_EQ(AllineamentoDaNumero(103).verso, 3);
    EXPECT_TRUE(AllineamentoDaNumero(103).didascalia);
    EXPECT_EQ(AllineamentoDaNumero(7).verso, 0);
}

TEST(ComandiEditorLayout, ChoosersAndCommandsFollowTheCell)
{
    EXPECT_EQ(SceltaColonna(1, 5), SceltaCella::Carattere);
    EXPECT_EQ(SceltaColonna(3, 15), SceltaCella::Stile);
    EXPECT_EQ(SceltaColonna(6, 17), SceltaCella::Colore);
    EXPECT_EQ(SceltaColonna(10, 9), SceltaCella::Allineamento);
    EXPECT_EQ(SceltaColonna(1, 7), SceltaCella::Nessuna);
    // The schema grid has its own column layout, so the same column numbers pick different
    // choosers there.
    EXPECT_EQ(SceltaColonna(GrigliaSchema, 2), SceltaCella::TipoDisegno);
    EXPECT_EQ(SceltaColonna(GrigliaSchema, 9), SceltaCella::Colore);
    EXPECT_EQ(SceltaColonna(GrigliaSchema, 5), SceltaCella::Nessuna);

    // Row commands stay off when the first or the third argument is 0.
    EXPECT_FALSE(ComandiAbilitati(0, 3, 1, false).righe);
    EXPECT_FALSE(ComandiAbilitati(3, 3, 0, false).righe);
    const ComandiGriglia testata = ComandiAbilitati(3, 8, 1, true);
    EXPECT_TRUE(testata.righe);
    EXPECT_TRUE(testata.attiva);
    EXPECT_TRUE(testata.voceSpenta);
    EXPECT_FALSE(testata.duplica);
    EXPECT_TRUE(testata.scelta);
    EXPECT_TRUE(ComandiAbilitati(3, 3, 6, false).duplica);
    const ComandiGriglia schema = ComandiAbilitati(3, 3, GrigliaSchema, false);
    EXPECT_FALSE(schema.attiva);
    EXPECT_TRUE(schema.duplica);
    // Whether the schema grid allows duplicating depends on the second argument: 3 allows it, 7
    // does not.
    EXPECT_FALSE(ComandiAbilitati(3, 7, GrigliaSchema, false).duplica);
}

TEST(ComandiEditorLayout, ClipboardRowsKeepTheirKind)
{
    RigheAppunti r;
    QStringList celle;
    // Cells hold "1" to the last column number, so cell index 24 holds "25".
    for (int c = 1; c < ColonneGrigliaVoci; ++c)
        celle << QString::number(c);
    // A tab or newline inside a cell would split cells or rows; reading back shows each turned
    // into a space.
    celle[0] = u"tab\tin\nthe name"_s;
    r.righe = {celle, celle};
    const RigheAppunti letto = RigheDaTesto(TestoRigheAppunti(r));
    ASSERT_EQ(letto.righe.size(), 2u);
    EXPECT_FALSE(letto.disegni);
    EXPECT_EQ(letto.righe[1][24], u"25"_s);
    EXPECT_EQ(letto.righe[0][0], u"tab in the name"_s);
    // Item rows may be pasted into an item grid but not into the schema grid.
    EXPECT_TRUE(IncollaAmmesso(letto, 6));
    EXPECT_FALSE(IncollaAmmesso(letto, GrigliaSchema));

    // Rows from a spreadsheet: their cell count tells the kind.
    const RigheAppunti disegni = RigheDaTesto(u"Riquadro\t1-Rettangolo\t1\t2\t3\t4\t\t1\t\r\n"_s);
    ASSERT_EQ(disegni.righe.size(), 1u);
    EXPECT_TRUE(disegni.disegni);
    EXPECT_TRUE(IncollaAmmesso(disegni, GrigliaSchema));
    EXPECT_TRUE(RigheDaTesto(u"any text"_s).righe.empty());
    EXPECT_TRUE(RigheDaTesto(QString()).righe.empty());
}

TEST(ComandiEditorLayout, TheFirstFreeRowAfterTheOneGiven)
{
    // Builds a row of empty cells with the text in column 1 and the length in column 2.
    auto riga = [](const QString& testo, const QString& lung) {
        QStringList c(ColonneGrigliaVoci);
        c[1] = testo;
        c[2] = lung;
        return c;
    };
    const std::vector<QStringList> righe{riga(u"A"_s, u"10"_s), riga(u"B"_s, u""_s),
                                         riga(u""_s, u"5"_s), riga(u""_s, u"0"_s)};
    // The same rows give 4 or 2 depending on the third argument, and a search starting from 4
    // gives 0.
    EXPECT_EQ(PrimaRigaLibera(righe, false, true, 1), 4);
    EXPECT_EQ(PrimaRigaLibera(righe, false, false, 1), 2);
    EXPECT_EQ(PrimaRigaLibera(righe, false, true, 4), 0);
}

TEST(ComandiEditorLayout, ImportTakesTheTablesAndKeepsTheSheet)
{
    LayoutPdp l;
    l.LarghezzaFoglio = 200;
    l.TitoloModulo = u"Mio"_s;
    const LayoutPdp s = layoutProva();
    LayoutPdp altro = s;
    altro.TestiCostanti[4] = u"Grazie"_s;
    altro.NoteDisegni[0] = u"Cornice"_s;
    // Tables, drawings, constant texts and drawing notes come from the other layout, while the
    // sheet width and the title stay those of the target.
    ImportaVoci(l, altro);
    EXPECT_EQ(l.LarghezzaFoglio, 200);
    EXPECT_EQ(l.TitoloModulo, u"Mio"_s);
    EXPECT_EQ(l.ParTestata, s.ParTestata);
    EXPECT_EQ(l.Disegni, s.Disegni);
    EXPECT_EQ(l.TestiCostanti[4], u"Grazie"_s);
    EXPECT_EQ(l.NoteDisegni[0], u"Cornice"_s);
}

// Issue 100: the tabs took the window divided by their real number (14), so a window of
// 1069 gave 75 a tab and natural, uneven tabs; a thirteenth of it gives 81.
TEST(ComandiEditorLayout, Issue100_TabsTakeAThirteenthOfTheWindowWhateverTheirNumber)
{
    const std::vector<int> testi{60, 45, 90, 55, 40, 48, 55, 50, 35, 50, 65, 55, 40, 65};
    std::vector<int> naturali;
    // Each tab's natural width is its caption width plus 24.
    for (int t : testi)
        naturali.push_back(t + 24);
    struct Caso {
        int client;
        int barra;
        int quota;  // 0: automatic
    };
    const Caso casi[] = {
        {1000, 980, 0},    // 1000 / 13 - 1 = 75, not above 75
        {1000, 1200, 0},   // automatic with room for the natural tabs
        {1052, 1032, 79},  // 80 a thirteenth (1052 / 14 - 1 would be 74)
        {1069, 1049, 81}, {1100, 1080, 83}, {1300, 1280, 99},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.client);
        SCOPED_TRACE(c.barra);
        // Each case runs with all 14 tabs and with the first 7, because the fixed share depends on
        // the window, not on the number of tabs.
        for (const std::size_t n : {testi.size(), std::size_t(7)}) {
            SCOPED_TRACE(n);
            const std::vector<int> nat(naturali.begin(), naturali.begin() + long(n));
            const std::vector<int> tes(testi.begin(), testi.begin() + long(n));
            const std::vector<int> l = LarghezzeSchede(c.client, c.barra, nat, tes);
            ASSERT_EQ(l.size(), n);
            int somma = 0;
            for (std::size_t i = 0; i < n; ++i) {
                SCOPED_TRACE(i);
                somma += l[i];
                // With a fixed share, each tab gets max(share, natural): at 1069 the third tab
                // keeps its natural 90 + 24 = 114 against a share of 81.
                if (c.quota > 0)
                    // A caption wider than the share keeps what it needs ("114" of the third).
                    EXPECT_EQ(l[i], std::max(c.quota, nat[i]));
                else
                    EXPECT_GE(l[i], tes[i] + 8) << "no caption is cut";
            }
            // In automatic mode, tabs that fit the bar at natural width come back unchanged;
            // otherwise the total must stay within the bar while each tab is still at least its
            // caption plus 8.
            if (c.quota == 0 && std::accumulate(nat.begin(), nat.end(), 0) <= c.barra) {
                EXPECT_EQ(l, nat) << "room for the natural tabs: as they are";
            } else if (c.quota == 0) {
                EXPECT_LE(somma, c.barra) << "each its caption and a share of what is left";
            }
        }
    }
}

}  // namespace
