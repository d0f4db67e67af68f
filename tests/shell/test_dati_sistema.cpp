/*
 * Tests the logic of the system-data settings without its window. ValoriDaImpostazioni copies the
 * settings into a ValoriDatSys, ControlliInImpostazioni checks such a value set and stores it
 * back, and ConfermaDatiSistema, AnnullaDatiSistema and EseguiDatiSistema write the settings files
 * on OK or read them back on cancel. Around them sit helpers for the window-size texts, the
 * settings search index, help numbers in hints, the page tree, the cash-book counter and the
 * studio heading lines file. The AmbienteParametri fixture supplies a temporary directory in dir
 * and collects the texts of shown messages in rec. The file-fault and unreadable-share tests run
 * the saving in a child process, so an injected fault or a changed user id stays out of the test
 * process.
 */
#include "base/impostazioni_sistema.h"
#include "base/parametri_test_env.h"
#include "base/ultima.h"
#include "platform/file_faults.h"
#include "platform/save_file.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/note.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using parametritest::readLines;

namespace {

// Message expected when the server folder changes, asking the user to leave and re-enter the
// program so the data can be loaded.
const QString riavvio =
    u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s;

class DatiSistema : public parametritest::AmbienteParametri {
protected:
    void SetUp() override
    {
        AmbienteParametri::SetUp();
        // Known PDF and XML folders and ModoCartelle 2 let the tests see whether
        // ControlliInImpostazioni keeps or replaces them.
        base::cartelle().CartellaPdfDocumenti = u"/fatture/pdf/"_s;
        base::cartelle().CartellaXmlFatture = u"/fatture/xml/"_s;
        base::impostazioni().ModoCartelle = 2;
    }
};

TEST_F(DatiSistema, UnchangedValuesLeaveEverySettingAsItWas)
{
    base::impostazioni().FattoreScalaPdf = 1.5;
    base::impostazioni().ScalaFinestre = 120;
    base::ultima().UltimoSalvataggio2 = base::ChiaveData(3, 2, 2024);
    const base::Cartelle prima = base::cartelle();

    // A round trip with no edits shows no message and leaves every checked setting as it was.
    shell::ControlliInImpostazioni(shell::ValoriDaImpostazioni());

    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(base::impostazioni().FattoreScalaPdf, 1.5);
    EXPECT_EQ(base::impostazioni().ScalaFinestre, 120);
    EXPECT_EQ(base::ultima().UltimoSalvataggio2, base::ChiaveData(3, 2, 2024));
    EXPECT_EQ(base::cartelle().CartellaServer, prima.CartellaServer);
    EXPECT_EQ(base::cartelle().CartellaPrimaNota, prima.CartellaPrimaNota);
    EXPECT_EQ(base::impostazioni().ModoCartelle, 2);
}

TEST_F(DatiSistema, Issue22_OkKeepsThePdfAndXmlFoldersUnlessTheServerFolderChanged)
{
    struct Caso {
        const char* nome;
        bool cambiaServer;
        QString pdf;
        QString xml;
        bool messaggio;
    };
    const QString nuovo = dir.path() + u"/Nuovo/"_s;
    const std::vector<Caso> casi = {
        {"same server", false, u"/fatture/pdf/"_s, u"/fatture/xml/"_s, false},
        {"new server", true, nuovo, nuovo, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // SetUp runs again, so each case starts from the same folders and settings.
        SetUp();
        shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
        // Only this case changes the server folder. Both the PDF and the XML folders then move to
        // it, and the restart message appears.
        if (caso.cambiaServer)
            v.CartellaServer = nuovo;
        shell::ControlliInImpostazioni(v);
        EXPECT_EQ(base::cartelle().CartellaPdfDocumenti, caso.pdf);
        EXPECT_EQ(base::cartelle().CartellaXmlFatture, caso.xml);
        EXPECT_EQ(rec.texts().contains(riavvio), caso.messaggio);
        rec.clear();
    }
}

TEST_F(DatiSistema, DefaultFoldersGiveTheCashBookTheServerFolder)
{
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    v.cartelleDefault = true;
    v.CartellaPrimaNota = u"/altrove/"_s;
    // With default folders chosen, ModoCartelle becomes 1 and the cash-book folder follows the
    // server folder, whatever was typed for it.
    shell::ControlliInImpostazioni(v);
    EXPECT_EQ(base::impostazioni().ModoCartelle, 1);
    EXPECT_EQ(base::cartelle().CartellaPrimaNota, base::cartelle().CartellaServer);
}

TEST_F(DatiSistema, BadNumbersAreReportedOnceAndFallBack)
{
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    // Two bad numbers give a single message; the PDF scale falls back to 1.332 and the window
    // scale to 0.
    v.FattoreScalaPdf = u"xyz"_s;
    v.ScalaFinestre = u"grande"_s;
    shell::ControlliInImpostazioni(v);
    EXPECT_DOUBLE_EQ(base::impostazioni().FattoreScalaPdf, 1.332);
    EXPECT_EQ(base::impostazioni().ScalaFinestre, 0);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_TRUE(rec.entries[0].text.contains(u"Dati numerici errati"_s))
        << rec.entries[0].text.toStdString();
}

TEST_F(DatiSistema, OnlyAShownLastBackupDateIsStored)
{
    // While the stored value is 100, the date field is not shown and a date typed into it is
    // dropped. Once the stored value is a key built by ChiaveData, the field is shown and the new
    // date is stored.
    base::ultima().UltimoSalvataggio1 = 100;
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    EXPECT_FALSE(v.ultimoSalvataggioVisibile[0]);
    v.UltimoSalvataggio[0] = base::ChiaveData(1, 1, 2024);
    shell::ControlliInImpostazioni(v);
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, 100);

    base::ultima().UltimoSalvataggio1 = base::ChiaveData(5, 5, 2023);
    v = shell::ValoriDaImpostazioni();
    EXPECT_TRUE(v.ultimoSalvataggioVisibile[0]);
    v.UltimoSalvataggio[0] = base::ChiaveData(1, 1, 2024);
    shell::ControlliInImpostazioni(v);
    EXPECT_EQ(base::ultima().UltimoSalvataggio1, base::ChiaveData(1, 1, 2024));
}

TEST_F(DatiSistema, ValuesLandInTheirSettings)
{
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    v.ScalaFinestre = u"150%"_s;
    v.ScalaFinestreOk = true;
    v.scalaFinestreVisibile = true;
    v.ComandiRiservatiOk = true;
    v.ScrittaContoRapido1 = u"Banca"_s;
    v.PdfSenzaSpaziOk = true;
    v.Cartella3Mensile = true;
    // NumPostazione 500 is stored as 100, and PostazionePrincipaleOk ends false.
    v.NumPostazione = 500;
    v.ColoriFinestreOk = false;
    v.ColoreChiaro = 0x123456;
    // Spaces around the backup folder name are trimmed before it lands in CartellaSalvataggio2.
    v.CartellaSalvataggio[1] = u"  .Salva2  "_s;
    v.TipoArrImportiPN = 31;
    // The call clears the reserved entries set here: the text becomes empty and the number 0.
    base::statoSistema().testoRiservato[338] = u"x"_s;
    base::statoSistema().numeroRiservato[370] = 7;
    shell::ControlliInImpostazioni(v);

    const base::Impostazioni& s = base::impostazioni();
    EXPECT_EQ(s.ScalaFinestre, 150);
    EXPECT_TRUE(s.ScalaFinestreOk);
    EXPECT_TRUE(shell::statoProgramma().ComandiRiservatiOk);
    EXPECT_EQ(base::ultima().ScrittaContoRapido1, u"Banca"_s);
    EXPECT_TRUE(base::ultima().PdfSenzaSpaziOk);
    EXPECT_EQ(s.Cartella3Mensile, 1);
    EXPECT_EQ(s.NumPostazione, 100);
    EXPECT_FALSE(s.PostazionePrincipaleOk);
    EXPECT_EQ(s.ColoreChiaro, 0xF0FBFFu);  // custom colours off: back to the defaults
    EXPECT_EQ(s.CartellaSalvataggio2, u".Salva2"_s);
    EXPECT_EQ(s.TipoArrImportiPN, 31);
    EXPECT_TRUE(base::statoSistema().testoRiservato[338].isEmpty());
    EXPECT_EQ(base::statoSistema().numeroRiservato[370], 0);
}

TEST_F(DatiSistema, WindowSizeTextsGiveTheirPercentage)
{
    struct Caso {
        QString testo;
        int atteso;
        bool errore;
    };
    // A text is read by its leading number, with or without a space before "%", so a remark after
    // it is ignored. The text for 0 reads back as 100, and a text with no number gives 0 with the
    // error flag set.
    const std::vector<Caso> casi = {
        {u"150%"_s, 150, false},
        {u"100%  (scelta consigliata)"_s, 100, false},
        {shell::TestoScalaFinestre(0), 100, false},
        {shell::TestoScalaFinestre(85), 85, false},
        {u"molto"_s, 0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        bool errore = false;
        EXPECT_EQ(shell::ScalaDaTesto(c.testo, errore), c.atteso);
        EXPECT_EQ(errore, c.errore);
    }
    EXPECT_EQ(shell::TestoScalaFinestre(100), u"100 % (scelta consigliata)"_s);
    EXPECT_EQ(shell::VociScalaFinestre().size(), 16);
}

TEST_F(DatiSistema, SearchFindsCaptionsAndPageCodes)
{
    // Each index line holds the trimmed caption with any '|' turned into a space, then two spaces,
    // a bar, two spaces and the page code.
    const QStringList indice = {
        shell::RigaIndiceCerca(u" Salvare "_s, 50),
        shell::RigaIndiceCerca(u"Ultimo salvataggio su questa cartella effettuato il"_s, 51),
        shell::RigaIndiceCerca(u"Altezza righe tabelle (15-30)"_s, 92),
        shell::RigaIndiceCerca(u"Firma 1"_s, 60),
        shell::RigaIndiceCerca(u"a|b"_s, 40),
    };
    EXPECT_EQ(indice[0], u"Salvare  |  50"_s);
    EXPECT_EQ(indice[4], u"a b  |  40"_s);
    struct Caso {
        QString testo;
        QStringList didascalie;
    };
    // The search trims its text and ignores case. "5" matches codes 50 and 51 and the caption
    // containing 15-30, but not code 60 or 40, and a blank text matches nothing.
    const std::vector<Caso> casi = {
        {u" salva "_s, {u"Salvare"_s, u"Ultimo salvataggio su questa cartella effettuato il"_s}},
        {u"5"_s,
         {u"Salvare"_s, u"Ultimo salvataggio su questa cartella effettuato il"_s,
          u"Altezza righe tabelle (15-30)"_s}},
        {u"   "_s, {}},
        {u"nulla"_s, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        QStringList didascalie;
        for (const QString& r : shell::CercaImpostazione(indice, c.testo))
            didascalie.append(shell::DidascaliaRigaCerca(r));
        EXPECT_EQ(didascalie, c.didascalie);
    }
    // CodiceRigaCerca reads the page code back from an index line.
    EXPECT_EQ(shell::CodiceRigaCerca(indice[1]), 51);
    EXPECT_EQ(shell::DidascaliaGruppo(u"Gruppo"_s, {u"Si"_s, u"No"_s, u"solo sulla Cartella1"_s}),
              u"Gruppo > solo sulla Cartella1"_s);
}

TEST_F(DatiSistema, HintsCarryTheirHelpNumberAfterTheMark)
{
    // The number is the digits right after §. No mark, no digits or a 0 give 0, and at most ten
    // digits are read, so 12345678901 gives 1234567890.
    const std::vector<std::pair<QString, int>> casi = {
        {u"Prima riga §8001"_s, 8001},
        {u"§12"_s, 12},
        {u"Testo senza segno"_s, 0},
        {u"§0"_s, 0},
        {u"§x"_s, 0},
        {u"§"_s, 0},
        {u"a §12345678901"_s, 1234567890},
    };
    for (const auto& [testo, numero] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(shell::NumeroHelpSuggerimento(testo), numero);
    }
}

TEST_F(DatiSistema, TreeOfEachMode)
{
    int selezionato = 0;
    // Mode 2 shows only the multi-user branch with its folders page and selects page 41; mode 0
    // shows the whole tree and selects 90.
    const auto multi = shell::AlberoPagine(2, selezionato);
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].testo, u"Multiutenza"_s);
    ASSERT_EQ(multi[0].figli.size(), 1u);
    EXPECT_EQ(multi[0].figli[0].testo, u"Cartelle"_s);
    EXPECT_EQ(selezionato, 41);

    const auto tutto = shell::AlberoPagine(0, selezionato);
    EXPECT_EQ(selezionato, 90);
    std::vector<int> codici;
    const std::function<void(const shell::NodoPagina&)> visita = [&](const shell::NodoPagina& n) {
        codici.push_back(n.codice);
        EXPECT_FALSE(shell::TitoloPaginaCodice(n.codice).isEmpty());
        for (const auto& f : n.figli)
            visita(f);
    };
    for (const auto& n : tutto)
        visita(n);
    // Once sorted, the visited codes must equal CodiciPagine element by element. Every listed page
    // therefore appears in the tree exactly once, no other page does, and each has a title.
    std::sort(codici.begin(), codici.end());
    EXPECT_TRUE(std::equal(codici.begin(), codici.end(), shell::CodiciPagine.begin(),
                           shell::CodiciPagine.end()));
    EXPECT_FALSE(shell::CodicePaginaValido(33));
}

TEST_F(DatiSistema, TheCounterButtonSetsBothCountersAndSavesAtOnce)
{
    int secondo = 0;
    int salvataggi = 0;
    // The services capture local counters so the test can see the second counter set and the
    // forced save.
    shell::serviziDatiSistema().impostaNumProgrPN2 = [&](int n) { secondo = n; };
    base::serviziAvvio().SaveNumProgrPNota = [&](bool forzato) {
        EXPECT_TRUE(forzato);
        ++salvataggi;
    };
    // A valid text sets NumProgrPN, passes the same number to impostaNumProgrPN2 and saves once
    // with forzato true.
    shell::AggiornaNumeroPrimaNota(u"2500"_s);
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, 2500);
    EXPECT_EQ(secondo, 2500);
    EXPECT_EQ(salvataggi, 1);
    EXPECT_TRUE(rec.texts().isEmpty());

    // A text that is no number changes nothing and saves nothing.
    EXPECT_FALSE(shell::AggiornaNumeroPrimaNota(u"12a"_s));
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, 2500);
    EXPECT_EQ(secondo, 2500);
    EXPECT_EQ(salvataggi, 1);
    // The only message ends with the rejected text in brackets.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts().first().endsWith(u"Valore numerico errato (12a)"_s))
        << rec.texts().first().toStdString();
}

TEST_F(DatiSistema, HeadingLinesAreSavedWhenChangedAndReadAtTheNextStart)
{
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    // Unchanged heading lines do not create the file.
    shell::ControlliInImpostazioni(v);
    EXPECT_FALSE(QFile::exists(shell::PercorsoIntestazioneStudio()));

    v.IntestazioneStudio[0] = u"Studio Rossi"_s;
    v.IntestazioneStudio[7] = u"Città"_s;
    shell::ControlliInImpostazioni(v);
    ASSERT_TRUE(QFile::exists(shell::PercorsoIntestazioneStudio()));

    // Clearing the notes state before loading shows the lines really come from the file.
    shell::statoNote() = {};
    shell::CaricaIntestazioneStudio();
    EXPECT_EQ(shell::statoNote().IntestazioneStudio, v.IntestazioneStudio);
}

TEST_F(DatiSistema, HeadingLinesFileOfAnyLengthFillsTheEightLines)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        std::array<QString, 8> attese;
    };
    // A short file leaves the remaining lines empty, and LF endings are accepted. Byte E8 is read
    // as Windows-1252 è. An empty file empties all eight lines, and lines past the eighth are
    // dropped.
    const std::vector<Caso> casi = {
        {"cut short", "Studio\r\nVia Roma", {u"Studio"_s, u"Via Roma"_s}},
        {"LF only, Windows-1252", "Caff\xe8\nX\n", {u"Caffè"_s, u"X"_s}},
        {"empty", "", {}},
        {"too long",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n",
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile f(shell::PercorsoIntestazioneStudio());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // Filling with a placeholder shows that every line is replaced, including those the file
        // lacks.
        shell::statoNote().IntestazioneStudio.fill(u"vecchia"_s);
        shell::CaricaIntestazioneStudio();
        EXPECT_EQ(shell::statoNote().IntestazioneStudio, c.attese);
    }
    // Eight lines read are written back byte for byte.
    const QByteArray otto = "a\r\nb\r\n\r\nd\r\ne\r\nf\r\ng\r\nh\r\n";
    QFile f(shell::PercorsoIntestazioneStudio());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(otto);
    f.close();
    // The empty third line survives both the read and the write.
    shell::CaricaIntestazioneStudio();
    ASSERT_TRUE(shell::SalvaIntestazioneStudio());
    EXPECT_EQ(parametritest::readBytes(shell::PercorsoIntestazioneStudio()), otto);
}

TEST_F(DatiSistema, SearchFileHoldsCaptionTitleAndOne)
{
    const QString percorso = dir.path() + u"/cerca.txt"_s;
    // Each line holds the trimmed caption, the title of its page and 1, separated by three spaces,
    // a bar and three spaces, and ends in CRLF.
    ASSERT_TRUE(shell::SalvaIndiceCerca(percorso, {{u" Salvare "_s, 50}, {u"Firma 1"_s, 60}}));
    EXPECT_EQ(parametritest::readBytes(percorso),
              "Salvare   |   Salvataggio (backup)   |   1\r\n"
              "Firma 1   |   Personalizza -> Dati Utente   |   1\r\n");
}

TEST_F(DatiSistema, OkWritesTheThreeFilesAndCancelReadsThemBack)
{
    // The three files are written first, so that cancelling has something to read back.
    ASSERT_TRUE(base::ScriviSys());
    ASSERT_TRUE(base::ScriviMulti());
    ASSERT_TRUE(base::ScriviUltima());
    // PreparaDatiSistema runs before the edits. AnnullaDatiSistema then undoes them in memory,
    // giving back the empty signature and the Cassa label.
    shell::PreparaDatiSistema();

    base::impostazioni().Firma1 = u"Annullata"_s;
    base::ultima().ScrittaContoRapido1 = u"Annullata"_s;
    shell::AnnullaDatiSistema();
    EXPECT_TRUE(base::impostazioni().Firma1.isEmpty());
    EXPECT_EQ(base::ultima().ScrittaContoRapido1, u"Cassa"_s);

    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    v.Firma1 = u"Il titolare"_s;
    v.ScrittaContoRapido1 = u"Posta"_s;
    shell::ControlliInImpostazioni(v);
    // OK writes the sys and ultima files with the new values and the multi file with exactly
    // RigheMulti lines, and shows no message.
    ASSERT_TRUE(shell::ConfermaDatiSistema());
    EXPECT_TRUE(readLines(base::PercorsoFileSys()).contains(u"Il titolare"_s));
    EXPECT_TRUE(readLines(base::PercorsoUltima()).contains(u"Posta"_s));
    EXPECT_EQ(readLines(base::PercorsoMulti()).size(), base::RigheMulti);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_F(DatiSistema, EveryFailingFileStepLeavesEachSettingsFileOldOrNewAndSaysSo)
{
    ASSERT_TRUE(base::ScriviSys());
    ASSERT_TRUE(base::ScriviMulti());
    ASSERT_TRUE(base::ScriviUltima());
    const QStringList file{base::PercorsoFileSys(), base::PercorsoMulti(), base::PercorsoUltima()};
    QList<QByteArray> vecchi;
    for (const QString& f : file)
        vecchi << parametritest::readBytes(f);
    shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
    v.Firma1 = u"Il titolare"_s;
    v.ScrittaContoRapido1 = u"Posta"_s;
    shell::ControlliInImpostazioni(v);
    // Each pass injects a file fault at step passo and confirms in a child process. The loop ends
    // at the first pass that succeeds with no fault, where passo lies beyond every file step;
    // ASSERT_LT stops a loop that never gets there.
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        ASSERT_LT(passo, 80);
        // Every pass starts from the old bytes of all three files.
        for (int i = 0; i < file.size(); ++i)
            ASSERT_TRUE(platform::writeWholeFile(file[i], vecchi[i]).ok);
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
            platform::injectFileFault(passo);
            const bool ok = shell::ConfermaDatiSistema();
            report = rec.texts().join(u'\n').toUtf8();
            // The exit code is 1 for success, plus 2 when the injected fault fired.
            return (ok ? 1 : 0) + (platform::fileFaultHappened() ? 2 : 0);
        });
        ASSERT_TRUE(out.exited);
        // Each file is whole: the old bytes or lines that read back as the new values.
        const bool sysNuovo = readLines(file[0]).contains(u"Il titolare"_s);
        const bool ultimaNuova = readLines(file[2]).contains(u"Posta"_s);
        EXPECT_TRUE(sysNuovo || parametritest::readBytes(file[0]) == vecchi[0]);
        EXPECT_TRUE(ultimaNuova || parametritest::readBytes(file[2]) == vecchi[2]);
        // The multi file is checked only for its line count, whether old or new.
        EXPECT_EQ(readLines(file[1]).size(), base::RigheMulti);
        if (out.exitCode == 1) {
            EXPECT_TRUE(sysNuovo && ultimaNuova);
            break;
        }
        // A failure caused by the fault must show exactly the one save-error message.
        if (out.exitCode == 2)
            EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio dati"));
        else  // a retry or an ignored spare copy absorbed the failure
            EXPECT_EQ(out.exitCode, 3) << out.report.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(DatiSistema, TheDialogsRunStoresOkAndReadsTheFilesBackOnCancel)
{
    ASSERT_TRUE(base::ScriviSys());
    ASSERT_TRUE(base::ScriviUltima());
    int ripristini = 0;
    // SalvaContoAttivo returns a restore routine. Counting its calls shows it runs once for each
    // run of the dialog, confirmed or cancelled.
    shell::serviziPrincipale().SalvaContoAttivo = [&] {
        return std::function<void()>([&] { ++ripristini; });
    };
    const int prima = base::impostazioni().CarattereTabelle;
    int modoVisto = -1;
    // EseguiDatiSistema passes its mode to the dialog function and stores the values returned.
    // They also reach the sys file, since LeggiSys reads prima + 3 back after the reset.
    EXPECT_TRUE(shell::EseguiDatiSistema(2, [&](int modo) -> std::optional<shell::ValoriDatSys> {
        modoVisto = modo;
        shell::ValoriDatSys v = shell::ValoriDaImpostazioni();
        v.CarattereTabelle = prima + 3;
        return v;
    }));
    EXPECT_EQ(modoVisto, 2);
    EXPECT_EQ(base::impostazioni().CarattereTabelle, prima + 3);
    base::impostazioni().CarattereTabelle = 0;
    base::LeggiSys();
    EXPECT_EQ(base::impostazioni().CarattereTabelle, prima + 3);

    // Cancelled: what the dialog changed in memory goes, the tree's width of this run stays.
    EXPECT_FALSE(shell::EseguiDatiSistema(0, [&](int) -> std::optional<shell::ValoriDatSys> {
        base::impostazioni().CarattereTabelle = 9;
        base::ultima().LarghezzaAlberoDatSys = 321;
        return std::nullopt;
    }));
    EXPECT_EQ(base::impostazioni().CarattereTabelle, prima + 3);
    EXPECT_EQ(base::ultima().LarghezzaAlberoDatSys, 321);
    EXPECT_EQ(ripristini, 2);
}

// The settings' OK wrote the defaults over a shared data file that was there but could not be
// read (a share whose permission was lost): every workstation lost its shared settings.
TEST_F(DatiSistema, Issue106_TheSettingsOkNeverWritesDefaultsOverASharedFileItCouldNotRead)
{
    // The multi file has 136 lines, all empty but one set to Trasporto, and is then made
    // unreadable.
    const QString multi = base::PercorsoMulti();
    parametritest::writeLines(
        multi, parametritest::conRighe(parametritest::emptyLines(136), {{71, u"Trasporto"_s}}));
    const QByteArray prima = parametritest::readBytes(multi);
    // The folders are opened to every user, so the child can still work in them after switching to
    // another user.
    for (const QString& cartella :
         {dir.path(), base::cartelle().CartellaDati, base::cartelle().CartellaDatiSys,
          base::cartelle().CartellaServer})
        ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(multi).constData(), 0), 0);
    const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray& report) {
        // As root the child takes another user's ids: root reads any file.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        // The dialog returns the values unchanged. The run still returns true, and the report must
        // list the unread-file error and then the save error.
        const bool ok = shell::EseguiDatiSistema(0, [](int) -> std::optional<shell::ValoriDatSys> {
            return shell::ValoriDaImpostazioni();
        });
        report = (ok ? "ok\n" : "annullato\n") + rec.texts().join(u'\n').toUtf8();
        return 0;
    });
    ASSERT_EQ(esito.exitCode, 0);
    // The permission is given back before the bytes are compared; they must match those written
    // before the run.
    ASSERT_EQ(::chmod(QFile::encodeName(multi).constData(), 0644), 0);
    EXPECT_EQ(parametritest::readBytes(multi), prima);
    EXPECT_EQ(QString::fromUtf8(esito.report),
              u"ok\nErrore: Il file "_s + multi +
                  u" non è stato letto: le impostazioni condivise non vengono salvate\n"
                  u"Errore: Nel salvataggio dati"_s);
}

}  // namespace
