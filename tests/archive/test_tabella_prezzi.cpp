/*
 * Checks the price-table field, which stores quantity and price cells, each followed by a bar.
 * RighePrezziDaTesto splits the text into trimmed RigaPrezzo pairs, and a trailing quantity gets
 * an empty price. TestoDaRighePrezzi joins pairs back into text. CellaPrezziErrata returns the
 * first cell that is not a number, trimmed, or an empty string when every cell passes.
 */
#include "archive/tabella_prezzi.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

TEST(TabellaPrezzi, Issue84_TheFieldHoldsQuantityAndPricePairs)
{
    struct Caso {
        const char* nome;
        QString testo;
        std::vector<RigaPrezzo> righe;
    };
    const std::vector<Caso> casi{
        {"two pairs", u"10|2,50|100|2|"_s, {{u"10"_s, u"2,50"_s}, {u"100"_s, u"2"_s}}},
        {"blanks around the cells", u" 10 | 2,50 |"_s, {{u"10"_s, u"2,50"_s}}},
        {"a quantity without its price",
         u"10|2,50|100|"_s,
         {{u"10"_s, u"2,50"_s}, {u"100"_s, QString()}}},
        {"empty", QString(), {}},
        {"blank", u"   "_s, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RighePrezziDaTesto(c.testo), c.righe);
    }
    // Back to the field: blank rows left out, a "|" typed in a cell kept out of the list.
    EXPECT_EQ(TestoDaRighePrezzi({{u"10"_s, u"2,50"_s}, {}, {u" 1|0 "_s, u"3"_s}, {u" "_s, u""_s}}),
              u"10|2,50|1 0|3|"_s);
    // Joining then splitting a single pair returns the same pair.
    EXPECT_EQ(RighePrezziDaTesto(TestoDaRighePrezzi({{u"5"_s, u"1"_s}})),
              (std::vector<RigaPrezzo>{{u"5"_s, u"1"_s}}));
}

TEST(TabellaPrezzi, Issue84_EveryCellMustBeANumberOrEmpty)
{
    // Comma and dot forms such as 2,50 and 1.000 both pass as numbers, and so does an empty price.
    EXPECT_EQ(CellaPrezziErrata({{u"10"_s, u"2,50"_s}, {u"1.000"_s, QString()}}), QString());
    EXPECT_EQ(CellaPrezziErrata({{u"10"_s, u"2,50"_s}, {u"cento"_s, u"2"_s}}), u"cento"_s);
    EXPECT_EQ(CellaPrezziErrata({{u"10"_s, u" caro "_s}}), u"caro"_s);
}

}  // namespace
