/*
 * Checks how the workstation settings file "brvSys.dat", the shared "brvSysMul.dat" on the server
 * and the folder file "3Dir_Sys.dat" are read into the settings and state objects and written back
 * from them. Each test prepares the files, calls LeggiSys (or LeggiCartelleSistema) to read, and
 * may then call ScriviSys to save. It then checks the in-memory values or the bytes and lines on
 * disk. Most fixtures come from fixtureDaTabella, so a value that equals its line number shows
 * which line a setting was read from. The tests also check the defaults used for missing or bad
 * lines, the repairs of out-of-range values, and which file wins when several are present.
 */
#include "base/impostazioni_sistema.h"
#include "parametri_test_env.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace base;
using namespace parametritest;

namespace {

// Test fixture that adds the path of the workstation settings file in the Sys folder, built with
// the base fixture's sys() helper.
class ImpostazioniSistema : public AmbienteParametri {
protected:
    QString fileSys() const { return sys(u"brvSys.dat"_s); }
};

// Lines written constant whatever was read.
const std::vector<int> kRigheForzate = {15, 16, 25, 26, 30, 31, 32, 33, 34, 35, 69, 98, 100};

// The other tests assume these sizes: they build 397-line local files and 274-line shared files,
// and check that the 7-line folder file stays that size.
TEST_F(ImpostazioniSistema, EveryFileHasItsLineCount)
{
    EXPECT_EQ(ContaRighe(tabellaSys()), 397);
    EXPECT_EQ(ContaRighe(tabellaSysMul()), 274);
    EXPECT_EQ(ContaRighe(tabellaCartelle()), 7);
    EXPECT_EQ(ContaRighe(tabellaMulti()), 136);
    EXPECT_EQ(ContaRighe(tabellaUltima()), 716);
}

// Line numbers in the table are 1-based, so each one is looked up as r.at(n - 1).
TEST_F(ImpostazioniSistema, DefaultsAreWrittenOnTheirLines)
{
    ImpostaDefaultSistema();
    ASSERT_TRUE(ScriviSys());
    const QStringList r = readLines(fileSys());
    ASSERT_EQ(r.size(), 397);
    const std::vector<std::pair<int, QString>> attesi = {
        {1, u"1"_s},          {2, u"1"_s},        {3, u"22"_s},         {7, u"12"_s},
        {10, u"1"_s},         {13, u"14"_s},      {15, QString()},      {16, QString()},
        {17, u"1"_s},         {19, u"9"_s},       {20, u"1"_s},         {23, u"EIF01"_s},
        {24, u"UPF01"_s},     {28, u"1"_s},       {37, u"1"_s},         {38, u"1"_s},
        {45, u"1"_s},         {47, u"13"_s},      {48, u"30"_s},        {52, u".Salva1"_s},
        {53, u".Salva2"_s},   {54, u".Salva3"_s}, {56, u"12"_s},        {57, u"2"_s},
        {61, u"15"_s},        {63, u"24"_s},      {64, u"3"_s},         {65, u"8"_s},
        {71, u"10"_s},        {72, u"1"_s},       {80, u"5"_s},         {81, u"UPF01"_s},
        {82, u"EIF01"_s},     {89, u"6"_s},       {90, u"1"_s},         {91, QString()},
        {92, u"22"_s},        {93, u"2"_s},       {103, u"15269887"_s}, {105, u"16510950"_s},
        {117, u"1"_s},        {118, u"1"_s},      {120, QString()},     {141, QString()},
        {144, u"1,332"_s},    {145, u"1"_s},      {147, QString()},     {150, u"15793151"_s},
        {151, u"4227327"_s},  {154, u"1"_s},      {163, u"11"_s},       {341, u"1"_s},
        {342, u"1"_s},        {357, u"15"_s},     {359, u"1"_s},        {361, u"1"_s},
        {374, u"16118257"_s}, {376, QString()},   {397, QString()},
    };
    for (const auto& [n, testo] : attesi) {
        // Tags any failure with the line number, because one loop checks many lines.
        SCOPED_TRACE(n);
        EXPECT_EQ(r.at(n - 1), testo);
    }
}

// Non-default values are set first so the test can see the read replace them. OpzioneSys120 is the
// control that the defaults leave alone.
TEST_F(ImpostazioniSistema, MissingFileGivesTheDefaults)
{
    impostazioni().SeparatoreMigliaia = 0;
    impostazioni().CodMovIncassi = u"X"_s;
    impostazioni().ColoreClienti = 3;
    impostazioni().OpzioneSys120 = true;
    LeggiSys();
    const Impostazioni& s = impostazioni();
    // With no file on disk the loaded flag stays false, even though all the defaults have been
    // applied.
    EXPECT_FALSE(statoSistema().SysCaricatoOk);
    EXPECT_EQ(s.SeparatoreMigliaia, 1);
    EXPECT_EQ(s.CodMovIncassi, u"EIF01"_s);
    EXPECT_EQ(s.ColoreClienti, 0xE8FFFFu);
    EXPECT_EQ(s.NumPostazione, 1);
    EXPECT_DOUBLE_EQ(s.FattoreScalaPdf, 1.332);
    EXPECT_EQ(s.OpzioneSys071, 10);
    EXPECT_TRUE(s.OpzioneSys120);  // not reset by the defaults
    // The backup day counts are only checked against a range, not an exact value.
    EXPECT_GE(s.GiorniSalvataggio1, 1);
    EXPECT_LE(s.GiorniSalvataggio1, 11);
    EXPECT_GE(s.GiorniSalvataggio2, 1);
    EXPECT_LE(s.GiorniSalvataggio2, 37);
    EXPECT_GE(s.GiorniSalvataggio3, 1);
    EXPECT_LE(s.GiorniSalvataggio3, 5);
    EXPECT_EQ(s.CarattereAnteprima, 9);
    EXPECT_DOUBLE_EQ(s.CambioLireEuro, 1936.27);
    EXPECT_EQ(statoSistema().testoRiservato[29], cartelle().CartellaScambio);
    EXPECT_TRUE(rec.texts().isEmpty());  // first run: no marker, no warning
}

// Once StatoDInstall is 1, the same missing file produces exactly one warning, unlike the
// first-run case above.
TEST_F(ImpostazioniSistema, MissingFileIsReportedOnceInstalled)
{
    statoAvvio().StatoDInstall = 1;
    LeggiSys();
    EXPECT_EQ(rec.texts(), QStringList{u"Attenzione! File parametri \"brvSys\" non trovato"_s});
}

TEST_F(ImpostazioniSistema, FileRoundTripsByteForByteButForTheForcedLines)
{
    // The table fixture fills every one of the 397 lines, so each line is checked on the way in
    // and on the way out.
    const QStringList fixture = fixtureDaTabella(tabellaSys());
    ASSERT_EQ(fixture.size(), 397);
    writeLines(fileSys(), fixture);
    LeggiSys();
    EXPECT_TRUE(statoSistema().SysCaricatoOk);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
    ASSERT_TRUE(ScriviSys());
    std::vector<std::pair<int, QString>> forzate;
    // Every forced line is expected to come back empty, and all other lines are expected
    // unchanged.
    for (int n : kRigheForzate)
        forzate.emplace_back(n, QString());
    const QStringList atteso = conRighe(fixture, forzate);
    // Comparing bytes through joinCp1252Lines means the encoding and line separators must match
    // too, not just the text of the lines.
    EXPECT_EQ(readBytes(fileSys()), platform::joinCp1252Lines(atteso));
}

TEST_F(ImpostazioniSistema, SettingsComeFromTheirLines)
{
    writeLines(fileSys(), fixtureDaTabella(tabellaSys()));
    LeggiSys();
    const Impostazioni& s = impostazioni();
    const StatoSistema& r = statoSistema();
    EXPECT_EQ(s.SeparatoreMigliaia, 1);
    EXPECT_TRUE(s.TroncaDecimaliOk);
    EXPECT_DOUBLE_EQ(s.AliquotaIvaDefault, 3.25);
    EXPECT_EQ(s.TipoArrImporti, 8);
    EXPECT_EQ(s.TipoArrImportiPN, 9);
    EXPECT_EQ(s.TipoArrPercPiu, 14);
    EXPECT_EQ(s.OpzioneSys018, 18);
    EXPECT_EQ(s.CarattereStampa, 19);
    EXPECT_EQ(s.CarattereAnteprima, 19);
    EXPECT_EQ(s.CodMovIncassi, u"Testo 23"_s);
    EXPECT_EQ(s.NumPostazione, 28);
    EXPECT_EQ(s.NomePostazione, u"Testo 36"_s);
    EXPECT_EQ(s.ConvDescrizioni, 37);
    EXPECT_EQ(s.OraSalvataggio, 47);
    EXPECT_EQ(s.GiorniSalvataggio3, 51);
    EXPECT_EQ(s.CartellaSalvataggio3, u"Testo 54"_s);
    EXPECT_EQ(s.TipoArrImportiDoc, 56);
    EXPECT_EQ(s.NomeConfigPreventivi, u"Testo 59"_s);
    EXPECT_EQ(s.TipoArrPrezziAcquisto, 63);
    EXPECT_EQ(s.ContoIncassiPagamenti, 65);
    EXPECT_EQ(s.OpzioneSys071, 71);
    EXPECT_TRUE(s.AnnoDueCifreOk);   // line 77
    EXPECT_TRUE(s.GestioneConaiOk);  // line 79
    EXPECT_EQ(s.ContoIvaCassa, 80);
    EXPECT_EQ(s.CodMovIvaCassaIncassi, u"Testo 82"_s);
    EXPECT_EQ(s.TipoArrPercMeno, 92);
    EXPECT_EQ(s.TipoArchivioStorico, 93);
    EXPECT_EQ(s.Firma3, u"Testo 97"_s);
    EXPECT_FALSE(s.GestioneOmaggiOk);  // line 99
    EXPECT_EQ(s.ColoreClienti, 103u);
    EXPECT_EQ(s.ColoreFornitori, 105u);
    EXPECT_EQ(s.SalvaFotoArchivi, 106);
    EXPECT_EQ(s.DopoCreazionePdf, 112);
    EXPECT_EQ(s.MargineSxTab, 115);
    EXPECT_EQ(s.AperturaFinestre, 119);
    // This is one of the inverted Booleans: the "1" on its line reads as false, and an empty line
    // reads as true.
    EXPECT_FALSE(s.EvidenziaRigaOk);  // line 120 holds "1"
    // Six lines, 128 to 133, fill indices 0 to 5, and index 6 is left empty.
    EXPECT_EQ(s.OpzioneSys125[0], u"Testo 128"_s);
    EXPECT_EQ(s.OpzioneSys125[5], u"Testo 133"_s);
    EXPECT_TRUE(s.OpzioneSys125[6].isEmpty());
    EXPECT_EQ(s.OpzioneSys132, 140);
    EXPECT_EQ(s.NomeConfigOrdini, u"Testo 142"_s);
    EXPECT_DOUBLE_EQ(s.FattoreScalaPdf, 144.25);
    EXPECT_TRUE(s.VisProgressivoOk);     // line 146
    EXPECT_FALSE(s.SuffissoPercorsiOk);  // line 147 holds "1"
    EXPECT_EQ(s.PrefissoPdf, u"Testo 148"_s);
    EXPECT_EQ(s.ColoreChiaro, 150u);
    EXPECT_EQ(s.ColoreScuro, 151u);
    EXPECT_EQ(s.OpzioneSys146, 154);
    EXPECT_EQ(s.OpzioneSys147[0], 155);
    EXPECT_EQ(s.OpzioneSys147[5], 160);
    EXPECT_EQ(s.TipoArrAltro, 163);
    EXPECT_TRUE(s.LayoutLcpOk);     // line 343
    EXPECT_FALSE(s.OpzioneSys170);  // line 345 holds "1"
    EXPECT_EQ(s.NomeConfigDdt, u"Testo 347"_s);
    EXPECT_EQ(s.OpzioneSys175, 350);
    EXPECT_EQ(s.PrefissoRiferimentoDdt, u"Testo 352"_s);
    EXPECT_EQ(s.SalvaFileAccessori, 361);
    EXPECT_EQ(s.OpzioneSys188, u"Testo 363"_s);
    EXPECT_EQ(s.MargineDxTab, 373);
    EXPECT_EQ(s.ColoreIntestTabelle, 374u);
    EXPECT_FALSE(s.ScalaFinestreOk);  // line 396
    EXPECT_EQ(s.ScalaFinestre, 397);
    EXPECT_EQ(r.testoRiservato[29], u"Testo 29"_s);
    EXPECT_EQ(r.testoRiservato[166], u"Testo 166"_s);
    EXPECT_EQ(r.testoRiservato[330], u"Testo 330"_s);
    // The reserved arrays are indexed by line number; fractional lines keep their .25 and whole
    // lines read as integers.
    EXPECT_DOUBLE_EQ(r.numeroRiservato[64], 64.25);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[76], 76);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[390], 390.25);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[391], 391);
    EXPECT_EQ(r.compagnoRiga376, 0);  // line 376 is empty: true
}

TEST_F(ImpostazioniSistema, OlderShorterFileIsRepairedAfterReading)
{
    QStringList vecchio = fixtureDaTabella(tabellaSys()).mid(0, 70);
    vecchio[28 - 1] = QString();  // NumPostazione written as 0
    writeLines(fileSys(), vecchio);
    LeggiSys();
    const Impostazioni& s = impostazioni();
    // A station number of 0 is raised to 1.
    EXPECT_EQ(s.NumPostazione, 1);
    EXPECT_EQ(s.ColoreClienti, 0xE8FFFFu);
    EXPECT_EQ(s.ColoreFornitori, 0xFBEFE6u);
    EXPECT_EQ(s.ColoreIntestTabelle, 0xF5F1F1u);
    EXPECT_EQ(s.ColoreChiaro, 0xF0FBFFu);
    EXPECT_EQ(s.ColoreScuro, 0x4080FFu);
    EXPECT_DOUBLE_EQ(s.FattoreScalaPdf, 1.332);
    EXPECT_EQ(statoSistema().numeroRiservato[72], 1);
    EXPECT_EQ(statoSistema().numeroRiservato[89], 6);
    EXPECT_EQ(statoSistema().numeroRiservato[145], 1);
    EXPECT_EQ(s.OpzioneSys071, 10);  // level 0 of an older file
    EXPECT_EQ(s.OpzioneSys132, 20);
    EXPECT_TRUE(s.EvidenziaRigaOk);  // a missing inverted Boolean reads True
    EXPECT_EQ(s.CartellaSalvataggio1, u"Testo 52"_s);
    ASSERT_TRUE(ScriviSys());
    // The save writes the full 397 lines even though only 70 were read.
    EXPECT_EQ(readLines(fileSys()).size(), 397);
}

// Each case replaces a single line of the full table fixture. It reads the file and checks one
// repair rule, e.g. colours below 10 take their default and the station number is clamped to 1 to
// 100.
TEST_F(ImpostazioniSistema, RepairsOfSingleValues)
{
    struct Caso {
        int riga;
        QString testo;
        // Predicate evaluated after LeggiSys; it reads the global settings directly.
        std::function<bool()> vero;
        const char* nome;
    };
    const std::vector<Caso> casi = {
        {103, u"5"_s, [] { return impostazioni().ColoreClienti == 0xE8FFFF; }, "colour below 10"},
        {103, u"10"_s, [] { return impostazioni().ColoreClienti == 10; }, "colour 10 stays"},
        {144, u"0,001"_s, [] { return impostazioni().FattoreScalaPdf == 1.332; }, "tiny scale"},
        {144, u"abc"_s, [] { return impostazioni().FattoreScalaPdf == 1.332; }, "bad scale"},
        {28, u"500"_s, [] { return impostazioni().NumPostazione == 100; }, "station above max"},
        {28, u"-3"_s, [] { return impostazioni().NumPostazione == 1; }, "station below 1"},
        {72, u"150"_s, [] { return statoSistema().numeroRiservato[72] == 99; }, "line 72"},
        {52, QString(), [] { return impostazioni().CartellaSalvataggio1 == u".Salva1"_s; },
         "empty backup folder"},
        {29, QString(),
         [] { return statoSistema().testoRiservato[29] == cartelle().CartellaScambio; },
         "empty line 29"},
        {71, u"1"_s,
         [] {
             const Impostazioni& s = impostazioni();
             return s.OpzioneSys071 == 10 && s.OpzioneSys144 && s.OpzioneSys132 == 140;
         },
         "level 1 with a count"},
        {71, u"3"_s, [] { return impostazioni().OpzioneSys071 == 12; }, "level 3"},
        {71, u"7"_s, [] { return impostazioni().OpzioneSys071 == 7; }, "level 7 stays"},
        {339, QString(), [] { return statoSistema().numeroRiservato[335] == 1; },
         "line 335 kept while 339 is false"},
        {376, u"1"_s, [] { return statoSistema().compagnoRiga376 == 10; }, "companion"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // conRighe returns the fixture with the listed 1-based lines replaced.
        writeLines(fileSys(), conRighe(fixtureDaTabella(tabellaSys()), {{c.riga, c.testo}}));
        LeggiSys();
        EXPECT_TRUE(c.vero());
    }
}

// A colour line holds a signed number: a negative one is below 10 like 5 is, gets its
// default as it is read, and the default is what the next save writes.
TEST_F(ImpostazioniSistema, Issue108_ANegativeColourLineTakesItsDefault)
{
    // Each case lists the replacement lines, the line to check after the save, and the text
    // expected on it.
    struct Caso {
        std::vector<std::pair<int, QString>> righe;
        int riga;
        QString scritto;
    };
    const std::vector<Caso> casi = {
        {{{103, u"-5"_s}}, 103, u"15269887"_s},
        {{{105, u"-1"_s}}, 105, u"16510950"_s},
        {{{374, u"-2147483648"_s}}, 374, u"16118257"_s},
        // Custom window colours are kept only with a start colour above 10.
        {{{149, u"1"_s}, {150, u"-5"_s}, {151, u"255"_s}}, 150, u"15793151"_s},
        {{{149, u"1"_s}, {150, u"-5"_s}, {151, u"255"_s}}, 151, u"4227327"_s},
        // Large colours stay as they are.
        {{{103, u"16777215"_s}}, 103, u"16777215"_s},
        {{{149, u"1"_s}, {150, u"11"_s}, {151, u"255"_s}}, 151, u"255"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        writeLines(fileSys(), conRighe(fixtureDaTabella(tabellaSys()), c.righe));
        LeggiSys();
        // The read-then-save round trip is what decides the written text, so the repaired default
        // reaches the disk.
        ASSERT_TRUE(ScriviSys());
        EXPECT_EQ(readLines(fileSys()).at(c.riga - 1), c.scritto);
    }
    writeLines(fileSys(), conRighe(fixtureDaTabella(tabellaSys()),
                                   {{103, u"-5"_s}, {149, u"1"_s}, {150, u"-5"_s}}));
    LeggiSys();
    EXPECT_EQ(impostazioni().ColoreClienti, 0xE8FFFFu);
    EXPECT_EQ(impostazioni().ColoreChiaro, 0xF0FBFFu);
    EXPECT_EQ(impostazioni().ColoreScuro, 0x4080FFu);
}

TEST_F(ImpostazioniSistema, LineOf339TrueClearsLine335)
{
    writeLines(fileSys(), conRighe(fixtureDaTabella(tabellaSys()), {{339, u"1"_s}}));
    LeggiSys();
    EXPECT_EQ(statoSistema().numeroRiservato[335], 0);
}

TEST_F(ImpostazioniSistema, BadNumberIsReportedWithTheFileName)
{
    writeLines(fileSys(), conRighe(fixtureDaTabella(tabellaSys()), {{8, u"abc"_s}}));
    LeggiSys();
    EXPECT_EQ(impostazioni().TipoArrImporti, 0);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts().first(), u"Errore: Dati numerici errati -> brvSys.dat [abc]"_s);
    // The stored bad text is expected to be cleared once the error has been shown.
    EXPECT_TRUE(statoNumeri().UltimoTestoErrato.isEmpty());
}

// Only the combination of multi-user mode and station number 1 gives a principal station; number
// 2, or single-user mode, does not.
TEST_F(ImpostazioniSistema, StationIsPrincipalOnlyInMultiUserModeAsNumberOne)
{
    struct Caso {
        bool multi;
        QString numero;
        bool principale;
    };
    for (const Caso& c :
         std::vector<Caso>{{true, u"1"_s, true}, {true, u"2"_s, false}, {false, u"1"_s, false}}) {
        SCOPED_TRACE(c.numero.toStdString() + (c.multi ? " multi" : " single"));
        // Set before the read, and the expected result depends on it, so the read keeps the
        // current multi-user flag rather than replacing it.
        impostazioni().MultiutenteOk = c.multi;
        writeLines(fileSys(), conRighe(emptyLines(397), {{28, c.numero}}));
        LeggiSys();
        EXPECT_EQ(impostazioni().PostazionePrincipaleOk, c.principale);
    }
}

TEST_F(ImpostazioniSistema, SharedFileWinsOverTheWorkstationFile)
{
    writeLines(fileSys(), conRighe(emptyLines(397), {{1, u"1"_s}, {8, u"12"_s}, {264, u"x"_s}}));
    writeLines(server(u"brvSysMul.dat"_s),
               conRighe(emptyLines(274), {{1, u"2"_s}, {8, u"5"_s}, {264, u"S|04|EIF01|"_s}}));
    LeggiSys();
    EXPECT_EQ(impostazioni().SeparatoreMigliaia, 2);
    EXPECT_EQ(impostazioni().TipoArrImporti, 5);
    EXPECT_EQ(impostazioni().ParametriRegDoc, u"S|04|EIF01|"_s);
    EXPECT_TRUE(statoCondivise().SysMulCaricatoOk);
}

// The hooks are expected in this order, the document parameters before the column order.
TEST_F(ImpostazioniSistema, ReadingCallsTheHooksOfOtherSubsystems)
{
    std::vector<std::string> chiamate;
    serviziImpostazioni().ImpostaOrdineColonne = [&] { chiamate.push_back("colonne"); };
    serviziImpostazioni().AggiornaParametriRegDoc = [&] { chiamate.push_back("regdoc"); };
    LeggiSys();
    EXPECT_EQ(chiamate, (std::vector<std::string>{"regdoc", "colonne"}));
}

TEST_F(ImpostazioniSistema, OldCopyIsUsedAndTheSaveKeepsTheBackups)
{
    writeLines(sys(u"brvSys.Old"_s), conRighe(emptyLines(397), {{8, u"15"_s}}));
    LeggiSys();
    EXPECT_FALSE(statoSistema().SysCaricatoOk);
    EXPECT_EQ(impostazioni().TipoArrImporti, 15);
    impostazioni().TipoArrImporti = 16;
    ASSERT_TRUE(ScriviSys());
    // After a read from the copy, the save leaves ".Old" as it was and makes no ".Sv*" backup.
    EXPECT_EQ(readLines(sys(u"brvSys.Old"_s)).value(7), u"15"_s);
    EXPECT_EQ(readLines(fileSys()).value(7), u"16"_s);
    EXPECT_TRUE(QDir(cartelle().CartellaDatiSys).entryList({u"*.Sv*"_s}).isEmpty());

    // After a reading of the file itself the next save makes the copies.
    LeggiSys();
    // Now the main file itself was read, so the next save copies its previous content (16) into
    // ".Old" and makes "brvSys.Sv*" backups.
    EXPECT_TRUE(statoSistema().SysCaricatoOk);
    ASSERT_TRUE(ScriviSys());
    EXPECT_EQ(readLines(sys(u"brvSys.Old"_s)).value(7), u"16"_s);
    EXPECT_FALSE(QDir(cartelle().CartellaDatiSys).entryList({u"brvSys.Sv*"_s}).isEmpty());
}

// ImpostaCartelleDaServer sets the folders from one relative root. The save writes them to
// "3Dir_Sys.dat" with backslashes and a trailing one on the first two lines.
TEST_F(ImpostazioniSistema, Issue19_FirstStartWritesRelativeFoldersWithBackslashes)
{
    // The folders of a first start: everything under ".Archivi" in the data folder.
    ImpostaCartelleDaServer(u".Archivi"_s);
    QDir().mkpath(cartelle().CartellaDati + u"Archivi"_s);
    LeggiSys();
    ASSERT_TRUE(ScriviSys());
    const QString dir3 = dati(u"3Dir_Sys.dat"_s);
    const QStringList cartelleScritte = readLines(dir3);
    ASSERT_EQ(cartelleScritte.size(), 7);
    EXPECT_EQ(cartelleScritte.mid(0, 4), (QStringList{u".Archivi\\"_s, u".Archivi\\"_s,
                                                      u".Archivi\\DocPdf"_s, u".Archivi\\Pdf"_s}));
    EXPECT_EQ(cartelleScritte.at(5), u".Archivi\\Xml"_s);
    EXPECT_EQ(readLines(fileSys()).value(28), u".Archivi\\Pdf"_s);

    // Read back, the folders are the same; once the folder mode has been worked out (the
    // first file says 0), saving again changes no byte of either file.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        const QByteArray sysPrima = readBytes(fileSys());
        const QByteArray dir3Prima = readBytes(dir3);
        // Clearing the two folders proves the read sets them again from the files, and that they
        // are not left over from the earlier save.
        cartelle().CartellaServer.clear();
        cartelle().CartellaScambio.clear();
        LeggiSys();
        // In memory the separators are '/', while the files keep '\\'.
        EXPECT_EQ(cartelle().CartellaServer, u".Archivi/"_s);
        EXPECT_EQ(cartelle().CartellaPdfDocumenti, u".Archivi/DocPdf"_s);
        EXPECT_EQ(cartelle().CartellaScambio, u".Archivi/Pdf"_s);
        EXPECT_EQ(cartelle().CartellaXmlFatture, u".Archivi/Xml"_s);
        EXPECT_EQ(statoSistema().testoRiservato[29], u".Archivi/Pdf"_s);
        ASSERT_TRUE(ScriviSys());
        EXPECT_EQ(readBytes(fileSys()), sysPrima);
        if (giro > 0) {
            EXPECT_EQ(readBytes(dir3), dir3Prima);
        }
    }
}

// A folder file in Windows form and one in Linux form must each be saved back byte for byte. The
// final "2" is on the seventh line in both cases.
TEST_F(ImpostazioniSistema, Issue19_FoldersOfAWindowsFileAndOfLinuxAreSavedAsTheyCame)
{
    const QString radice = dir.path() + u"/Srv/"_s;
    const QStringList windows{u".Dati\\"_s,
                              u".Dati\\PN\\"_s,
                              u".Dati\\DocPdf"_s,
                              u"C:\\Scambio"_s,
                              u"R:\\riservata"_s,
                              u".Dati\\Xml"_s,
                              u"2"_s};
    const QStringList linux{radice,
                            radice + u"PN/"_s,
                            radice + u"DocPdf"_s,
                            u"/mnt/scambio/"_s,
                            u"./a/b"_s,
                            radice + u"Xml"_s,
                            u"2"_s};
    for (const QStringList& righe : {windows, linux}) {
        SCOPED_TRACE(righe.first().toStdString());
        writeLines(dati(u"3Dir_Sys.dat"_s), righe);
        LeggiCartelleSistema();
        ASSERT_TRUE(ScriviCartelleSistema());
        EXPECT_EQ(readBytes(dati(u"3Dir_Sys.dat"_s)), platform::joinCp1252Lines(righe));
    }
    // In use, the Windows file's folders have '/'.
    writeLines(dati(u"3Dir_Sys.dat"_s), windows);
    // Backslashes become '/' on reading, including inside a drive path.
    LeggiCartelleSistema();
    EXPECT_EQ(cartelle().CartellaPrimaNota, u".Dati/PN/"_s);
    EXPECT_EQ(cartelle().CartellaScambio, u"C:/Scambio"_s);
}

// A save writes the folder file and the shared file as well as the local settings file.
TEST_F(ImpostazioniSistema, SaveWritesTheCompanionsAndTellsAFailure)
{
    ImpostaDefaultSistema();
    ASSERT_TRUE(ScriviSys());
    EXPECT_EQ(readLines(dati(u"3Dir_Sys.dat"_s)).size(), 7);
    EXPECT_EQ(readLines(server(u"brvSysMul.dat"_s)).size(), 274);

    // The Sys folder gone: "brvSys.dat" fails, the two companions are still written.
    QFile::remove(server(u"brvSysMul.dat"_s));
    cartelle().CartellaDatiSys = dir.path() + u"/manca/"_s;
    EXPECT_FALSE(ScriviSys());
    EXPECT_TRUE(QFileInfo::exists(server(u"brvSysMul.dat"_s)));
}

TEST_F(ImpostazioniSistema, ForcedStopSkipsTheSharedFileOnly)
{
    statoAvvio().ChiusuraForzataOk = true;
    writeLines(server(u"brvSysMul.dat"_s), conRighe(emptyLines(274), {{8, u"5"_s}}));
    LeggiSys();
    EXPECT_EQ(impostazioni().TipoArrImporti, 12);
    EXPECT_TRUE(ScriviSys());
    EXPECT_TRUE(QFileInfo::exists(fileSys()));
    EXPECT_EQ(readLines(server(u"brvSysMul.dat"_s)).value(7), u"5"_s);
}

// Level 0 and level 1 both become 10. A zero count becomes 20 or 10 respectively, and level 1 also
// sets the flag. Levels 2 to 4 gain 9, e.g. 2 becomes 11 and 4 becomes 13. Levels 9, 12 and -1
// stay unchanged.
TEST_F(ImpostazioniSistema, OldDocumentParameterLevelIsConverted)
{
    struct Caso {
        int livello, conteggio;
        int livelloAtteso, conteggioAtteso;
        bool flagAtteso;
    };
    const std::vector<Caso> casi = {
        {0, 0, 10, 20, false}, {0, 5, 10, 5, false},  {1, 0, 10, 10, true},
        {1, 4, 10, 4, true},   {2, 0, 11, 0, false},  {4, 0, 13, 0, false},
        {9, 0, 9, 0, false},   {12, 0, 12, 0, false}, {-1, 0, -1, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.livello);
        // Resetting the whole settings object keeps one case's flag from leaking into the next.
        impostazioni() = {};
        impostazioni().OpzioneSys071 = c.livello;
        impostazioni().OpzioneSys132 = c.conteggio;
        AdeguaParametroVersione();
        EXPECT_EQ(impostazioni().OpzioneSys071, c.livelloAtteso);
        EXPECT_EQ(impostazioni().OpzioneSys132, c.conteggioAtteso);
        EXPECT_EQ(impostazioni().OpzioneSys144, c.flagAtteso);
    }
}

// The settings went out through a buffered write whose failed flush was not reported: on
// a full disk "brvSys.dat" became empty and the save said it was done.
TEST_F(ImpostazioniSistema, Issue18_FullDiskSaveFailsIsShownAndKeepsTheFile)
{
    ImpostaDefaultSistema();
    ASSERT_TRUE(ScriviSys());
    LeggiSys();
    const QByteArray vecchio = readBytes(fileSys());
    // The save runs in a child process. What the child recorded comes back through report, and the
    // parent then checks that the file on disk kept its earlier bytes.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            impostazioni().TipoArrImporti = 16;
            // Confirming the working folder triggers the save that is expected to fail with the
            // error reported below.
            ConfermaCartellaLavoro(cartelle().CartellaServer);
            report = rec.texts().join(u'\n').toUtf8();
            return 0;
        },
        256);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio dati"));
    EXPECT_EQ(readBytes(fileSys()), vecchio);
}

}  // namespace

TEST_F(ImpostazioniSistema, SupportAndUpdateAddressesAreEmptyByDefaultAndKeptOnTheirLines)
{
    // An all-empty file leaves the three addresses empty.
    writeLines(fileSys(), emptyLines(397));
    LeggiSys();
    EXPECT_EQ(impostazioni().sitoAssistenza, QString());
    EXPECT_EQ(impostazioni().emailAssistenza, QString());
    EXPECT_EQ(impostazioni().indirizzoAggiornamenti, QString());

    writeLines(fileSys(), conRighe(emptyLines(397), {{331, u"https://sito.test/"_s},
                                                     {332, u"aiuto@sito.test"_s},
                                                     {340, u"https://sito.test/agg/"_s}}));
    LeggiSys();
    EXPECT_EQ(impostazioni().sitoAssistenza, u"https://sito.test/"_s);
    EXPECT_EQ(impostazioni().emailAssistenza, u"aiuto@sito.test"_s);
    EXPECT_EQ(impostazioni().indirizzoAggiornamenti, u"https://sito.test/agg/"_s);
    impostazioni().emailAssistenza = u"altro@sito.test"_s;
    ASSERT_TRUE(ScriviSys());
    const QStringList righe = readLines(fileSys());
    ASSERT_EQ(righe.size(), 397);
    EXPECT_EQ(righe[330], u"https://sito.test/"_s);
    EXPECT_EQ(righe[331], u"altro@sito.test"_s);
    EXPECT_EQ(righe[339], u"https://sito.test/agg/"_s);
}

namespace {

// The label-prefix flag of the split registrations keeps its line in each of the two files,
// and a value on any other line never reaches it.
TEST_F(ImpostazioniSistema, Issue98_TheRowLabelFlagIsOnItsLineInBothFiles)
{
    ImpostaDefaultSistema();
    impostazioni().EtichettaRigaDocOk = true;
    ASSERT_TRUE(ScriviSys());
    const QStringList locale = readLines(fileSys());
    const QStringList condiviso = readLines(server(u"brvSysMul.dat"_s));
    ASSERT_EQ(locale.size(), 397);
    ASSERT_EQ(condiviso.size(), 274);
    EXPECT_EQ(locale.at(359), u"1"_s);
    EXPECT_EQ(condiviso.at(268), u"1"_s);

    struct Caso {
        int rigaLocale;
        int rigaCondivisa;
        bool atteso;
    };
    const std::vector<Caso> casi = {
        {360, 269, true}, {360, 0, false}, {0, 269, true}, {361, 270, false}, {359, 268, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.rigaLocale) + " " + std::to_string(c.rigaCondivisa));
        // Both lists start as all-empty strings of the full file length, so only the chosen line
        // carries a value.
        QStringList l(397);
        QStringList m(274);
        if (c.rigaLocale > 0)
            l[c.rigaLocale - 1] = u"1"_s;
        if (c.rigaCondivisa > 0)
            m[c.rigaCondivisa - 1] = u"1"_s;
        writeLines(fileSys(), l);
        writeLines(server(u"brvSysMul.dat"_s), m);
        LeggiSys();
        EXPECT_EQ(impostazioni().EtichettaRigaDocOk, c.atteso);
    }
}

}  // namespace
