/*
 * Tests the shared-path helpers against a fresh temporary directory. SetUp clears all global
 * state, then points each folder of cartelle() below the temporary root, so each expected path is
 * that root plus a fixed relative part. Tests pick a case by changing impostazioni() or
 * cartelle(). crea() makes empty files so that lookups depending on what exists on disk can be
 * checked. TearDown resets global state again so that no setting reaches the next test.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/percorsi_condivisi.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

class PercorsiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before assigning folders, so that no value left by an earlier test changes the
        // paths built here.
        platform::resetAllState();
        radice = dir.path() + u'/';
        Cartelle& c = cartelle();
        // Clears every folder first, so folders not set below, CartellaServer included, hold
        // Cartelle's own defaults.
        c = {};
        c.CartellaBase = radice;
        c.CartellaAltri = radice + u"Altri/"_s;
        c.CartellaTmp = radice + u"Altri/Tmp/"_s;
        c.CartellaDati = radice + u"Dati/"_s;
        c.CartellaDatiSys = radice + u"Dati/Sys/"_s;
        c.CartellaParametri = radice + u"Dati/Param/"_s;
        // Unlike the others this is a bare name with a leading dot, not a path. DataFolders shows
        // it expanded under CartellaDati, while CartellaFileEdi and CartellaFileCsv return it as
        // stored.
        c.CartellaScambio = u".Scambio"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    // Creates an empty file at a path relative to the root, making its parent folders first. A
    // failed ASSERT ends only this helper, not the calling test.
    void crea(const QString& relativo) const
    {
        const QString p = radice + relativo;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Removed when the fixture is destroyed, so each test starts from an empty root.
    QTemporaryDir dir;
    QString radice;
};

TEST_F(PercorsiTest, CompanySuffix)
{
    // The suffix is empty for company 0 and otherwise n+1 padded to two digits: 1 gives _02, 9
    // gives _10, and 99 gives _100, kept at three digits.
    const std::vector<std::pair<int, QString>> casi = {{0, QString()}, {1, u"_02"_s},
                                                       {2, u"_03"_s},  {8, u"_09"_s},
                                                       {9, u"_10"_s},  {99, u"_100"_s}};
    for (const auto& [n, suffisso] : casi) {
        SCOPED_TRACE(n);
        impostazioni().NumAzienda = n;
        EXPECT_EQ(SuffissoAzienda(), suffisso);
    }
}

TEST_F(PercorsiTest, FilesOfTheAltriFolder)
{
    const QString altri = radice + u"Altri/"_s;
    EXPECT_EQ(PercorsoHelp(u"a.htm"_s), altri + u"Help/a.htm"_s);
    EXPECT_EQ(PercorsoHelpP(u"a.htm"_s), altri + u"Help_p/a.htm"_s);
    // The number is zero-padded to two digits, so 3 gives Guida03 and 12 stays Guida12.
    EXPECT_EQ(PercorsoRtfHelp(u"Guida"_s, 3), altri + u"Help/Guida03.rtf"_s);
    EXPECT_EQ(PercorsoRtfHelp(u"Guida"_s, 12), altri + u"Help/Guida12.rtf"_s);
    // Argument 2 selects the SysDet file name and 9 the plain one.
    EXPECT_EQ(PercorsoMemoCerca(2), altri + u"Help_p/Memo_Cerca_SysDet_K_SyS.txt"_s);
    EXPECT_EQ(PercorsoMemoCerca(9), altri + u"Help_p/Memo_Cerca_K_SyS.txt"_s);
    EXPECT_EQ(PercorsoZint(), altri + u"Help/zint.exe"_s);
    EXPECT_EQ(PercorsoDatiQRC(), altri + u"Help/DatiQRC.txt"_s);
    EXPECT_EQ(PercorsoImgQRC(), altri + u"Help/ImgQRC.bmp"_s);
    EXPECT_EQ(PercorsoManualePdf(), altri + u"Help_p/Manuale.pdf"_s);
    EXPECT_EQ(PercorsoDGrafico(), altri + u"Tmp/DGrafico.Tmp"_s);
    EXPECT_EQ(PercorsoStGraf(), altri + u"Tmp/StGraf.tmp"_s);
    // The given character goes between Note and StGraf.
    EXPECT_EQ(PercorsoNoteStGraf(u'2'), altri + u"Tmp/Note2StGraf.tmp"_s);
}

TEST_F(PercorsiTest, RemoteSupportProgramFallsBackToTheSecondName)
{
    // With neither file present the first name is returned. Once TeamViewerQS.exe exists, that
    // name is returned instead.
    EXPECT_EQ(PercorsoTeleassistenza(), radice + u"Altri/Help/TeleassistenzaQS.exe"_s);
    crea(u"Altri/Help/TeamViewerQS.exe"_s);
    EXPECT_EQ(PercorsoTeleassistenza(), radice + u"Altri/Help/TeamViewerQS.exe"_s);
    // A program built for this system has no ".exe", and goes first.
    crea(u"Altri/Help/teamviewerqs"_s);
    EXPECT_EQ(PercorsoTeleassistenza(), radice + u"Altri/Help/teamviewerqs"_s);
    EXPECT_EQ(PercorsoAggiornatore(), radice + u"Altri/Help/AggPgm.exe"_s);
    // The result is the name as created on disk, upper case and without extension, so the lookup
    // does not depend on case.
    crea(u"Altri/Help/AGGPGM"_s);
    EXPECT_EQ(PercorsoAggiornatore(), radice + u"Altri/Help/AGGPGM"_s);
}

TEST_F(PercorsiTest, EsisteVersStoreIsLookedUpOnce)
{
    // The first call looks for Altri/VersStore.txt and stores the outcome in StatoVersStore, 2 for
    // not found and 1 for found. Later calls reuse it even after the file appears, until the state
    // is cleared.
    EXPECT_FALSE(EsisteVersStore());
    EXPECT_EQ(statoPercorsiCondivisi().StatoVersStore, 2);
    crea(u"Altri/VersStore.txt"_s);
    EXPECT_FALSE(EsisteVersStore());
    statoPercorsiCondivisi() = {};
    EXPECT_TRUE(EsisteVersStore());
    EXPECT_EQ(statoPercorsiCondivisi().StatoVersStore, 1);
}

TEST_F(PercorsiTest, DataFolders)
{
    const QString dati = radice + u"Dati/"_s;
    EXPECT_EQ(PercorsoDInstall(), dati + u"D_Install.txt"_s);
    // CartellaServer still holds Cartelle's default here, which expands to Dati/Archivi.
    EXPECT_EQ(PercorsoServer(u"InfoMu.dat"_s), dati + u"Archivi/InfoMu.dat"_s);
    EXPECT_EQ(CartellaServerEspansa(), dati + u"Archivi"_s);
    cartelle().CartellaServer.clear();
    // With CartellaServer empty the expansion is CartellaDati itself, trailing slash included.
    EXPECT_EQ(CartellaServerEspansa(), dati);
    EXPECT_EQ(PercorsoScambio(u"x.csv"_s), dati + u"Scambio/x.csv"_s);
    // The .Scambio name from SetUp expands to Dati/Scambio, without the trailing slash that
    // CartellaDati has.
    EXPECT_EQ(CartellaScambioEspansa(), dati + u"Scambio"_s);
    EXPECT_EQ(CartellaModuliStampa(), dati + u"Param/"_s);
    EXPECT_EQ(CartellaSysUtente(), dati + u"Sys/"_s);
    EXPECT_EQ(PercorsoSysUtente(u"a.pos"_s), dati + u"Sys/a.pos"_s);
    EXPECT_EQ(CartellaDatiUtente(), dati);
}

TEST_F(PercorsiTest, ExportFoldersFallBackToTheExchangeFolder)
{
    // With the settings empty, both fall back to CartellaScambio as stored, not expanded.
    EXPECT_EQ(CartellaFileEdi(), u".Scambio"_s);
    EXPECT_EQ(CartellaFileCsv(), u".Scambio"_s);
    impostazioni().CartellaEdi = u"/edi/"_s;
    impostazioni().CartellaCsv = u"/csv/"_s;
    EXPECT_EQ(CartellaFileEdi(), u"/edi/"_s);
    EXPECT_EQ(CartellaFileCsv(), u"/csv/"_s);
}

TEST_F(PercorsiTest, SettingsFilesTakeTheCompanySuffix)
{
    const QString sys = radice + u"Dati/Sys/"_s;
    struct Caso {
        int azienda;
        QString estensione;
        QString atteso;
    };
    // The extension may come with or without its leading dot. The company suffix goes just before
    // it and is left out for company 0.
    const std::vector<Caso> casi = {
        {0, u"dat"_s, sys + u"LC_Scad.dat"_s},
        {2, u"dat"_s, sys + u"LC_Scad_03.dat"_s},
        {2, u".dat"_s, sys + u"LC_Scad_03.dat"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        impostazioni().NumAzienda = c.azienda;
        EXPECT_EQ(NomeFileSysAzienda(u"LC_Scad"_s, c.estensione), c.atteso);
        EXPECT_EQ(NomeFileSysArchivi(u"LC_Scad"_s, c.estensione), c.atteso);
    }
    impostazioni().NumAzienda = 1;
    // NumAzienda 1 gives _02, as in CompanySuffix.
    EXPECT_EQ(NomeFileSysUtente(u"Griglia"_s, u".pos"_s), sys + u"Griglia_02.pos"_s);
}

TEST_F(PercorsiTest, EspandiPercorsoRelativo)
{
    const QString dati = radice + u"Dati/"_s;
    impostazioni().NumAzienda = 1;
    // A leading dot marks a name relative to CartellaDati: the dot is dropped and the company
    // suffix is added to the name, before any trailing slash. A path without the dot is returned
    // unchanged.
    EXPECT_EQ(EspandiPercorsoRelativo(u".Archivi"_s), dati + u"Archivi_02"_s);
    EXPECT_EQ(EspandiPercorsoRelativo(u".Archivi/"_s), dati + u"Archivi_02/"_s);
    EXPECT_EQ(EspandiPercorsoRelativo(u"/altro/Archivi"_s), u"/altro/Archivi"_s);
    // Turning SuffissoPercorsiOk off, like company 0, leaves the name without suffix.
    impostazioni().SuffissoPercorsiOk = false;
    EXPECT_EQ(EspandiPercorsoRelativo(u".Archivi"_s), dati + u"Archivi"_s);
    impostazioni().SuffissoPercorsiOk = true;
    impostazioni().NumAzienda = 0;
    EXPECT_EQ(EspandiPercorsoRelativo(u".Archivi"_s), dati + u"Archivi"_s);
}

TEST_F(PercorsiTest, DescrizioneAzienda)
{
    // An empty NomeAzienda gives empty text, not the label alone.
    EXPECT_EQ(DescrizioneAzienda(), QString());
    impostazioni().NomeAzienda = u"Rossi srl"_s;
    EXPECT_EQ(DescrizioneAzienda(), u"Azienda: Rossi srl"_s);
}

TEST_F(PercorsiTest, PrimoFileTrovato)
{
    // Pattern b_*.txt matches B_1.TXT, so matching ignores case and returns the name as on disk.
    // Of the two matches B_1.TXT is returned.
    crea(u"Dati/b_2.txt"_s);
    crea(u"Dati/B_1.TXT"_s);
    crea(u"Dati/c.dat"_s);
    EXPECT_EQ(PrimoFileTrovato(radice + u"Dati/b_*.txt"_s, u"nessuno"_s), u"B_1.TXT"_s);
    // No match and a missing folder both give the default text.
    EXPECT_EQ(PrimoFileTrovato(radice + u"Dati/*.xyz"_s, u"nessuno"_s), u"nessuno"_s);
    EXPECT_EQ(PrimoFileTrovato(radice + u"Manca/*.txt"_s, u"nessuno"_s), u"nessuno"_s);
}

TEST_F(PercorsiTest, CreaCartellaSeManca)
{
    // A blank name fails, an existing folder counts as success, and a path taken by a file fails.
    EXPECT_FALSE(CreaCartellaSeManca(u"  "_s));
    EXPECT_TRUE(CreaCartellaSeManca(radice + u"Nuova/Sotto"_s));
    EXPECT_TRUE(QFileInfo(radice + u"Nuova/Sotto"_s).isDir());
    EXPECT_TRUE(CreaCartellaSeManca(radice + u"Nuova/Sotto"_s));
    crea(u"unfile"_s);
    EXPECT_FALSE(CreaCartellaSeManca(radice + u"unfile"_s));
}

// Issue 78: a folder missing below one that exists in another case was made beside it, as a
// second folder differing only in case.
TEST_F(PercorsiTest, Issue78_AMissingFolderIsMadeInsideTheOneThatExistsInAnotherCase)
{
    // The request uses upper case and backslashes. The missing parts must be made inside the
    // existing File_Archiviati. The case-insensitive listing then must find only that one folder.
    ASSERT_TRUE(QDir().mkpath(radice + u"File_Archiviati/Clienti"_s));
    EXPECT_TRUE(CreaCartellaSeManca(radice + u"FILE_ARCHIVIATI\\FT\\26A_3"_s));
    EXPECT_TRUE(QFileInfo(radice + u"File_Archiviati/FT/26A_3"_s).isDir());
    EXPECT_EQ(QDir(radice).entryList({u"file_archiviati"_s}, QDir::Dirs),
              QStringList{u"File_Archiviati"_s});
}

TEST_F(PercorsiTest, DataVersioneFileReportsTheKnownReleaseByTheNextDay)
{
    crea(u"programma"_s);
    const QString p = radice + u"programma"_s;
    // Each case sets the file time to noon of one day and expects dd/MM/yyyy. 2 and 3 May 2023
    // both report 03/05/2023, while 9 January 2024 reports itself.
    const std::vector<std::pair<QDate, QString>> casi = {
        {QDate(2023, 5, 2), u"03/05/2023"_s},
        {QDate(2023, 5, 3), u"03/05/2023"_s},
        {QDate(2024, 1, 9), u"09/01/2024"_s},
    };
    for (const auto& [giorno, atteso] : casi) {
        SCOPED_TRACE(atteso.toStdString());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(giorno, QTime(12, 0)), QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(dataVersioneFile(p), atteso);
    }
    // A missing file gives empty text.
    EXPECT_EQ(dataVersioneFile(radice + u"manca"_s), QString());
    // Only non-emptiness is checked here, since the running program's file date is not fixed.
    EXPECT_FALSE(DataVersioneProgramma().isEmpty());
}

TEST_F(PercorsiTest, FixedNames)
{
    EXPECT_EQ(PrefissoProgramma(), u"K_"_s);
    EXPECT_EQ(SuffissoEseguibileAggiornamento(), u".exe"_s);
}

}  // namespace
