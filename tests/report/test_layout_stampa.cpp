/*
 * Tests the grid print pipeline: the totals row, the print grid built from a caller's grid, text
 * tags, column boundaries, page geometry and the drawing of pages. Most tests fill a
 * StatoStampaGriglia through the fixture's griglia helper and call PreparaGrigliaStampa, which
 * changes the caller's grid in place (adding, summing and emptying the totals row) and returns the
 * GrigliaStampa to print. LayoutTabella then draws that grid on a DispositivoTabella. Here the
 * device is DispositivoProva, which records every text, line and rectangle with the font and pen
 * of that moment. The preview needs two drawing passes sharing one PagineStampa: a counting pass,
 * then the real one.
 */
#include "report/anteprima.h"
#include "report/layout_stampa.h"
#include "report/tabelle_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::DispositivoTabella;
using report::GrigliaStampa;
using report::GrigliaTesti;
using report::InsiemeColonne;
using report::LayoutTabella;
using report::PagineStampa;
using report::StatoStampaGriglia;

namespace {

// A device with plain metrics: a character is as wide as the font's points and a line twice
// as high. It records what is drawn with the font state of the moment.
class DispositivoProva : public DispositivoTabella {
public:
    // One drawn text with the font state current when it was drawn; pagina is the count of
    // nuovaPagina calls so far, so texts on the first page carry 0.
    struct Testo {
        QString testo;
        int x, top;
        QString nome;
        int punti, stile;
        quint32 colore;
        int pagina;
    };

    // The type defaults to Anteprima; the tests pass Stampante, Pdf or ContaPagine where the
    // layout behaves differently by device type.
    explicit DispositivoProva(Tipo t = Tipo::Anteprima) : m_tipo(t) {}
    Tipo tipo() const override { return m_tipo; }
    // Ten units per millimetre: every expected coordinate in these tests, such as 1 mm giving 10
    // units, rests on this scale.
    QSize dimensioni(int w, int h) override { return {w * 10, h * 10}; }
    // Counters only; the tests check how many times a print was started, broken into pages, ended
    // or cancelled.
    void inizia() override { ++avvii; }
    void nuovaPagina() override { ++pagine; }
    void termina() override { ++terminati; }
    void annulla() override { ++annullati; }
    // Goes through the four single setters, so each later testo records name, size, style and
    // colour together.
    void carattere(const report::CarattereStampa& c, int punti) override
    {
        nome(c.nome);
        dimensione(punti);
        stile(c.stile);
        colore(c.colore);
    }
    void stile(int s) override { m_stile = s; }
    void dimensione(int p) override { m_punti = p; }
    void colore(quint32 c) override { m_colore = c; }
    void nome(const QString& n) override { m_nome = n; }
    // A text's width is its length times the current points: 20 characters at 10 points measure
    // 200 units.
    int larghezzaTesto(const QString& t) override { return int(t.size()) * m_punti; }
    int altezzaTesto(const QString&) override { return 2 * m_punti; }
    void testo(int x, int top, const QRect&, const QString& t) override
    {
        // pagine is stored as the page, so a text drawn after one page break records 1.
        testi.push_back({t, x, top, m_nome, m_punti, m_stile, m_colore, pagine});
    }
    void colorePenna(quint32 c) override { m_penna = c; }
    void linea(QPoint a, QPoint b) override
    {
        linee.push_back({a, b});
        // penne grows together with linee, so penne[i] is the pen of linee[i].
        penne.push_back(m_penna);
    }
    void rettangolo(int x1, int y1, int x2, int y2) override
    {
        rettangoli.push_back(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    }
    // Whatever file is named, the logo is 200 by 100 pixels; the logo size expectations derive
    // from this.
    QSize caricaLogo(const QString&) override { return {200, 100}; }
    void disegnaLogo(const QRect& r) override { logo = r; }
    void liberaLogo() override {}

    std::vector<Testo> testi;
    std::vector<std::pair<QPoint, QPoint>> linee;
    std::vector<quint32> penne;  // the pen of each line
    std::vector<QRect> rettangoli;
    QRect logo;
    // pagine counts page breaks, not pages: a two-page print leaves it at 1.
    int pagine = 0, avvii = 0, terminati = 0, annullati = 0;

private:
    Tipo m_tipo;
    QString m_nome;
    // m_punti is 8 until a size is set, so widths measured before any font are nonzero.
    int m_punti = 8, m_stile = 0;
    quint32 m_colore = 0;
    quint32 m_penna = 0;
};

class LayoutStampa : public tabelletest::TabelleTest {
protected:
    // Each test starts from an empty state with the title "Saldi", which the layout prints
    // letter-spaced as "S a l d i", and a 10-point Arial table font.
    void SetUp() override
    {
        TabelleTest::SetUp();
        s = StatoStampaGriglia();
        s.finestra.titolo = u"Saldi"_s;
        s.finestra.carattereTabella = {u"Arial"_s, 0, 10, 0};
    }

    // A caller's grid of righe rows and three columns: text, number, number.
    void griglia(int righe)
    {
        report::GrigliaTesti& g = s.finestra.grigliaLavoro;
        // Builds righe + 2 rows: row 0 holds each column's index, row 1 the headings, rows 2 on
        // the data, so griglia(3) fills rows 0 to 4.
        g = report::GrigliaTesti(3, righe + 2, 2, 1);
        g.setRow(0, {u"0"_s, u"1"_s, u"2"_s});
        g.setRow(1, {u"Conto"_s, u"Dare"_s, u"Avere"_s});
        // Data row r goes to grid row r + 1 with fixed amounts, so sums are known ahead: three
        // rows give 3.001,50 and 6.
        for (int r = 1; r <= righe; ++r)
            g.setRow(r + 1, {u"Riga "_s + QString::number(r), u"1.000,50"_s, u"2"_s});
        s.finestra.larghezzeColonne = {100, 60, 60};
        // ultimaRiga counts data rows, not grid rows: griglia(3) sets 3 though the last data row
        // is grid row 4.
        s.chiamata.ultimaRiga = righe;
        s.chiamata.colonne = u"SSS"_s;
        s.finestra.colonneStampate = u"SSS"_s;
        s.finestra.interlineaTesto = u"1,5"_s;
    }

    // The preview's two passes, as a run makes them: count, then draw.
    bool anteprima(DispositivoProva& d, PagineStampa& p)
    {
        // One print grid serves both passes; the counting device is thrown away after it has
        // advanced p.pagina to the last page.
        GrigliaStampa g = report::PreparaGrigliaStampa(s);
        DispositivoProva conta(DispositivoTabella::Tipo::ContaPagine);
        (void)LayoutTabella(s, g, conta, p).DisegnaTabella();
        // The counted last page becomes the total and numbering restarts at 1, so the drawing pass
        // writes "Pag. 1/2" rather than the number alone.
        p.totale = p.pagina;
        p.pagina = 1;
        return LayoutTabella(s, g, d, p).DisegnaTabella();
    }

    QStringList titoli(const DispositivoProva& d) const
    {
        // Collects the spaced title lines, one per page, with their page text appended.
        QStringList t;
        for (const auto& x : d.testi)
            if (x.testo.startsWith(u"S a l d i"_s))
                t.append(x.testo);
        return t;
    }

    StatoStampaGriglia s;
};

TEST_F(LayoutStampa, TotalsRowIsAddedOnceSummedAndRemovedByTheNextRun)
{
    griglia(3);
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"NSS"_s;
    s.finestra.arrotondamenti = {0, 10, 0};
    s.finestra.colonnaDidascalia = 1;
    base::impostazioni().SeparatoreMigliaia = 0;
    // The second run must take away the first run's totals row before summing; otherwise column 1
    // would come to 6.003,00 instead of 3.001,50.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        (void)report::PreparaGrigliaStampa(s);
        const report::GrigliaTesti& g = s.finestra.grigliaLavoro;
        // Three data rows plus the totals row give 4, and the grid grows from 5 rows to 6, the
        // totals in row 5.
        EXPECT_EQ(s.chiamata.ultimaRiga, 4);
        ASSERT_EQ(g.rowCount(), 6);
        // Column 0 of the totals row holds the "#" marker by which later runs recognise it.
        EXPECT_EQ(g.cell(0, 5), u"#"_s);
        // A total in the caption's column replaces the caption.
        EXPECT_EQ(g.cell(1, 5), u"3.001,50"_s);
        // Column 2 sums 2 + 2 + 2.
        EXPECT_EQ(g.cell(2, 5), u"6"_s);
    }
    s.finestra.stampaTotali = false;
    (void)report::PreparaGrigliaStampa(s);
    // With totals off the count drops back to the three data rows and row 5 keeps only its row
    // number.
    EXPECT_EQ(s.chiamata.ultimaRiga, 3);
    EXPECT_EQ(s.finestra.grigliaLavoro.rowTexts(5), QStringList({u"5"_s, u""_s, u""_s}));
}

TEST_F(LayoutStampa, TotalsNeedTwoRowsAndACallerTotalsRowIsEmptied)
{
    // With one data row no totals row is added: the count stays 1 and the grid keeps its 3 rows.
    griglia(1);
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"NSS"_s;
    (void)report::PreparaGrigliaStampa(s);
    EXPECT_EQ(s.chiamata.ultimaRiga, 1);
    EXPECT_EQ(s.finestra.grigliaLavoro.rowCount(), 3);

    griglia(3);
    s.finestra.stampaTotali = false;
    // A "#" in column 0 of the caller's last data row (grid row 4) marks it as the caller's own
    // totals row; preparing empties it and the data count goes from 3 to 2.
    s.finestra.grigliaLavoro.setCell(0, 4, u"# tot"_s);
    (void)report::PreparaGrigliaStampa(s);
    EXPECT_EQ(s.chiamata.ultimaRiga, 2);
    EXPECT_EQ(s.finestra.grigliaLavoro.rowTexts(4), QStringList({u"4"_s, u""_s, u""_s}));
}

TEST_F(LayoutStampa, PrintGridTakesPrintedColumnsWithTagsAndAlignments)
{
    griglia(2);
    // "SNS" prints caller columns 0 and 2, so the print grid has two columns.
    s.chiamata.colonne = u"SNS"_s;
    s.finestra.colonneStampate = u"SNS"_s;
    s.finestra.colonneGrassetto = u"NNS"_s;
    s.finestra.colonneRosso = u"SNN"_s;
    s.chiamata.sinistra = {0};
    // The bold and red masks are set on the window; ParametriDaFinestra must succeed before
    // preparing, and the tags below show those masks in effect.
    ASSERT_TRUE(report::ParametriDaFinestra(s.finestra, s.impostazioni, s.chiamata));
    const GrigliaStampa g = report::PreparaGrigliaStampa(s);
    ASSERT_EQ(g.colonne(), 2);
    // Print row 0 is the heading row: the column-index row is left out, and print column 1 is
    // caller column 2.
    EXPECT_EQ(g.celle.cell(0, 0), u"<ColRed>Conto"_s);
    EXPECT_EQ(g.celle.cell(1, 0), u"<Bold>Avere"_s);
    // Print row 2 is the second data row, whose last cell is "2".
    EXPECT_EQ(g.celle.cell(1, 2), u"<Bold>2"_s);
    EXPECT_EQ(g.larghezze, (std::vector<int>{100, 60}));
    // Without extended alignment a non-empty left set puts its columns left and every other
    // printed column right.
    EXPECT_EQ(g.allineamenti, (std::vector<int>{0, 1}));

    s.chiamata.allineamentoEsteso = true;
    s.chiamata.destra = {2};
    s.chiamata.centrate = {0};
    // Column 0 is in both the left and the centred set and comes out centred (2); column 2, in the
    // right set, comes out right (1).
    EXPECT_EQ(report::PreparaGrigliaStampa(s).allineamenti, (std::vector<int>{2, 1}));
}

// The table print read a call without left-aligned columns as "every column to the right",
// where the text print takes the extended alignment: the monthly sheet, which gives only its
// amounts as right-aligned, printed its description to the right. Both prints now align each
// column one way.
TEST_F(LayoutStampa, Issue107_TheTablePrintAlignsEachColumnAsTheTextPrint)
{
    struct Caso {
        const char* nome;
        InsiemeColonne sinistra, destra, centrate;
        bool esteso;
        // Expected alignment of each of the three columns, checked against both the table print
        // and the text print.
        std::vector<int> attesi;  // 0 left, 1 right, 2 centred
    };
    // Without extended alignment only a non-empty left or right set changes anything, and both
    // give left for 0 and right for 1 and 2; with it, unlisted columns go left.
    const std::vector<Caso> casi = {
        {"only the amounts right", {}, {1, 2}, {}, false, {0, 1, 1}},
        {"no set at all", {}, {}, {}, false, {0, 0, 0}},
        {"the texts left", {0}, {}, {}, false, {0, 1, 1}},
        {"extended", {}, {2}, {0}, true, {2, 0, 1}},
        {"extended with a left set", {0}, {1}, {2}, true, {0, 1, 2}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        griglia(1);
        s.chiamata.sinistra = c.sinistra;
        s.chiamata.destra = c.destra;
        s.chiamata.centrate = c.centrate;
        s.chiamata.allineamentoEsteso = c.esteso;
        EXPECT_EQ(report::PreparaGrigliaStampa(s).allineamenti, c.attesi);

        // The text print of a one-letter row under headings of 5, 4 and 5 letters.
        GrigliaTesti g(3, 2);
        g.setRow(0, {u"Conto"_s, u"Dare"_s, u"Avere"_s});
        g.setRow(1, {u"x"_s, u"y"_s, u"z"_s});
        QString colonne = u"SSS"_s;
        // The preview state is cleared first so that its lines hold this grid alone.
        report::PulisciAnteprima();
        report::ScriviGrigliaTesto(g, 0, -1, 0, -1, 0, c.sinistra, c.destra, c.centrate, c.esteso,
                                   colonne);
        const QStringList righe = report::statoAnteprima().righe;
        ASSERT_GE(righe.size(), 4);
        std::vector<int> testo;
        // Cells start two characters into the line and are one character apart: 2, 8 and 13.
        qsizetype da = 2;
        for (const int larghezza : {5, 4, 5}) {
            const QString cella = righe[3].mid(da, larghezza);
            const qsizetype inizio = cella.indexOf(QRegularExpression(u"\\S"_s));
            // A one-letter cell starting at 0 is left, at width − 1 right, anywhere else centred:
            // "x" right-aligned in 5 starts at 4.
            testo.push_back(inizio == 0 ? 0 : inizio == larghezza - 1 ? 1 : 2);
            da += larghezza + 1;
        }
        EXPECT_EQ(testo, c.attesi) << righe[3].toStdString();
    }
}

TEST_F(LayoutStampa, StyleTagsOfAColumn)
{
    // Each field is a one-column mask for column 0 and the tags expected from it.
    struct Caso {
        const char16_t *grassetto, *rosso, *blu, *atteso;
    };
    // Red and blue together give only red, and its tag comes before the bold tag; an empty mask
    // counts as "N".
    for (const Caso& c : std::vector<Caso>{{u"S", u"N", u"N", u"<Bold>"},
                                           {u"S", u"S", u"S", u"<ColRed><Bold>"},
                                           {u"N", u"N", u"S", u"<ColBlue>"},
                                           {u"N", u"", u"", u""}}) {
        report::ImpostazioniStampaGriglia imp;
        imp.colonneGrassetto = QString::fromUtf16(c.grassetto);
        imp.colonneRosso = QString::fromUtf16(c.rosso);
        imp.colonneBlu = QString::fromUtf16(c.blu);
        SCOPED_TRACE(QString::fromUtf16(c.atteso).toStdString());
        EXPECT_EQ(report::TagStileColonna(imp, 0), QString::fromUtf16(c.atteso));
    }
}

TEST_F(LayoutStampa, PageTextAndSpacedTitle)
{
    // The page text is empty when page numbers are off; a total of 1 leaves the number alone, a
    // total of 3 adds "/3".
    EXPECT_EQ(report::TestoPagina(false, 1, 2), QString());
    EXPECT_EQ(report::TestoPagina(true, 1, 1), u"   Pag. 1"_s);
    EXPECT_EQ(report::TestoPagina(true, 2, 3), u"   Pag. 2/3"_s);
    // Up to 60 characters the title gets a space after each letter and doubles in length; at 61 it
    // is left as it is. "Saldi" thus becomes ten characters and is followed by three spaces and
    // "Pag.", the four spaces seen in the titles.
    EXPECT_EQ(report::TitoloSpaziato(QString(60, u'x')).size(), 120);
    EXPECT_EQ(report::TitoloSpaziato(QString(61, u'x')), QString(61, u'x'));
}

TEST_F(LayoutStampa, TextTags)
{
    struct Caso {
        QString testo;
        int stile, dimensione, colore;
        QString nome;
        report::TestoConTag atteso;
    };
    // Only leading tags are read: a closing tag repeating the opening one is dropped, any other
    // stays in the text. Bold sets bit 1 (2 gives 3), sizes add up (9 + 3 + 6 = 18), a font tag
    // replaces the name, and a text of tags alone leaves an empty string.
    const std::vector<Caso> casi = {
        {u"<ColRed>a<ColBlue>"_s, 0, 9, 0, {}, {u"a<ColBlue>"_s, 0, 9, 0x0000FF, {}}},
        {u"<ColGreen>a<ColGreen>"_s, 0, 9, 0, {}, {u"a"_s, 0, 9, 0x008000, {}}},
        {u"<Bold>b<Bold>"_s, 1, 9, 0, {}, {u"b"_s, 1, 9, 0, {}}},
        {u"<Bold>b"_s, 2, 9, 0, {}, {u"b"_s, 3, 9, 0, {}}},
        {u"<Size3><Size6>c"_s, 0, 9, 0, {}, {u"c"_s, 0, 18, 0, {}}},
        {u"<CarArial>d"_s, 0, 9, -1, u"Courier New"_s, {u"d"_s, 0, 9, -1, u"Arial"_s}},
        {u"<Bold>"_s, 0, 9, 0, {}, {QString(), 1, 9, 0, {}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const auto t = report::LeggiTagTesto(c.testo, c.stile, c.dimensione, c.colore, c.nome);
        EXPECT_EQ(t.testo, c.atteso.testo);
        EXPECT_EQ(t.stile, c.atteso.stile);
        EXPECT_EQ(t.dimensione, c.atteso.dimensione);
        EXPECT_EQ(t.colore, c.atteso.colore);
        EXPECT_EQ(t.nome, c.atteso.nome);
    }
}

TEST_F(LayoutStampa, ShrinkLimit)
{
    // The smallest size a cell may shrink to, for a few starting sizes; from 5 down it never goes
    // below 3.
    for (const auto& [size, minimo] :
         std::vector<std::pair<int, int>>{{10, 5}, {9, 4}, {7, 4}, {5, 3}, {3, 3}, {2, 3}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(report::DimensioneMinimaTesto(size), minimo);
    }
}

TEST_F(LayoutStampa, ColumnBoundariesStartAt1AndEndAtWMinus03)
{
    const double w = 190;
    // Two columns of widths 100 and 300 share the page from 1 to w − 0.3 in proportion: 188.7 ×
    // 100 / 400 puts the inner boundary at 48.175.
    const auto x = report::ConfiniColonne({100, 300}, {0, 0}, {false, false}, w, 10, 1, false);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_DOUBLE_EQ(x[0], 1);
    EXPECT_DOUBLE_EQ(x[1], 1 + 100 * (w - 1.3) / 400);
    EXPECT_DOUBLE_EQ(x[2], w - 0.3);

    // Average widths: too wide for the page, the numeric column keeps its widest cell.
    const auto m = report::ConfiniColonne({3000, 200, 50}, {4000, 400, 100}, {false, true, false},
                                          w, 10, 2, true);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_DOUBLE_EQ(m[0], 1);
    const double resto = w - 1.3 - 20.1;
    EXPECT_DOUBLE_EQ(m[1], 1 + resto * (3000 + 2000) / (3050 + 2050));
    EXPECT_DOUBLE_EQ(m[2], m[1] + 20);
    EXPECT_DOUBLE_EQ(m[3], w - 0.3);
}

TEST_F(LayoutStampa, NumericColumnsSkipTheFirstDataRowAndRefuseTags)
{
    GrigliaStampa g;
    // Row 0 is the heading row and row 1 the first data row, whose "testo" does not stop column 0
    // from being numeric.
    g.celle = report::GrigliaTesti(3, 4, 1, 0);
    g.celle.setRow(0, {u"A"_s, u"B"_s, u"C"_s});
    g.celle.setRow(1, {u"testo"_s, u"1"_s, u"1"_s});
    g.celle.setRow(2, {u"1.000,00"_s, u"<Bold>1"_s, u""_s});
    g.celle.setRow(3, {u"-2/3"_s, u"2"_s, u"  "_s});
    // Numbers with a thousands dot, a decimal comma, a sign or a slash are numeric; a tagged cell
    // makes column 1 not numeric, and column 2 has only empty or blank cells.
    EXPECT_TRUE(report::ColonnaNumericaStampa(g, 0));
    EXPECT_FALSE(report::ColonnaNumericaStampa(g, 1));
    EXPECT_FALSE(report::ColonnaNumericaStampa(g, 2));
}

TEST_F(LayoutStampa, LayoutBoundariesAndTwoPagePreviewNumbers)
{
    griglia(100);
    DispositivoProva d;
    PagineStampa p;
    // One hundred data rows take two pages; the counting pass gives the total of 2 shown on both
    // titles.
    ASSERT_TRUE(anteprima(d, p));
    EXPECT_EQ(p.totale, 2);
    EXPECT_EQ(titoli(d), QStringList({u"S a l d i    Pag. 1/2"_s, u"S a l d i    Pag. 2/2"_s}));
    // The second page lies one page height further down the bitmap.
    EXPECT_EQ(p.offset, 297);
    bool piede = false;
    for (const auto& t : d.testi)
        piede = piede || t.testo.startsWith(u"Stampato con"_s);
    EXPECT_TRUE(piede);
}

TEST_F(LayoutStampa, PrintedPagesShowTheNumberAlone)
{
    griglia(100);
    GrigliaStampa g = report::PreparaGrigliaStampa(s);
    // A Pdf device gets a single drawing pass, so p.totale stays unset and each title carries the
    // page number alone.
    DispositivoProva d(DispositivoTabella::Tipo::Pdf);
    PagineStampa p;
    LayoutTabella l(s, g, d, p);
    ASSERT_TRUE(l.DisegnaTabella());
    // Two pages mean one page break.
    EXPECT_EQ(d.pagine, 1);
    EXPECT_EQ(titoli(d), QStringList({u"S a l d i    Pag. 1"_s, u"S a l d i    Pag. 2"_s}));
    // Three printed columns give four boundaries, the first at 1 and the last at W − 0.3.
    ASSERT_EQ(l.confini().size(), 4u);
    EXPECT_DOUBLE_EQ(l.confini().front(), 1);
    EXPECT_DOUBLE_EQ(l.confini().back(), l.W() - 0.3);
}

TEST_F(LayoutStampa, LandscapeSwapsThePage)
{
    // Orientation 1 swaps width and height: 282 by 184 usable, the page less 14 + 1 across and 16
    // + 10 down.
    s.impostazioni.valori.orientamento = 1;
    const report::GeometriaStampa g = report::GeometriaDa(s.impostazioni.valori);
    EXPECT_EQ(g.pw, 297);
    EXPECT_EQ(g.ph, 210);
    EXPECT_DOUBLE_EQ(g.W, 297 - 14 - 1);
    EXPECT_DOUBLE_EQ(g.H, 210 - 16 - 10);
    // From the four values 10, 9, 5 and 5 the usable area comes to 190 by 277.
    const report::GeometriaStampa v = report::GeometriaDa({10, 9, 5, 5});
    EXPECT_DOUBLE_EQ(v.W, 190);
    EXPECT_DOUBLE_EQ(v.H, 277);
}

TEST_F(LayoutStampa, Issue20_APageTooShortForOneRowEndsWithAnError)
{
    struct Caso {
        const char* nome;
        std::function<void(StatoStampaGriglia&)> prepara;
    };
    // Three ways to leave no room for a row: a 270 mm top margin, 200 header lines on every page,
    // and notes at 400 points with line spacing 50 and no printed column.
    const std::vector<Caso> casi = {
        {"margins", [](StatoStampaGriglia& st) { st.impostazioni.valori.margineSup = 270; }},
        {"header on every page",
         [](StatoStampaGriglia& st) {
             st.finestra.stampaIntestazione = true;
             st.finestra.intestazioneOgniPagina = true;
             st.finestra.intestazione = QStringList(200, u"riga"_s);
         }},
        {"notes", [](StatoStampaGriglia& st) {
             st.chiamata.colonne = u"NNN"_s;
             st.finestra.stampaNote = true;
             st.finestra.note = {u"nota"_s};
             st.finestra.carattereNote.dimensione = 400;
             st.impostazioni.valori.interlinea = 50;
         }}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        griglia(5);
        c.prepara(s);
        // The message recorder and the last error are cleared so that the check below sees only
        // this run's message.
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        GrigliaStampa g = report::PreparaGrigliaStampa(s);
        DispositivoProva d(DispositivoTabella::Tipo::Stampante);
        PagineStampa p;
        // Drawing fails, cancels the print job once, stops after at most one page break and
        // reports an error containing "Durante la stampa".
        EXPECT_FALSE(LayoutTabella(s, g, d, p).DisegnaTabella());
        EXPECT_EQ(d.annullati, 1);
        EXPECT_LE(d.pagine, 2);
        EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Durante la stampa"_s));
        // Each case changes a different part of the state, so the state is rebuilt before the
        // next; griglia sets the grid again.
        s = StatoStampaGriglia();
    }
}

TEST_F(LayoutStampa, Issue20_MoreThan101ColumnsArePrinted)
{
    report::GrigliaTesti& g = s.finestra.grigliaLavoro;
    // 150 columns and 4 rows; only rows 1 to 3 are filled, row 1 with the headings C0 to C149.
    g = report::GrigliaTesti(150, 4, 2, 1);
    for (int c = 0; c < 150; ++c) {
        g.setCell(c, 1, u"C"_s + QString::number(c));
        g.setCell(c, 2, QString::number(c));
        g.setCell(c, 3, QString::number(c));
    }
    s.chiamata.ultimaRiga = 2;
    s.chiamata.colonne = QString(150, u'S');
    s.finestra.titolo = u"Saldi"_s;
    GrigliaStampa gs = report::PreparaGrigliaStampa(s);
    DispositivoProva d;
    PagineStampa p;
    LayoutTabella l(s, gs, d, p);
    ASSERT_TRUE(l.DisegnaTabella());
    // All 150 columns get a boundary pair: 151 boundaries ending at W − 0.3.
    EXPECT_EQ(l.confini().size(), 151u);
    EXPECT_DOUBLE_EQ(l.confini().back(), l.W() - 0.3);
}

TEST_F(LayoutStampa, CellTextShrinksCarriesArialAndRestoresTheRest)
{
    griglia(1);
    GrigliaStampa g = report::PreparaGrigliaStampa(s);
    DispositivoProva d;
    PagineStampa p;
    LayoutTabella l(s, g, d, p);
    // ImpostaPagina and ImpostaScala are called by hand in this order, with a device font set
    // between them, so ScriviTestoCella can be called without drawing a whole table.
    l.ImpostaPagina();
    d.carattere({u"Courier New"_s, 0, 10, 0}, 10);
    l.ImpostaScala();

    // 10 mm at 10 units a mm hold 100 units: 20 characters of 10 points do not fit.
    l.ScriviTestoCella(QString(20, u'x'), 0, QString(), 5, 5, 10, 0, 10, 0);
    ASSERT_EQ(d.testi.size(), 1u);
    EXPECT_EQ(d.testi[0].punti, 5);
    // 50 characters in 100 units fit at 2 points.
    l.ScriviTestoCella(QString(50, u'x'), 0, QString(), 5, 5, 10, 0, 3, 0);
    // The tags apply to this text: Arial, colour 0x0000FF and bold (style 1).
    l.ScriviTestoCella(u"<CarArial><ColRed><Bold>abcd"_s, 0, QString(), 5, 5, 50, 0, 10, 0);
    l.ScriviTestoCella(u"dopo"_s, 0, QString(), 5, 5, 50, 0, 10, 0);
    ASSERT_EQ(d.testi.size(), 4u);
    EXPECT_EQ(d.testi[1].punti, 2);
    EXPECT_EQ(d.testi[2].nome, u"Arial"_s);
    EXPECT_EQ(d.testi[2].colore, 0x0000FFu);
    EXPECT_EQ(d.testi[2].stile, 1);
    // The next text keeps Arial but gets colour and style back to 0 and its 10 points.
    EXPECT_EQ(d.testi[3].nome, u"Arial"_s);
    EXPECT_EQ(d.testi[3].colore, 0u);
    EXPECT_EQ(d.testi[3].stile, 0);
    EXPECT_EQ(d.testi[3].punti, 10);

    // Blank, too narrow or too high texts are not drawn.
    l.ScriviTestoCella(u"   "_s, 0, QString(), 5, 5, 50, 0, 10, 0);
    // A width of 0.05 mm is too narrow and a height of 0.05 mm too high for any text, so neither
    // call draws.
    l.ScriviTestoCella(u"a"_s, 0, QString(), 5, 5, 0.05, 0, 10, 0);
    l.ScriviTestoCella(u"a"_s, 0, QString(), 5, 0.05, 50, 0, 10, 0);
    EXPECT_EQ(d.testi.size(), 4u);

    // A right-aligned text wider than its cell starts at the cell's left edge.
    s.finestra.troncaDati = true;
    l.ScriviTestoCella(QString(20, u'x'), 1, QString(), 5, 5, 10, 0, 10, 0);
    EXPECT_EQ(d.testi.back().x, l.PosizioneX(5));
    EXPECT_EQ(d.testi.back().punti, 10);
}

TEST_F(LayoutStampa, LogoIs15MmHighWhenBothEndsAreAuto)
{
    griglia(1);
    s.finestra.stampaIntestazione = true;
    s.finestra.intestazione = {u"Ditta"_s};
    s.finestra.logoInserire = true;
    s.finestra.logoFile = u"logo.png"_s;
    // Only the top-left corner is given; both far ends are left to the layout.
    s.finestra.logoX1 = 10;
    s.finestra.logoY1 = 2;
    base::cartelle().CartellaParametri = archivi(QString());
    // The file exists with one byte; its size comes from the device, always 200 by 100.
    writeBytes(archivi(u"logo.png"_s), "x");
    GrigliaStampa g = report::PreparaGrigliaStampa(s);
    DispositivoProva d;
    PagineStampa p;
    LayoutTabella l(s, g, d, p);
    ASSERT_TRUE(l.DisegnaTabella());
    // The height becomes 15 mm, so Y2 is 2 + 15 = 17.
    EXPECT_EQ(s.finestra.logoY2, 17);
    // 200 × 100 pixels: 30 mm wide for 15 mm high, at 10 units a mm.
    EXPECT_EQ(d.logo, QRect(l.PosizioneX(10), l.PosizioneY(2), 300, 150));

    s.finestra.logoFile = u"manca.png"_s;
    m_rec.clear();
    // A missing logo file does not stop the print; it only records a message naming the file.
    ASSERT_TRUE(LayoutTabella(s, g, d, p).DisegnaTabella());
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"File immagine \"manca.png\" non trovato"_s));
}

TEST_F(LayoutStampa, DirectPdfNameAndExportColumns)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Without a title the name is "Pdf-" and the time stamp as day, month, year, a space, then
    // hours, minutes, seconds; with a title the title alone.
    EXPECT_EQ(report::NomePdfDiretto(QString(), t), u"Pdf-05032024 140709"_s);
    EXPECT_EQ(report::NomePdfDiretto(u"Saldi"_s, t), u"Saldi"_s);

    griglia(1);
    // Without moved columns the mask is returned as given.
    EXPECT_EQ(report::ColonneDaEsportare(s.finestra, u"SNS"_s), u"SNS"_s);
    s.finestra.colonneSpostate = true;
    s.finestra.grigliaLavoro.setRow(0, {u"2"_s, u"0"_s, u"1"_s});
    // Once columns are moved, row 0 says which caller column each position holds: with indices 2,
    // 0, 1 the mask "SNS" becomes S, S, N.
    EXPECT_EQ(report::ColonneDaEsportare(s.finestra, u"SNS"_s), u"SSN"_s);
}

}  // namespace

namespace {

// Amount columns add up to the cent: a rounding code of 0 ("Nessuno") takes the caller's code
// or, without one, the decimals its cells show; a code the user chose wins.
TEST_F(LayoutStampa, TotalsOfAmountColumnsKeepTheirCents)
{
    struct Caso {
        QStringList celle;
        int scelto;
        int chiamante;
        QString atteso;
    };
    // Rows: decimals taken from the cells; the caller's code; ",00" kept from the cells; the
    // user's code 1 giving a whole number; the caller's code 12 adding two decimals to whole
    // numbers; no code and whole numbers; three decimals kept; a negative sum.
    const std::vector<Caso> casi = {
        {{u"1 200,50"_s, u"1 206,10"_s}, 0, 0, u"2 406,60"_s},
        {{u"1 200,50"_s, u"1 206,10"_s}, 0, 12, u"2 406,60"_s},
        {{u"4 000,00"_s, u"1 650,00"_s}, 0, 0, u"5 650,00"_s},
        {{u"1 200,50"_s, u"1 206,10"_s}, 1, 12, u"2 407"_s},
        {{u"10"_s, u"5"_s}, 0, 12, u"15,00"_s},
        {{u"3"_s, u"4"_s}, 0, 0, u"7"_s},
        {{u"0,125"_s, u"1"_s}, 0, 0, u"1,125"_s},
        {{u"-1 000,40"_s, u"200,00"_s}, 0, 0, u"-800,40"_s},
    };
    // The thousands setting and the ledger rounding code are global; each run reads them through
    // base::impostazioni.
    base::impostazioni().SeparatoreMigliaia = 1;
    base::impostazioni().TipoArrImportiPN = 12;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.celle.join(u" + "_s).toStdString());
        griglia(2);
        // Column 1 of both data rows (grid rows 2 and 3) is the summed column.
        s.finestra.grigliaLavoro.setCell(1, 2, c.celle[0]);
        s.finestra.grigliaLavoro.setCell(1, 3, c.celle[1]);
        s.finestra.stampaTotali = true;
        s.finestra.colonneTotali = u"NSN"_s;
        s.finestra.arrotondamenti = {0, c.scelto, 0};
        s.chiamata.arrotondamenti = {0, c.chiamante, 0};
        (void)report::PreparaGrigliaStampa(s);
        // The totals row of griglia(2) is grid row 4.
        EXPECT_EQ(s.finestra.grigliaLavoro.cell(1, 4), c.atteso);
    }
}

// The totals row prints its "#" marker in column 0; the caption goes only to a column of its
// own (1 and on).
TEST_F(LayoutStampa, Issue88_TotalsRowPrintsItsMarkerInColumnZero)
{
    // Caption column 0 means no caption; 2 puts it in a column of its own.
    for (int colonnaDidascalia : {0, 2}) {
        SCOPED_TRACE(colonnaDidascalia);
        griglia(2);
        s.finestra.stampaTotali = true;
        s.finestra.colonneTotali = u"NSN"_s;
        s.finestra.colonnaDidascalia = colonnaDidascalia;
        const GrigliaStampa g = report::PreparaGrigliaStampa(s);
        EXPECT_EQ(s.finestra.grigliaLavoro.cell(0, 4), u"#"_s);
        // In the print grid the totals row is row 3: headings, two data rows, totals.
        EXPECT_EQ(g.celle.cell(0, 3), u"#"_s);
        EXPECT_EQ(g.celle.cell(2, 3), colonnaDidascalia == 0 ? QString() : u"Totali"_s);
    }
}

// A total in column 0 writes over the "#" marker: the next run still takes the old totals
// row away, so it is never summed into the new total.
TEST_F(LayoutStampa, Issue87_ATotalInColumnZeroIsNotAddedInAtTheNextRun)
{
    griglia(2);
    // Column 0 now holds 1 and 2, so its total 3 takes the place of the "#" marker.
    s.finestra.grigliaLavoro.setCell(0, 2, u"1"_s);
    s.finestra.grigliaLavoro.setCell(0, 3, u"2"_s);
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"SNN"_s;
    s.finestra.colonnaDidascalia = 1;
    base::impostazioni().SeparatoreMigliaia = 0;
    // Three runs must each find and remove the previous totals row, or the total would grow to 6
    // and beyond.
    for (int giro = 0; giro < 3; ++giro) {
        SCOPED_TRACE(giro);
        const GrigliaStampa g = report::PreparaGrigliaStampa(s);
        EXPECT_EQ(s.chiamata.ultimaRiga, 3);
        EXPECT_EQ(s.finestra.grigliaLavoro.cell(0, 4), u"3"_s);
        // With the marker overwritten the caption goes to column 1 as asked.
        EXPECT_EQ(s.finestra.grigliaLavoro.cell(1, 4), u"Totali"_s);
        EXPECT_EQ(g.celle.cell(0, 3), u"3"_s);
    }
    // Totals off: the row goes back to an empty numbered row.
    s.finestra.stampaTotali = false;
    (void)report::PreparaGrigliaStampa(s);
    EXPECT_EQ(s.chiamata.ultimaRiga, 2);
    EXPECT_EQ(s.finestra.grigliaLavoro.rowTexts(4), QStringList({u"4"_s, u""_s, u""_s}));
    // A data row left where the totals row was is no totals row.
    s.finestra.stampaTotali = true;
    (void)report::PreparaGrigliaStampa(s);
    s.finestra.stampaTotali = false;
    s.chiamata.ultimaRiga = 3;
    // The row is given data and the count set to cover it; the next run must treat it as data and
    // keep "7".
    s.finestra.grigliaLavoro.setRow(4, {u"7"_s, u"dato"_s, u"x"_s});
    (void)report::PreparaGrigliaStampa(s);
    EXPECT_EQ(s.chiamata.ultimaRiga, 3);
    EXPECT_EQ(s.finestra.grigliaLavoro.cell(0, 4), u"7"_s);
}

}  // namespace

TEST_F(LayoutStampa, PreviewSheetsGetAGreyOutlineWithAShadowAndThePdfWiderRectangles)
{
    griglia(1);
    GrigliaStampa g = report::PreparaGrigliaStampa(s);
    struct Caso {
        DispositivoTabella::Tipo tipo;
        bool cornice;
        int piu;
    };
    // Only the preview draws a sheet outline; Pdf rectangles come out 2 units larger on each side.
    for (const Caso& c : {Caso{DispositivoTabella::Tipo::Anteprima, true, 0},
                          Caso{DispositivoTabella::Tipo::Stampante, false, 0},
                          Caso{DispositivoTabella::Tipo::Pdf, false, 2}}) {
        SCOPED_TRACE(int(c.tipo));
        DispositivoProva d(c.tipo);
        PagineStampa p;
        LayoutTabella l(s, g, d, p);
        l.ImpostaPagina();
        l.ImpostaScala();
        l.CorniceFoglio();
        if (c.cornice) {
            // The page from (1 mm, 1 mm) to (pw, ph - 9 mm), then six shadow rows and columns.
            ASSERT_EQ(d.rettangoli.size(), 1u);
            // 1 mm is 10 units: the page from (10, 10) to 2100 across and (297 − 9) mm = 2880
            // down.
            EXPECT_EQ(d.rettangoli[0], QRect(QPoint(10, 10), QPoint(2100, 2880)));
            ASSERT_EQ(d.linee.size(), 12u);
            EXPECT_EQ(d.linee[0], std::make_pair(QPoint(16, 2880), QPoint(2099, 2880)));
            // The first shadow line runs under the page at y 2880 from x 16; the last runs up its
            // right side at x 2105 from 2885 to 17.
            EXPECT_EQ(d.linee[11], std::make_pair(QPoint(2105, 2885), QPoint(2105, 17)));
        } else {
            EXPECT_TRUE(d.rettangoli.empty());
            EXPECT_TRUE(d.linee.empty());
        }
        d.rettangoli.clear();
        // A rectangle of 10 by 20 mm spans 100 by 200 units, plus 2 on the Pdf.
        l.Rettangolo(1, 1, 11, 21);
        ASSERT_EQ(d.rettangoli.size(), 1u);
        EXPECT_EQ(d.rettangoli[0].bottomRight() - d.rettangoli[0].topLeft(),
                  QPoint(100 + c.piu, 200 + c.piu));
    }
}

TEST_F(LayoutStampa, ANewPageLeavesTheFontUnknownAndTheFooterHasNoSizeChange)
{
    griglia(100);
    // A size change of 3 lifts the 10-point grid font to 13.
    s.impostazioni.valori.variazioneCarattere = 3;
    GrigliaStampa g = report::PreparaGrigliaStampa(s);
    DispositivoProva d(DispositivoTabella::Tipo::Stampante);
    PagineStampa p;
    LayoutTabella l(s, g, d, p);
    ASSERT_TRUE(l.DisegnaTabella());
    ASSERT_EQ(d.pagine, 1);
    bool piede = false;
    for (const auto& t : d.testi) {
        if (t.testo.startsWith(u"Stampato con"_s)) {
            piede = true;
            // The footer stays at 7 points in colour 0x0000FF whatever the size change.
            EXPECT_EQ(t.punti, 7);
            EXPECT_EQ(t.colore, 0x0000FFu);
        } else if (t.testo == u"Riga 1"_s || t.testo == u"Riga 100"_s) {
            // The grid font with the size change, on both pages.
            EXPECT_EQ(t.punti, 13) << t.testo.toStdString();
        }
    }
    EXPECT_TRUE(piede);
}

// Each option of the parameters dialog, changed alone, shows in what is drawn.
TEST_F(LayoutStampa, EveryOptionOfTheParametersDialogShowsInThePrint)
{
    using D = DispositivoProva;
    // The first text beginning with a given prefix, or null when none was drawn.
    const auto testo = [](const D& d, const QString& inizio) -> const D::Testo* {
        for (const auto& t : d.testi)
            if (t.testo.startsWith(inizio))
                return &t;
        return nullptr;
    };
    const auto conta = [](const D& d, const QString& inizio) {
        return std::count_if(d.testi.begin(), d.testi.end(),
                             [&](const D::Testo& t) { return t.testo.startsWith(inizio); });
    };
    // Counts horizontal lines, those whose ends share a y.
    const auto orizzontali = [](const D& d) {
        return std::count_if(d.linee.begin(), d.linee.end(),
                             [](const auto& l) { return l.first.y() == l.second.y(); });
    };
    struct Caso {
        const char* opzione;
        std::function<void(StatoStampaGriglia&)> cambia;
        std::function<void(const D& prima, const D& dopo)> verifica;
        // Applied before both drawings, so the setup it makes is not the option under test.
        std::function<void(StatoStampaGriglia&)> comune = {};  // before both drawings
    };
    const std::vector<Caso> casi = {
        {"Margine Sx", [](auto& st) { st.impostazioni.valori.margineSx = 20; },
         [](const D& a, const D& b) {
             // 130 units is 13 mm at the device's ten units a millimetre.
             EXPECT_EQ(b.linee[0].first.x() - a.linee[0].first.x(), 130);
         }},
        {"Margine Dx", [](auto& st) { st.impostazioni.valori.margineDx = 20; },
         [](const D& a, const D& b) {
             EXPECT_EQ(a.linee[0].second.x() - b.linee[0].second.x(), 130);
         }},
        {"Margine Superiore", [](auto& st) { st.impostazioni.valori.margineSup = 20; },
         [](const D& a, const D& b) {
             EXPECT_EQ(b.linee[0].first.y() - a.linee[0].first.y(), 130);
         }},
        {"Margine Inferiore", [](auto& st) { st.impostazioni.valori.margineInf = 150; },
         [](const D& a, const D& b) { EXPECT_GT(b.pagine, a.pagine); }},
        {"Colore delle linee", [](auto& st) { st.impostazioni.valori.coloreLinee = 0x0000FF; },
         [](const D& a, const D& b) {
             // The default line pen is 0x008000.
             EXPECT_EQ(a.penne[0], 0x008000u);
             EXPECT_EQ(b.penne[0], 0x0000FFu);
         }},
        {"Interlinea", [](auto& st) { st.impostazioni.valori.interlinea = 3; },
         [&](const D& a, const D& b) {
             const int pa = testo(a, u"Riga 2"_s)->top - testo(a, u"Riga 1"_s)->top;
             const int pb = testo(b, u"Riga 2"_s)->top - testo(b, u"Riga 1"_s)->top;
             // Row spacing doubles within one unit of rounding.
             EXPECT_NEAR(pb, 2 * pa, 1);
         }},
        {"Spazio fra i blocchi", [](auto& st) { st.impostazioni.valori.spazioBlocchi = 12; },
         [&](const D& a, const D& b) {
             // The footer follows the table block at that distance.
             EXPECT_EQ(testo(b, u"Stampato con"_s)->top - testo(a, u"Stampato con"_s)->top, 100);
         }},
        {"Aumento/riduzione carattere di stampa",
         [](auto& st) { st.impostazioni.valori.variazioneCarattere = 3; },
         [&](const D& a, const D& b) {
             EXPECT_EQ(testo(b, u"Riga 1"_s)->punti, testo(a, u"Riga 1"_s)->punti + 3);
         }},
        {"Orientamento", [](auto& st) { st.impostazioni.valori.orientamento = 1; },
         [](const D& a, const D& b) {
             // The right end of the first line moves 870 units, 87 mm, the difference between 297
             // and 210.
             EXPECT_EQ(b.linee[0].second.x() - a.linee[0].second.x(), 870);
         }},
        {"Dati da stampare", [](auto& st) { st.chiamata.colonne = u"SNS"_s; },
         [&](const D& a, const D& b) {
             EXPECT_NE(testo(a, u"Dare"_s), nullptr);
             EXPECT_EQ(testo(b, u"Dare"_s), nullptr);
         }},
        {"Titolo", [](auto& st) { st.finestra.titolo = u"Conti"_s; },
         [&](const D&, const D& b) { EXPECT_NE(testo(b, u"C o n t i"_s), nullptr); }},
        {"Stampare (intestazione)",
         [](auto& st) {
             st.finestra.stampaIntestazione = true;
             st.finestra.intestazione = {u"Ditta"_s};
         },
         [&](const D& a, const D& b) {
             EXPECT_EQ(testo(a, u"Ditta"_s), nullptr);
             EXPECT_NE(testo(b, u"Ditta"_s), nullptr);
         }},
        {"con bordo (intestazione)",
         [](auto& st) {
             st.finestra.stampaIntestazione = true;
             st.finestra.intestazione = {u"Ditta"_s};
             st.finestra.bordoIntestazione = true;
         },
         [](const D& a, const D& b) { EXPECT_EQ(b.rettangoli.size(), a.rettangoli.size() + 1); }},
        {"su ogni inizio pag.",
         [](auto& st) {
             st.finestra.stampaIntestazione = true;
             st.finestra.intestazione = {u"Ditta"_s};
             st.finestra.intestazioneOgniPagina = true;
         },
         [&](const D&, const D& b) { EXPECT_EQ(conta(b, u"Ditta"_s), b.pagine + 1); }},
        {"Carattere (intestazione)",
         [](auto& st) {
             st.finestra.stampaIntestazione = true;
             st.finestra.intestazione = {u"Ditta"_s};
             st.finestra.carattereIntestazione = {u"Courier New"_s, 2, 14, 0xFF0000};
         },
         [&](const D&, const D& b) {
             const D::Testo* t = testo(b, u"Ditta"_s);
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->nome, u"Courier New"_s);
             EXPECT_EQ(t->stile, 2);
             EXPECT_EQ(t->punti, 14);
             EXPECT_EQ(t->colore, 0xFF0000u);
         }},
        {"Stampare, con bordo, Carattere (note finali)",
         [](auto& st) {
             st.finestra.stampaNote = true;
             st.finestra.note = {u"nota"_s};
             st.finestra.bordoNote = true;
             st.finestra.carattereNote = {u"Courier New"_s, 1, 12, 0x0000FF};
         },
         [&](const D& a, const D& b) {
             const D::Testo* t = testo(b, u"nota"_s);
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->nome, u"Courier New"_s);
             EXPECT_EQ(t->stile, 1);
             EXPECT_EQ(t->punti, 12);
             EXPECT_EQ(t->colore, 0x0000FFu);
             EXPECT_EQ(b.rettangoli.size(), a.rettangoli.size() + 1);
         }},
        {"Elimina \u00b0C", [](auto& st) { st.finestra.eliminaPiede = true; },
         [&](const D& a, const D& b) {
             EXPECT_NE(testo(a, u"Stampato con"_s), nullptr);
             EXPECT_EQ(testo(b, u"Stampato con"_s), nullptr);
         }},
        {"Stampare i Totali, Totali, sulla colonna",
         [](auto& st) {
             st.finestra.stampaTotali = true;
             st.finestra.colonneTotali = u"NNS"_s;
             st.finestra.didascaliaTotali = u"Somma"_s;
             st.finestra.colonnaDidascalia = 1;
         },
         [&](const D&, const D& b) {
             EXPECT_NE(testo(b, u"Somma"_s), nullptr);
             // Sixty data rows of 2 in the totalled column sum to 120.
             EXPECT_NE(testo(b, u"120"_s), nullptr);
         }},
        {"Grassetto, Colore Rosso, Colore Blu",
         [](auto& st) {
             st.impostazioni.colonneGrassetto = u"SNN"_s;
             st.impostazioni.colonneRosso = u"NSN"_s;
             st.impostazioni.colonneBlu = u"NNS"_s;
         },
         [&](const D& a, const D& b) {
             EXPECT_EQ(testo(a, u"Riga 1"_s)->stile, 0);
             EXPECT_EQ(testo(b, u"Riga 1"_s)->stile, 1);
             // Column 1 is marked red and comes out 0x0000FF; column 2, marked blue, comes out
             // 0xFF0000.
             EXPECT_EQ(testo(b, u"1.000,50"_s)->colore, 0x0000FFu);
             EXPECT_EQ(testo(b, u"2"_s)->colore, 0xFF0000u);
         }},
        {"Taglia, Max car. colonna",
         [](auto& st) {
             st.finestra.taglia = true;
             st.finestra.maxCarColonna = 4;
         },
         [&](const D&, const D& b) {
             // Cut to 4 characters neither "Riga 1" nor "Conto" is drawn in full.
             EXPECT_EQ(testo(b, u"Riga 1"_s), nullptr);
             EXPECT_EQ(testo(b, u"Conto"_s), nullptr);
         }},
        {"Tronca dati",
         [](auto& st) {
             st.finestra.troncaDati = true;
             st.finestra.grigliaLavoro.setCell(1, 2, QString(200, u'9'));
         },
         [&](const D& a, const D& b) {
             // A 200-digit amount keeps 10 points under truncation rather than shrinking to fit.
             EXPECT_EQ(testo(b, u"999"_s)->punti, 10);
             EXPECT_EQ(testo(a, u"Riga 1"_s)->punti, 10);
         }},
        {"Media colonne", [](auto& st) { st.finestra.mediaColonne = true; },
         [&](const D& a, const D& b) {
             // The widths follow the columns' average texts instead of their widest.
             EXPECT_NE(testo(b, u"Dare"_s)->x, testo(a, u"Dare"_s)->x);
         },
         [](auto& st) {
             // Wider than the page together: the widths are shared out.
             st.finestra.maxCarColonna = 150;
             // The first data row of column 0 gets 150 characters and the second data row of
             // column 2 gets 50, so the widest texts are far wider than the average ones.
             st.finestra.grigliaLavoro.setCell(0, 2, QString(150, u'x'));
             st.finestra.grigliaLavoro.setCell(2, 3, QString(50, u'y'));
         }},
        {"Stampa griglia", [](auto& st) { st.finestra.stampaGriglia = true; },
         [&](const D& a, const D& b) { EXPECT_GT(orizzontali(b), orizzontali(a)); }},
        {"Spaziare le colonne come in tabella", [](auto& st) { st.finestra.spaziaColonne = true; },
         [&](const D& a, const D& b) {
             EXPECT_NE(testo(b, u"Dare"_s)->x, testo(a, u"Dare"_s)->x);
         }},
        {"Stampare in N. Pagina", [](auto& st) { st.finestra.stampaNumeroPagina = false; },
         [&](const D& a, const D& b) {
             // The page number is on by default; switching it off leaves the title without "Pag.".
             EXPECT_TRUE(testo(a, u"S a l d i"_s)->testo.contains(u"Pag. 1"_s));
             EXPECT_FALSE(testo(b, u"S a l d i"_s)->testo.contains(u"Pag."_s));
         }},
    };
    // Each drawing prepares the grid afresh from s, so every option is read by both
    // PreparaGrigliaStampa and LayoutTabella.
    const auto disegna = [&](D& d) {
        GrigliaStampa g = report::PreparaGrigliaStampa(s);
        PagineStampa p;
        ASSERT_TRUE(LayoutTabella(s, g, d, p).DisegnaTabella());
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzione);
        // The state is rebuilt as in SetUp for every case, so no option leaks into the next.
        s = StatoStampaGriglia();
        s.finestra.titolo = u"Saldi"_s;
        s.finestra.carattereTabella = {u"Arial"_s, 0, 10, 0};
        griglia(60);
        if (c.comune)
            c.comune(s);
        D prima(DispositivoTabella::Tipo::Stampante);
        disegna(prima);
        c.cambia(s);
        D dopo(DispositivoTabella::Tipo::Stampante);
        disegna(dopo);
        c.verifica(prima, dopo);
    }
}

namespace {

// A column dragged after a print took the totals row's marker out of column 0: the next print
// took that row for data and summed it again. The row as the last print left it, its cells in
// any column order, is still the totals row.
TEST_F(LayoutStampa, Issue109_ADraggedColumnKeepsTheTotalsRowOutOfTheData)
{
    griglia(2);
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"NSN"_s;
    // The caption goes to column 2, so column 0 of the totals row keeps its "#".
    s.finestra.colonnaDidascalia = 2;
    base::impostazioni().SeparatoreMigliaia = 0;
    (void)report::PreparaGrigliaStampa(s);
    ASSERT_EQ(s.finestra.grigliaLavoro.cell(0, 4), u"#"_s);
    // After column 0 is moved to position 2 the marker no longer sits in column 0.
    report::SpostaColonnaLavoro(s.finestra, 0, 2);
    (void)report::PreparaGrigliaStampa(s);
    const report::GrigliaTesti& g = s.finestra.grigliaLavoro;
    int righeTotali = 0;
    // Rows from 2 on are counted if any cell has "#": exactly one totals row must be left.
    for (int r = 2; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            righeTotali += g.cell(c, r).contains(u'#') ? 1 : 0;
    EXPECT_EQ(righeTotali, 1);
    EXPECT_EQ(s.chiamata.ultimaRiga, 3);
    // Two data rows plus one totals row: the old row was recognised and replaced, not summed as
    // data.
    EXPECT_EQ(g.rowCount(), 5);
}

}  // namespace
