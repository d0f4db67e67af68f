/*
 * Tests how log lines become grid rows. Each line splits on '|' after a leading "N." number
 * column; blank lines are dropped and rows are numbered in order. The tests also cover the grid's
 * row count with spares, filtering on up to three texts with And or Or, reading a Windows-1252
 * file, and the spacing of saved lines. Global state is reset before and after each test, and
 * m_dir gives a temporary folder for the file test.
 */
#include "base/numeri.h"
#include "platform/state_reset.h"
#include "shell/righe_log.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ModoFiltroLog;

namespace {

class RigheLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
};

TEST_F(RigheLog, TitlesGiveTheColumns)
{
    // A null title string still gives one empty column after "N.", and trailing pipes give empty
    // columns: "A||" yields three.
    const std::vector<std::pair<QString, QStringList>> casi{
        {u"Data|Utente|Evento"_s, {u"N."_s, u"Data"_s, u"Utente"_s, u"Evento"_s}},
        {QString(), {u"N."_s, QString()}},
        {u"Testo"_s, {u"N."_s, u"Testo"_s}},
        {u"A||"_s, {u"N."_s, u"A"_s, QString(), QString()}},
    };
    for (const auto& [titoli, attesi] : casi) {
        SCOPED_TRACE(titoli.toStdString());
        EXPECT_EQ(shell::TitoliGrigliaLog(titoli), attesi);
    }
}

TEST_F(RigheLog, LinesBecomeNumberedRowsOfFields)
{
    // With 4 columns ("N." plus three fields), the extra field is cut and a missing one is padded
    // with an empty string. The blank and null lines are skipped and not counted, so ANNA's row is
    // numbered 2.
    const std::vector<QStringList> righe = shell::RigheLog(
        {u"01/02/2024|MARIO|Inizio|extra"_s, u"   "_s, QString(), u"02/02/2024|ANNA"_s}, 4);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0], (QStringList{u"1"_s, u"01/02/2024"_s, u"MARIO"_s, u"Inizio"_s}));
    EXPECT_EQ(righe[1], (QStringList{u"2"_s, u"02/02/2024"_s, u"ANNA"_s, QString()}));

    // Without a column count the widest line sets it.
    const std::vector<QStringList> senzaTitoli =
        shell::RigheLog({u"a|b"_s, u"c|d|e|f"_s, u"   "_s, u"g"_s}, 0);
    ASSERT_EQ(senzaTitoli.size(), 3u);
    EXPECT_EQ(senzaTitoli[0], (QStringList{u"1"_s, u"a"_s, u"b"_s, QString(), QString()}));
    EXPECT_EQ(senzaTitoli[1], (QStringList{u"2"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}));
    EXPECT_EQ(shell::RigheLog({u"solo testo"_s}, 0).front(),
              (QStringList{u"1"_s, u"solo testo"_s}));

    // The number column is written with InteroInTestoOVuoto, and the next line shows its text for
    // 1234 is not the plain digits.
    QStringList molte(1234, u"x"_s);
    EXPECT_EQ(shell::RigheLog(molte, 2).back().first(), base::InteroInTestoOVuoto(1234));
    EXPECT_NE(base::InteroInTestoOVuoto(1234), u"1234"_s);
}

TEST_F(RigheLog, ThirtySpareRowsAreKept)
{
    // Each pair fits loaded + 31 with a floor of 301: 271 gives 302, 1000 gives 1031, and 270 or 0
    // give 301.
    const std::vector<std::pair<int, int>> casi{{0, 301}, {270, 301}, {271, 302}, {1000, 1031}};
    for (const auto& [caricate, righe] : casi) {
        SCOPED_TRACE(caricate);
        EXPECT_EQ(shell::RigheGrigliaLog(caricate), righe);
    }
}

TEST_F(RigheLog, FilterNeedsOneCellHoldingEveryTermWithAnd)
{
    const QStringList rossi2023{u"1"_s, u"05/01/2023"_s, u"ROSSI entra"_s};
    const QStringList rossiInUnaCella{u"2"_s, u"05/01/2024"_s, u"ROSSI 2023"_s};
    const QStringList verdi{u"3"_s, u"06/01/2024"_s, u"Verdi"_s};
    const std::vector<QStringList> righe{rossi2023, rossiInUnaCella, verdi};
    struct Caso {
        const char* nome;
        QStringList testi;
        ModoFiltroLog modo;
        bool tutto;
        std::vector<QStringList> attese;
    };
    // Empty texts are ignored. With And, one cell must hold every non-empty text, so rossi2023,
    // with ROSSI and 2023 in different cells, fails. Both sides are compared in upper case, and a
    // leading blank in a text is kept, so " ROSSI" matches nothing.
    const std::vector<Caso> casi{
        {"and: the terms in two cells do not match",
         {u"ROSSI"_s, u"2023"_s, QString()},
         ModoFiltroLog::And,
         false,
         {rossiInUnaCella}},
        {"or: one term in one cell is enough",
         {u"ROSSI"_s, u"2023"_s, QString()},
         ModoFiltroLog::Or,
         false,
         {rossi2023, rossiInUnaCella}},
        {"the comparison is in upper case",
         {u"rossi"_s, QString(), QString()},
         ModoFiltroLog::And,
         false,
         {rossi2023, rossiInUnaCella}},
        {"mixed case in the row",
         {u"VERDI"_s, QString(), QString()},
         ModoFiltroLog::And,
         false,
         {verdi}},
        {"empty texts show every row with and",
         {QString(), QString(), QString()},
         ModoFiltroLog::And,
         false,
         righe},
        {"empty texts show every row with or",
         {QString(), QString(), QString()},
         ModoFiltroLog::Or,
         false,
         righe},
        {"show all ignores the texts",
         {u"NESSUNO"_s, QString(), QString()},
         ModoFiltroLog::And,
         true,
         righe},
        {"texts are not trimmed",
         {u" ROSSI"_s, QString(), QString()},
         ModoFiltroLog::And,
         false,
         {}},
        {"the third text alone",
         {QString(), QString(), u"entra"_s},
         ModoFiltroLog::And,
         false,
         {rossi2023}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(shell::FiltraRigheLog(righe, c.testi, c.modo, c.tutto), c.attese);
    }
    // The "N." column is a cell like the others.
    EXPECT_TRUE(shell::RigaLogTrovata({u"1.234"_s, u"a"_s}, {u"1.2"_s}, ModoFiltroLog::And));
}

TEST_F(RigheLog, CountReadsTheLastRowWithTextInTheFirstTwoColumns)
{
    // Counts up to the last row with text in column 0 or 1: the second row has text only in column
    // 2, giving 1, while a row with only column 1 filled counts, giving 2.
    EXPECT_EQ(shell::UltimaRigaLog({}), 0);
    EXPECT_EQ(shell::UltimaRigaLog({{u"1"_s, u"a"_s}, {QString(), QString(), u"solo terza"_s}}), 1);
    EXPECT_EQ(shell::UltimaRigaLog({{u"1"_s}, {QString(), u"b"_s}}), 2);
    EXPECT_EQ(shell::TestoTrovatiLog(0), u"Tovati 0"_s);
    EXPECT_EQ(shell::TestoTrovatiLog(12), u"Tovati 12"_s);
}

TEST_F(RigheLog, LogFileIsReadAsWindows1252AndAMissingOneGivesNoRows)
{
    const QString percorso = m_dir.filePath(u"ArdoLog.dat"_s);
    // The blank line between the two lines is dropped, giving two rows; the e0 byte is expected
    // back as the "à" of Città.
    testsupport::writeBytes(percorso, "01/02/2024|Citt\xe0\r\n\r\n02/02/2024|Fine");
    std::vector<QStringList> righe;
    ASSERT_TRUE(shell::CaricaRigheLog(percorso, 2, righe).ok);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0], (QStringList{u"1"_s, u"01/02/2024"_s}));
    ASSERT_TRUE(shell::CaricaRigheLog(percorso, 3, righe).ok);
    EXPECT_EQ(righe[0].at(2), u"Città"_s);

    // A missing file reports failure and also empties the rows left from the earlier load.
    EXPECT_FALSE(shell::CaricaRigheLog(m_dir.filePath(u"manca.dat"_s), 3, righe).ok);
    EXPECT_TRUE(righe.empty());
}

TEST_F(RigheLog, EditedLinesAreSavedWithSingleBlanks)
{
    // Runs of spaces shrink to one blank, including leading and trailing runs, and a null line
    // stays null.
    EXPECT_EQ(shell::RigheTestoDaSalvare({u"MARIO   ROSSI"_s, u"  due  spazi "_s, QString()}),
              (QStringList{u"MARIO ROSSI"_s, u" due spazi "_s, QString()}));
}

}  // namespace
