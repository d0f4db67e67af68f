/*
 * Tests the main window's startup helpers: the caption and status-bar texts, the program date
 * taken from the executable's modification time, and the daily backup timing. It also covers month
 * navigation texts, the account selector, the program log and its administrator check, folder
 * exploring, the online update flow, remote assistance and the lookup of update notes. The fixture
 * builds a folder tree inside a temporary directory and creates an executable file with a fixed
 * modification time. It then records every address the program would open in a list rather than
 * opening it. Recording presenters capture messages and supply canned answers to questions.
 */
#include "base/aggiornamento.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/utenti.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace shell;

namespace {

class AvvioProgramma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // Every address the code under test asks to open is appended to m_aperti, so tests can
        // compare exactly what would have been opened.
        serviziPrincipale().apriIndirizzo = [this](const QString& a) { m_aperti.append(a); };
        // Gives the update tests an address to open; the test about empty addresses clears all
        // settings to see the unset behaviour.
        base::impostazioni().indirizzoAggiornamenti = u"https://aggiornamenti.test/download"_s;

        base::Cartelle& c = base::cartelle();
        c.CartellaProgramma = m_dir.path() + u"/prog/"_s;
        c.CartellaAltri = m_dir.path() + u"/Altri/"_s;
        c.CartellaDati = m_dir.path() + u"/Dati/"_s;
        c.CartellaDatiSys = c.CartellaDati + u"Sys/"_s;
        c.CartellaTmp = c.CartellaAltri + u"Tmp/"_s;
        // These three folders are relative; the exploring test shows that such paths resolve
        // against the data folder.
        c.CartellaArchivi = u".Archivi/"_s;
        c.CartellaPrimaNota = u".Archivi/"_s;
        c.CartellaScambio = u".Archivi/Pdf/"_s;
        // The Archivi folder under the data folder is where the relative ".Archivi/" settings
        // resolve, so the program log has somewhere to live.
        for (const QString& d :
             {c.CartellaProgramma, c.CartellaDatiSys, c.CartellaTmp, c.CartellaDati + u"Archivi"_s})
            QDir().mkpath(d);
        m_eseguibile = c.CartellaProgramma + u"primanota"_s;
        // The file's content does not matter; its fixed modification time is what DataProgramma
        // formats as the program date.
        scrivi(m_eseguibile, {u"x"_s});
        QFile f(m_eseguibile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                                  QFileDevice::FileModificationTime));
        // Startup state is pointed at the file just made, so the date and version texts are read
        // from it.
        base::statoAvvio().executablePath = m_eseguibile;
    }
    void TearDown() override { platform::resetAllState(); }

    // A fatal assertion here ends only this helper, not the calling test, so a failed write shows
    // up in the checks that follow it.
    static void scrivi(const QString& path, const QStringList& righe)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(platform::writeTextLines(path, righe).ok) << path.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_eseguibile;
    QStringList m_aperti;
};

TEST_F(AvvioProgramma, CaptionNamesProductEditionAndInMultiUserTheWorkstation)
{
    struct Caso {
        bool multi;
        int postazione;
        int utenti;
        QString nome;
        QString atteso;
    };
    const std::vector<Caso> casi = {
        {false, 3, 5, u"Ufficio"_s, u"Varidiro 2 - Varidiro Veziz Orur"_s},
        {true, 3, 5, u"Ufficio"_s, u"Varidiro 2 - Varidiro Veziz Orur - Utente 3-5 Ufficio"_s},
        // Zero is written as nothing.
        {true, 0, 2, QString(), u"Varidiro 2 - Varidiro Veziz Orur - Utente -2 "_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        base::impostazioni().MultiutenteOk = c.multi;
        base::impostazioni().NumPostazione = c.postazione;
        base::impostazioni().NomePostazione = c.nome;
        base::statoMultiutente().MaxUtenti = c.utenti;
        EXPECT_EQ(TitoloPrincipale(), c.atteso);
    }
}

TEST_F(AvvioProgramma, StatusBarTextsShowModeProgramDateAndFolders)
{
    EXPECT_EQ(DataProgramma(), u"05/03/2024"_s);
    EXPECT_EQ(TestoVersioneBarraStato(), u" Versione: Monoutente del 05/03/2024"_s);
    base::impostazioni().MultiutenteOk = true;
    base::statoMultiutente().MaxUtenti = 4;
    EXPECT_EQ(TestoVersioneBarraStato(), u" Versione: Multiutente 4 utenti del 05/03/2024"_s);
    // Origin names the program folder as set, and the working folder is shown in its relative
    // form.
    EXPECT_EQ(TestoOrigineBarraStato(), u" Origine: "_s + base::cartelle().CartellaProgramma);
    EXPECT_EQ(TestoLavoroBarraStato(), u" Lavoro: .Archivi/"_s);

    // The store edition adds its suffix.
    scrivi(base::cartelle().CartellaAltri + u"VersStore.txt"_s, {u"1"_s});
    // Cleared after the marker file is written, so the store edition is detected from it on the
    // next call.
    base::statoPercorsiCondivisi() = {};
    EXPECT_EQ(DataProgrammaConSuffisso(), u"05/03/2024 App"_s);
}

TEST_F(AvvioProgramma, ProgramDateIsEmptyWhenTheExecutableCannotBeRead)
{
    // With no readable executable the date is empty, and the version text ends at "del ".
    base::statoAvvio().executablePath = m_dir.path() + u"/manca/primanota"_s;
    EXPECT_EQ(DataProgramma(), QString());
    EXPECT_EQ(TestoVersioneBarraStato(), u" Versione: Monoutente del "_s);
}

TEST_F(AvvioProgramma, DailyBackupIsArmedUntilItsTimeIncluded)
{
    struct Caso {
        bool attivo;
        QTime ora;
        bool armato;
        bool dovuto;  // at a tick with the backup still armed
    };
    const std::vector<Caso> casi = {
        {true, QTime(13, 30, 0), true, true},   {true, QTime(13, 30, 1), false, true},
        {true, QTime(13, 29, 59), true, false}, {true, QTime(0, 0, 0), true, false},
        {true, QTime(23, 59, 59), false, true}, {false, QTime(13, 0, 0), false, false},
        {false, QTime(14, 0, 0), false, false},
    };
    base::impostazioni().OraSalvataggio = 13;
    base::impostazioni().MinutiSalvataggio = 30;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ora.toString().toStdString() + (c.attivo ? " on" : " off"));
        base::impostazioni().SalvaGiornoOk = c.attivo;
        // Re-armed for every case, because the flag is shared state that the previous case
        // cleared.
        statoProgramma().SalvataggioGiornoArmatoOk = true;
        EXPECT_EQ(SalvataggioGiornalieroDaArmare(c.ora), c.armato);
        EXPECT_EQ(SalvataggioGiornalieroDovuto(c.ora), c.dovuto);
        // Once it ran, the day's backup is not due again.
        statoProgramma().SalvataggioGiornoArmatoOk = false;
        EXPECT_FALSE(SalvataggioGiornalieroDovuto(c.ora));
    }
}

TEST_F(AvvioProgramma, MonthCommandsOfJanuary2024)
{
    const TestiMesi t = CalcolaTestiMesi(1, 2024);
    EXPECT_EQ(t.meseAttuale, u"P.N. di Gennaio"_s);
    EXPECT_EQ(t.pulsanteAttuale, u"Gennaio"_s);
    EXPECT_EQ(t.suggerimentoAttuale, u"Visualizza la scheda di Prima Nota del mese di Gennaio"_s);
    EXPECT_EQ(t.mesePrecedente, u"P.N. di Dicembre"_s);
    // The short button label of the previous month is cut to seven letters, the length of the
    // current month's label "Gennaio".
    EXPECT_EQ(t.pulsantePrecedente, u"Dicembr"_s);
    EXPECT_EQ(t.suggerimentoPrecedente,
              u"Visualizza la scheda di Prima Nota del mese di Dicembre"_s);
    // The list covers the twelve months before the previous one, newest first: from January 2024
    // it runs from November 2023 down to December 2022.
    EXPECT_EQ(t.mesiPrima[0], u"Novembre 2023"_s);
    EXPECT_EQ(t.mesiPrima[1], u"Ottobre 2023"_s);
    EXPECT_EQ(t.mesiPrima[10], u"Gennaio 2023"_s);
    EXPECT_EQ(t.mesiPrima[11], u"Dicembre 2022"_s);
}

TEST_F(AvvioProgramma, MonthsBackCrossTheYear)
{
    struct Caso {
        int n, mese, anno, meseAtteso, annoAtteso;
    };
    const std::vector<Caso> casi = {
        {0, 5, 2024, 5, 2024},  {1, 5, 2024, 4, 2024},   {1, 1, 2024, 12, 2023},
        {2, 1, 2024, 11, 2023}, {13, 1, 2024, 12, 2022}, {24, 3, 2024, 3, 2022},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.n);
        int mese = c.mese;
        int anno = c.anno;
        // Month and year are changed in place: 13 months back from January 2024 gives December
        // 2022, and 24 months back from March gives the same month two years earlier.
        MesiPrima(c.n, mese, anno);
        EXPECT_EQ(mese, c.meseAtteso);
        EXPECT_EQ(anno, c.annoAtteso);
    }
}

TEST_F(AvvioProgramma, SelectorKeepsDescribedAccountsSorted)
{
    // Blank and empty entries are dropped, and the order ignores case, so "banca Intesa" sorts
    // between "Auto" and "Cassa".
    EXPECT_EQ(VociSelettoreConti({u"Cassa"_s, u"  "_s, u"banca Intesa"_s, QString(), u"Auto"_s}),
              (QStringList{u"Auto"_s, u"banca Intesa"_s, u"Cassa"_s}));
    EXPECT_TRUE(VociSelettoreConti({}).isEmpty());
}

TEST_F(AvvioProgramma, ProgramLogFileAndViewerTitle)
{
    EXPECT_TRUE(NomeFileLogProgramma().endsWith(u"/Archivi/Varidiro2_PnCn.dat"_s))
        << NomeFileLogProgramma().toStdString();
    // The title drops the "&" shortcut marker and quotes the remaining name.
    EXPECT_EQ(TitoloStorico(u"Log &Programma"_s), u"Storico \"Log Programma\""_s);
}

TEST_F(AvvioProgramma, ProgramLogAsksTheAdministratorOnlyTheFirstTimeInARun)
{
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    shell::statoUtenti() = {};
    // Presumably a low hash iteration count, to keep the password check quick in the test.
    shell::statoUtenti().iterazioniHash = 1000;
    shell::impostaPasswordAmministratore(u"SEGRETO"_s);
    shell::statoAccessi() = {};
    int richieste = 0;
    QString password = u"SBAGLIATA"_s;
    // Each prompt is counted and answered as the administrator with whatever password the test
    // holds at that moment.
    shell::statoAccessi().chiediCredenziali = [&](QString& nome, QString& p) {
        ++richieste;
        nome = u"AMMINISTRATORE"_s;
        p = password;
        return true;
    };
    QStringList viste;
    serviziPrincipale().VisualizzaLog = [&](const QString& file, const QString& titolo) {
        viste.append(QFileInfo(file).fileName() + u" | "_s + titolo);
    };

    // With the wrong password the log is not shown, and the refusal message is recorded.
    ApriLogProgramma(u"Log Programma"_s);
    EXPECT_EQ(richieste, 1);
    EXPECT_TRUE(viste.isEmpty());
    EXPECT_TRUE(
        presenter.texts().join(u'\n').contains(u"Accesso consentito al solo Amministratore"_s));

    password = u"SEGRETO"_s;
    ApriLogProgramma(u"Log Programma"_s);
    ApriLogProgramma(u"Log Programma"_s);
    // After one correct password the next opening asks nothing, so there are only two prompts in
    // all, yet both openings show the log.
    EXPECT_EQ(richieste, 2);
    EXPECT_EQ(viste, QStringList(2, u"Varidiro2_PnCn.dat | Storico \"Log Programma\""_s));
    // Access and user state are cleared, since they are global and other tests must not inherit
    // the stored password.
    shell::statoAccessi() = {};
    shell::statoUtenti() = {};
}

TEST_F(AvvioProgramma, Issue84_ProgramLogShowsTheLinesOfThisRunToo)
{
    base::cartelle().CartellaArchivi = base::cartelle().CartellaDati + u"Archivi/"_s;
    // Marks the log as already allowed, so no administrator prompt comes up here.
    shell::statoProgramma().logProgrammaAmmessoOk = true;
    QStringList righe;
    serviziPrincipale().VisualizzaLog = [&righe](const QString& file, const QString&) {
        static_cast<void>(platform::readTextLines(file, righe));
    };
    // A line written earlier in this run must already be in the file the viewer reads.
    base::AccodaLogModulo(5, u"Mod. Scheda di Marzo 2024 - Cassa"_s, 0);
    ApriLogProgramma(u"Log Programma"_s);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].endsWith(u"Mod. Scheda di Marzo 2024 - Cassa"_s));
}

TEST_F(AvvioProgramma, ExploringAFolderResolvesItAgainstTheDataFolder)
{
    EsploraCartella(u".Archivi/"_s);
    EsploraCartella(base::cartelle().CartellaProgramma);
    // A blank folder opens nothing, so only two addresses are recorded.
    EsploraCartella(u"  "_s);
    ASSERT_EQ(m_aperti.size(), 2);
    // The relative folder is resolved against the data folder and opened as a local-file address.
    EXPECT_EQ(QUrl(m_aperti[0]).toLocalFile(), base::cartelle().CartellaDati + u"Archivi/"_s);
    EXPECT_EQ(QUrl(m_aperti[1]).toLocalFile(), base::cartelle().CartellaProgramma);
}

TEST_F(AvvioProgramma, OnlineUpdateAnsweredNoSavesStateOpensTheDownloadAndStays)
{
    base::RecordingPresenter presenter;
    // The canned answer 2 plays the "no" reply that the test name describes.
    presenter.answers = {2};
    base::ScopedPresenter guardia(&presenter);
    base::ultima().ContoRapido1 = 7;

    EXPECT_FALSE(AggiornamentoOnline());
    EXPECT_TRUE(presenter.texts().contains(
        u"Chiudo il programma per poter effettuare gli aggiornamenti"_s));
    ASSERT_EQ(m_aperti.size(), 1);
    EXPECT_EQ(m_aperti[0], IndirizzoAggiornamento());
    EXPECT_TRUE(m_aperti[0].endsWith(u"aggiornamento_Varidiro2.exe"_s));
    // Refusing still saves the session state file and opens the download address, but the call
    // returns false so the program stays open.
    EXPECT_TRUE(QFile::exists(base::PercorsoUltima()));
    EXPECT_TRUE(base::impostazioni().SalvataggioOk);
    EXPECT_FALSE(base::statoMessaggi().RispostaAutomaticaOk);
}

// The folder expected was the program's own, so "Selezionare la seguente cartella ..." and its
// copy to the clipboard could never come. It is the installation's folder: a copy running
// from anywhere else names its folder; one running from there does not.
TEST_F(AvvioProgramma, Issue98_AnUpdateOfACopyOutsideTheInstallFolderNamesItsFolder)
{
    // The expected installation folder must be set and differ from the fixture's program folder,
    // so the first loop pass runs as a copy outside it.
    const QString installazione = CartellaAttesaAggiornamento();
    EXPECT_FALSE(installazione.isEmpty());
    EXPECT_NE(installazione, base::cartelle().CartellaProgramma);
    QStringList appunti;
    base::statoAggiornamento().copyToClipboard = [&appunti](const QString& t) {
        appunti.append(t);
    };
    for (const bool altrove : {true, false}) {
        SCOPED_TRACE(altrove ? "elsewhere" : "in the install folder");
        if (!altrove)
            base::cartelle().CartellaProgramma = installazione + u"/"_s;
        const QString programma = base::cartelle().CartellaProgramma;
        base::RecordingPresenter presenter;
        presenter.answers = {2};
        base::ScopedPresenter guardia(&presenter);
        appunti.clear();

        EXPECT_FALSE(AggiornamentoOnline());
        const QString avviso =
            u"Attenzione: Selezionare la seguente cartella durante l’aggiornamento: "_s +
            programma +
            u"\noppure fare clic con il tasto destro del mouse e incollare il percorso"_s;
        EXPECT_EQ(presenter.texts().contains(avviso), altrove)
            << presenter.texts().join(u'|').toStdString();
        // Only a copy outside the installation folder puts its own folder on the clipboard and in
        // the warning.
        EXPECT_EQ(appunti, altrove ? QStringList{programma} : QStringList());
    }
}

TEST_F(AvvioProgramma, AddressesAreEmptyUntilSetAndOnlineUpdateThenOnlySaysWhereToSetOne)
{
    // Clears every setting, including the update address the fixture set.
    base::impostazioni() = {};
    EXPECT_EQ(IndirizzoSitoProduttore(), QString());
    EXPECT_EQ(IndirizzoEmailAssistenza(), QString());
    EXPECT_EQ(IndirizzoPaginaAggiornamenti(), QString());
    EXPECT_EQ(IndirizzoVideoGuide(), QString());
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    EXPECT_FALSE(AggiornamentoOnline());
    ApriVideoGuide();
    // Across both calls only one notice is recorded, the update one; nothing is opened and no
    // session state is saved.
    EXPECT_EQ(presenter.texts(),
              QStringList{u"Attenzione: "_s + MotivoAggiornamentoNonDisponibile()});
    EXPECT_TRUE(MotivoAggiornamentoNonDisponibile().contains(u"Utilità > Dati Sistema"_s));
    EXPECT_TRUE(m_aperti.isEmpty());
    EXPECT_FALSE(QFile::exists(base::PercorsoUltima()));

    base::impostazioni().indirizzoAggiornamenti = u" https://agg.test/file "_s;
    base::impostazioni().sitoAssistenza = u"https://sito.test"_s;
    // Addresses are trimmed of spaces, the server address gains a trailing slash, and the video
    // guide is a page under the support site.
    EXPECT_EQ(IndirizzoPaginaAggiornamenti(), u"https://agg.test/file"_s);
    EXPECT_EQ(IndirizzoServerAggiornamenti(), u"https://agg.test/file/"_s);
    EXPECT_EQ(IndirizzoVideoGuide(), u"https://sito.test/video.html"_s);
}

TEST_F(AvvioProgramma, OnlineUpdateAnsweredYesClosesWithoutBackups)
{
    base::RecordingPresenter presenter;
    // The canned answer 1 plays the "yes" reply that the test name describes.
    presenter.answers = {1};
    base::ScopedPresenter guardia(&presenter);

    // Accepting returns true, turns the backup flag off and sets automatic replies, while still
    // opening the update address.
    EXPECT_TRUE(AggiornamentoOnline());
    EXPECT_FALSE(base::impostazioni().SalvataggioOk);
    EXPECT_TRUE(base::statoMessaggi().RispostaAutomaticaOk);
    EXPECT_EQ(m_aperti, QStringList{IndirizzoAggiornamento()});
}

TEST_F(AvvioProgramma, OnlineUpdateInTheStoreEditionOnlyOpensTheUpdatesPage)
{
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    scrivi(base::cartelle().CartellaAltri + u"VersStore.txt"_s, {u"1"_s});

    // In the store edition no question is asked and no state is saved; only the updates page
    // opens.
    EXPECT_FALSE(AggiornamentoOnline());
    EXPECT_TRUE(presenter.entries.empty());
    EXPECT_EQ(m_aperti, QStringList{IndirizzoPaginaAggiornamenti()});
    EXPECT_FALSE(QFile::exists(base::PercorsoUltima()));
}

// "Avvia Teleassistenza" (F12, the working-folder dialog) was disabled for good: nothing was
// installed behind it. The store edition opens the support site; else the remote-support
// program of Altri/Help starts; else its download page, a setting, opens; else a notice.
TEST_F(AvvioProgramma, Issue88_RemoteAssistanceStartsTheProgramOrOpensItsPage)
{
    const QString help = base::cartelle().CartellaAltri + u"Help/"_s;
    const QString avviato = m_dir.path() + u"/avviato.txt"_s;
    struct Caso {
        const char* nome;
        bool negozio;
        // The test writes a shell script here; the execute bit, set only when the case asks for
        // it, decides whether it is started or handed over as a file.
        QString programma;  // file in Altri/Help; an executable one writes avviato
        bool eseguibile;
        QString pagina;
        QStringList aperti;
        bool partito;
        bool avviso;
    };
    const std::vector<Caso> casi = {
        {"nothing set", false, {}, false, {}, {}, false, true},
        {"the download page",
         false,
         {},
         false,
         u" https://qs.test/scarica "_s,
         {u"https://qs.test/scarica"_s},
         false,
         false},
        {"a program built for this system",
         false,
         u"TeamViewerQS"_s,
         true,
         u"https://qs.test/scarica"_s,
         {},
         true,
         false},
        {"a page that is no web address", false, {}, false, u"/usr/bin/xterm"_s, {}, false, true},
        {"the customised name", false, u"teleassistenzaqs"_s, true, {}, {}, true, false},
        {"a Windows program goes to the desktop",
         false,
         u"TeamViewerQS.exe"_s,
         false,
         {},
         {QUrl::fromLocalFile(help + u"TeamViewerQS.exe"_s).toString()},
         false,
         false},
        {"the store edition",
         true,
         u"TeamViewerQS"_s,
         true,
         {},
         {u"https://sito.test"_s},
         false,
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case rebuilds the help folder and removes the marker files and cached paths, so
        // nothing from the previous case can satisfy it.
        QDir(help).removeRecursively();
        QDir().mkpath(help);
        QFile::remove(avviato);
        QFile::remove(base::cartelle().CartellaAltri + u"VersStore.txt"_s);
        base::statoPercorsiCondivisi() = {};
        m_aperti.clear();
        base::impostazioni().sitoAssistenza = u"https://sito.test"_s;
        base::impostazioni().indirizzoTeleassistenza = c.pagina;
        if (c.negozio)
            scrivi(base::cartelle().CartellaAltri + u"VersStore.txt"_s, {u"1"_s});
        if (!c.programma.isEmpty()) {
            const QString p = help + c.programma;
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The script writes its working directory to a temporary file and then renames it, so
            // the polling below never reads a half-written result.
            f.write("#!/bin/sh\npwd > " + avviato.toUtf8() + ".tmp && mv " + avviato.toUtf8() +
                    ".tmp " + avviato.toUtf8() + "\n");
            f.close();
            if (c.eseguibile)
                f.setPermissions(f.permissions() | QFile::ExeOwner);
        }
        base::RecordingPresenter presenter;
        base::ScopedPresenter guardia(&presenter);

        ApriTeleassistenza();

        EXPECT_EQ(m_aperti, c.aperti);
        EXPECT_EQ(presenter.texts(),
                  c.avviso ? QStringList{u"Attenzione: "_s + MotivoTeleassistenzaNonDisponibile()}
                           : QStringList{});
        QElapsedTimer attesa;
        attesa.start();
        // The program starts without the call waiting for it, so the test polls every 20 ms for up
        // to ten seconds before judging.
        while (c.partito && !QFile::exists(avviato) && attesa.elapsed() < 10000)
            QThread::msleep(20);
        EXPECT_EQ(QFile::exists(avviato), c.partito);
        if (c.partito) {
            QStringList righe;
            ASSERT_TRUE(platform::readTextLines(avviato, righe).ok);
            // The program must run with the help folder as its working directory.
            EXPECT_EQ(righe.value(0), QDir(help).canonicalPath());
        }
    }
    // The notice tells the user which setting to fill in.
    EXPECT_TRUE(MotivoTeleassistenzaNonDisponibile().contains(u"Pagina della teleassistenza"_s));
}

TEST_F(AvvioProgramma, UpdateNotesComeFromHelpFolderElseProgramFolder)
{
    const QString programma = base::cartelle().CartellaProgramma + u"brvAggior.rtf"_s;
    const QString help = base::cartelle().CartellaAltri + u"Help_p/brvAggior.rtf"_s;
    scrivi(programma, {u"{\\rtf1 p}"_s});
    // With only the program folder's copy, that one is used; once a copy exists in Help_p, it
    // takes precedence.
    EXPECT_EQ(FileAggiornamenti(), programma);
    scrivi(help, {u"{\\rtf1 h}"_s});
    EXPECT_EQ(FileAggiornamenti(), help);
}

}  // namespace
