/*
 * Tests the shared settings files: brvSysMul.dat on the server (274 lines, read by LeggiSysMul),
 * aruMulti.dat (136 lines, read by LeggiMulti) and the folder file 3Dir_Sys.dat (read by
 * LeggiCartelleSistema). Each reader fills impostazioni() and the reserved slots of
 * statoSistema(), statoCondivise(), ultima() or cartelle(), and a matching writer saves them back.
 * Round trips compare saved bytes with the expected lines joined as windows-1252 with CRLF. Other
 * cases cover line mapping, defaults and repairs, a forced stop that neither reads nor writes the
 * shared files, and a shared file that cannot be read, whose failed read blocks both saves so the
 * files on disk stay as they were.
 */
#include "base/impostazioni_condivise.h"
#include "parametri_test_env.h"
#include "support/child_process.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace base;
using namespace parametritest;

namespace {

// The two shared files sit in the server folder, and the folder file sits in the data folder.
class ImpostazioniCondivise : public AmbienteParametri {
protected:
    QString fileMul() const { return server(u"brvSysMul.dat"_s); }
    QString fileCartelle() const { return dati(u"3Dir_Sys.dat"_s); }
    QString fileMulti() const { return server(u"aruMulti.dat"_s); }
};

TEST_F(ImpostazioniCondivise, SharedSettingsRoundTripByteForByte)
{
    const QStringList fixture = fixtureDaTabella(tabellaSysMul());
    ASSERT_EQ(fixture.size(), 274);
    writeLines(fileMul(), fixture);
    LeggiSysMul();
    EXPECT_TRUE(statoCondivise().SysMulCaricatoOk);
    // Reading a complete file leaves no message.
    EXPECT_TRUE(rec.texts().isEmpty());
    ASSERT_TRUE(ScriviSysMul());
    const QStringList atteso =
        conRighe(fixture, {{15, QString()}, {43, QString()}, {58, QString()}, {59, QString()}});
    EXPECT_EQ(readBytes(fileMul()), platform::joinCp1252Lines(atteso));
}

TEST_F(ImpostazioniCondivise, SharedLinesHoldTheValuesOfTheSystemFile)
{
    writeLines(fileMul(), fixtureDaTabella(tabellaSysMul()));
    LeggiSysMul();
    const Impostazioni& s = impostazioni();
    const StatoSistema& r = statoSistema();
    EXPECT_EQ(s.TipoArrPercPiu, 14);
    EXPECT_TRUE(s.OpzioneSys017);  // line 16
    EXPECT_EQ(s.OpzioneSys022, 19);
    EXPECT_EQ(s.CodMovPagamenti, u"Testo 21"_s);
    EXPECT_EQ(s.ConvDescrizioni, 22);
    EXPECT_EQ(s.TipoArrPrezziAcquisto, 25);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[64], 26.25);
    EXPECT_EQ(s.ContoIncassiPagamenti, 27);
    EXPECT_EQ(s.TipoArrImportiDoc, 28);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[67], 30);
    EXPECT_EQ(s.OpzioneSys070, 31);
    EXPECT_EQ(s.ContoIvaCassa, 35);
    EXPECT_EQ(s.CodMovIvaCassaIncassi, u"Testo 37"_s);
    EXPECT_EQ(s.TipoArrPercMeno, 45);
    EXPECT_EQ(s.GestioneCodiciMov, 52);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[122], 0);  // line 57 holds "1": inverted, false
    EXPECT_EQ(s.OpzioneSys125[0], u"Testo 61"_s);
    EXPECT_EQ(s.OpzioneSys125[5], u"Testo 66"_s);
    EXPECT_EQ(s.NomeConfigOrdini, u"Testo 70"_s);
    EXPECT_EQ(s.OpzioneSys146, 73);
    EXPECT_EQ(s.OpzioneSys147[0], 74);
    EXPECT_EQ(s.OpzioneSys147[5], 79);
    EXPECT_EQ(s.TipoArrAltro, 80);
    EXPECT_EQ(r.testoRiservato[166], u"Testo 83"_s);
    EXPECT_EQ(r.testoRiservato[209], u"Testo 126"_s);
    EXPECT_EQ(s.indirizzoTeleassistenza, u"Testo 127"_s);
    EXPECT_EQ(r.testoRiservato[211], u"Testo 128"_s);
    EXPECT_EQ(r.testoRiservato[330], u"Testo 247"_s);
    EXPECT_EQ(s.sitoAssistenza, u"Testo 248"_s);
    EXPECT_EQ(s.emailAssistenza, u"Testo 249"_s);
    EXPECT_EQ(s.indirizzoAggiornamenti, u"Testo 257"_s);
    EXPECT_DOUBLE_EQ(r.numeroRiservato[342], 259);
    EXPECT_EQ(s.NomeConfigDdt, u"Testo 262"_s);
    EXPECT_EQ(s.ParametriRegDoc, u"Testo 264"_s);
    EXPECT_EQ(s.OpzioneSys175, 265);
    EXPECT_EQ(s.TipoArchivioStorico, 267);
    EXPECT_EQ(s.OpzioneSys188, u"Testo 271"_s);
    EXPECT_TRUE(s.OpzioneSys194);  // line 274
}

// The support site, e-mail and updates address live in lines 331, 332 and 340 of the system
// file; the shared file's lines 248, 249 and 257 went to the reserved slots those lines had,
// so the shared values never won and a save never carried the settings into the shared file.
TEST_F(ImpostazioniCondivise, Issue88_TheSharedSupportAndUpdateAddressesWinAndAreSaved)
{
    writeLines(sys(u"brvSys.dat"_s), conRighe(emptyLines(397), {{210, u"https://qs.locale"_s},
                                                                {331, u"www.locale.test"_s},
                                                                {332, u"locale@test.it"_s},
                                                                {340, u"https://locale.test"_s}}));
    writeLines(fileMul(), conRighe(emptyLines(274), {{127, u"https://qs.rete"_s},
                                                     {248, u"www.rete.test"_s},
                                                     {249, u"rete@test.it"_s},
                                                     {257, u"https://rete.test"_s}}));
    LeggiSys();
    const Impostazioni& s = impostazioni();
    EXPECT_EQ(s.sitoAssistenza, u"www.rete.test"_s);
    EXPECT_EQ(s.emailAssistenza, u"rete@test.it"_s);
    EXPECT_EQ(s.indirizzoAggiornamenti, u"https://rete.test"_s);
    EXPECT_EQ(s.indirizzoTeleassistenza, u"https://qs.rete"_s);

    impostazioni().sitoAssistenza = u"www.nuovo.test"_s;
    impostazioni().indirizzoAggiornamenti.clear();
    ASSERT_TRUE(ScriviSys());
    const QStringList mul = readLines(fileMul());
    EXPECT_EQ(mul.value(247), u"www.nuovo.test"_s);
    EXPECT_EQ(mul.value(248), u"rete@test.it"_s);
    EXPECT_EQ(mul.value(256), QString());
    EXPECT_EQ(mul.value(126), u"https://qs.rete"_s);
    EXPECT_EQ(readLines(sys(u"brvSys.dat"_s)).value(209), u"https://qs.rete"_s);
}

TEST_F(ImpostazioniCondivise, Line256ClearsLine252AfterLine261)
{
    writeLines(fileMul(), conRighe(emptyLines(274), {{252, u"1"_s}, {256, u"1"_s}}));
    LeggiSysMul();
    EXPECT_EQ(statoSistema().numeroRiservato[335], 0);
    EXPECT_EQ(statoSistema().numeroRiservato[339], 1);
    writeLines(fileMul(), conRighe(emptyLines(274), {{252, u"1"_s}}));
    LeggiSysMul();
    EXPECT_EQ(statoSistema().numeroRiservato[335], 1);
}

// A missing shared file gives no warning even with StatoDInstall at 1. The loaded flag stays false
// and TipoArrImporti keeps 17. A bad number gives one message naming the file and quoting the text
// in brackets.
TEST_F(ImpostazioniCondivise, SharedFileIsReadWithoutWarningAndReportsBadNumbers)
{
    statoAvvio().StatoDInstall = 1;
    impostazioni().TipoArrImporti = 17;
    LeggiSysMul();
    EXPECT_FALSE(statoCondivise().SysMulCaricatoOk);
    EXPECT_EQ(impostazioni().TipoArrImporti, 17);
    EXPECT_TRUE(rec.texts().isEmpty());

    writeLines(fileMul(), conRighe(emptyLines(274), {{3, u"x"_s}}));
    LeggiSysMul();
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Dati numerici errati -> brvSysMul.dat [x]"_s});
}

// The seven lines are server, prima nota, PDF, exchange, reserved folder, XML and mode. The server
// line also sets CartellaArchivi, and the prima nota line also sets CartellaContiPN. Saving gives
// back the same bytes.
TEST_F(ImpostazioniCondivise, FolderFileRoundTrips)
{
    const QString root = dir.path() + u"/"_s;
    const QStringList fixture{
        root + u"Srv/"_s, root + u"PN/"_s, root + u"Pdf/"_s, root + u"Sc/"_s, u"riservata"_s,
        root + u"X/"_s,   u"2"_s};
    writeLines(fileCartelle(), fixture);
    LeggiCartelleSistema();
    const Cartelle& c = cartelle();
    EXPECT_EQ(impostazioni().ModoCartelle, 2);
    EXPECT_EQ(c.CartellaServer, root + u"Srv/"_s);
    EXPECT_EQ(c.CartellaArchivi, root + u"Srv/"_s);
    EXPECT_EQ(c.CartellaPrimaNota, root + u"PN/"_s);
    EXPECT_EQ(c.CartellaContiPN, root + u"PN/"_s);
    EXPECT_EQ(c.CartellaPdfDocumenti, root + u"Pdf/"_s);
    EXPECT_EQ(c.CartellaScambio, root + u"Sc/"_s);
    EXPECT_EQ(c.CartellaXmlFatture, root + u"X/"_s);
    EXPECT_EQ(impostazioni().CartellaRiservata, u"riservata"_s);
    ASSERT_TRUE(ScriviCartelleSistema());
    EXPECT_EQ(readBytes(fileCartelle()), platform::joinCp1252Lines(fixture));
}

// Without a usable mode line, mode 1 results when prima nota matches the server (ignoring case)
// and the XML folder, if given, is the server's Xml. Otherwise mode 2 results. A blank XML line
// becomes the server's Xml. With mode 2 written in the file, an empty XML line stays empty.
// Backslashes become slashes, and surrounding spaces are trimmed.
TEST_F(ImpostazioniCondivise, FolderModeIsWorkedOutForOlderFiles)
{
    const QString s = dir.path() + u"/Srv/"_s;
    struct Caso {
        const char* nome;
        QStringList righe;
        int modo;
        QString primaNota;
        QString xml;
    };
    const std::vector<Caso> casi = {
        {"five lines, folders follow the server",
         {s, s, s + u"DocPdf"_s, s + u"Sc"_s, QString()},
         1,
         s,
         s + u"Xml"_s},
        {"five lines, prima nota elsewhere",
         {s, s + u"PN/"_s, s + u"DocPdf"_s, s + u"Sc"_s, QString(), u"  "_s, QString()},
         2,
         s + u"PN/"_s,
         s + u"Xml"_s},
        {"seven lines, mode 0, same in other case",
         {s, s.toUpper(), s + u"docpdf/"_s, s + u"Sc"_s, QString(), s + u"XML"_s, u"0"_s},
         1,
         s,
         s + u"Xml"_s},
        {"seven lines, mode 0, Xml elsewhere",
         {s, s, s + u"DocPdf"_s, s + u"Sc"_s, QString(), s + u"Altro"_s, QString()},
         2,
         s,
         s + u"Altro"_s},
        {"backslashes of a Windows file",
         {QString(s).replace(u'/', u'\\'), QString(s).replace(u'/', u'\\') + u"PN\\"_s, QString(),
          QString(), QString(), u"  C:\\x"_s, u"2"_s},
         2,
         s + u"PN/"_s,
         u"C:/x"_s},
        {"empty Xml line is never taken from the next line",
         {s, s + u"PN/"_s, s, s, QString(), QString(), u"2"_s},
         2,
         s + u"PN/"_s,
         QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeLines(fileCartelle(), c.righe);
        LeggiCartelleSistema();
        EXPECT_EQ(impostazioni().ModoCartelle, c.modo);
        EXPECT_EQ(cartelle().CartellaServer, s);
        EXPECT_EQ(cartelle().CartellaPrimaNota, c.primaNota);
        EXPECT_EQ(cartelle().CartellaXmlFatture, c.xml);
    }
    // The five-line file created the server's Xml folder.
    EXPECT_TRUE(QFileInfo(s + u"Xml"_s).isDir());
}

// A missing folder file changes no folder and gives no message.
TEST_F(ImpostazioniCondivise, MissingFolderFileLeavesTheFolders)
{
    const Cartelle prima = cartelle();
    LeggiCartelleSistema();
    EXPECT_EQ(cartelle().CartellaServer, prima.CartellaServer);
    EXPECT_EQ(cartelle().CartellaXmlFatture, prima.CartellaXmlFatture);
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The .Old copy is made only once the system file has been loaded.
TEST_F(ImpostazioniCondivise, FolderFileBacksUpOnlyAfterTheSystemFileWasLoaded)
{
    writeLines(fileCartelle(), {u"a"_s});
    ASSERT_TRUE(ScriviCartelleSistema());
    EXPECT_FALSE(QFileInfo::exists(dati(u"3Dir_Sys.Old"_s)));
    statoSistema().SysCaricatoOk = true;
    ASSERT_TRUE(ScriviCartelleSistema());
    EXPECT_TRUE(QFileInfo::exists(dati(u"3Dir_Sys.Old"_s)));
}

TEST_F(ImpostazioniCondivise, SharedDataRoundTripsByteForByte)
{
    const QStringList fixture = fixtureDaTabella(tabellaMulti());
    ASSERT_EQ(fixture.size(), 136);
    writeLines(fileMulti(), fixture);
    LeggiMulti();
    EXPECT_TRUE(statoCondivise().MultiCaricatoOk);
    EXPECT_TRUE(statoCondivise().MultiLettoOk);
    EXPECT_TRUE(rec.texts().isEmpty());
    ASSERT_TRUE(ScriviMulti());
    EXPECT_EQ(readBytes(fileMulti()),
              platform::joinCp1252Lines(conRighe(fixture, {{37, QString()}})));
}

TEST_F(ImpostazioniCondivise, SharedDataComeFromTheirLines)
{
    writeLines(fileMulti(), fixtureDaTabella(tabellaMulti()));
    LeggiMulti();
    const Impostazioni& s = impostazioni();
    const auto& n = s.NomiSerieTipo;
    EXPECT_EQ(n[0][0], u"Testo 1"_s);
    EXPECT_EQ(n[0][5], u"Testo 6"_s);
    EXPECT_EQ(n[1][0], u"Testo 7"_s);
    EXPECT_EQ(n[3][5], u"Testo 24"_s);
    EXPECT_TRUE(s.ControlloAccessiMultiOk);  // line 25
    EXPECT_EQ(s.GiornoScadDicembre, 30);
    EXPECT_EQ(s.ScadAgostoInSettembre, 35);
    EXPECT_EQ(n[4][0], u"Testo 38"_s);
    EXPECT_EQ(n[6][5], u"Testo 55"_s);
    EXPECT_FALSE(s.ScadenzeQuindicinaliOk);  // line 63
    EXPECT_EQ(s.NomiSpeseVendite, u"Testo 71"_s);
    EXPECT_EQ(s.NomiSpeseAcquisti, u"Testo 72"_s);
    EXPECT_EQ(n[0][6], u"Testo 75"_s);
    EXPECT_EQ(n[0][11], u"Testo 80"_s);
    EXPECT_EQ(n[1][6], u"Testo 81"_s);
    EXPECT_EQ(n[6][11], u"Testo 116"_s);
    EXPECT_EQ(ultima().NumeriSerieTipo, (std::array<int, 7>{123, 124, 125, 126, 127, 128, 129}));
    EXPECT_EQ(statoCondivise().testoMulti[136], u"Testo 136"_s);
}

// A missing file clears MultiLettoOk and applies the defaults, such as the names of series 2, 31
// for GiornoScadAgostoA, 100 in slot 117 and 60 in slot 27.
TEST_F(ImpostazioniCondivise, SharedDataDefaultsAndRepairs)
{
    ultima().NumeriSerieTipo = {3, 3, 3, 3, 3, 3, 3};
    LeggiMulti();
    const Impostazioni& s = impostazioni();
    EXPECT_FALSE(statoCondivise().MultiLettoOk);
    EXPECT_EQ(s.NomiSerieTipo[2][0], u"Fatture"_s);
    EXPECT_EQ(s.NomiSerieTipo[2][2], u"con Rit. d\u2019Acconto"_s);
    EXPECT_EQ(s.NomiSerieTipo[2][3], u"Fatture Elettroniche"_s);
    EXPECT_TRUE(s.NomiSerieTipo[2][4].isEmpty());
    EXPECT_EQ(s.GiornoScadAgostoA, 31);
    EXPECT_EQ(statoCondivise().numeroMulti[117], 100);
    EXPECT_EQ(statoCondivise().numeroMulti[27], 60);
    EXPECT_EQ(ultima().NumeriSerieTipo[0], 3);  // not reset

    struct Caso {
        QString valore;
        double atteso;
    };
    for (const Caso& c : std::vector<Caso>{
             {u"15"_s, 160}, {u"160"_s, 160}, {u"16"_s, 16}, {u"159"_s, 159}, {QString(), 160}}) {
        SCOPED_TRACE(c.valore.toStdString());
        writeLines(fileMulti(), conRighe(emptyLines(136), {{27, c.valore}, {73, c.valore}}));
        LeggiMulti();
        EXPECT_EQ(statoCondivise().numeroMulti[27], c.atteso);
        EXPECT_EQ(statoCondivise().numeroMulti[73], c.atteso);
    }
    // Seven empty series counts leave NumeriSerieTipo as it was.
    EXPECT_EQ(ultima().NumeriSerieTipo[6], 3);
    // Once any count is present, the empty ones become 0; only all seven empty leave the counts as
    // they were.
    writeLines(fileMulti(), conRighe(emptyLines(136), {{129, u"2"_s}}));
    LeggiMulti();
    EXPECT_EQ(ultima().NumeriSerieTipo, (std::array<int, 7>{0, 0, 0, 0, 0, 0, 2}));
}

// With a forced stop both reads are skipped, so the settings keep their values. Both writes report
// success without touching the files.
TEST_F(ImpostazioniCondivise, ForcedStopNeitherReadsNorWritesTheSharedFiles)
{
    writeLines(fileMulti(), conRighe(emptyLines(136), {{71, u"Trasporto"_s}}));
    writeLines(fileMul(), conRighe(emptyLines(274), {{8, u"5"_s}}));
    statoAvvio().ChiusuraForzataOk = true;
    LeggiMulti();
    LeggiSysMul();
    EXPECT_TRUE(impostazioni().NomiSpeseVendite.isEmpty());
    EXPECT_EQ(impostazioni().TipoArrImporti, 12);
    EXPECT_TRUE(ScriviMulti());
    EXPECT_TRUE(ScriviSysMul());
    EXPECT_EQ(readLines(fileMulti()).value(70), u"Trasporto"_s);
    EXPECT_EQ(readLines(fileMul()).value(7), u"5"_s);
}

// Each named value of the shared data file, changed in memory, is saved on its own line by the
// program's save and read back from it; the defaults are written on their lines too.
TEST_F(ImpostazioniCondivise, Issue88_EveryNamedSharedValueIsSavedOnItsLineAndReadBack)
{
    // Saving right after the defaults puts each default on its own line; the expected values are
    // listed below.
    ImpostaDefaultMulti();
    ultima().NumeriSerieTipo = {1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(ScriviMulti());
    QStringList r = readLines(fileMulti());
    ASSERT_EQ(r.size(), 136);
    const std::vector<std::pair<int, QString>> predefiniti = {
        {13, u"Fatture"_s},
        {14, u"Note di Credito"_s},
        {15, u"con Rit. d\u2019Acconto"_s},
        {16, u"Fatture Elettroniche"_s},
        {17, QString()},
        {25, QString()},
        {27, u"60"_s},
        {30, u"23"_s},
        {31, u"10"_s},
        {32, u"10"_s},
        {33, u"31"_s},
        {34, u"10"_s},
        {35, u"1"_s},
        {68, QString()},
        {69, u"3"_s},
        {73, u"60"_s},
        {74, u"1"_s},
        {117, u"100"_s},
        {123, u"1"_s},
        {129, u"1"_s},
    };
    controllaRighe(r, predefiniti);

    Impostazioni& s = impostazioni();
    s.NomiSerieTipo[0][0] = u"Serie A"_s;               // line 1
    s.NomiSerieTipo[3][5] = u"Serie 4F"_s;              // 24
    s.NomiSerieTipo[4][0] = u"Serie 5A"_s;              // 38
    s.NomiSerieTipo[6][5] = u"Serie 7F"_s;              // 55
    s.NomiSerieTipo[0][6] = u"Serie 1G"_s;              // 75
    s.NomiSerieTipo[6][11] = u"Serie 7L"_s;             // 116
    s.ControlloAccessiMultiOk = true;                   // 25
    s.SpostaScadDicembreOk = true;                      // 28
    s.SpostaScadAgostoOk = true;                        // 29
    s.GiornoScadDicembre = 20;                          // 30
    s.GiornoScadGennaio = 12;                           // 31
    s.GiornoScadAgostoDa = 5;                           // 32
    s.GiornoScadAgostoA = 25;                           // 33
    s.GiornoScadAgostoNuovo = 2;                        // 34
    s.ScadAgostoInSettembre = 0;                        // 35
    s.ScadenzeQuindicinaliOk = true;                    // 63
    s.NomiSpeseVendite = u"Trasporto|Imballo|"_s;       // 71
    s.NomiSpeseAcquisti = u"Dazio|"_s;                  // 72
    ultima().NumeriSerieTipo = {2, 3, 4, 5, 6, 7, 12};  // 123-129
    ASSERT_TRUE(ScriviMulti());
    r = readLines(fileMulti());
    const std::vector<std::pair<int, QString>> scritti = {
        {1, u"Serie A"_s},   {24, u"Serie 4F"_s}, {38, u"Serie 5A"_s},
        {55, u"Serie 7F"_s}, {75, u"Serie 1G"_s}, {116, u"Serie 7L"_s},
        {25, u"1"_s},        {28, u"1"_s},        {29, u"1"_s},
        {30, u"20"_s},       {31, u"12"_s},       {32, u"5"_s},
        {33, u"25"_s},       {34, u"2"_s},        {35, QString()},
        {37, QString()},     {63, u"1"_s},        {71, u"Trasporto|Imballo|"_s},
        {72, u"Dazio|"_s},   {123, u"2"_s},       {124, u"3"_s},
        {129, u"12"_s},
    };
    controllaRighe(r, scritti);

    // Clearing memory first means every value checked below can only come from the file.
    s = Impostazioni{};
    ultima().NumeriSerieTipo = {1, 1, 1, 1, 1, 1, 1};
    LeggiMulti();
    EXPECT_TRUE(statoCondivise().MultiCaricatoOk);
    EXPECT_EQ(s.NomiSerieTipo[0][0], u"Serie A"_s);
    EXPECT_EQ(s.NomiSerieTipo[3][5], u"Serie 4F"_s);
    EXPECT_EQ(s.NomiSerieTipo[4][0], u"Serie 5A"_s);
    EXPECT_EQ(s.NomiSerieTipo[6][5], u"Serie 7F"_s);
    EXPECT_EQ(s.NomiSerieTipo[0][6], u"Serie 1G"_s);
    EXPECT_EQ(s.NomiSerieTipo[6][11], u"Serie 7L"_s);
    EXPECT_EQ(s.NomiSerieTipo[2][0], u"Fatture"_s);
    EXPECT_TRUE(s.ControlloAccessiMultiOk);
    EXPECT_TRUE(s.SpostaScadDicembreOk);
    EXPECT_TRUE(s.SpostaScadAgostoOk);
    EXPECT_EQ(s.GiornoScadDicembre, 20);
    EXPECT_EQ(s.GiornoScadGennaio, 12);
    EXPECT_EQ(s.GiornoScadAgostoDa, 5);
    EXPECT_EQ(s.GiornoScadAgostoA, 25);
    EXPECT_EQ(s.GiornoScadAgostoNuovo, 2);
    EXPECT_EQ(s.ScadAgostoInSettembre, 0);
    EXPECT_TRUE(s.ScadenzeQuindicinaliOk);
    EXPECT_EQ(s.NomiSpeseVendite, u"Trasporto|Imballo|"_s);
    EXPECT_EQ(s.NomiSpeseAcquisti, u"Dazio|"_s);
    EXPECT_EQ(ultima().NumeriSerieTipo, (std::array<int, 7>{2, 3, 4, 5, 6, 7, 12}));
}

// The folder mode is written as its digits, 0 included, and read back.
TEST_F(ImpostazioniCondivise, Issue88_TheFolderModeIsWrittenAsItsDigits)
{
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        impostazioni().ModoCartelle = modo;
        impostazioni().CartellaRiservata = u"riservata"_s;
        ASSERT_TRUE(ScriviCartelleSistema());
        const QStringList r = readLines(fileCartelle());
        ASSERT_EQ(r.size(), 7);
        EXPECT_EQ(r.at(4), u"riservata"_s);
        EXPECT_EQ(r.at(6), QString::number(modo));
    }
}

// A workstation whose user may write in the shared folder but not read the file: what a
// network share with a lost permission gives. As root the child takes another user's ids.
bool comeUtenteSenzaLettura()
{
    // A user other than root is already denied by mode 0. Root ignores file modes, so the child
    // switches to another user's ids. The group comes first because after setuid the process can
    // no longer change its group. A failed switch returns false.
    if (::geteuid() != 0)
        return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

TEST_F(ImpostazioniCondivise,
       Issue106_ASharedFileThatCannotBeReadKeepsTheValuesInUseAndIsNeverWrittenOver)
{
    struct Caso {
        const char* nome;
        bool primaLettura;  // the file was read once in this run before it became unreadable
    };
    const QString multi = fileMulti();
    const QString mul = fileMul();
    // Names of the files in another case: a copy made by another system.
    const QString multiSuDisco = server(u"ARUMULTI.DAT"_s);
    for (const Caso& c : std::vector<Caso>{{"read before", true}, {"first reading", false}}) {
        SCOPED_TRACE(c.nome);
        writeLines(multiSuDisco, conRighe(emptyLines(136), {{71, u"Trasporto"_s}}));
        writeLines(mul, conRighe(emptyLines(274), {{3, u"10"_s}}));
        const QByteArray primaMulti = readBytes(multiSuDisco);
        const QByteArray primaMul = readBytes(mul);
        // The parent directory can be traversed and the server folder can be written by any user,
        // so only the files' own read permission is missing.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(server(QString())).constData(), 0777), 0);

        // Permissions are dropped inside the child, so the user switch cannot reach this process.
        const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray& report) {
            if (c.primaLettura) {
                LeggiMulti();
                LeggiSysMul();
            }
            ::chmod(QFile::encodeName(multiSuDisco).constData(), 0);
            ::chmod(QFile::encodeName(mul).constData(), 0);
            if (!comeUtenteSenzaLettura())
                return 3;
            impostazioni().AliquotaIvaDefault = 22;  // this workstation's own value
            // Read twice, as the main window does at each activation: said once.
            for (int i = 0; i < 2; ++i) {
                LeggiMulti();
                LeggiSysMul();
            }
            report += impostazioni().NomiSpeseVendite.toUtf8() + '\n';
            report += (ScriviMulti() ? "scritto" : "non scritto") + QByteArray("\n");
            report += (ScriviSysMul() ? "scritto" : "non scritto") + QByteArray("\n");
            report += rec.texts().join(u'\n').toUtf8();
            return 0;
        });
        // Exit code 3 means the child could not switch users.
        ASSERT_EQ(esito.exitCode, 0);
        ::chmod(QFile::encodeName(multiSuDisco).constData(), 0644);
        ::chmod(QFile::encodeName(mul).constData(), 0644);
        // The report lines are: the sales expense names, the two save results, and then the
        // recorded messages.
        const QStringList righe = QString::fromUtf8(esito.report).split(u'\n');
        ASSERT_GE(righe.size(), 3);
        EXPECT_EQ(righe[0], c.primaLettura ? u"Trasporto"_s : QString());
        EXPECT_EQ(righe[1], u"non scritto"_s);
        EXPECT_EQ(righe[2], u"non scritto"_s);
        EXPECT_EQ(righe.mid(3),
                  (QStringList{u"Errore: Il file "_s + PercorsoMulti() +
                                   u" non è stato letto: le impostazioni condivise non vengono "
                                   u"salvate"_s,
                               u"Errore: Il file "_s + PercorsoSysMul() +
                                   u" non è stato letto: le impostazioni condivise non vengono "
                                   u"salvate"_s}));
        EXPECT_EQ(readBytes(multiSuDisco), primaMulti);
        EXPECT_EQ(readBytes(mul), primaMul);
        EXPECT_FALSE(QFileInfo::exists(server(u"aruMulti.Old"_s)));
        QFile::remove(multiSuDisco);
        QFile::remove(mul);
    }
}

}  // namespace
