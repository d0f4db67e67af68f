/*
 * Checks how the document-printing values are read from and saved to the workstation's settings
 * file. The tests cover the defaults when no file exists, a save and reload that puts each value
 * on its own fixed line and leaves the other fields alone, values out of range falling back to 0,
 * the shape of the line table, and a save on a full disk that fails without harming the file
 * already there. Each test first restores the settings defaults with ImpostaDefaultUltima, so no
 * test reads values another test left in memory.
 */
#include "base/ultima.h"
#include "docprint/valori_stampa.h"
#include "documenti_fixture.h"
#include "platform/text_file.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using ValoriStampaTest = docprinttest::DocumentiTest;

// Reads the saved file back as text lines. A failed read marks the test as failed but still
// returns what was collected, so the caller's size check also reports it.
QStringList righeUltima()
{
    QStringList righe;
    EXPECT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
    return righe;
}

}  // namespace

TEST_F(ValoriStampaTest, AMissingFileGivesTheDefaults)
{
    base::ImpostaDefaultUltima();
    base::LeggiUltima();
    const ValoriStampa v = LeggiValoriStampa(base::ultima());
    EXPECT_FALSE(v.raggruppaSempre);
    EXPECT_FALSE(v.nonPeso);
    EXPECT_FALSE(v.anticipoAbilitato);
    EXPECT_EQ(v.indiceScadenzario, 0);
    EXPECT_EQ(v.formato, (std::array<int, 7>{}));
}

TEST_F(ValoriStampaTest, ValuesRoundTripOnTheirLinesAndKeepTheOtherLines)
{
    base::ImpostaDefaultUltima();
    // ContoRapido1 is not a printing value. It is set before the save so the reload at the end can
    // show that saving the printing values kept it.
    base::ultima().ContoRapido1 = 7;
    ValoriStampa v;
    v.raggruppaSempre = true;
    v.nonPeso = true;
    v.anticipoAbilitato = true;
    v.indiceScadenzario = 2;
    v.formato = {3, 0, 1, 0, 0, 7, 6};
    ASSERT_TRUE(SalvaValoriStampa(v));

    const QStringList righe = righeUltima();
    ASSERT_EQ(righe.size(), base::RigheUltima);
    // The file's lines are numbered from 1, so line n is index n - 1 of the list.
    const auto riga = [&righe](int n) { return righe[n - 1]; };
    EXPECT_EQ(riga(151), u"1"_s);
    EXPECT_EQ(riga(397), u"2"_s);
    EXPECT_EQ(riga(469), u"1"_s);
    EXPECT_EQ(riga(703), u"1"_s);
    // Format slots holding 0 are written as empty lines rather than "0", while nonzero slots are
    // written as their number.
    const QStringList formati{u"3"_s, QString(), u"1"_s, QString(), QString(), u"7"_s, u"6"_s};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(riga(515 + i), formati[i]) << i;

    // Restoring the defaults before reading proves that the values below come from the file and
    // not from memory.
    base::ImpostaDefaultUltima();
    base::LeggiUltima();
    const ValoriStampa letti = LeggiValoriStampa(base::ultima());
    EXPECT_TRUE(letti.raggruppaSempre);
    EXPECT_TRUE(letti.nonPeso);
    EXPECT_TRUE(letti.anticipoAbilitato);
    EXPECT_EQ(letti.indiceScadenzario, 2);
    EXPECT_EQ(letti.formato, v.formato);
    EXPECT_EQ(base::ultima().ContoRapido1, 7);
}

TEST_F(ValoriStampaTest, ValuesOutOfRangeTakeTheirDefaults)
{
    base::ImpostaDefaultUltima();
    base::Ultima& u = base::ultima();
    u.numeroRiga[515] = 9;  // no such export format
    u.numeroRiga[516] = -1;
    u.numeroRiga[517] = 2.5;
    u.numeroRiga[397] = -3;
    // numeroRiga is indexed by the same 1-based line numbers as the file. The 4 here must survive
    // while 9, -1 and the non-integer 2.5 above each fall back to 0, so one bad slot does not
    // reset its neighbours.
    u.numeroRiga[518] = 4;
    const ValoriStampa v = LeggiValoriStampa(u);
    EXPECT_EQ(v.formato[0], 0);
    EXPECT_EQ(v.formato[1], 0);
    EXPECT_EQ(v.formato[2], 0);
    EXPECT_EQ(v.formato[3], 4);
    EXPECT_EQ(v.indiceScadenzario, 0);
}

TEST_F(ValoriStampaTest, EveryLineIsADocumentPrintingLineOfTheFile)
{
    for (const RigaValoreStampa& r : tabellaValoriStampa()) {
        SCOPED_TRACE(r.riga);
        // Every table entry must name a line past the first one and within the file's length, and
        // must default to 0. A boolean entry must also have a maximum of 1.
        EXPECT_GT(r.riga, 1);
        EXPECT_LE(r.riga, base::RigheUltima);
        EXPECT_EQ(r.predefinito, 0);
        if (r.tipo == TipoValoreStampa::Booleano) {
            EXPECT_EQ(r.massimo, 1);
        }
    }
}

TEST_F(ValoriStampaTest, OnAFullDiskTheSaveFailsAndTheOldFileStaysWhole)
{
    base::ImpostaDefaultUltima();
    ValoriStampa v;
    v.nonPeso = true;
    ASSERT_TRUE(SalvaValoriStampa(v));
    const QStringList prima = righeUltima();
    // The second save runs in a child process with runInChild's 512 argument. The child exits with
    // 1 only if SalvaValoriStampa reports success, so an exit code of 0 means the save reported
    // its failure.
    const testsupport::ChildOutcome c = testsupport::runInChild(
        [](QByteArray&) {
            ValoriStampa altri;
            altri.raggruppaSempre = true;
            return SalvaValoriStampa(altri) ? 1 : 0;
        },
        512);
    ASSERT_TRUE(c.exited);
    EXPECT_EQ(c.exitCode, 0);
    // The file must match the earlier successful save line for line, so the failed save left no
    // partial content behind.
    EXPECT_EQ(righeUltima(), prima);
}
