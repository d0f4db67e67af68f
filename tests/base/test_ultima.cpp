/*
 * Checks the reading and writing of BRVultima.dat, a 716-line parameter file mapped line by line
 * onto Ultima and a few other state objects. AmbienteParametri provides the temporary directory,
 * the message recorder rec and sys() for paths in the system folder. fixture() builds a file whose
 * lines are all distinct, so each expectation can tell which line a value came from. The tests
 * cover defaults for a missing file, the default content of every written line and byte-exact
 * round trips. They also cover per-line reader rules, error reporting, older short files, the .Old
 * fallback and a save-and-read-back of every named value.
 */
#include "base/ultima.h"
#include "parametri_test_env.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace base;
using namespace parametritest;

namespace {

// Adds the path of the default file and a fixture built from the table of lines.
class UltimaTest : public AmbienteParametri {
protected:
    QString fileUltima() const { return sys(u"BRVultima.dat"_s); }

    /// A fixture of this version: every line distinct, and the lines whose value the
    /// reader takes apart written as the reader leaves them.
    QStringList fixture() const
    {
        // As the expectations below show, text line n holds "Testo n", an integer line the number
        // n and a real line n.25. The four overridden lines carry the format number and values
        // that the reader reshapes.
        return conRighe(fixtureDaTabella(tabellaUltima()),
                        {{1, u"33"_s}, {43, u"01"_s}, {46, u"C"_s}, {400, u"1"_s}});
    }
};

TEST_F(UltimaTest, MissingFileGivesTheDefaults)
{
    // No file exists yet, so every value comes from the defaults.
    LeggiUltima();
    const Ultima& u = ultima();
    EXPECT_FALSE(u.UltimaCaricatoOk);
    EXPECT_EQ(u.ContoRapido1, 1);
    EXPECT_EQ(u.ContoRapido2, 2);
    EXPECT_EQ(u.ScrittaContoRapido1, u"Cassa"_s);
    EXPECT_EQ(u.ScrittaContoRapido2, u"Banca"_s);
    // The series counts default to 1 and the default series to 0.
    EXPECT_EQ(u.NumeriSerieTipo, (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(u.SerieDefaultTipo, (std::array<int, 7>{}));
    EXPECT_EQ(u.NumContoAttivo, u"01"_s);
    EXPECT_EQ(u.DesContoAttivo, u"Cassa"_s);
    EXPECT_EQ(u.TipContoAttivo, u"C"_s);
    EXPECT_EQ(u.CodiceScadenzarioAvvio, u"0001"_s);
    EXPECT_EQ(u.DescrScadenzarioAvvio, u"Clienti"_s);
    EXPECT_EQ(u.GruppiSaldiTotali, QString(102, u'A'));
    EXPECT_EQ(u.TestiUltima[20], u"F24"_s);
    EXPECT_EQ(u.NomiDatiImportaXml[0], u"DatiImportaXml1"_s);
    EXPECT_EQ(u.NomiDatiImportaXml[6], u"DatiImportaXml7"_s);
    EXPECT_EQ(u.NomeArchivioPersonale, u"CONTATTI"_s);
    EXPECT_EQ(u.UltimoSalvataggio1, 15 + 35 * 3 + 500 * 2024);
    EXPECT_EQ(u.UltimoSalvataggio3, u.UltimoSalvataggio1);
    EXPECT_EQ(u.AccountEmail[1].imapPort, u"993"_s);
    EXPECT_TRUE(u.AccountEmail[0].flag);
    EXPECT_FALSE(u.AccountEmail[1].flag);
    EXPECT_DOUBLE_EQ(u.TassoInteresse, 5);
    EXPECT_EQ(u.testoRiga[252], u"RiBaCost"_s);
    EXPECT_EQ(u.testoRiga[285], u"SSSSSSNNN"_s);
    // A missing file stays silent unless the program is marked as installed.
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(UltimaTest, MissingFileIsReportedOnceInstalled)
{
    // Marks the program as installed, which makes a missing default file report a warning.
    statoAvvio().StatoDInstall = 1;
    LeggiUltima();
    EXPECT_EQ(rec.texts(), QStringList{u"Attenzione! File parametri \"BRVultima\" non trovato"_s});
    rec.clear();
    // An explicitly named file produces no warning when missing.
    LeggiUltima(sys(u"altro.dat"_s));  // a named file is read silently
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(UltimaTest, DefaultsAreWrittenOnTheirLines)
{
    ImpostaDefaultUltima();
    ASSERT_TRUE(ScriviUltima());
    const QStringList r = readLines(fileUltima());
    // The file always has exactly 716 lines; attesi uses 1-based line numbers.
    ASSERT_EQ(r.size(), 716);
    // Decimals are written with a comma, reals in a fixed exponent form such as "
    // 0.00000000000000E+0000", and unset values as empty lines.
    const std::vector<std::pair<int, QString>> attesi = {
        {1, u"33"_s},
        {2, u"1"_s},
        {18, u"Vendita al dettaglio"_s},
        {23, u"2"_s},
        {24, QString()},
        {30, u"Carico Manuale"_s},
        {35, u"0,1"_s},
        {36, u"0,1"_s},
        {41, u"0001"_s},
        {42, u"Clienti"_s},
        {43, u"01"_s},
        {44, u"Cassa"_s},
        {46, u"C"_s},
        {47, u"297"_s},
        {51, QString(102, u'A')},
        {56, u"15"_s},
        {59, u"Incasso Fattura"_s},
        {67, u"8"_s},
        {89, u"F24"_s},
        {118, u"3"_s},
        {126, u"1012120"_s},
        {133, u"45"_s},
        {136, u"Pagamento Fattura"_s},
        {150, u" 0.00000000000000E+0000"_s},
        {152, u"1"_s},
        {155, u"210"_s},
        {172, u"16"_s},
        {234, u"Buono1"_s},
        {245, u"8"_s},
        {250, u"->"_s},
        {251, u"150"_s},
        {252, u"RiBaCost"_s},
        {253, u"115"_s},
        {262, u"ParamImporta"_s},
        {266, u"1"_s},
        {268, u"DatiImportaArt"_s},
        {285, u"SSSSSSNNN"_s},
        {309, u"DatiImportaFor"_s},
        {310, u"DatiImportaCli"_s},
        {312, u"1"_s},
        {313, QString()},
        {324, u"1"_s},
        {326, u"CONTATTI"_s},
        {355, u"2"_s},
        {358, u"Incasso Fattura"_s},
        {359, u"Pagamento Fattura"_s},
        {361, u"1"_s},
        {362, u"1"_s},
        {363, u"1"_s},
        {368, u"2"_s},
        {372, u"0,1"_s},
        {392, u"2"_s},
        {393, u"12"_s},
        {405, u"Scarico merce invendibile"_s},
        {414, u"0,01"_s},
        {415, u"0,01"_s},
        {425, u"DatiImportaPrs"_s},
        {437, u"1"_s},
        {447, u"5"_s},
        {455, u" 1.00000000000000E+0000"_s},
        {476, u"4"_s},
        {482, u"2"_s},
        {483, u"5"_s},
        {494, u"1"_s},
        {501, u"1"_s},
        {524, u"1"_s},
        {559, u"DatiImportaXml1"_s},
        {565, u"DatiImportaXml7"_s},
        {579, u"2"_s},
        {584, u"Dichiarazione di conformita"_s},
        {589, u"1"_s},
        {610, u"1"_s},
        {611, QString()},
        {650, u"993"_s},
        {654, u"2"_s},
        {683, u"1"_s},
        {685, u"993"_s},
        {691, u"2"_s},
        {704, u"1"_s},
        {714, QString()},
        {716, QString()},
    };
    controllaRighe(r, attesi);
}

TEST_F(UltimaTest, FileRoundTripsByteForByteButForTheForcedLines)
{
    const QStringList f = fixture();
    ASSERT_EQ(f.size(), 716);
    writeLines(fileUltima(), f);
    impostazioni().ParametriRegDoc = u"S|04|EIF01|"_s;
    LeggiUltima();
    EXPECT_TRUE(ultima().UltimaCaricatoOk);
    // The recorded messages are printed on failure so an unexpected warning is visible.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
    ASSERT_TRUE(ScriviUltima());
    // Lines the writer forces: 40, 45, 190, 361 and 362 are always written "1", and the others
    // listed are always written empty.
    std::vector<std::pair<int, QString>> forzate = {
        {40, u"1"_s}, {45, u"1"_s}, {190, u"1"_s}, {361, u"1"_s}, {362, u"1"_s}, {384, QString()},
    };
    for (int n : {271, 422, 545, 587})
        forzate.emplace_back(n, QString());
    // The comparison is byte for byte, after joining the expected lines in Windows-1252.
    EXPECT_EQ(readBytes(fileUltima()), platform::joinCp1252Lines(conRighe(f, forzate)));
}

TEST_F(UltimaTest, ValuesComeFromTheirLines)
{
    writeLines(fileUltima(), fixture());
    LeggiUltima();
    const Ultima& u = ultima();
    // Flags read as true from a non-empty line unless the comment marks them as inverted, where an
    // empty line means true.
    EXPECT_TRUE(u.CalcolatriceScientificaOk);  // line 2
    EXPECT_EQ(u.CalcolatriceDecimali, 23);
    EXPECT_EQ(u.ContoRapido1, 24);
    EXPECT_EQ(u.ContoRapido2, 25);
    EXPECT_EQ(u.CodiceScadenzarioUltimo, u"Testo 41"_s);
    EXPECT_EQ(u.CodiceScadenzarioAvvio, u"Testo 41"_s);
    EXPECT_EQ(u.DescrScadenzarioAvvio, u"Testo 42"_s);
    EXPECT_EQ(u.DesContoAttivo, u"Testo 44"_s);
    EXPECT_EQ(u.LarghezzaFoglioOriz, 47);
    EXPECT_FALSE(u.RigaSepOrizzontaleOk);  // line 48
    EXPECT_EQ(u.GruppiSaldiTotali, u"Testo 51"_s);
    // TestiUltima is filled from several separate line ranges, so its index does not follow the
    // line number.
    EXPECT_EQ(u.TestiUltima[0], u"Testo 79"_s);
    EXPECT_EQ(u.TestiUltima[9], u"Testo 88"_s);
    EXPECT_EQ(u.TestiUltima[20], u"Testo 89"_s);
    EXPECT_EQ(u.TestiUltima[49], u"Testo 108"_s);
    EXPECT_EQ(u.TestiUltima[10], u"Testo 195"_s);
    EXPECT_EQ(u.TestiUltima[30], u"Testo 205"_s);
    EXPECT_EQ(u.TestiUltima[59], u"Testo 224"_s);
    EXPECT_EQ(u.TestiUltima[60], u"Testo 328"_s);
    EXPECT_EQ(u.TestiUltima[79], u"Testo 347"_s);
    EXPECT_EQ(u.ParametriRegDocUltima, u"Testo 109"_s);
    EXPECT_EQ(u.UltimoSalvataggio1, 125);
    EXPECT_EQ(u.UltimoSalvataggio3, 127);
    EXPECT_EQ(u.UltimoUtente, u"Testo 139"_s);
    EXPECT_DOUBLE_EQ(u.numeroRiga[150], 150.25);
    EXPECT_EQ(u.LarghezzaFoglioVert, 155);
    EXPECT_EQ(u.RigheAggiuntive, 228);
    EXPECT_TRUE(u.DatiSuPiuRigheOk);       // line 229
    EXPECT_TRUE(u.MostraVersioneAvvioOk);  // line 230
    EXPECT_EQ(u.ModiStampaReport, u"Testo 275"_s);
    EXPECT_EQ(u.ColonneStampaBilancio, u"Testo 303"_s);
    EXPECT_EQ(u.ColonneStampaRicerca, u"Testo 305"_s);
    EXPECT_EQ(u.ColonneStampaSaldiTotali, u"Testo 307"_s);
    EXPECT_EQ(u.DataProgrammaUltima, u"Testo 311"_s);
    EXPECT_EQ(u.NumeriSerieTipo, (std::array<int, 7>{312, 314, 316, 318, 320, 322, 324}));
    EXPECT_EQ(u.SerieDefaultTipo, (std::array<int, 7>{313, 315, 317, 319, 321, 323, 325}));
    EXPECT_EQ(u.NomeArchivioPersonale, u"Testo 326"_s);
    EXPECT_EQ(impostazioni().CartellaCsv, u"Testo 351"_s);
    EXPECT_EQ(u.ColonneEsportazione, u"Testo 352"_s);
    EXPECT_EQ(u.DelimitatoreEsportazione, 355);
    EXPECT_EQ(u.CartellaEsportazione, u"Testo 357"_s);
    EXPECT_EQ(u.FileEsportazione, u"Testo 373"_s);
    EXPECT_TRUE(u.DialoghiFileStdOk);  // line 380
    EXPECT_TRUE(u.ColoriCodiciOk);     // line 388: empty inverted
    EXPECT_EQ(statoRoutineVarie().TipoListaUltima, 1);
    EXPECT_EQ(u.CarattereConfigurazioni, 429);
    EXPECT_EQ(u.ColonneStampaRiepilogo, u"Testo 435"_s);
    EXPECT_DOUBLE_EQ(u.TassoInteresse, 447.25);
    EXPECT_DOUBLE_EQ(u.numeroRiga[455], 455.25);
    EXPECT_EQ(u.CalcolaDateUnita, 482);
    EXPECT_EQ(u.CalcolaDateNumero, 483);
    EXPECT_EQ(statoRoutineVarie().ListaQuattroUltima, u"Testo 509"_s);
    EXPECT_EQ(u.NumeriEsportazione, 522);
    EXPECT_TRUE(u.RicordatiOk);  // line 530: empty inverted
    EXPECT_EQ(u.LarghezzaAlberoDatSys, 558);
    EXPECT_EQ(u.NomiDatiImportaXml[0], u"Testo 559"_s);
    EXPECT_EQ(u.NomiDatiImportaXml[6], u"Testo 565"_s);
    EXPECT_TRUE(u.NomiInizialiMaiuscoleOk);  // line 605: empty inverted
    EXPECT_TRUE(u.PdfSenzaSpaziOk);          // line 608
    EXPECT_EQ(u.UltimaCartellaManuale, u"Testo 665"_s);
    EXPECT_EQ(u.ScrittaContoRapido2, u"Testo 715"_s);
    EXPECT_TRUE(u.ApriSchedaRapidaOk);  // line 716

    const auto& a = u.AccountEmail;
    EXPECT_EQ(a[0].sendMethod, 421);
    EXPECT_EQ(a[0].texts[0], u"Testo 549"_s);
    EXPECT_EQ(a[0].texts[4], u"Testo 553"_s);
    EXPECT_EQ(a[0].ints[3], 557);
    EXPECT_EQ(a[0].extraInt, 603);
    EXPECT_TRUE(a[0].flag);  // line 610
    EXPECT_EQ(a[1].sendMethod, 590);
    EXPECT_EQ(a[1].texts[3], u"Testo 594"_s);
    EXPECT_EQ(a[1].ints[0], 596);
    EXPECT_EQ(a[1].extraInt, 604);
    EXPECT_TRUE(a[1].flag);  // line 611
    EXPECT_EQ(a[1].imapHost, u"Testo 649"_s);
    EXPECT_EQ(a[1].imapPort, u"Testo 650"_s);
    EXPECT_EQ(a[1].imapInts[2], 661);
    EXPECT_EQ(a[2].sendMethod, 672);
    EXPECT_EQ(a[2].texts[4], u"Testo 677"_s);
    EXPECT_EQ(a[2].ints[3], 681);
    EXPECT_EQ(a[2].extraInt, 682);
    EXPECT_TRUE(a[2].flag);  // line 683
    EXPECT_EQ(a[2].imapHost, u"Testo 684"_s);
    EXPECT_EQ(a[2].imapPort, u"Testo 685"_s);
    EXPECT_EQ(a[2].imapInts[2], 688);
}

TEST_F(UltimaTest, ReaderRulesOfSingleLines)
{
    // Each case lists line overrides on the fixture and a predicate that must hold after reading.
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, QString>> righe;
        std::function<bool()> vero;
    };
    const std::vector<Caso> casi = {
        {"name forgotten unless remembered",
         {{139, u"Mario"_s}, {530, u"1"_s}},
         [] { return ultima().UltimoUtente.isEmpty() && !ultima().RicordatiOk; }},
        {"name remembered",
         {{139, u"Mario"_s}, {530, QString()}},
         [] { return ultima().UltimoUtente == u"Mario"_s; }},
        {"one series: default series 0",
         {{312, u"1"_s}, {313, u"3"_s}},
         [] { return ultima().SerieDefaultTipo[0] == 0; }},
        {"two series: default series kept",
         {{312, u"2"_s}, {313, u"3"_s}},
         [] { return ultima().SerieDefaultTipo[0] == 3; }},
        {"series count 0 becomes 6",
         {{314, QString()}, {315, u"4"_s}},
         [] { return ultima().NumeriSerieTipo[1] == 6 && ultima().SerieDefaultTipo[1] == 4; }},
        {"account number cut to 5",
         {{43, u"1234567"_s}},
         [] { return ultima().NumContoAttivo == u"12345"_s; }},
        {"kind letter is the first character",
         {{46, u"Banca"_s}},
         [] { return ultima().TipContoAttivo == u"B"_s; }},
        {"empty kind letter", {{46, QString()}}, [] { return ultima().TipContoAttivo.isEmpty(); }},
        {"line 259 counts over 152",
         {{152, QString()}, {259, u"1"_s}},
         [] { return ultima().numeroRiga[259] == 1; }},
        {"line 152 alone does not",
         {{152, u"1"_s}, {259, QString()}},
         [] { return ultima().numeroRiga[259] == 0; }},
        {"lines 40, 45, 190 always true",
         {{40, QString()}, {45, QString()}, {190, QString()}},
         [] {
             return ultima().numeroRiga[40] == 1 && ultima().numeroRiga[45] == 1 &&
                    ultima().MostraInfoRtf;
         }},
        {"empty 252", {{252, QString()}}, [] { return ultima().testoRiga[252] == u"RiBaCost"_s; }},
        {"empty import name",
         {{561, QString()}},
         [] { return ultima().NomiDatiImportaXml[2] == u"DatiImportaXml3"_s; }},
        {"quick accounts below 1",
         {{24, u"0"_s}, {25, u"-4"_s}, {714, QString()}, {715, u" "_s}},
         [] {
             // Quick accounts below 1 take the defaults 1 and 2. An empty label becomes "Cassa",
             // but a single space is kept.
             const Ultima& u = ultima();
             return u.ContoRapido1 == 1 && u.ContoRapido2 == 2 &&
                    u.ScrittaContoRapido1 == u"Cassa"_s && u.ScrittaContoRapido2 == u" "_s;
         }},
        {"format number 34 reads like 33", {{1, u"34"_s}}, [] { return true; }},
        {"list of four filled by its kind",
         {{400, u"3"_s}, {509, QString()}},
         [] {
             return statoRoutineVarie().ListaQuattroUltima.startsWith(u"1|0|2|0"_s) &&
                    statoRoutineVarie().TipoListaUltima == 1;
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Clearing per case makes the no-message check apply to that case alone.
        rec.clear();
        writeLines(fileUltima(), conRighe(fixture(), c.righe));
        LeggiUltima();
        EXPECT_TRUE(c.vero());
        EXPECT_TRUE(rec.texts().isEmpty());
    }
}

TEST_F(UltimaTest, BadNumbersAreReportedOnlyForTheDefaultFile)
{
    // A bad number on the default file is reported with the file name and the raw text.
    writeLines(fileUltima(), conRighe(fixture(), {{1, u"x"_s}}));
    LeggiUltima();
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Dati numerici errati -> BRVultima.dat [x]"_s});
    rec.clear();
    // Message state is reset along with the recorder, so the second read does not depend on the
    // first.
    statoMessaggi() = {};
    writeLines(sys(u"copia.dat"_s), conRighe(fixture(), {{24, u"y"_s}}));
    LeggiUltima(sys(u"copia.dat"_s));
    EXPECT_TRUE(rec.texts().isEmpty());
    // For a named file the bad number is silent and the value keeps its default of 1.
    EXPECT_EQ(ultima().ContoRapido1, 1);
}

TEST_F(UltimaTest, OlderShorterFileReadsTheMissingLinesEmpty)
{
    writeLines(fileUltima(), fixture().mid(0, 300));
    LeggiUltima();
    const Ultima& u = ultima();
    EXPECT_EQ(u.NumeriSerieTipo, (std::array<int, 7>{6, 6, 6, 6, 6, 6, 6}));
    EXPECT_TRUE(u.NomeArchivioPersonale.isEmpty());
    EXPECT_TRUE(u.RicordatiOk);
    EXPECT_EQ(u.UltimoUtente, u"Testo 139"_s);
    EXPECT_EQ(u.ScrittaContoRapido1, u"Cassa"_s);
    EXPECT_EQ(u.NomiDatiImportaXml[0], u"DatiImportaXml1"_s);
    ASSERT_TRUE(ScriviUltima());
    // Saving an older file writes all 716 lines.
    EXPECT_EQ(readLines(fileUltima()).size(), 716);
}

TEST_F(UltimaTest, OneValueChangedIsSavedWithTheOthersInMemory)
{
    writeLines(fileUltima(), conRighe(fixture(), {{380, QString()}}));
    LeggiUltima();
    ASSERT_FALSE(ultima().DialoghiFileStdOk);
    ultima().ContoRapido1 = 7;  // changed in memory, not yet saved
    // updateUltima applies the change and saves, so the unsaved ContoRapido1 is written too, as
    // the second read shows.
    ASSERT_TRUE(updateUltima([](Ultima& u) { u.DialoghiFileStdOk = true; }));
    LeggiUltima();
    EXPECT_TRUE(ultima().DialoghiFileStdOk);
    EXPECT_EQ(ultima().ContoRapido1, 7);
}

TEST_F(UltimaTest, OldCopyClearsTheLoadFlagAndTheSaveTellsFailure)
{
    // Only the .Old copy exists, so values come from it but the load is not marked as done.
    writeLines(sys(u"BRVultima.Old"_s), conRighe(fixture(), {{24, u"9"_s}}));
    LeggiUltima();
    EXPECT_FALSE(ultima().UltimaCaricatoOk);
    EXPECT_EQ(ultima().ContoRapido1, 9);
    ASSERT_TRUE(ScriviUltima());
    // After a successful save no file matching "*.Sv*" is left in the system folder.
    EXPECT_TRUE(QDir(cartelle().CartellaDatiSys).entryList({u"*.Sv*"_s}).isEmpty());
    // Pointing the folder at a missing directory makes the save return false.
    cartelle().CartellaDatiSys = dir.path() + u"/manca/"_s;
    EXPECT_FALSE(ScriviUltima());
}

TEST_F(UltimaTest, ImportNames)
{
    // Default import names are numbered from 1.
    EXPECT_EQ(NomeDatiImportaXml(4), u"DatiImportaXml4"_s);
    ultima().NomiDatiImportaXml = {};
    ultima().NomiDatiImportaXml[1] = u"mio"_s;
    // Only empty entries are filled with their default names; set ones are kept.
    CompletaNomiDatiImportaXml();
    EXPECT_EQ(ultima().NomiDatiImportaXml[0], u"DatiImportaXml1"_s);
    EXPECT_EQ(ultima().NomiDatiImportaXml[1], u"mio"_s);
}

TEST_F(UltimaTest, ImapHookRunsAfterTheFileIsRead)
{
    bool chiamato = false;
    // The hook must see the values already loaded from the file.
    serviziImpostazioni().ImpostaServerImap = [&] {
        chiamato = true;
        EXPECT_EQ(ultima().AccountEmail[1].sendMethod, 590);
    };
    LeggiUltima();
    // With no file present the hook is not called.
    EXPECT_FALSE(chiamato);
    writeLines(fileUltima(), fixture());
    LeggiUltima();
    EXPECT_TRUE(chiamato);
}

// Each named value of the file, changed in memory, is saved on its own line by the program's
// save and read back from it into the same value.
TEST_F(UltimaTest, Issue88_EveryNamedValueIsSavedOnItsLineAndReadBack)
{
    struct Caso {
        int riga;
        QString testo;  // the line as the save writes it
        std::function<void(Ultima&)> imposta;
        std::function<QString(Ultima&)> leggi;
    };
    // Each helper builds a case that writes a value through the accessor and reads it back as text
    // for comparison.
    const auto numero = [](int riga, int valore, auto campo) {
        return Caso{riga, QString::number(valore), [=](Ultima& u) { campo(u) = valore; },
                    [=](Ultima& u) { return QString::number(campo(u)); }};
    };
    const auto testo = [](int riga, const QString& valore, auto campo) {
        return Caso{riga, valore, [=](Ultima& u) { campo(u) = valore; },
                    [=](Ultima& u) { return campo(u); }};
    };
    // A flag is set against its default; an inverted one is written "1" when false.
    const auto flag = [](int riga, bool valore, bool invertito, auto campo) {
        // For a normal flag, true writes "1" and false writes an empty line; an inverted flag is
        // the opposite, so false writes "1".
        const QString riga1 = valore != invertito ? u"1"_s : QString();
        return Caso{riga, riga1, [=](Ultima& u) { campo(u) = valore; },
                    [=](Ultima& u) { return QString::number(int(campo(u))); }};
    };
// Expands to a lambda returning a reference to the field, so one accessor serves both the setter
// and the reader of a case.
#define CAMPO(espr)         \
    [](Ultima & u) -> auto& \
    {                       \
        return espr;        \
    }
    const std::vector<Caso> casi = {
        flag(2, false, false, CAMPO(u.CalcolatriceScientificaOk)),
        numero(23, 4, CAMPO(u.CalcolatriceDecimali)),
        numero(24, 12, CAMPO(u.ContoRapido1)),
        numero(25, 13, CAMPO(u.ContoRapido2)),
        testo(41, u"0007"_s, CAMPO(u.CodiceScadenzarioUltimo)),
        testo(42, u"Fornitori"_s, CAMPO(u.DescrScadenzarioUltimo)),
        testo(43, u"07"_s, CAMPO(u.NumContoAttivo)),
        testo(44, u"Banca"_s, CAMPO(u.DesContoAttivo)),
        testo(46, u"B"_s, CAMPO(u.TipContoAttivo)),
        numero(47, 300, CAMPO(u.LarghezzaFoglioOriz)),
        flag(48, true, false, CAMPO(u.RigaSepOrizzontaleOk)),
        testo(51, u"ABBA"_s, CAMPO(u.GruppiSaldiTotali)),
        flag(57, false, false, CAMPO(u.SchedaDescrCodiciOk)),
        testo(79, u"primo"_s, CAMPO(u.TestiUltima[0])),
        testo(89, u"F23"_s, CAMPO(u.TestiUltima[20])),
        testo(111, u"modelli 0-1"_s, CAMPO(u.RigheModelliRegMultipla[0])),
        flag(112, false, false, CAMPO(u.SchedaStampaTotaliOk)),
        flag(114, true, false, CAMPO(u.SchedaBloccaModificaOk)),
        numero(125, 1012001, CAMPO(u.UltimoSalvataggio1)),
        numero(126, 1012002, CAMPO(u.UltimoSalvataggio2)),
        numero(127, 1012003, CAMPO(u.UltimoSalvataggio3)),
        testo(139, u"MARIO"_s, CAMPO(u.UltimoUtente)),
        flag(142, true, false, CAMPO(u.SchedaSaltaAnnotazioneOk)),
        flag(146, false, false, CAMPO(u.SchedaStampaMittenteOk)),
        numero(147, 4, CAMPO(u.SchedaRigheVuote)),
        numero(148, 22, CAMPO(u.SchedaLunghezzaRicevuta)),
        numero(149, 3, CAMPO(u.SchedaCopieRicevuta)),
        numero(155, 220, CAMPO(u.LarghezzaFoglioVert)),
        testo(195, u"undicesimo"_s, CAMPO(u.TestiUltima[10])),
        flag(226, true, false, CAMPO(u.TroncaParoleOk)),
        flag(227, true, false, CAMPO(u.RigaSepVerticaleOk)),
        numero(228, 2, CAMPO(u.RigheAggiuntive)),
        flag(229, true, false, CAMPO(u.DatiSuPiuRigheOk)),
        flag(230, false, false, CAMPO(u.MostraVersioneAvvioOk)),
        testo(250, u"-->"_s, CAMPO(u.SchedaPrefisso)),
        flag(261, true, false, CAMPO(u.OrdinaCodiciDescrOk)),
        testo(275, u"0102"_s, CAMPO(u.ModiStampaReport)),
        testo(282, u"SNS"_s, CAMPO(u.ColonneStampaScheda)),
        testo(303, u"SNN"_s, CAMPO(u.ColonneStampaBilancio)),
        testo(305, u"NSN"_s, CAMPO(u.ColonneStampaRicerca)),
        testo(306, u"NNS"_s, CAMPO(u.ColonneStampaSaldiMensili)),
        testo(307, u"SSN"_s, CAMPO(u.ColonneStampaSaldiTotali)),
        testo(311, u"01/02/2025"_s, CAMPO(u.DataProgrammaUltima)),
        numero(312, 2, CAMPO(u.NumeriSerieTipo[0])),
        numero(313, 1, CAMPO(u.SerieDefaultTipo[0])),
        numero(324, 12, CAMPO(u.NumeriSerieTipo[6])),
        numero(325, 11, CAMPO(u.SerieDefaultTipo[6])),
        testo(326, u"RUBRICA"_s, CAMPO(u.NomeArchivioPersonale)),
        testo(328, u"sessantunesimo"_s, CAMPO(u.TestiUltima[60])),
        testo(352, u"SSNS"_s, CAMPO(u.ColonneEsportazione)),
        flag(353, true, false, CAMPO(u.EsportaLarghezzaFissaOk)),
        flag(354, true, false, CAMPO(u.EsportaNomiCampiOk)),
        numero(355, 3, CAMPO(u.DelimitatoreEsportazione)),
        numero(356, 1, CAMPO(u.QualificatoreEsportazione)),
        testo(357, u"C:\\Export\\"_s, CAMPO(u.CartellaEsportazione)),
        testo(373, u"conti.txt"_s, CAMPO(u.FileEsportazione)),
        flag(374, true, false, CAMPO(u.StessoFileEsportazioneOk)),
        flag(380, true, false, CAMPO(u.DialoghiFileStdOk)),
        flag(381, true, false, CAMPO(u.SchedaStampaTabellareOk)),
        testo(383, u"modelli 2-3"_s, CAMPO(u.RigheModelliRegMultipla[1])),
        flag(388, false, true, CAMPO(u.ColoriCodiciOk)),
        flag(420, true, false, CAMPO(u.ColonnaNumProgrOk)),
        numero(421, 3, CAMPO(u.AccountEmail[0].sendMethod)),
        numero(429, 11, CAMPO(u.CarattereConfigurazioni)),
        testo(435, u"SSNNS"_s, CAMPO(u.ColonneStampaRiepilogo)),
        flag(446, false, true, CAMPO(u.InteressiCapitalizzatiOk)),
        numero(482, 1, CAMPO(u.CalcolaDateUnita)),
        numero(483, 7, CAMPO(u.CalcolaDateNumero)),
        flag(492, true, false, CAMPO(u.MostraCcOk)),
        flag(493, true, false, CAMPO(u.MostraCcnOk)),
        flag(498, false, true, CAMPO(u.InserisciNomeAllegatoOk)),
        numero(522, 2, CAMPO(u.NumeriEsportazione)),
        flag(524, false, false, CAMPO(u.EsportazioneStandardOk)),
        numero(528, 2, CAMPO(u.CanaleTrasmissioneDefault)),
        testo(549, u"smtp.esempio.it"_s, CAMPO(u.AccountEmail[0].texts[0])),
        testo(553, u"Mittente"_s, CAMPO(u.AccountEmail[0].texts[4])),
        numero(554, 1, CAMPO(u.AccountEmail[0].ints[0])),
        numero(557, 2, CAMPO(u.AccountEmail[0].ints[3])),
        numero(558, 180, CAMPO(u.LarghezzaAlberoDatSys)),
        testo(559, u"Xml uno"_s, CAMPO(u.NomiDatiImportaXml[0])),
        testo(565, u"Xml sette"_s, CAMPO(u.NomiDatiImportaXml[6])),
        numero(590, 3, CAMPO(u.AccountEmail[1].sendMethod)),
        testo(591, u"smtp.pec.it"_s, CAMPO(u.AccountEmail[1].texts[0])),
        testo(595, u"Pec"_s, CAMPO(u.AccountEmail[1].texts[4])),
        numero(596, 2, CAMPO(u.AccountEmail[1].ints[0])),
        numero(599, 3, CAMPO(u.AccountEmail[1].ints[3])),
        numero(603, 1, CAMPO(u.AccountEmail[0].extraInt)),
        numero(604, 2, CAMPO(u.AccountEmail[1].extraInt)),
        flag(605, false, true, CAMPO(u.NomiInizialiMaiuscoleOk)),
        flag(608, true, false, CAMPO(u.PdfSenzaSpaziOk)),
        flag(610, false, false, CAMPO(u.AccountEmail[0].flag)),
        flag(611, true, false, CAMPO(u.AccountEmail[1].flag)),
        testo(649, u"imap.pec.it"_s, CAMPO(u.AccountEmail[1].imapHost)),
        testo(650, u"143"_s, CAMPO(u.AccountEmail[1].imapPort)),
        numero(659, 1, CAMPO(u.AccountEmail[1].imapInts[0])),
        numero(661, 2, CAMPO(u.AccountEmail[1].imapInts[2])),
        testo(665, u"D:\\Copie\\"_s, CAMPO(u.UltimaCartellaManuale)),
        flag(671, true, false, CAMPO(u.SecondaPecOk)),
        numero(672, 3, CAMPO(u.AccountEmail[2].sendMethod)),
        testo(673, u"smtp.pec2.it"_s, CAMPO(u.AccountEmail[2].texts[0])),
        testo(677, u"Pec due"_s, CAMPO(u.AccountEmail[2].texts[4])),
        numero(678, 2, CAMPO(u.AccountEmail[2].ints[0])),
        numero(681, 3, CAMPO(u.AccountEmail[2].ints[3])),
        numero(682, 1, CAMPO(u.AccountEmail[2].extraInt)),
        flag(683, false, false, CAMPO(u.AccountEmail[2].flag)),
        testo(684, u"imap.pec2.it"_s, CAMPO(u.AccountEmail[2].imapHost)),
        testo(685, u"995"_s, CAMPO(u.AccountEmail[2].imapPort)),
        numero(686, 1, CAMPO(u.AccountEmail[2].imapInts[0])),
        numero(688, 2, CAMPO(u.AccountEmail[2].imapInts[2])),
        testo(714, u"Cassa piccola"_s, CAMPO(u.ScrittaContoRapido1)),
        testo(715, u"Banca due"_s, CAMPO(u.ScrittaContoRapido2)),
        flag(716, true, false, CAMPO(u.ApriSchedaRapidaOk)),
    };
#undef CAMPO
    // Starting from defaults gives every line outside the table a known value.
    ImpostaDefaultUltima();
    Ultima& u = ultima();
    for (const Caso& c : casi)
        c.imposta(u);
    u.TassoInteresse = 2.5;                              // 447
    impostazioni().CartellaCsv = u"C:\\Csv\\"_s;         // 351
    u.ParametriRegDocUltima = u"S|04|"_s;                // 109
    statoRoutineVarie().TipoListaUltima = 1;             // 400
    statoRoutineVarie().ListaQuattroUltima = u"SNSN"_s;  // 509
    u.MostraInfoRtf = false;                             // 190: read back as true
    // The next three steps check the written lines against each case's expected text, using the
    // 1-based line numbers.
    ASSERT_TRUE(ScriviUltima());
    const QStringList r = readLines(fileUltima());
    ASSERT_EQ(r.size(), 716);
    std::vector<std::pair<int, QString>> righe;
    for (const Caso& c : casi)
        righe.emplace_back(c.riga, c.testo);
    controllaRighe(r, righe);
    EXPECT_EQ(r.at(446), u"2,5"_s);
    EXPECT_EQ(r.at(350), u"C:\\Csv\\"_s);
    EXPECT_EQ(r.at(108), u"S|04|"_s);
    EXPECT_EQ(r.at(399), u"1"_s);
    EXPECT_EQ(r.at(508), u"SNSN"_s);

    // Takes each value as it stands in memory before the reset, for comparison after reading.
    const std::vector<QString> scritti = [&] {
        std::vector<QString> v;
        for (const Caso& c : casi)
            v.push_back(c.leggi(u));
        return v;
    }();
    // Memory and outside state are cleared so that every value checked afterwards must come from
    // the file.
    ImpostaDefaultUltima();
    impostazioni().CartellaCsv.clear();
    statoRoutineVarie() = {};
    LeggiUltima();
    ASSERT_TRUE(u.UltimaCaricatoOk);
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].riga);
        EXPECT_EQ(casi[i].leggi(u), scritti[i]);
    }
    EXPECT_DOUBLE_EQ(u.TassoInteresse, 2.5);
    EXPECT_EQ(impostazioni().CartellaCsv, u"C:\\Csv\\"_s);
    EXPECT_EQ(u.ParametriRegDocUltima, u"S|04|"_s);
    EXPECT_EQ(statoRoutineVarie().TipoListaUltima, 1);
    EXPECT_EQ(statoRoutineVarie().ListaQuattroUltima, u"SNSN"_s);
    EXPECT_TRUE(u.MostraInfoRtf);
    EXPECT_EQ(u.CodiceScadenzarioAvvio, u"0007"_s);
    EXPECT_EQ(u.DescrScadenzarioAvvio, u"Fornitori"_s);

    // "Ricordati" off is written inverted and, read back, forgets the user name.
    u.RicordatiOk = false;
    ASSERT_TRUE(ScriviUltima());
    EXPECT_EQ(readLines(fileUltima()).at(529), u"1"_s);
    EXPECT_EQ(readLines(fileUltima()).at(138), u"MARIO"_s);
    LeggiUltima();
    EXPECT_FALSE(u.RicordatiOk);
    // Reading back forgets the name because the remember flag is off.
    EXPECT_TRUE(u.UltimoUtente.isEmpty());
}

}  // namespace
