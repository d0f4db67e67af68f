/*
 * Tests the active-account state in statoContoAttivo() and lookups in Conti.Dat, the account list
 * of code and description line pairs. An account's code gives its kind and number. The kind
 * decides the single-sheet flag and the codes file; the number, month and year name the month,
 * balance and movement files under the movement folder. Further cases cover access rights per
 * account, setters that ignore blank or unknown codes, and the snapshot that restores the active
 * account.
 */
#include "cassa_fixture.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class ContoAttivoTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti(
            {u"CS001"_s, u"Cassa"_s, u"BN004 "_s, u"Banca Uno"_s, u"PS003"_s, u"Altro conto"_s});
    }

    // Last part of the path, the file name.
    static QString nameOf(const QString& path) { return path.section(u'/', -1); }
};

}  // namespace

TEST_F(ContoAttivoTest, CodeLineRules)
{
    struct Case {
        QString code;
        QString number;
        QChar kind;
        bool single;
        bool visible;
    };
    // The number is the last two characters of the trimmed code (" CS001 " gives "01", "s" gives
    // "s"). The kind is the upper-cased first letter, and "x" and "1" count as C. S, N and R have
    // a single sheet. BN004, NN011 and the empty code are not visible.
    const std::vector<Case> cases = {
        {u"BN004"_s, u"04"_s, u'B', false, false},  {u" CS001 "_s, u"01"_s, u'C', false, true},
        {u"bs002"_s, u"02"_s, u'B', false, true},   {u"xS009"_s, u"09"_s, u'C', false, true},
        {u"SS010"_s, u"10"_s, u'S', true, true},    {u"NN011"_s, u"11"_s, u'N', true, false},
        {u"RS012"_s, u"12"_s, u'R', true, true},    {u"PS013"_s, u"13"_s, u'P', false, true},
        {u"s"_s, u"s"_s, u'S', false, true},        {u"12"_s, u"12"_s, u'C', false, true},
        {QString(), QString(), u'C', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(NumContoDaCodice(c.code), c.number);
        EXPECT_EQ(TipoContoDaCodice(c.code), c.kind);
        EXPECT_EQ(TipoSchedaUnica(c.code), c.single);
        EXPECT_EQ(ContoVisibile(c.code), c.visible);
    }
}

TEST_F(ContoAttivoTest, Issue19_AccountRightIsPAndTheNumbersLastTwoCharacters)
{
    struct Caso {
        QString numero;
        QString diritto;
    };
    // The right is "P" followed by the last two characters of the number as given, blanks
    // included: "123" gives "P23" and " 5" gives "P 5".
    const std::vector<Caso> casi = {
        {u"01"_s, u"P01"_s},  {u" 5"_s, u"P 5"_s}, {u"5"_s, u"P5"_s},
        {u"123"_s, u"P23"_s}, {QString(), u"P"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero.toStdString());
        EXPECT_EQ(dirittoConto(c.numero), c.diritto);
    }

    // A user without the cash book but with the right on account " 5" opens that account.
    shell::statoUtenti() = {};
    shell::statoAccessi() = {};
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
    // The user's partial rights hold "P01" and "P 5". Accounts " 5" and "01" pass while "02" does
    // not, so the blank in the right matters.
    shell::statoUtenti().AccessiParziali[1] = u"P01-P 5"_s;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    EXPECT_TRUE(shell::AccessoContoPnota(13, true, false, dirittoConto(u" 5"_s)));
    EXPECT_TRUE(shell::AccessoContoPnota(13, true, false, dirittoConto(u"01"_s)));
    EXPECT_FALSE(shell::AccessoContoPnota(13, true, false, dirittoConto(u"02"_s)));
    // Cleared again so later tests start with no users.
    shell::statoUtenti() = {};
    shell::statoAccessi() = {};
}

TEST_F(ContoAttivoTest, KindDecidesSingleSheetAndCodesFile)
{
    struct Case {
        QChar kind;
        bool single;
        QString codes;
    };
    // S, N and R have a single sheet. C and S use CodCassa.cmv, B and N use CodBanca.cmv, and P
    // and R use a file named after the account number ("07" gives Conto_07.cmv). The unknown kind
    // Z is stored as given but uses CodCassa.cmv.
    const std::vector<Case> cases = {
        {u'C', false, u"CodCassa.cmv"_s}, {u'S', true, u"CodCassa.cmv"_s},
        {u'B', false, u"CodBanca.cmv"_s}, {u'N', true, u"CodBanca.cmv"_s},
        {u'P', false, u"Conto_07.cmv"_s}, {u'R', true, u"Conto_07.cmv"_s},
        {u'Z', false, u"CodCassa.cmv"_s},
    };
    statoContoAttivo().NumContoAttivo = u"07"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.kind).toStdString());
        ImpostaTipoConto(c.kind);
        EXPECT_EQ(statoContoAttivo().TipContoAttivo, c.kind);
        EXPECT_EQ(statoContoAttivo().SchedaUnicaOk, c.single);
        EXPECT_EQ(NomeFileCodici(), conti(c.codes));
    }
}

TEST_F(ContoAttivoTest, FileNames)
{
    ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
    // A month file is "M", the month in two digits, the account number in five digits, then the
    // last two year digits: March 2024 of account 01 gives M0300001.24. Balance files are "SLD"
    // with the number in five digits; single-sheet files are "Msc" with ".Unc".
    EXPECT_EQ(NomeFileMese(3, 2024), pn(u"M0300001.24"_s));
    EXPECT_EQ(NomeFileMese(12, 2009), pn(u"M1200001.09"_s));
    EXPECT_EQ(NomeFileSaldi(u"01"_s, 2000), pn(u"SLD00001.00"_s));
    EXPECT_EQ(NomeFilePrNota(7, 2031), pn(u"PrNota07.31"_s));
    EXPECT_EQ(NomeFileSchedaUnica(5), pn(u"Msc00005.Unc"_s));
    EXPECT_EQ(NomeFileConti(), conti(u"Conti.Dat"_s));
    EXPECT_EQ(NomeFileAppuntiScheda(), base::cartelle().CartellaScambio + u"SchedaPn.tmp"_s);

    // With a single-sheet kind, every month and year names the same file.
    ImpostaTipoConto(u'S');
    EXPECT_EQ(NomeFileMese(3, 2024), pn(u"Msc00001.Unc"_s));
    EXPECT_EQ(NomeFileMese(11, 1999), pn(u"Msc00001.Unc"_s));
}

// The parameterised month file name reads no state: the active account, month and folder
// stay what they are.
TEST_F(ContoAttivoTest, MonthFilePathTakesEverythingAsParameters)
{
    ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
    struct Case {
        QString numConto;
        bool schedaUnica;
        int mese;
        int anno;
        QString name;
    };
    for (const Case& c : std::vector<Case>{{u"01"_s, false, 3, 2024, u"M0300001.24"_s},
                                           {u"07"_s, false, 12, 2009, u"M1200007.09"_s},
                                           {u"03"_s, true, 3, 2024, u"Msc00003.Unc"_s}}) {
        SCOPED_TRACE(c.name.toStdString());
        // The folder is joined exactly as given ("/altrove/"), not taken from the movement folder
        // setting.
        EXPECT_EQ(monthFilePath(u"/altrove/"_s, c.numConto, c.schedaUnica, c.mese, c.anno),
                  u"/altrove/"_s + c.name);
    }
    // The active account BS002 set at the start is untouched.
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"02"_s);
    EXPECT_EQ(NomeFileMese(3, 2024), pn(u"M0300002.24"_s));
}

// A walk over many months rewrites one path's digits: every path is the one monthFilePath
// joins, whatever the folder, the account or the year (two-digit years, years below 1).
TEST_F(ContoAttivoTest, MonthPathsOfAWalkAreTheJoinedOnes)
{
    // nomeFileMese gives only the file name. Year 1900 gives the digits "00".
    EXPECT_EQ(nomeFileMese(u"01"_s, 3, 2024), u"M0300001.24"_s);
    EXPECT_EQ(nomeFileMese(u"07"_s, 12, 1900), u"M1200007.00"_s);
    const QStringList cartelle{u"/altrove/"_s, u"/dati.v2/PrimaNota"_s, u"C:\\Dati\\"_s, QString(),
                               u"Dati\\PrimaNota\\"_s};
    const QStringList conti{u"01"_s, u"7"_s, QString(), u"12.3"_s};
    for (const QString& cartella : cartelle)
        for (const QString& conto : conti) {
            SCOPED_TRACE((cartella + u" / "_s + conto).toStdString());
            // A PercorsiMese holds one folder and account and builds paths for many months. Each
            // path must equal monthFilePath, including months 0 and 13, negative years and
            // five-digit years.
            const PercorsiMese percorsi(cartella, conto);
            for (int anno : {-5, 0, 9, 99, 100, 1999, 2000, 2001, 2024, 2099, 12345})
                for (int mese = 0; mese <= 13; ++mese)
                    ASSERT_EQ(percorsi.percorso(mese, anno),
                              monthFilePath(cartella, conto, false, mese, anno))
                        << mese << '/' << anno;
            // The model is not changed by a walk.
            EXPECT_EQ(percorsi.percorso(5, 2023), monthFilePath(cartella, conto, false, 5, 2023));
            // Month 150 is checked after the walk as well, with three digits where a month
            // normally has two.
            EXPECT_EQ(percorsi.percorso(150, 2023),
                      monthFilePath(cartella, conto, false, 150, 2023));
        }
}

TEST_F(ContoAttivoTest, LookupsInTheAccountList)
{
    // Positions count account pairs from 1, and the code at position 2 comes back trimmed.
    // Position 0 and positions past the end give an empty code, and TipoContoN of a missing
    // position gives 'C'.
    EXPECT_EQ(CodiceContoN(1), u"CS001"_s);
    EXPECT_EQ(CodiceContoN(2), u"BN004"_s);
    EXPECT_EQ(CodiceContoN(0), QString());
    EXPECT_EQ(CodiceContoN(4), QString());
    EXPECT_EQ(TipoContoN(2), u'B');
    EXPECT_EQ(TipoContoN(9), u'C');

    EXPECT_EQ(DescrizioneConto(u"PS003"_s), u"Altro conto"_s);
    // A bare number is taken as a position, so "2" gives the second account. A text that is not
    // found, "00" included, comes back unchanged.
    EXPECT_EQ(DescrizioneConto(u"2"_s), u"Banca Uno"_s);
    EXPECT_EQ(DescrizioneConto(u"xx"_s), u"xx"_s);
    EXPECT_EQ(DescrizioneConto(u"00"_s), u"00"_s);
    EXPECT_EQ(DescrizioneContoN(9), u"9"_s);
    EXPECT_EQ(DescrizioneContoN(1), u"Cassa"_s);

    // The description lookup is exact and case-sensitive, and it returns the code as stored,
    // trailing blank included.
    EXPECT_EQ(CodiceContoDaDescrizione(u"Banca Uno"_s), u"BN004 "_s);
    EXPECT_EQ(CodiceContoDaDescrizione(u"banca uno"_s), QString());
    EXPECT_EQ(CodiceContoDaDescrizione(u"  "_s), QString());
}

TEST_F(ContoAttivoTest, AccountHundredIsNeverLookedUp)
{
    // 101 accounts, CS001 to CS101.
    QStringList lines;
    for (int i = 1; i <= 101; ++i)
        lines << u"CS"_s + QString::number(i).rightJustified(3, u'0')
              << u"Conto "_s + QString::number(i);
    writeConti(lines);
    EXPECT_EQ(CodiceContoN(99), u"CS099"_s);
    // Position 100 gives an empty code even though the list has 101 entries; 99 is the last one
    // found.
    EXPECT_EQ(CodiceContoN(100), QString());
}

TEST_F(ContoAttivoTest, MissingListAndOtherCaseOfItsName)
{
    // After the file is renamed to upper case it is still found.
    QFile::rename(conti(u"Conti.Dat"_s), conti(u"CONTI.DAT"_s));
    EXPECT_EQ(CodiceContoN(2), u"BN004"_s);
    QFile::remove(conti(u"CONTI.DAT"_s));
    // With no list file, lookups fall back: empty codes, kind C, and the code itself as its own
    // description.
    EXPECT_EQ(CodiceContoN(1), QString());
    EXPECT_EQ(TipoContoN(1), u'C');
    EXPECT_EQ(DescrizioneConto(u"CS001"_s), u"CS001"_s);
    EXPECT_EQ(CodiceContoDaDescrizione(u"Cassa"_s), QString());
}

TEST_F(ContoAttivoTest, SettersLeaveTheAccountAloneOnBlankOrMissingCodes)
{
    ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
    statoContoAttivo().MeseAttivo = 4;
    // Each of these is ignored: a blank code, position 0, position 7 past the end of the
    // three-account list, and an unknown description.
    ImpostaContoAttivo(u"   "_s, u"X"_s);
    ImpostaContoAttivoN(0, u"X"_s);
    ImpostaContoAttivoN(7, u"X"_s);
    AttivaContoDaDescrizione(u"Nessuno"_s);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(statoContoAttivo().DesContoAttivo, u"Cassa"_s);

    // The leading number and blanks of the item "02   Banca Uno" are dropped and the account is
    // activated by description. The active month stays 4.
    AttivaContoDaVoce(u"02   Banca Uno"_s);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"04"_s);
    EXPECT_EQ(statoContoAttivo().DesContoAttivo, u"Banca Uno"_s);
    EXPECT_EQ(statoContoAttivo().TipContoAttivo, u'B');
    EXPECT_EQ(statoContoAttivo().MeseAttivo, 4);

    // Activating by position with an empty description still sets the number and kind of PS003.
    ImpostaContoAttivoN(3, QString());
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"03"_s);
    EXPECT_EQ(statoContoAttivo().TipContoAttivo, u'P');
    // The leading number and the blanks around the text are removed.
    EXPECT_EQ(TogliNumeroVoce(u"01  Cassa  "_s), u"Cassa"_s);
}

TEST_F(ContoAttivoTest, SnapshotRestoresOnlyWhenTaken)
{
    ImpostaContoAttivo(u"SS001"_s, u"Cassa unica"_s);
    statoContoAttivo().MeseAttivo = 5;
    statoContoAttivo().AnnoAttivo = 2023;
    TSaveContoAttivo copia;
    // A snapshot that was never taken has Controllo 0, and restoring it below changes nothing.
    EXPECT_EQ(copia.Controllo, 0);

    ImpostaContoAttivo(u"BN004"_s, u"Banca Uno"_s);
    RipristinaContoAttivo(copia);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"04"_s);

    ImpostaContoAttivo(u"SS001"_s, u"Cassa unica"_s);
    SalvaContoAttivo(copia);
    // Taking the snapshot sets Controllo to a fixed non-zero value; the copy with 0 above was not
    // restored.
    EXPECT_EQ(copia.Controllo, 0x4578131);
    {
        // On leaving the block, the scope restores the account, its kind, the single-sheet flag
        // and the month.
        ContoAttivoScope scope;
        ImpostaContoAttivo(u"BN004"_s, u"Banca Uno"_s);
        statoContoAttivo().MeseAttivo = 1;
    }
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(statoContoAttivo().TipContoAttivo, u'S');
    EXPECT_TRUE(statoContoAttivo().SchedaUnicaOk);
    EXPECT_EQ(statoContoAttivo().MeseAttivo, 5);

    // The flag of the snapshot wins over the one the letter gives.
    copia.SchedaUnicaOk2 = false;
    RipristinaContoAttivo(copia);
    EXPECT_EQ(statoContoAttivo().TipContoAttivo, u'S');
    EXPECT_FALSE(statoContoAttivo().SchedaUnicaOk);
}
