/*
 * Tests the column-width code of the shell: the fitting routine AdattaColonne, which runs on a
 * GrigliaColonne filled from a table of cases, and the scaling of measured widths by the table
 * font setting. It also covers the reading, saving, naming and deleting of saved column layout
 * files. Each test starts from platform::resetAllState, with the system data folder pointed at a
 * fresh temporary directory, so layout files land there. Text is measured at 7 pixels a character,
 * so expected widths can be worked out by hand.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/colonne.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Righe = std::vector<QStringList>;

// A fixed-pitch font: 7 pixels a character.
int misura(const QString& testo)
{
    return 7 * int(testo.size());
}

// Resetting state in both SetUp and TearDown keeps settings changed by one test, such as
// CarattereTabelle, LayoutLcpOk and NumAzienda, from carrying over into the next.
class Colonne : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // The folder ends in a slash. In the naming test the expected file names are this
        // directory's path followed by "/" and the file name.
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }
    QTemporaryDir m_dir;
};

// One fitting case: the grid's cells, the widths before the call, the client width, the column and
// row ranges passed on, the absorbing column, a character limit (0 in most cases) and whether
// columns may be narrowed to fit the client, then the widths expected after the call.
struct CasoColonne {
    const char* nome;
    Righe righe;                 // row 0 the headings
    std::vector<int> larghezze;  // before the fitting
    int client;
    int primaColonna, ultimaColonna, primaRiga, ultimaRiga, assorbe, limite;
    bool allarga;
    std::vector<int> attese;
};

// Builds a grid over the case's rows and runs AdattaColonne on it, then returns the widths as the
// routine left them. A cell past the end of a short row reads as an empty string through
// QStringList::value.
std::vector<int> adatta(const CasoColonne& c)
{
    shell::GrigliaColonne g;
    g.righe = int(c.righe.size());
    g.larghezzaClient = c.client;
    g.larghezze = c.larghezze;
    // Captures c by reference; the lambda is only called inside AdattaColonne, while c is still
    // alive.
    g.cella = [&c](int col, int riga) { return c.righe.at(riga).value(col); };
    g.misura = misura;
    shell::AdattaColonne(g, c.primaColonna, c.ultimaColonna, c.primaRiga, c.ultimaRiga, c.assorbe,
                         c.limite, c.allarga);
    return g.larghezze;
}

TEST_F(Colonne, FittingFollowsContentAndClientWidth)
{
    const QString x40(40, u'x');
    // There are 400 identical rows, and only row 350 has a longer text in column 1. Column 1 is
    // expected at 10, the width of "b" (7 + 3), which shows that row 350 was never measured.
    Righe lunghe(400, QStringList{u"a"_s, u"b"_s, u"abcd"_s});
    lunghe[350][1] = u"abcdefgh"_s;  // beyond the 301 measured rows

    // Expected widths are the 7-pixel measure plus 3. "Data" measures 28 and "Importo" 49,
    // expected as 31 and 52; in the character-limit case a limit of 3 gives 3 × 7 + 3 = 24, though
    // the texts have ten characters. The case with out-of-range arguments expects the same widths
    // as the widening case over the same grid.
    const std::vector<CasoColonne> casi{
        {"empty data rows and headings, first column 0",
         {{}, {}, {}},
         {64, 64, 64},
         10,
         0,
         -1,
         1,
         -1,
         -1,
         0,
         false,
         {3, 3, 3}},
        {"empty data rows and headings, later columns",
         {{}, {}, {}},
         {50, 64, 64},
         20,
         1,
         -1,
         1,
         -1,
         -1,
         0,
         false,
         {50, 9, 9}},
        {"headings measured when every data row is empty",
         {{u"Data"_s, u"Importo"_s}, {}, {}},
         {64, 64},
         80,
         0,
         -1,
         1,
         -1,
         -1,
         0,
         false,
         {31, 52}},
        {"a very long text takes at most 80 %",
         {{u"A"_s, u"B"_s, u"C"_s}, {QString(100, u'x'), u"abcdefghij"_s, u"klmnopqrst"_s}},
         {64, 64, 64},
         500,
         0,
         -1,
         0,
         -1,
         -1,
         0,
         false,
         {400, 73, 73}},
        {"widening: the last column absorbs the rest exactly",
         {{u"Aa"_s, u"Bbbb"_s, u"C"_s}},
         {64, 64, 64},
         300,
         0,
         -1,
         0,
         -1,
         -1,
         0,
         false,
         {76, 139, 82}},
        {"narrowing only the one wide column",
         {{x40, u"abcdefghij"_s, u"abc"_s, u"a"_s}},
         {64, 64, 64, 64},
         380,
         0,
         -1,
         0,
         -1,
         -1,
         0,
         true,
         {268, 73, 24, 10}},
        {"narrowing every column in proportion",
         {{QString(20, u'x'), QString(18, u'y'), u"zzzzz"_s, u"a"_s}},
         {64, 64, 64, 64},
         200,
         0,
         -1,
         0,
         -1,
         -1,
         0,
         true,
         {87, 80, 23, 6}},
        {"too wide without stretching stays as measured",
         {{QString(20, u'x'), QString(18, u'y'), u"zzzzz"_s, u"a"_s}},
         {64, 64, 64, 64},
         200,
         0,
         -1,
         0,
         -1,
         -1,
         0,
         false,
         {143, 129, 38, 10}},
        {"character limit",
         {{u"abcdefghij"_s, u"abcdefghij"_s}},
         {64, 64},
         40,
         0,
         -1,
         0,
         -1,
         -1,
         3,
         false,
         {24, 24}},
        {"rows empty but for the last column are dropped",
         {{u"H1"_s, u"H2"_s}, {u"a"_s, u"b"_s}, {QString(), u"long text in the last"_s}},
         {64, 64},
         20,
         0,
         -1,
         1,
         -1,
         -1,
         0,
         false,
         {10, 10}},
        {"a single fitted column looks at its own cells",
         {{QString(), QString()}, {QString(), u"abc"_s}},
         {40, 64},
         50,
         1,
         1,
         1,
         -1,
         -1,
         0,
         false,
         {40, 24}},
        {"at most 301 rows are measured",
         lunghe,
         {64, 64, 64},
         30,
         0,
         -1,
         1,
         -1,
         -1,
         0,
         false,
         {10, 10, 24}},
        {"arguments out of range mean the whole grid",
         {{u"Aa"_s, u"Bbbb"_s, u"C"_s}},
         {64, 64, 64},
         300,
         -4,
         99,
         7,
         99,
         99,
         0,
         false,
         {76, 139, 82}},
    };
    // Every case runs in one test body, so SCOPED_TRACE tags any failure with the case's name.
    for (const CasoColonne& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(adatta(c), c.attese);
    }
}

TEST_F(Colonne, TableFontSizeScalesMeasuredWidths)
{
    // With the default font setting a width passes unchanged. Setting 2 turns 28 into 35, a factor
    // of 1.25.
    EXPECT_EQ(shell::ScalaLarghezzaTesto(28), 28);
    base::impostazioni().CarattereTabelle = 2;
    EXPECT_EQ(shell::ScalaLarghezzaTesto(28), 35);
    EXPECT_EQ(shell::ScalaLarghezzaTesto(2), 2);  // 2.5 rounds to even
}

TEST_F(Colonne, SavedWidthsAreReadUntilTheFirstBadValue)
{
    struct CasoLettura {
        const char* nome;
        QStringList righe;
        int colonne;
        bool ok;
        std::vector<int> larghezze;
    };
    // LeggiLayoutColonne is given a client width of 500 and a default of 64. A stored 0 reads as
    // 64, and values up to 500 are accepted. Reading stops at the first line that is not a number,
    // is negative or is above 500, or at a missing line; ok is then false and the widths read so
    // far are followed by 30. Lines beyond the column count are ignored and leave ok true.
    const std::vector<CasoLettura> casi{
        {"every width, 0 for the default", {u"50"_s, u"0"_s, u"70"_s}, 3, true, {50, 64, 70}},
        {"a line that is not a number", {u"50"_s, u"x"_s, u"70"_s}, 3, false, {50, 30}},
        {"wider than the client", {u"50"_s, u"501"_s}, 2, false, {50, 30}},
        {"as wide as the client", {u"500"_s}, 1, true, {500}},
        {"negative", {u"-1"_s, u"50"_s}, 2, false, {30}},
        {"file cut short", {u"50"_s}, 3, false, {50, 30}},
        {"extra lines are ignored", {u"1"_s, u"2"_s, u"3"_s}, 2, true, {1, 2}},
    };
    for (const CasoLettura& c : casi) {
        SCOPED_TRACE(c.nome);
        const shell::LayoutColonne l = shell::LeggiLayoutColonne(c.righe, c.colonne, 500, 64);
        EXPECT_EQ(l.ok, c.ok);
        EXPECT_EQ(l.larghezze, c.larghezze);
    }
}

TEST_F(Colonne, LayoutFileRoundTripsAndIsDeleted)
{
    // Saving writes one width per line with CRLF endings, and the 0 is written as given; loading
    // turns that 0 into the default 64.
    ASSERT_TRUE(shell::SalvaLayoutColonne(u"Conti"_s, {40, 0, 120}));
    const QString percorso = m_dir.filePath(u"LC_Conti.dat"_s);
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("40\r\n0\r\n120\r\n"));
    f.close();

    const shell::LayoutColonne l = shell::CaricaLayoutColonne(u"Conti"_s, 3, 500, 64);
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.larghezze, std::vector<int>({40, 64, 120}));

    // After deletion, loading fails with no widths at all, unlike a short file, which yields a
    // trailing 30.
    shell::CancellaLayoutColonne(u"Conti"_s);
    EXPECT_FALSE(QFile::exists(percorso));
    const shell::LayoutColonne mancante = shell::CaricaLayoutColonne(u"Conti"_s, 3, 500, 64);
    EXPECT_FALSE(mancante.ok);
    EXPECT_TRUE(mancante.larghezze.empty());
}

TEST_F(Colonne, LayoutNameFollowsPrefixSettingAndCompany)
{
    EXPECT_EQ(shell::NomeFileLayoutColonne(u"Conti"_s), m_dir.path() + u"/LC_Conti.dat"_s);
    // With LayoutLcpOk set, the prefix becomes LCP and the company number is appended: NumAzienda
    // 1 gives the suffix _02.
    base::impostazioni().LayoutLcpOk = true;
    base::impostazioni().NumAzienda = 1;
    EXPECT_EQ(shell::NomeFileLayoutColonne(u"Conti"_s), m_dir.path() + u"/LCP_Conti_02.dat"_s);
}

}  // namespace

TEST_F(Colonne, ALayoutFileReadByPathRoundTripsAndACutShortOneFails)
{
    const QString percorso = m_dir.filePath(u"LC_Giro.dat"_s);
    const QByteArray bytes = "40\r\n7\r\n120\r\n";
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    // The file is written by hand, loaded by name, and formatted again into the very same bytes.
    const shell::LayoutColonne l = shell::CaricaLayoutColonne(u"Giro"_s, 3, 500, 64);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(shell::formatLayoutColonne(l.larghezze), bytes);

    // Asking for five columns from its three lines fails, with 30 added after the three widths
    // read.
    const shell::LayoutColonne corto = shell::CaricaLayoutColonne(u"Giro"_s, 5, 500, 64);
    EXPECT_FALSE(corto.ok);
    EXPECT_EQ(corto.larghezze, std::vector<int>({40, 7, 120, 30}));
}
