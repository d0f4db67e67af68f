/*
 * Checks the option lists that shell builds for each numbered field type, and the packing of an
 * alignment choice into one stored integer. The first test reads, for each type, the list length,
 * its offset and the entry that a stored value preselects. The second test unpacks stored values
 * into alignment, spacing and name printing, then packs them back.
 */
#include "shell/scelte.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Scelte, ListsMapItemsToValuesWithTheirOffset)
{
    struct Caso {
        int tipo;
        int valore;
        QString preselezionata;
        int voci;
        int scarto;
    };
    // Each row gives type, stored value, expected preselected entry, list length and offset.
    // Values such as -4 and 7 check that IndiceOpzione still returns an index that at() accepts.
    const std::vector<Caso> casi{
        {6, 3, u"2  cifre"_s, 9, 1},
        {6, 1, u"nessuna"_s, 9, 1},
        {3, 0, u"nessuna trasformazione"_s, 14, 0},
        {3, 13, u"prendere solo le lettere (124/ 2023 /A -> A)"_s, 14, 0},
        {4, 0, u"nessuna trasformazione"_s, 9, 1},
        {1, 7, u"Data"_s, 3, 1},
        {5, 7, u"Non usare"_s, 4, 1},
        {2, -4, u"Rettangolo"_s, 6, 1},
        {2, 6, u"Rettangolo arrotondato pieno"_s, 6, 1},
    };
    for (const Caso& c : casi) {
        // The trace is type times 100 plus value, so type 6 with value 3 traces as 603 and names
        // the failing row.
        SCOPED_TRACE(c.tipo * 100 + c.valore);
        const shell::ElencoOpzioni e = shell::ElencoOpzioniTipo(c.tipo);
        EXPECT_EQ(e.voci.size(), c.voci);
        EXPECT_EQ(e.scarto, c.scarto);
        EXPECT_EQ(e.voci.at(shell::IndiceOpzione(e, c.valore)), c.preselezionata);
    }
    EXPECT_EQ(shell::ElencoOpzioniTipo(4).colonne, 2);
    EXPECT_TRUE(shell::ElencoOpzioniTipo(4).etichettaRiempimento);
    EXPECT_EQ(shell::ElencoOpzioniTipo(3).fattoreAltezza, 1.5);
    EXPECT_TRUE(shell::ElencoOpzioniTipo(9).voci.isEmpty());
}

TEST(Scelte, AlignmentValuesUnpackAndPackBack)
{
    struct Caso {
        int valore;
        bool spaziatura;
        bool stampaNome;
        QString allineamento;
        int indiceSpaziatura;
        int ripacchettato;
    };
    // Unpacking keeps only the parts it recognises. So 7 packs back as 3, 35 as 22 and -2 as 0,
    // while 102 and 21 come back unchanged.
    const std::vector<Caso> casi{
        {102, false, true, u"centrato"_s, 0, 102}, {3, false, false, u"a destra"_s, 0, 3},
        {7, false, false, u"a destra"_s, 0, 3},    {-2, false, false, u"default"_s, 0, 0},
        {21, true, false, u"centrato"_s, 2, 21},   {35, true, false, u"a destra"_s, 2, 22},
        {0, true, false, u"a sinistra"_s, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        const shell::SceltaAllineamento s = shell::ScomponiAllineamento(c.valore, c.spaziatura);
        EXPECT_EQ(s.stampaNome, c.stampaNome);
        EXPECT_EQ(shell::vociAllineamento(c.spaziatura).at(s.allineamento), c.allineamento);
        EXPECT_EQ(s.spaziatura, c.indiceSpaziatura);
        EXPECT_EQ(shell::ComponiAllineamento(s, c.spaziatura), c.ripacchettato);
    }
    EXPECT_EQ(shell::vociSpaziatura().at(2), u"si, con due spazi"_s);
}

}  // namespace
