// The layout editor's grids, extents, hit test, twin path and the files it writes.

#include "base/presenter.h"
#include "docprint/editor_layout.h"
#include "docprint/print_layout.h"
#include "docprint/valori_layout.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// An item with every field set to a value other than its default, so a round trip through the grid
// cells tests each column.
RecParDoc2 voceCompleta()
{
    RecParDoc2 v;
    v.Lung1 = 40.5;
    v.x1 = 12.25;
    v.y1 = 30;
    v.Cart1 = u"Arial"_s;
    v.Styl1t = 1;
    v.Size1 = 10;
    v.Colr1 = 255;
    v.Alln1 = 103;
    v.Lung2 = 20;
    v.x2 = 100;
    v.y2 = 31.5;
    v.Cart2 = u"Courier New"_s;
    v.Styl2t = 2;
    v.Size2 = 8;
    v.Colr2 = 65280;
    v.Alln2 = 2;
    v.hCodBar = 10;
    v.xCodBar = 5;
    v.yCodBar = 250;
    v.sCodBar = 0.33;
    v.DisCodBarOk = true;
    v.Prefisso = u"N. [TS9]"_s;
    v.Suffisso = u" €"_s;
    return v;
}

// The grid row of an item: columns from 2 on come from CellaVoce, and columns 0 and 1 stay empty.
std::array<QString, ColonneGrigliaVoci> celleDi(const RecParDoc2& v)
{
    std::array<QString, ColonneGrigliaVoci> c;
    for (int i = 2; i < ColonneGrigliaVoci; ++i)
        c[std::size_t(i)] = CellaVoce(v, i);
    return c;
}

// An item with only its first field placed: x, y, length and font size.
RecParDoc2 voce(double x, double y, double lung, int size)
{
    RecParDoc2 v;
    v.x1 = x;
    v.y1 = y;
    v.Lung1 = lung;
    v.Size1 = size;
    return v;
}

// Resets state and installs a recording presenter, which is removed after each test so no test
// keeps a pointer to a destroyed presenter.
class EditorLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_presenter);
    }
    void TearDown() override { base::setPresenter(nullptr); }

    base::RecordingPresenter m_presenter;
};

TEST_F(EditorLayoutTest, AnItemShownInItsRowReadsBackTheSame)
{
    const RecParDoc2 v = voceCompleta();
    const auto c = celleDi(v);
    // Decimal numbers use a comma: 40.5 shows as 40,5.
    EXPECT_EQ(c[2], u"40,5"_s);
    // Column 10 shows a space when the item is on and S when it is off. Column 23 shows S for the
    // barcode switch.
    EXPECT_EQ(c[10], u" "_s);
    EXPECT_EQ(c[23], u"S"_s);
    EXPECT_EQ(c[6], u"1"_s);
    RecParDoc2 letta;
    bool errati = false;
    VoceDaRiga(letta, c, errati);
    EXPECT_FALSE(errati);
    // Every field read back equals the one shown.
    EXPECT_EQ(letta, v);

    // Zero integers are empty cells; a switched-off item shows "S".
    RecParDoc2 spenta;
    spenta.DisParamOk = true;
    EXPECT_EQ(CellaVoce(spenta, 7), QString());
    EXPECT_EQ(CellaVoce(spenta, 10), u"S"_s);
}

TEST_F(EditorLayoutTest, AnUnreadableNumberRaisesTheFlagAndReadsAsZero)
{
    auto c = celleDi(voceCompleta());
    // Column 3 holds x1.
    c[3] = u"dodici"_s;
    RecParDoc2 letta;
    bool errati = false;
    VoceDaRiga(letta, c, errati);
    EXPECT_TRUE(errati);
    // The bad cell reads as 0 and raises the flag. The other columns still read, so Lung1 keeps
    // 40.5.
    EXPECT_EQ(letta.x1, 0);
    EXPECT_EQ(letta.Lung1, 40.5);
}

TEST_F(EditorLayoutTest, DrawingRowsReadBackTheSame)
{
    LayoutPdp l;
    // Drawing row 5 is stored at index 4, since rows count from 1.
    l.Disegni[4] = {5, 255, 65535, 2, 10.5, 200, 20, 60};
    l.NoteDisegni[4] = u"Riquadro totali"_s;
    EXPECT_EQ(CellaDisegno(l, 5, 0), u"5"_s);
    // Column 2 shows the name of the drawing type, not its number.
    EXPECT_EQ(CellaDisegno(l, 5, 2), NomeTipoDisegno(5));
    std::array<QString, ColonneGrigliaDisegni> c;
    for (int i = 0; i < ColonneGrigliaDisegni; ++i)
        c[std::size_t(i)] = CellaDisegno(l, 5, i);
    LayoutPdp letto;
    bool errati = false;
    // Reading all columns of row 5 back restores both the drawing and its note.
    DisegnoDaRiga(letto, 5, c, errati);
    EXPECT_FALSE(errati);
    EXPECT_EQ(letto.Disegni[4], l.Disegni[4]);
    EXPECT_EQ(letto.NoteDisegni[4], l.NoteDisegni[4]);
}

TEST_F(EditorLayoutTest, GridTitlesRowsAndNumbers)
{
    struct Caso {
        int tipo;
        int righe;
        const char16_t* y1;
        const char16_t* pagina;
    };
    for (const Caso& k : {Caso{1, 151, u"Y1", u"Testata"}, Caso{2, 34, u"Y1", u"Dati Aggiuntivi"},
                          Caso{3, 151, u"S1", u"Dettaglio"}, Caso{4, 151, u"Y1", u"Totali "},
                          Caso{5, 241, u"Y1", u"Clienti "}, Caso{6, 241, u"Y1", u"Costanti "},
                          Caso{8, 91, u"S1", u"Nomi "}, Caso{9, 241, u"S1", u"Articoli "},
                          Caso{10, 241, u"Y1", u"Elettronico"}}) {
        SCOPED_TRACE(k.tipo);
        // The row count includes the heading row, so the table behind each grid holds one entry
        // fewer.
        EXPECT_EQ(RigheGriglia(k.tipo), k.righe);
        const QStringList t = RigaTitoliGriglia(k.tipo);
        ASSERT_EQ(t.size(), ColonneGrigliaVoci);
        // Column 4 is headed S1 in the detail, name and article grids, and Y1 elsewhere.
        EXPECT_EQ(t[4], QString::fromUtf16(k.y1));
        EXPECT_EQ(t[25], u"Suffisso"_s);
        EXPECT_EQ(PaginaGriglia(k.tipo, true), QString::fromUtf16(k.pagina));
        EXPECT_EQ(int(TabellaGriglia(LayoutPdp{}, k.tipo).size()), k.righe - 1);
    }
    // The second argument makes grid 5 read Clienti or Fornitori.
    EXPECT_EQ(PaginaGriglia(5, false), u"Fornitori"_s);
    // The schema grid has its own set of columns.
    EXPECT_EQ(RigaTitoliGriglia(GrigliaSchema).size(), ColonneGrigliaDisegni);
    EXPECT_EQ(RigaTitoliGriglia(GrigliaSchema)[9], u"Col.Sfondo."_s);
    EXPECT_EQ(NumeroRigaGriglia(6, 210), u"210"_s);
    // Grid 6 marks rows past 210 with a star; grid 9 does not at the same row.
    EXPECT_EQ(NumeroRigaGriglia(6, 211), u"*211"_s);
    EXPECT_EQ(NumeroRigaGriglia(9, 211), u"211"_s);
}

TEST_F(EditorLayoutTest, DefaultNamesOfTheAdditionalData)
{
    const std::vector<std::pair<int, QString>> casi{
        {1, u"Pagamento"_s},   {12, u"N. colli"_s},         {17, u"Codice IBAN"_s}, {18, QString()},
        {27, u"Codice ..."_s}, {30, u"Modulo di stampa"_s}, {31, QString()},        {0, QString()}};
    // Numbers 18, 31 and 0 have no default name.
    for (const auto& [n, nome] : casi)
        EXPECT_EQ(NomeDatoAggDefault(n), nome) << n;
    // The label joins the number and its default name with a dash.
    EXPECT_EQ(EtichettaDatoAgg(2), u"2 - Banca/Annotazioni"_s);
}

TEST_F(EditorLayoutTest, ExtentsOfASchemaWithEveryItemSwitchedOffAreTheSheetAndZero)
{
    LayoutPdp l;
    l.LarghezzaFoglio = 210;
    l.AltezzaFoglio = 297;
    RecParDoc2 v = voce(20, 40, 50, 10);
    v.DisParamOk = true;
    l.ParTestata[0] = v;
    l.ParTotali[3] = v;
    // Switched-off items are skipped, so the extents keep their starting values: the minimum at
    // the sheet size and the maximum at 0.
    const EstensioniSchema e = CalcolaEstensioni(l);
    EXPECT_EQ(e.minX, 210);
    EXPECT_EQ(e.maxX, 0);
    EXPECT_EQ(e.minY, 297);
    EXPECT_EQ(e.maxY, 0);
}

TEST_F(EditorLayoutTest, ExtentsCoverItemsAndDrawnShapes)
{
    LayoutPdp l;
    l.LarghezzaFoglio = 210;
    l.AltezzaFoglio = 297;
    l.ParTestata[0] = voce(20, 40, 50, 10);
    RecParDoc2 due = voce(0, 0, 0, 0);
    due.x2 = 150;
    due.y2 = 250;
    due.Lung2 = 45.5;
    l.ParArticoli[7] = due;
    l.Disegni[0] = {1, 0, 0, 1, 8, 100, 12, 260};
    l.Disegni[1] = {1, 0, 0, 0, 1, 300, 1, 290};  // no pen: not drawn
    // The item spans x 20 to 70, and the second field of ParArticoli[7] ends at 150 + 45.5 =
    // 195.5. The rectangle spans x 8 to 100 and y 12 to 260, giving the minima and the y maximum.
    // The drawing without a pen would reach 300 and 290 but is left out.
    const EstensioniSchema e = CalcolaEstensioni(l);
    EXPECT_EQ(e.minX, 8);
    EXPECT_EQ(e.maxX, 195.5);
    EXPECT_EQ(e.minY, 12);
    EXPECT_EQ(e.maxY, 260);
    // Item 13 of the header holds the position of the Segue text, shown in the third line.
    l.ParTestata[13] = voce(80, 270.5, 40, 8);
    const std::array<QString, 3> t = TestiEstensioni(l, e);
    EXPECT_EQ(t[0], u"Dimensioni Schema: - Orizzontali Min 8   Max 195,5"_s);
    EXPECT_EQ(t[1], u"- Verticali Min 12   Max 260"_s);
    EXPECT_EQ(t[2], u"Posizione scritta \"Segue\" x1=80  y1=270,5"_s);
}

TEST_F(EditorLayoutTest, APointOnAnItemsEdgesSelectsIt)
{
    const RecParDoc2 v = voce(20, 40, 50, 10);  // half height 2 mm
    struct Caso {
        double x, y;
        bool dentro;
    };
    // The box runs from x 20 to 20 + 50 = 70 and from y 38 to 42, edges included. A point 0.01 mm
    // past any edge misses.
    for (const Caso& k :
         {Caso{20, 40, true}, Caso{70, 40, true}, Caso{70.01, 40, false}, Caso{45, 42, true},
          Caso{45, 38, true}, Caso{45, 42.01, false}, Caso{19.99, 40, false}}) {
        EXPECT_EQ(VoceNelPunto(v, k.x, k.y), k.dentro) << k.x << " " << k.y;
    }
    RecParDoc2 spenta = v;
    spenta.DisParamOk = true;
    // A switched-off item is never hit.
    EXPECT_FALSE(VoceNelPunto(spenta, 45, 40));
    RecParDoc2 codice = v;
    codice.xCodBar = 100;
    codice.yCodBar = 200;
    codice.hCodBar = 15;
    // The barcode area is hit too. Starting at x 100 and y 200 with height 15, it reaches y 215;
    // in x it reaches 130 but not 130.5.
    EXPECT_TRUE(VoceNelPunto(codice, 130, 215));
    EXPECT_FALSE(VoceNelPunto(codice, 130.5, 215));
}

TEST_F(EditorLayoutTest, TheFirstItemUnderThePointIsFoundInTheGridsOrder)
{
    LayoutPdp l;
    l.YInizioDettaglio = 100;
    l.PassoRighe = 6;
    // Two items at the same spot, one in the totals and one in the header.
    l.ParTotali[4] = voce(10, 20, 30, 10);
    l.ParTestata[9] = voce(10, 20, 30, 10);
    l.ParDettaglio[1] = voce(50, 0, 60, 10);          // drawn on the first row, y 103
    l.Disegni[2] = {2, 0, 0, 1, 150, 190, 250, 250};  // a line
    l.Disegni[3] = {1, 0, 0, 1, 150, 190, 10, 60};    // a rectangle

    struct Caso {
        double x, y;
        int tipo, riga;
    };
    // The header item is found before the totals item at (15, 20). Drawings report tipo 7, and the
    // line is still hit 0.8 mm off it. The rectangle is hit only near its edges, so (170, 35)
    // inside it finds nothing while (150.5, 35) by its left side does.
    for (const Caso& k :
         {Caso{15, 20, 1, 10}, Caso{55, 103, 3, 2}, Caso{55, 20, 0, 0}, Caso{170, 250.8, 7, 3},
          Caso{170, 11, 7, 4}, Caso{170, 35, 0, 0}, Caso{150.5, 35, 7, 4}, Caso{0, 20, 0, 0}}) {
        // tipo is the grid found and riga is the index plus 1; 0, 0 means nothing was found.
        const VoceTrovata v = TrovaVoceNelPunto(l, k.x, k.y);
        EXPECT_EQ(v.tipo, k.tipo) << k.x << " " << k.y;
        EXPECT_EQ(v.riga, k.riga) << k.x << " " << k.y;
    }
}

TEST_F(EditorLayoutTest, TheTwinPdfLayoutIsTheNamePlusPdfUnlessTheNameEndsInIt)
{
    const PercorsiEditor a = PercorsiLayoutEditor(u"/p/"_s, u"Fattura"_s, u"Pdp"_s);
    // Folder, name and extension are joined as given, and the twin adds _Pdf before the extension.
    EXPECT_EQ(a.layout, u"/p/Fattura.Pdp"_s);
    EXPECT_EQ(a.gemelloPdf, u"/p/Fattura_Pdf.Pdp"_s);
    const PercorsiEditor b = PercorsiLayoutEditor(u"/p/"_s, u"Fattura_pdf"_s, u"Pdp"_s);
    // A name already ending in _pdf is its own twin.
    EXPECT_EQ(b.gemelloPdf, b.layout);
}

TEST_F(EditorLayoutTest, KeyTableAndAuxiliaryListFiles)
{
    TagPersonalizzati tag;
    AggiungiTagCH(tag, u"10"_s, u"cassa pl"_s);
    AggiungiTagCH(tag, u"2"_s, u"Bancale"_s);
    // The tags become [CH1] and [CH2] with their texts in upper case.
    EXPECT_EQ(RigheTabellaKey(tag),
              (QStringList{u"[CH1]"_s, u"CASSA PL"_s, u"[CH2]"_s, u"BANCALE"_s}));
    // An empty set of tags gives no lines.
    EXPECT_TRUE(RigheTabellaKey(TagPersonalizzati{}).isEmpty());
    // Names are matched to tags by position. A tag without a name keeps the separator with nothing
    // after it.
    EXPECT_EQ(RigheComboAusiliario({u"[TS1]"_s, u"[TS2]"_s}, {u"Numero"_s}),
              (QStringList{u"[TS1]  -  Numero"_s, u"[TS2]  -  "_s}));

    QTemporaryDir dir;
    const QString file = dir.path() + u"/Key_PdP.tab"_s;
    ASSERT_TRUE(ScriviTabellaKey(file, tag).ok);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends with CRLF, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("[CH1]\r\nCASSA PL\r\n[CH2]\r\nBANCALE\r\n"));

    // A file that cannot be written says so.
    EXPECT_FALSE(SalvaComboAusiliario(dir.path() + u"/manca/ComboBox1_Aus.txt"_s, {u"a"_s}, {}));
    // The failure is also reported, and the last message names the file.
    ASSERT_FALSE(m_presenter.texts().isEmpty());
    EXPECT_TRUE(m_presenter.texts().back().contains(u"ComboBox1_Aus.txt"_s));
}

TEST_F(EditorLayoutTest, PageSizeOfOneCopyFollowsTheDoubleSwitches)
{
    LayoutPdp l;
    l.LarghezzaFoglio = 210;
    StatoStampaLayout s;
    s.AltezzaPagina = 1000;
    s.MetaAltezza = 500;
    s.MetaLarghezza = 105;
    // With both switches off, the full page height and the sheet width are used.
    EXPECT_EQ(AltezzaPaginaStampa(l, s), 1000);
    EXPECT_EQ(LarghezzaPaginaStampa(l, s), 210);
    l.StampaDoppiaVertOk = true;
    l.StampaDoppiaOrizOk = true;
    // With the double switches on, one copy uses the half height and half width from the print
    // state.
    EXPECT_EQ(AltezzaPaginaStampa(l, s), 500);
    EXPECT_EQ(LarghezzaPaginaStampa(l, s), 105);
}

TEST_F(EditorLayoutTest, CommandTextsFollowTheirBoxes)
{
    // With the first argument true the copy command reads as cut.
    EXPECT_EQ(TestiComandiAppunti(true).copia, u"Taglia riga"_s);
    EXPECT_EQ(TestiComandiAppunti(false).aggiungi, u"Aggiungi riga in appunti"_s);
    EXPECT_EQ(SuggerimentoFonteImmagine(0, u"Cliente"_s, true),
              u"Stampa il file immagine specificato in \"Nome\""_s);
    EXPECT_EQ(SuggerimentoFonteImmagine(3, u"Cliente"_s, true),
              u"Consente di stampare la foto associata all'anagrafica del Cliente"_s);
    // Source 3 gives its hint only when the third argument is true.
    EXPECT_EQ(SuggerimentoFonteImmagine(3, u"Cliente"_s, false), QString());
}

}  // namespace
