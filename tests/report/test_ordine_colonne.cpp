/*
 * Tests CaricaOrdineColonne, which fills the shared column order read through ordineColonne().
 * That order has 27 entries used from index 1, and a letter string may rearrange it.
 */
#include "platform/state_reset.h"
#include "report/ordine_colonne.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OrdineColonne : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
};

TEST_F(OrdineColonne, ColumnOrderOfTheLettersWindow)
{
    // With false, the string "CBA" is not applied and the order stays as identity, from 1 to 27.
    report::CaricaOrdineColonne(false, u"CBA"_s);
    EXPECT_EQ(report::ordineColonne().conteggio, 27);
    EXPECT_EQ(report::ordineColonne().ordine[1], 1);
    EXPECT_EQ(report::ordineColonne().ordine[27], 27);
    report::CaricaOrdineColonne(true, u"CBA"_s);
    EXPECT_EQ(report::ordineColonne().ordine[1], 3);  // "A" is third
    EXPECT_EQ(report::ordineColonne().ordine[3], 1);
    EXPECT_EQ(report::ordineColonne().ordine[4], 4);  // "D" missing
}

}  // namespace
