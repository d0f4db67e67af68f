/*
 * Tests phrase search over a grid described by shell::GrigliaRicerca. The grid is given by column
 * and row counts, a callback returning cell text, and the current colonna/riga, which
 * cercaFraseInGriglia reads as its start point and overwrites with the result. The phrase and the
 * "found in heading" flag live in the shared statoRicercaFrase, so resetAllState in SetUp keeps
 * them from leaking between tests. Row 0 holds the headings and rows 1 to 4 hold data; the prima
 * and ultima arguments bound the rows searched.
 */
#include "platform/state_reset.h"
#include "shell/ricerca_frase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class RicercaFrase : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        m_celle = {
            {u"Data"_s, u"Descrizione"_s, u"Importo"_s},
            {u"01/01"_s, u"xABCy"_s, u"10"_s},
            {u"02/01"_s, u"nulla"_s, u"abc 20"_s},
            {u"03/01"_s, u"Abc"_s, u"30"_s},
            {u"04/01"_s, u"fine"_s, u"40"_s},
        };
        m_griglia.colonne = 3;
        m_griglia.righe = int(m_celle.size());
        // value(c) gives an empty string for a column past a row's end, so short rows need no
        // padding.
        m_griglia.cella = [this](int c, int r) { return m_celle.at(r).value(c); };
    }

    // prima 1 skips the heading row. With ultima 0 the search runs to the grid's last row, as the
    // walk test's final step shows.
    bool cerca(const QString& frase, bool dallInizio, int prima = 1, int ultima = 0)
    {
        shell::statoRicercaFrase().FraseRicerca = frase;
        return shell::cercaFraseInGriglia(m_griglia, dallInizio, prima, ultima);
    }

    std::vector<QStringList> m_celle;
    shell::GrigliaRicerca m_griglia;
};

TEST_F(RicercaFrase, CellTestIgnoresCaseAndNeverMatchesAnEmptyPhrase)
{
    shell::statoRicercaFrase().FraseRicerca = u"ABC"_s;
    EXPECT_TRUE(shell::CellaContieneFrase(u"xABCy"_s));
    EXPECT_TRUE(shell::CellaContieneFrase(u"xabcy"_s));
    EXPECT_FALSE(shell::CellaContieneFrase(u"xab cy"_s));
    shell::statoRicercaFrase().FraseRicerca.clear();
    EXPECT_FALSE(shell::CellaContieneFrase(u"abc"_s));
}

TEST_F(RicercaFrase, RepeatedSearchesWalkThroughTheOccurrences)
{
    struct Passo {
        bool dallInizio;
        bool trovata;
        int colonna;
        int riga;
    };
    // Traced on the grid: "ABC" first meets xABCy at (1,1). Going on skips "10" and reaches "abc
    // 20" at (2,2), then "Abc" at (1,3). After that nothing is left, so the position stops at
    // column 0 of row 4.
    const std::vector<Passo> passi{
        {true, true, 1, 1},    // xABCy
        {false, true, 2, 2},   // abc 20, later in the next row
        {false, true, 1, 3},   // Abc
        {false, false, 0, 4},  // none left: the grid's last row
        {true, true, 1, 1},    // asked again: from the first row
    };
    shell::statoRicercaFrase().FraseRicerca = u"ABC"_s;
    int i = 0;
    for (const Passo& p : passi) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(shell::cercaFraseInGriglia(m_griglia, p.dallInizio, 1, 0), p.trovata);
        EXPECT_EQ(m_griglia.colonna, p.colonna);
        EXPECT_EQ(m_griglia.riga, p.riga);
    }
}

TEST_F(RicercaFrase, NotFoundWithinARangeMovesToTheRowAfterIt)
{
    // "fine" is in row 4, outside rows 1 to 3. The position moves to column 0 of row 4, one past
    // the range.
    EXPECT_FALSE(cerca(u"FINE"_s, true, 1, 3));
    EXPECT_EQ(m_griglia.colonna, 0);
    EXPECT_EQ(m_griglia.riga, 4);
}

TEST_F(RicercaFrase, FindInTheHeadingsKeepsTheCurrentRowOnData)
{
    // With prima 0 the heading row is searched. The match is in row 0, column 1, but the current
    // row stays on data row 1 and the flag records where it was found.
    EXPECT_TRUE(cerca(u"DESCRI"_s, true, 0));
    EXPECT_EQ(m_griglia.colonna, 1);
    EXPECT_EQ(m_griglia.riga, 1);
    EXPECT_TRUE(shell::statoRicercaFrase().TrovataInIntestazione);

    // Going on from a heading restarts in row 0 after the found column.
    EXPECT_TRUE(cerca(u"O"_s, false));
    EXPECT_EQ(m_griglia.colonna, 2);  // "Importo"
    EXPECT_EQ(m_griglia.riga, 1);
    EXPECT_TRUE(shell::statoRicercaFrase().TrovataInIntestazione);

    // From the last column of a heading find: row 1.
    EXPECT_TRUE(cerca(u"0"_s, false));
    EXPECT_EQ(m_griglia.colonna, 0);
    EXPECT_EQ(m_griglia.riga, 1);
    EXPECT_FALSE(shell::statoRicercaFrase().TrovataInIntestazione);
}

TEST_F(RicercaFrase, WholeRowGridsGoOnFromTheNextRow)
{
    // With whole-row selection, going on starts from the next row: "abc 20" in row 2 is found, not
    // a later cell of row 1.
    m_griglia.selezioneRighe = true;
    EXPECT_TRUE(cerca(u"ABC"_s, true));
    EXPECT_EQ(m_griglia.riga, 1);
    EXPECT_TRUE(cerca(u"ABC"_s, false));
    EXPECT_EQ(m_griglia.colonna, 2);
    EXPECT_EQ(m_griglia.riga, 2);
}

TEST_F(RicercaFrase, FixedColumnsAreNotSearched)
{
    // With one fixed column, column 0 is never searched, so "01/01" is skipped. A failed search
    // lands on column 1, the first searchable one, not 0.
    m_griglia.colonneFisse = 1;
    EXPECT_TRUE(cerca(u"0"_s, true));
    EXPECT_EQ(m_griglia.colonna, 2);  // "10", not "01/01"
    EXPECT_EQ(m_griglia.riga, 1);
    EXPECT_FALSE(cerca(u"ZZZ"_s, true));
    EXPECT_EQ(m_griglia.colonna, 1);
}

TEST_F(RicercaFrase, FoundCellMarkReportsChanges)
{
    // The return value says whether the mark changed. Marking the same cell twice returns false,
    // clearing sets the column to -1, and clearing an already clear mark returns false.
    EXPECT_TRUE(shell::segnaCellaTrovata(true, 2, 3));
    EXPECT_EQ(shell::statoRicercaFrase().colonnaTrovata, 2);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, 3);
    EXPECT_FALSE(shell::segnaCellaTrovata(true, 2, 3));
    EXPECT_TRUE(shell::segnaCellaTrovata(false, 2, 3));
    EXPECT_EQ(shell::statoRicercaFrase().colonnaTrovata, -1);
    EXPECT_FALSE(shell::segnaCellaTrovata(false, 0, 0));
}

}  // namespace
