/*
 * Exercises the GrigliaTesti helpers used by the report grids: last used row, empty rows,
 * lengthening, clearing, ditto shortcuts, clipboard copy and paste, row moves, search, scroll
 * positioning and cell painting. Grids are built with grigliaTest from lists of row texts, row 0
 * being the headings, and cells are addressed column first. The search helpers write into the
 * shared statoGriglie() record and the painting helpers read base::impostazioni(), so the fixture
 * resets all shared state around every test.
 */
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "report/griglia.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;

namespace {

// A grid from rows of texts, row 0 the headings.
GrigliaTesti grigliaTest(const std::vector<QStringList>& righe, int colonne = -1)
{
    // A negative colonne sizes the grid to its longest row.
    int n = colonne;
    if (n < 0)
        for (const QStringList& r : righe)
            n = std::max(n, int(r.size()));
    GrigliaTesti g(n, int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r)
        g.setRow(r, righe[std::size_t(r)]);
    return g;
}

QStringList colonna(const GrigliaTesti& g, int c)
{
    // Reads column c from top to bottom; cell takes the column first and the row second.
    QStringList testi;
    for (int r = 0; r < g.rowCount(); ++r)
        testi.append(g.cell(c, r));
    return testi;
}

class Griglie : public ::testing::Test {
protected:
    // Resetting before and after keeps settings and search results written by one test from
    // reaching the next.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(Griglie, PlainGridKeepsCellsWhenColumnsChange)
{
    GrigliaTesti g = grigliaTest({{u"A"_s, u"B"_s}, {u"1"_s, u"2"_s}});
    // Widening adds empty cells and narrowing drops those beyond, leaving the others as they were.
    g.setColCount(3);
    EXPECT_EQ(g.rowTexts(1), (QStringList{u"1"_s, u"2"_s, QString()}));
    g.setColCount(1);
    EXPECT_EQ(g.rowTexts(1), QStringList{u"1"_s});
    // Reading outside the grid gives an empty string, and writing there neither stores the text
    // nor adds rows.
    EXPECT_EQ(g.cell(5, 5), QString());
    g.setCell(5, 5, u"x"_s);  // outside: ignored
    EXPECT_EQ(g.rowCount(), 2);
}

TEST_F(Griglie, LastUsedRowLooksBetweenTheColumns)
{
    const GrigliaTesti g = grigliaTest({{u"T"_s, u"U"_s, u"V"_s},
                                        {u"1"_s, u"a"_s, QString()},
                                        {QString(), u" \t"_s, u"x"_s},
                                        {QString(), QString(), QString()}});
    struct Caso {
        int prima;
        int ultima;
        int atteso;
        int attesoMin1;
    };
    // Row 1 has text in columns 0 and 1, row 2 only a blank and tab in column 1 and x in column 2,
    // row 3 nothing. Whitespace counts as empty and a last column of -1 means the last one, so
    // {0,1} stops at row 1 and {2,2} finds row 2. The Min1 form differs here only on a grid with
    // no data, giving 1 where the plain form gives 0.
    const std::vector<Caso> casi{
        {0, -1, 2, 2}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {2, 2, 2, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.prima * 10 + c.ultima);
        EXPECT_EQ(report::UltimaRigaSg(g, c.prima, c.ultima), c.atteso);
        EXPECT_EQ(report::UltimaRigaSgMin1(g, c.prima, c.ultima), c.attesoMin1);
    }
    const GrigliaTesti vuota = grigliaTest({{u"T"_s}, {u" "_s}, {QString()}});
    EXPECT_EQ(report::UltimaRigaSg(vuota, 0, -1), 0);
    EXPECT_EQ(report::UltimaRigaSgMin1(vuota, 0, -1), 1);
}

TEST_F(Griglie, EmptyRowChecksTheRangeOrTheSingleColumn)
{
    const GrigliaTesti g = grigliaTest({{u"T"_s, u"U"_s, u"V"_s}, {QString(), u" "_s, u"x"_s}});
    // Arguments are row, first and last column: a last before the first checks the first column
    // alone, a last past the grid still reaches column 2, and a first past the grid finds nothing.
    EXPECT_TRUE(report::RigaVuotaSg(g, 1, 0, 1));
    EXPECT_FALSE(report::RigaVuotaSg(g, 1, 0, -1));
    EXPECT_TRUE(report::RigaVuotaSg(g, 1, 1, 0));  // last before first: column 1 alone
    EXPECT_FALSE(report::RigaVuotaSg(g, 1, 2, 0));
    EXPECT_FALSE(report::RigaVuotaSg(g, 1, 0, 99));
    EXPECT_TRUE(report::RigaVuotaSg(g, 1, 3, 99));
}

TEST_F(Griglie, LengtheningFollowsTheThreshold)
{
    struct Caso {
        int righe;
        int soglia;
        int nuovo;
        int attese;
    };
    // The grid grows to nuovo rows when it has fewer than soglia rows or soglia is 0, and it never
    // shrinks: 25 rows with threshold 20 stay 25 and 40 rows with threshold 0 stay 40. Existing
    // cells keep their text and added rows are empty.
    const std::vector<Caso> casi{
        {10, 20, 30, 30}, {25, 20, 30, 25}, {10, 0, 30, 30},
        {10, 50, 30, 30}, {40, 0, 30, 40},  {30, 30, 30, 30},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe * 1000 + c.soglia);
        GrigliaTesti g(2, c.righe);
        g.setCell(1, c.righe - 1, u"resta"_s);
        report::AllungaSg(g, c.soglia, c.nuovo);
        EXPECT_EQ(g.rowCount(), c.attese);
        EXPECT_EQ(g.cell(1, c.righe - 1), u"resta"_s);
        EXPECT_EQ(g.cell(1, g.rowCount() - 1), c.attese > c.righe ? QString() : u"resta"_s);
    }
}

TEST_F(Griglie, ClearingFromARowAndColumnSelectsRowOne)
{
    GrigliaTesti g = grigliaTest({{u"T"_s, u"U"_s}, {u"1"_s, u"a"_s}, {u"2"_s, u"b"_s}});
    // With the current cell at column 1, row 2, clearing from column 1 empties its data rows,
    // keeps the heading row and column 0, and moves the current row to 1.
    g.setCurrent(1, 2);
    report::PulisciDatiSg(g, 1);
    EXPECT_EQ(colonna(g, 0), (QStringList{u"T"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(colonna(g, 1), (QStringList{u"U"_s, QString(), QString()}));
    EXPECT_EQ(g.row(), 1);
}

TEST_F(Griglie, DittoShortcutsFollowTheTable)
{
    struct Caso {
        int riga;
        QString testo;
        int primaRigaDati;
        QString atteso;
    };
    // Column 1 holds "Intest", "uno", "due", "tre", then the cell under test in row 4.
    const std::vector<Caso> casi{
        {1, u"+"_s, 1, u"+"_s},  // the first data row has nothing above
        {2, u"+"_s, 1, u"uno"_s},
        {4, u"+"_s, 1, u"tre"_s},
        {4, u" +"_s, 1, u"+"_s},  // not exactly "+": cleaned only
        {4, u"++3"_s, 1, u"tre"_s},
        {4, u"3++"_s, 1, u"tre"_s},
        {4, u"++1"_s, 2, u"due"_s},
        {4, u"++0"_s, 1, u"Intest"_s},  // the row before the first data row
        {4, u"++"_s, 1, u"Intest"_s},
        {4, u"++99"_s, 1, u"++99"_s},  // beyond the grid: unchanged
        {4, u"++x"_s, 1, u"++x"_s},
        {4, u"+++3"_s, 1, u"+++3"_s},  // a "+" is left over
        {4, u"++++2"_s, 1, u"due"_s},
        {4, u"++99999999999999999999"_s, 1, u"++99999999999999999999"_s},
        {4, u"  ab\tc \x01"_s, 1, u"abc"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        GrigliaTesti g = grigliaTest({{u"0"_s, u"Intest"_s},
                                      {u"1"_s, u"uno"_s},
                                      {u"2"_s, u"due"_s},
                                      {u"3"_s, u"tre"_s},
                                      {u"4"_s, QString()}});
        g.setCell(1, c.riga, c.testo);
        g.setCurrent(1, c.riga);
        report::RipetiCellaSg(g, c.primaRigaDati);
        EXPECT_EQ(g.cell(1, c.riga), c.atteso);
    }
}

TEST_F(Griglie, ClipboardTextBecomesMemoLines)
{
    struct Caso {
        QString testo;
        QStringList righe;
        int campi;
    };
    // Lines split at CR LF, LF or CR, a final terminator adds no empty line and an empty text
    // gives no lines; the field count follows the tabs, "x\t\t" giving 3, and is 0 for no lines.
    const std::vector<Caso> casi{
        {QString(), {}, 0},
        {u"a\tb\r\nc\r\n"_s, {u"a\tb"_s, u"c"_s}, 2},
        {u"a\nb"_s, {u"a"_s, u"b"_s}, 1},
        {u"\r\n"_s, {QString()}, 1},
        {u"x\t\t\r"_s, {u"x\t\t"_s}, 3},
        {u"a\r\n\r\nb"_s, {u"a"_s, QString(), u"b"_s}, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const QStringList righe = report::righeAppunti(c.testo);
        EXPECT_EQ(righe, c.righe);
        EXPECT_EQ(report::NumeroCampiAppunti(righe), c.campi);
    }
}

TEST_F(Griglie, PastingAddsRowsBelowTheLastUsedOne)
{
    // Four columns and ten rows, with data in column 1 rows 1 to 4 and a value in column 0 row 6.
    GrigliaTesti g(4, 10);
    for (int r = 1; r <= 4; ++r)
        g.setCell(1, r, u"dato"_s + QString::number(r));
    g.setCell(0, 6, u"fisso"_s);
    const QStringList righe = report::righeAppunti(u"a1\tb1\r\n a2 \tb2\r\na3\r\n"_s);
    // The last used row is judged from column 1 onward, so row 6's column 0 is ignored and pasting
    // starts at row 5. Cells go into column 1 on, trimmed of blanks, and the grid ends with 5 kept
    // rows, 3 pasted and 100 spare: 108.
    report::IncollaAppuntiSg(g, righe, true, 1, -1);

    EXPECT_EQ(g.rowCount(), 5 + 3 + 100);
    EXPECT_EQ(g.rowTexts(4), (QStringList{QString(), u"dato4"_s, QString(), QString()}));
    EXPECT_EQ(g.rowTexts(5), (QStringList{QString(), u"a1"_s, u"b1"_s, QString()}));
    EXPECT_EQ(g.rowTexts(6), (QStringList{u"fisso"_s, u"a2"_s, u"b2"_s, QString()}));
    EXPECT_EQ(g.rowTexts(7), (QStringList{QString(), u"a3"_s, QString(), QString()}));
}

TEST_F(Griglie, PastingWithoutAddingReplacesTheDataButNotColumnZero)
{
    GrigliaTesti g =
        grigliaTest({{u"N"_s, u"A"_s, u"B"_s}, {u"1"_s, u"x"_s, u"y"_s}, {u"2"_s, u"z"_s, u"w"_s}});
    // Without adding, all data rows from row 1 are replaced in columns 1 up to the given last
    // column 1; column 0 and the headings stay, extra fields are dropped and leftover data rows
    // are cleared.
    report::IncollaAppuntiSg(g, {u"p\tq\tr"_s}, false, -1, 1);
    EXPECT_EQ(g.rowTexts(0), (QStringList{u"N"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(g.rowTexts(1), (QStringList{u"1"_s, u"p"_s, QString()}));  // limited to column 1
    EXPECT_EQ(g.rowTexts(2), (QStringList{u"2"_s, QString(), QString()}));

    GrigliaTesti h(3, 3);
    // An empty paste leaves the row count alone.
    report::IncollaAppuntiSg(h, {}, false, 1, -1);
    EXPECT_EQ(h.rowCount(), 3);
}

TEST_F(Griglie, PastingAColumnTakesTheTextBeforeTheFirstTab)
{
    GrigliaTesti g(3, 4);
    // Only the text before the first tab is used, going down column 1 from row 2; the grid then
    // has the 2 rows above the start, the 2 pasted and 99 more: 103.
    report::IncollaColonnaSgRC(g, {u"a\tx"_s, u"b"_s}, 2, 1);
    EXPECT_EQ(g.rowCount(), 2 + 2 + 99);
    EXPECT_EQ(g.cell(1, 2), u"a"_s);
    EXPECT_EQ(g.cell(1, 3), u"b"_s);
    EXPECT_EQ(g.cell(2, 2), QString());

    GrigliaTesti h(3, 4);
    // A negative row or column pastes nothing and leaves 4 rows.
    report::IncollaColonnaSgRC(h, {u"a"_s}, -1, 1);
    report::IncollaColonnaSgRC(h, {u"a"_s}, 1, -1);
    EXPECT_EQ(h.rowCount(), 4);
}

TEST_F(Griglie, ColumnTextEndsAtTheColumnsLastUsedRow)
{
    const GrigliaTesti g = grigliaTest({{u"T"_s, u"U"_s},
                                        {u"a\x01"_s, u"x"_s},
                                        {QString(), u"y"_s},
                                        {u"c"_s, QString()},
                                        {QString(), u"z"_s}});
    // Each cell from the start row becomes a line ending in CR LF, control characters dropped and
    // empty cells kept, stopping at the column's own last used row; in column 0 that is row 3,
    // whatever column 1 holds. A start past that row gives an empty text.
    EXPECT_EQ(report::TestoColonnaSg(g, 1, 0), u"a\r\n\r\nc\r\n"_s);
    EXPECT_EQ(report::TestoColonnaSg(g, 4, 0), QString());
    EXPECT_EQ(report::TestoColonnaSg(g, 0, 1), u"U\r\nx\r\ny\r\n\r\nz\r\n"_s);
}

TEST_F(Griglie, RowsMoveAndAreNumbered)
{
    GrigliaTesti g = grigliaTest(
        {{QString(), u"H"_s}, {QString(), u"a"_s}, {QString(), u"b"_s}, {QString(), u"c"_s}});
    g.setCurrent(1, 1);
    // Moves follow the current row: up from row 1 and down from the last row do nothing, and after
    // a move the current row is where the moved row went.
    report::SpostaRigaSg(g, false);  // row 1 never moves up
    EXPECT_EQ(g.row(), 1);
    report::SpostaRigaSg(g, true);
    EXPECT_EQ(colonna(g, 1), (QStringList{u"H"_s, u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(g.row(), 2);
    g.setCurrent(1, 3);
    report::SpostaRigaSg(g, true);  // the last row stays
    EXPECT_EQ(g.row(), 3);
    report::SpostaRigaSg(g, false);
    EXPECT_EQ(colonna(g, 1), (QStringList{u"H"_s, u"b"_s, u"c"_s, u"a"_s}));
    // Numbering writes 1, 2, 3 into column 0 of the data rows and leaves row 0 as it was.
    report::NumeraRigheSg(g);
    EXPECT_EQ(colonna(g, 0), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s}));
    // Swapping exchanges whole rows, column 0 numbers included.
    report::ScambiaRigheSg(g, 1, 3);
    EXPECT_EQ(g.rowTexts(1), (QStringList{u"3"_s, u"a"_s}));
}

TEST_F(Griglie, SearchGoesDownEachColumnThenToTheNext)
{
    // Four columns with column 0 fixed; a match ignores case and blanks around the query and may
    // sit anywhere inside the cell.
    GrigliaTesti g = grigliaTest({{u"#"_s, u"Nome"_s, u"Città"_s, u"Note"_s},
                                  {u"1"_s, u"Rossi"_s, u"Roma"_s, u"pagato"_s},
                                  {u"2"_s, u"Bianchi"_s, u"Milano"_s, QString()},
                                  {u"3"_s, u"Verdi"_s, u"Torino"_s, u"roma nord"_s},
                                  {u"4"_s, u"Neri"_s, u"Napoli"_s, QString()},
                                  {u"5"_s, u"Gialli"_s, u"Bari"_s, QString()},
                                  {u"6"_s, u"Blu"_s, u"Roma"_s, QString()}},
                                 4);
    g.setFixedCols(1);
    struct Caso {
        QString testo;
        int rigaInizio;
        int colonnaInizio;
        bool trovato;
        int riga;
        int colonna;
    };
    // The search runs down the start column from the start row, then each later column from row 1,
    // and never returns to earlier rows or columns: Milano, above row 5 in column 2, is not found.
    // An empty query finds nothing.
    const std::vector<Caso> casi{
        {u" roma "_s, 1, 1, true, 1, 2},
        {u"roma"_s, 2, 2, true, 6, 2},
        {u"nord"_s, 5, 2, true, 3, 3},       // nothing below row 5 of column 2: column 3 from row 1
        {u"MILANO"_s, 5, 2, false, -1, -1},  // below row 5 in column 2, then column 3 from row 1
        {u"pag"_s, 5, 2, true, 1, 3},
        {u"1"_s, 0, 0, true, 1, 1},  // found in fixed column 0: the selection stays outside it
        {QString(), 1, 1, false, -1, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString() + " " + std::to_string(c.rigaInizio));
        // RigaTrovata is set to 7 before each case so a miss is seen to set it, with
        // ColonnaTrovata, to -1.
        report::statoGriglie().RigaTrovata = 7;
        int trovata = -5;
        EXPECT_EQ(report::CercaInSg(1, 0, c.rigaInizio, c.testo, g, trovata, c.colonnaInizio),
                  c.trovato);
        EXPECT_EQ(report::statoGriglie().RigaTrovata, c.riga);
        EXPECT_EQ(report::statoGriglie().ColonnaTrovata, c.colonna);
        if (c.trovato) {
            EXPECT_EQ(g.row(), c.riga);
            EXPECT_EQ(g.col(), c.colonna);
        }
    }
}

TEST_F(Griglie, JvSearchKeepsBlanksAndLeavesTheStateAlone)
{
    GrigliaTesti g = grigliaTest({{u"A"_s}, {u"roma"_s}, {u"a roma"_s}});
    report::statoGriglie().RigaTrovata = 9;
    int trovata = -1;
    // The leading blank of " ROMA" is kept, so "roma" in row 1 does not match and "a roma" in row
    // 2 does; the result selects row 2, sets trovata to 0 and leaves RigaTrovata at 9.
    EXPECT_TRUE(report::CercaInJvSg(1, 0, 1, u" ROMA"_s, g, trovata, 0));
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(trovata, 0);
    EXPECT_EQ(report::statoGriglie().RigaTrovata, 9);
}

TEST_F(Griglie, PositioningKeepsTheRowAtThePercentage)
{
    struct Caso {
        int altezza;
        int altezzaRiga;
        int corrente;
        int percentuale;
        int atteso;
    };
    // v is the height over the row height and k the rows kept above the current one; the start row
    // is the current row minus k, as 50 - 9 = 41, and comes back as -1 when that would be negative
    // or when the row height is 0.
    const std::vector<Caso> casi{
        {400, 20, 50, 0, 34},                          // v 20, k 16
        {400, 20, 10, 0, -1},  {400, 20, 50, 50, 41},  // k round(9) = 9
        {420, 20, 50, 25, 45},                         // v 21, k round(4.75) = 5
        {440, 20, 50, 25, 45},                         // v 22, k round(5.0) = 5
        {400, 20, 4, 25, 0},                           // k round(4.5) = 4, halves to even
        {400, 0, 50, 25, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.altezza + c.corrente * 1000 + c.percentuale);
        EXPECT_EQ(report::rigaInizioPosiziona(c.altezza, c.altezzaRiga, c.corrente, c.percentuale),
                  c.atteso);
    }
}

TEST_F(Griglie, CellLookFollowsTheSettings)
{
    // The heading colour is set once; EvidenziaRigaOk changes with each case.
    base::impostazioni().ColoreIntestTabelle = 0x123456;
    struct Caso {
        int col;
        int row;
        int colonneFisse;
        bool attiva;
        bool rigaCorrente;
        bool evidenzia;
        quint32 sfondo;
        bool intestazione;
    };
    // Row 0 and columns inside the fixed count are bold headings with the heading colour, even
    // when active or on the current row; the active cell gets ColoreCellaAttiva; other current-row
    // cells get ColoreRigaEvidenziata only with highlighting on; all others keep the colour passed
    // in, 0xABCDEF.
    const std::vector<Caso> casi{
        {1, 0, 0, false, false, true, 0x123456, true},
        {0, 3, 1, true, true, true, 0x123456, true},
        {1, 3, 1, true, true, true, report::ColoreCellaAttiva, false},
        {2, 3, 1, false, true, true, report::ColoreRigaEvidenziata, false},
        {2, 3, 1, false, true, false, 0xABCDEF, false},
        {2, 4, 1, false, false, true, 0xABCDEF, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.col * 100 + c.row);
        base::impostazioni().EvidenziaRigaOk = c.evidenzia;
        const report::AspettoCella a = report::aspettoCella(c.col, c.row, 1, c.colonneFisse,
                                                            c.attiva, c.rigaCorrente, 0xABCDEF);
        EXPECT_EQ(a.sfondo, c.sfondo);
        EXPECT_EQ(a.intestazione, c.intestazione);
        EXPECT_EQ(a.neretto, c.intestazione);
    }
    // Turning off IntestNerettoOk takes bold away from a heading cell.
    base::impostazioni().IntestNerettoOk = false;
    EXPECT_FALSE(report::aspettoCella(0, 0, 1, 0, false, false, 0).neretto);
}

TEST_F(Griglie, TextPositionFollowsAlignmentAndMargins)
{
    base::impostazioni().MargineSxTab = 3;
    base::impostazioni().MargineDxTab = 4;
    struct Caso {
        int larghezzaTesto;
        bool centro;
        bool destro;
        int x;
    };
    // The cell runs from 100 to 200: centred text starts at 140, the midpoint 150 less half of 20;
    // right alignment gives 173 and wins over centring; text wider than the cell starts at 105, as
    // with left alignment.
    const std::vector<Caso> casi{
        {20, false, false, 105}, {20, true, false, 140},  {20, false, true, 173},
        {20, true, true, 173},   {120, false, true, 105},  // wider than the cell: from the left
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(report::posizioneTestoCella(100, 200, c.larghezzaTesto, c.centro, c.destro), c.x);
    }
}

TEST_F(Griglie, RowHeightAndFontIncreaseHaveTheirRanges)
{
    struct Caso {
        int altezza;
        bool valida;
    };
    // Row heights from 15 to 50 are valid, 14 and 51 are not.
    for (const Caso& c : std::vector<Caso>{{14, false}, {15, true}, {50, true}, {51, false}}) {
        base::impostazioni().AltezzaRigheTab = c.altezza;
        EXPECT_EQ(report::AltezzaRigaValida(), c.valida) << c.altezza;
    }
    // A font increase from 0 to 19 comes back as set; 20 or a negative value gives 0.
    for (const auto& [aumento, atteso] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {19, 19}, {20, 0}, {-2, 0}}) {
        base::impostazioni().CarattereTabelle = aumento;
        EXPECT_EQ(report::AumentoCarattereGriglie(), atteso) << aumento;
    }
}

}  // namespace
