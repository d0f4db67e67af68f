/*
 * Tests the twelve summary columns kept in NomiPn.dat in the account folder. Each column is stored
 * as three lines (a description, a second text and an accounts field), 36 CRLF lines in all. A
 * missing file gives initial values; writing and then reading gives the same set back; a short
 * file leaves the columns after its last line empty; and parseNomiPn and formatNomiPn round-trip
 * bytes exactly. The path is also checked when the folder setting is relative to the data folder.
 */
#include "cashbook/colonne_riepilogo.h"
#include "cassa_fixture.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class ColonneRiepilogoTest : public cassatest::CassaTest {};

}  // namespace

TEST_F(ColonneRiepilogoTest, WithoutTheFileTheInitialValuesPairIncomeAndExpense)
{
    LeggiNomiPn();
    const ColonneRiepilogoSet& c = statoColonneRiepilogo().ColonneRiepilogo;
    // Initial values: Cassa, Banca 1 and Banca 2 each get an income column followed by an expense
    // column with no description or accounts, and columns 6 to 11 are blank.
    EXPECT_EQ(c[0], (TColonnaRiepilogo{u"Cassa"_s, u"Entrate"_s, u"01"_s}));
    EXPECT_EQ(c[1], (TColonnaRiepilogo{QString(), u"Uscite"_s, QString()}));
    EXPECT_EQ(c[2], (TColonnaRiepilogo{u"Banca 1"_s, u"Entrate"_s, u"02"_s}));
    EXPECT_EQ(c[4], (TColonnaRiepilogo{u"Banca 2"_s, u"Entrate"_s, u"03"_s}));
    EXPECT_EQ(c[5], (TColonnaRiepilogo{QString(), u"Uscite"_s, QString()}));
    for (std::size_t n = 6; n < 12; ++n)
        EXPECT_EQ(c[n], TColonnaRiepilogo{}) << n;
    // A missing file is not treated as an error: nothing is shown.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ColonneRiepilogoTest, WrittenFileHoldsExactly36CrLfLinesAndReadsBack)
{
    NomiPnIniziali();
    // "Città" checks the CP1252 output, where à is written as the single byte 0xE0.
    statoColonneRiepilogo().ColonneRiepilogo[11] = {u"Città"_s, u"Sotto"_s, u"01 05"_s};
    ASSERT_TRUE(ScriviNomiPn().ok);
    const QByteArray bytes = readBytes(conti(u"NomiPn.dat"_s));
    // Equal counts of CRLF and LF mean no line ends with a bare LF.
    EXPECT_EQ(bytes.count("\r\n"), 36);
    EXPECT_EQ(bytes.count('\n'), 36);
    EXPECT_TRUE(bytes.startsWith("Cassa\r\nEntrate\r\n01\r\n\r\nUscite\r\n\r\nBanca 1\r\n"));
    EXPECT_TRUE(bytes.endsWith("Citt\xe0\r\nSotto\r\n01 05\r\n"));

    const ColonneRiepilogoSet scritte = statoColonneRiepilogo().ColonneRiepilogo;
    statoColonneRiepilogo().ColonneRiepilogo = {};
    LeggiNomiPn();
    EXPECT_EQ(statoColonneRiepilogo().ColonneRiepilogo, scritte);
}

TEST_F(ColonneRiepilogoTest, Issue67_TheFileIsUnderTheDataFolderWhenTheSettingIsRelativeToIt)
{
    // ".Archivi/" as a new installation's settings hold it, whatever the working folder.
    base::cartelle().CartellaContiPN = u".Archivi/"_s;
    QDir().mkpath(base::cartelle().CartellaDati + u"Archivi"_s);
    EXPECT_EQ(percorsoNomiPn().toStdString(),
              (base::cartelle().CartellaDati + u"Archivi/NomiPn.dat"_s).toStdString());
    NomiPnIniziali();
    ASSERT_TRUE(ScriviNomiPn().ok);
    EXPECT_TRUE(QFile::exists(base::cartelle().CartellaDati + u"Archivi/NomiPn.dat"_s));
}

TEST_F(ColonneRiepilogoTest, ShortFileEmptiesTheValuesAfterItsLastLine)
{
    // Nine lines: columns 1 to 3; the initial "Uscite" of 4 and "Banca 2" of 5 are lost.
    writeBytes(conti(u"NomiPn.dat"_s), "A\r\na\r\n01\r\nB\r\nb\r\n\r\nC\r\nc\nLF\n");
    LeggiNomiPn();
    const ColonneRiepilogoSet& c = statoColonneRiepilogo().ColonneRiepilogo;
    EXPECT_EQ(c[0], (TColonnaRiepilogo{u"A"_s, u"a"_s, u"01"_s}));
    EXPECT_EQ(c[1], (TColonnaRiepilogo{u"B"_s, u"b"_s, QString()}));
    EXPECT_EQ(c[2], (TColonnaRiepilogo{u"C"_s, u"c"_s, u"LF"_s}));
    for (std::size_t n = 3; n < 12; ++n)
        EXPECT_EQ(c[n], TColonnaRiepilogo{}) << n;
}

TEST_F(ColonneRiepilogoTest, FileThatCannotBeWrittenIsShown)
{
    writeBytes(conti(u"NomiPn.dat"_s), "vecchio\r\n");
    // Removing the folder makes the write fail, and exactly one error text is shown.
    QDir(base::cartelle().CartellaContiPN).removeRecursively();
    NomiPnIniziali();
    EXPECT_FALSE(ScriviNomiPn().ok);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio dati"_s});
}

TEST_F(ColonneRiepilogoTest, AFileWithBlanksRoundTripsByteForByte)
{
    QByteArray bytes;
    for (int i = 0; i < 36; ++i)
        bytes += (i % 4 == 0 ? QByteArray(" Cassa \xe8 ") : QByteArray::number(i)) + "\r\n";
    const ColonneRiepilogoSet lette = parseNomiPn(bytes);
    EXPECT_EQ(lette[0].Descrizione, u" Cassa è "_s);
    EXPECT_EQ(lette[11].Conti, u"35"_s);
    EXPECT_EQ(formatNomiPn(lette), bytes);
}
