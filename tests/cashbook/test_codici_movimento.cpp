/*
 * Tests the movement-code helpers over the shared code list in statoCodici(). They cover
 * normalising typed codes to a letter and digits, resolving typed text to a listed code, income
 * side and colour, codes built from a group path, and loading, sorting and lookups by description.
 * setList empties the list and adds codes in the given order. codes() joins the codes in list
 * order so a whole list can be compared in one line. Loading reads code and description line pairs
 * from a file in the account folder.
 */
#include "cassa_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class CodiciTest : public cassatest::CassaTest {
protected:
    void setList(const std::vector<std::pair<QString, QString>>& codes)
    {
        // Cleared first, so each case starts from exactly these codes.
        LiberaCodici();
        for (const auto& [c, d] : codes)
            AggiungiCodice(c, d);
    }

    QString codes() const
    {
        QStringList out;
        for (const TCodiceMovimento& c : statoCodici().ListaCodici)
            out << c.code;
        return out.join(u',');
    }
};

}  // namespace

TEST_F(CodiciTest, NormalisingTypedCodes)
{
    struct Case {
        QString in;
        bool pad;
        QString out;
    };
    // '+' becomes E, '-' becomes U, and letters are upper-cased. With pad set, a one- or two-digit
    // number is padded to four ("E12" gives "E0012"), while "e123" stays "E123" and "E000123"
    // stays as typed. A blank text gives an empty code.
    const std::vector<Case> cases = {
        {u"+5"_s, true, u"E0005"_s},        {u" -7 "_s, true, u"U0007"_s},
        {u"e123"_s, true, u"E123"_s},       {u"E12"_s, true, u"E0012"_s},
        {u"E1"_s, true, u"E0001"_s},        {u"x"_s, true, u"X"_s},
        {u"u0003"_s, true, u"U0003"_s},     {u"E12"_s, false, u"E12"_s},
        {u"+5"_s, false, u"E5"_s},          {u"   "_s, true, QString()},
        {u"E000123"_s, true, u"E000123"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(NormalizzaCodice(c.in, c.pad), c.out);
    }
}

TEST_F(CodiciTest, ResolvingTypedTexts)
{
    setList({{u"X0003"_s, u"Nota"_s},
             {u"X0001"_s, u"Commento"_s},
             {u"U0012"_s, u"Spese varie"_s},
             {u"U0020"_s, u"Affitto ufficio"_s},
             {u"E0001"_s, u"Affitto attivo"_s}});
    struct Case {
        QString in;
        QString out;
    };
    // A lone letter gives the first listed code with that letter in list order ("x" gives X0003,
    // added first). Bare digits match by number ("0012" gives U0012), and a word matches part of a
    // description case-insensitively after trimming ("affitto", " varie "). Some typed texts such
    // as "+5", "e12" and "a" come back unchanged; other misses give an empty string.
    const std::vector<Case> cases = {
        {u"x"_s, u"X0003"_s},       {u"+5"_s, u"+5"_s},         {u"e12"_s, u"e12"_s},
        {u"affitto"_s, u"U0020"_s}, {u"0012"_s, u"U0012"_s},    {u"E00012"_s, QString()},
        {u"zzz"_s, QString()},      {u"a"_s, u"a"_s},           {QString(), QString()},
        {u"U00200"_s, QString()},   {u" varie "_s, u"U0012"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(CercaCodice(c.in), c.out);
    }
    setList({{u"E0001"_s, u"Incasso"_s}});
    // With no X code in the list, "x" comes back as typed.
    EXPECT_EQ(CercaCodice(u"x"_s), u"x"_s);
}

TEST_F(CodiciTest, IncomeSideAndColour)
{
    struct Case {
        QString code;
        bool income;
        quint32 colour;
    };
    // Only a code whose first character is an upper-case E or U gets a colour. " e0001" and
    // "e0001" still count as income but get colour 0, and so do X and blank codes.
    const std::vector<Case> cases = {
        {u" e0001"_s, true, 0}, {u"E0001"_s, true, 0x008000}, {u"U0001"_s, false, 0x0000FF},
        {u"X0001"_s, false, 0}, {QString(), false, 0},        {u"e0001"_s, true, 0},
        {u"  "_s, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(CodiceEntrata(c.code), c.income);
        EXPECT_EQ(ColoreCodice(c.code), c.colour);
    }
    // With this setting off, even an income code gets colour 0.
    base::ultima().ColoriCodiciOk = false;
    EXPECT_EQ(ColoreCodice(u"E0001"_s), 0u);
}

TEST_F(CodiciTest, CodeFromGroupPath)
{
    struct Case {
        QString path;
        QString code;
    };
    // The last character gives the letter (E or U; anything else gives X). The other characters
    // are read from right to left, so "4321E" gives E1234. Paths with no usable digits give number
    // 0001.
    for (const Case& c : std::vector<Case>{{u"21E"_s, u"E1201"_s},
                                           {u"0*U"_s, u"U0001"_s},
                                           {u"12"_s, u"X1001"_s},
                                           {u"4321E"_s, u"E1234"_s},
                                           {u"**X"_s, u"X0001"_s},
                                           {QString(), u"X0001"_s}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(CodiceDaGruppo(c.path), c.code);
    }
}

TEST_F(CodiciTest, LoadingCutsCodesBeforeTrimmingAndSorts)
{
    const QString path = conti(u"CodCassa.cmv"_s);
    // Four entries: " E0001" has a leading blank, E0003 has a 300-character description, and X0001
    // ends the file with no description line.
    writeBytes(path, "U0002\r\nSpese\r\n E0001\r\nIncasso\r\nE0003\r\n" + QByteArray(300, 'd') +
                         "\r\nX0001");
    EXPECT_EQ(CaricaCodici(path, true), 4);
    // Codes are cut to five characters before trimming, so " E0001" becomes "E000". The list is
    // then sorted by code.
    EXPECT_EQ(codes(), u"E000,E0003,U0002,X0001"_s);
    // Descriptions are cut to 250 characters. The X0001 entry is kept with an empty description,
    // and lookup is case-sensitive, so "e0003" misses.
    EXPECT_EQ(DescrizioneCodice(u"E0003"_s).size(), 250);
    EXPECT_EQ(DescrizioneCodice(u"X0001"_s), QString());
    EXPECT_EQ(DescrizioneCodice(u"e0003"_s), QString());

    // A file that cannot be opened leaves a list not emptied first as it was.
    EXPECT_EQ(CaricaCodici(conti(u"nessuno.cmv"_s), false), 0);
    EXPECT_EQ(statoCodici().ListaCodici.size(), 4u);
    EXPECT_EQ(CaricaCodici(conti(u"nessuno.cmv"_s), true), 0);
    EXPECT_TRUE(statoCodici().ListaCodici.empty());
}

TEST_F(CodiciTest, SortByDescriptionGroupsByLetterAndKeepsEqualKeysInOrder)
{
    // Sorting by description keeps the E, U and X groups apart. "Alfa" and "alfa" compare equal,
    // so U0003 stays ahead of U0002 in insertion order. The total set on U0001 moves with it to
    // index 4.
    setList({{u"U0001"_s, u"beta"_s},
             {u"E0002"_s, u"zeta"_s},
             {u"X0001"_s, u"alfa"_s},
             {u"U0003"_s, u"Alfa"_s},
             {u"U0002"_s, u"alfa"_s},
             {u"E0001"_s, u"gamma"_s}});
    statoCodici().ListaCodici[0].total = 7;
    OrdinaCodici(false);
    EXPECT_EQ(codes(), u"E0001,E0002,U0003,U0002,U0001,X0001"_s);
    EXPECT_EQ(statoCodici().ListaCodici[4].total, 7);
    OrdinaCodici(true);
    EXPECT_EQ(codes(), u"E0001,E0002,U0001,U0002,U0003,X0001"_s);

    // With this setting on, loading sorts by description, so "alfa" (U0002) comes first.
    base::ultima().OrdinaCodiciDescrOk = true;
    const QString path = conti(u"CodBanca.cmv"_s);
    writeBytes(path, "U0001\r\nzeta\r\nU0002\r\nalfa\r\n");
    (void)CaricaCodici(path, true);
    EXPECT_EQ(codes(), u"U0002,U0001"_s);
}

TEST_F(CodiciTest, LookupsByDescriptionAndFromTheFile)
{
    // Two codes share a description, and the income flag picks E or U. The match is exact, so
    // "varie" finds nothing.
    setList({{u"U0001"_s, u"Varie"_s}, {u"E0001"_s, u"Varie"_s}});
    EXPECT_EQ(CodiceDaDescrizione(u"Varie"_s, true), u"E0001"_s);
    EXPECT_EQ(CodiceDaDescrizione(u"Varie"_s, false), u"U0001"_s);
    EXPECT_EQ(CodiceDaDescrizione(u"varie"_s, false), QString());

    // BS001 is a bank-kind account, so descriptions come from CodBanca.cmv. Typed codes are
    // normalised first: "+12" gives E0012 and "u7" gives U0007.
    writeConti({u"BS001"_s, u"Banca"_s});
    ImpostaContoAttivo(u"BS001"_s, u"Banca"_s);
    writeBytes(conti(u"CodBanca.cmv"_s), "E0012\r\nInteressi\r\nU0007\r\nCommissioni\r\n");
    EXPECT_EQ(DescrizioneCodiceDaFile(u"+12"_s), u"Interessi"_s);
    EXPECT_EQ(DescrizioneCodiceDaFile(u"u7"_s), u"Commissioni"_s);
    EXPECT_EQ(DescrizioneCodiceDaFile(u"E0099"_s), QString());
    EXPECT_EQ(DescrizioneCodiceDaFile(u"  "_s), QString());
}
