/*
 * Checks the message functions against a recording presenter. It covers how each family builds the
 * text, title and beep of its box, which calls reach the local error log and with what time stamp,
 * and when a repeated error is silenced. It also covers how questions are answered and logged, and
 * how log files are named and appended. The fixture points the system and parameter folders at a
 * fresh temporary folder and replaces the message clock with the field now, so every stamp is
 * predictable and avanza moves time forward or back. All shared state is reset before and after
 * each test.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// Fixed start time of every test; its milliseconds, 42, appear as the three-digit field of the log
// stamps, as in 09:05:07 042.
const QDateTime kInizioMessaggi(QDate(2025, 3, 14), QTime(9, 5, 7, 42));

class Messaggi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        cartelle().CartellaDatiSys = dir.path() + u"/Sys/"_s;
        cartelle().CartellaParametri = dir.path() + u"/Par/"_s;
        QDir().mkpath(cartelle().CartellaDatiSys);
        QDir().mkpath(cartelle().CartellaParametri);
        now = kInizioMessaggi;
        // The lambda captures this, so later avanza calls change the time the message code reads
        // without installing the clock again.
        statoMessaggi().now = [this] { return now; };
    }
    void TearDown() override { platform::resetAllState(); }

    // Returns the lines of a text file, or an empty list when it can't be read, so a missing log
    // compares equal to an empty one.
    QStringList righe(const QString& path) const
    {
        QStringList lines;
        if (!platform::readTextLines(path, lines))
            return {};
        return lines;
    }
    QStringList logLocale() const { return righe(FileErroriLocale()); }
    void avanza(int ms) { now = now.addMSecs(ms); }

    QTemporaryDir dir;
    QDateTime now;
    RecordingPresenter rec;
    // Declared after rec, so guard is destroyed first and the presenter it installs is removed
    // before rec goes away.
    ScopedPresenter guard{&rec};
};

TEST_F(Messaggi, ErrorBoxBeepsShowsAndLogsTheBareText)
{
    MostraErrore(u"Disco pieno"_s);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, RecordingPresenter::Kind::Message);
    EXPECT_EQ(rec.entries[0].title, u"Errore"_s);
    EXPECT_EQ(rec.entries[0].text, u"Errore: Disco pieno"_s);
    EXPECT_EQ(rec.beeps, 1);
    // The log keeps the bare text, without the "Errore: " prefix of the box, stamped as dd/MM/yyyy
    // hh:mm:ss zzz.
    EXPECT_EQ(logLocale(), QStringList{u"14/03/2025 09:05:07 042 - Disco pieno"_s});
    EXPECT_EQ(statoMessaggi().UltimoErrore, u"Disco pieno"_s);
    EXPECT_EQ(statoMessaggi().OraUltimoErrore, kInizioMessaggi);
}

TEST_F(Messaggi, SameErrorWithinThreeSecondsIsSilent)
{
    struct Passo {
        int attesaMs;
        QString testo;
        bool mostrato;
    };
    // Waits are relative to the previous step. A second A 2999 ms after the first is silent, and
    // so is one with no further delay; 3000 ms later it is shown again. B is shown, and so is the
    // A right after it, since only a repeat of the last error is silenced. A clock moved back a
    // minute gives a negative gap, which is not taken as a repeat.
    const std::vector<Passo> passi = {
        {0, u"A"_s, true},  {2999, u"A"_s, false}, {0, u"A"_s, false},     {3000, u"A"_s, true},
        {10, u"B"_s, true}, {10, u"A"_s, true},    {-60000, u"A"_s, true},  // clock set back: not
                                                                            // silenced
    };
    int attesi = 0;
    for (std::size_t i = 0; i < passi.size(); ++i) {
        SCOPED_TRACE(i);
        avanza(passi[i].attesaMs);
        MostraErrore(passi[i].testo);
        // A silenced error neither beeps, shows nor logs, so all three counts move together.
        attesi += passi[i].mostrato ? 1 : 0;
        EXPECT_EQ(int(rec.entries.size()), attesi);
        EXPECT_EQ(rec.beeps, attesi);
        EXPECT_EQ(logLocale().size(), attesi);
    }
}

TEST_F(Messaggi, EveryFamilyComposesItsText)
{
    using Kind = RecordingPresenter::Kind;
    struct Caso {
        const char* nome;
        std::function<void()> chiama;
        QString testo;  // empty: nothing shown
        QString titolo;
        int beep;
    };
    // Each entry calls one family with fixed parts and expects their plain concatenation. Error
    // forms add "Errore: ", an "Errore" title and a beep. Warning forms add "Attenzione: " and a
    // beep but no title. Plain messages add neither. The ErroreSe forms return their condition and
    // show nothing when it is false.
    const std::vector<Caso> casi = {
        {"ErroreTr", [] { ErroreTr(u"a"_s); }, u"Errore: a"_s, u"Errore"_s, 1},
        {"ErroreTrPiu", [] { ErroreTrPiu(u"a"_s, u"b"_s); }, u"Errore: ab"_s, u"Errore"_s, 1},
        {"ErrorePiuTr", [] { ErrorePiuTr(u"a"_s, u"b"_s); }, u"Errore: ab"_s, u"Errore"_s, 1},
        {"ErroreTrPiuTr", [] { ErroreTrPiuTr(u"a"_s, u"b"_s, u"c"_s); }, u"Errore: abc"_s,
         u"Errore"_s, 1},
        {"ErroreSeTr true", [] { EXPECT_TRUE(ErroreSeTr(true, u"x"_s)); }, u"Errore: x"_s,
         u"Errore"_s, 1},
        {"ErroreSeTr false", [] { EXPECT_FALSE(ErroreSeTr(false, u"x"_s)); }, {}, {}, 0},
        {"ErroreSeTrPiu", [] { EXPECT_TRUE(ErroreSeTrPiu(true, u"x"_s, u"y"_s)); }, u"Errore: xy"_s,
         u"Errore"_s, 1},
        {"ErroreSeTrPiuTr false",
         [] { ErroreSeTrPiuTr(false, u"x"_s, u"y"_s, u"z"_s); },
         {},
         {},
         0},
        {"AvvisoTr", [] { AvvisoTr(u"a"_s); }, u"Attenzione: a"_s, {}, 1},
        {"AvvisoTrPiu", [] { AvvisoTrPiu(u"a"_s, u"b"_s); }, u"Attenzione: ab"_s, {}, 1},
        {"MostraMessaggio", [] { MostraMessaggio(u"Fatto"_s); }, u"Fatto"_s, {}, 0},
        {"MessaggioTrPiuTr", [] { MessaggioTrPiuTr(u"a"_s, u"b"_s, u"c"_s); }, u"abc"_s, {}, 0},
        {"MostraAvviso", [] { MostraAvviso(u"a"_s); }, u"Attenzione: a"_s, {}, 1},
        {"MessaggioTr", [] { MessaggioTr(u"a"_s); }, u"a"_s, {}, 0},
        {"MessaggioTrPiu", [] { MessaggioTrPiu(u"a"_s, u"b"_s); }, u"ab"_s, {}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        // Clearing the last error keeps the repeat check from silencing a case: ErroreTrPiu and
        // ErrorePiuTr both produce "ab" at the same instant.
        statoMessaggi().UltimoErrore.clear();
        c.chiama();
        EXPECT_EQ(rec.beeps, c.beep);
        if (c.testo.isEmpty()) {
            EXPECT_TRUE(rec.entries.empty());
            continue;
        }
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].kind, Kind::Message);
        EXPECT_EQ(rec.entries[0].text, c.testo);
        EXPECT_EQ(rec.entries[0].title, c.titolo);
    }
    // Only the error boxes reach the log, each without "Errore: ".
    EXPECT_EQ(logLocale().size(), 6);
    // Six error boxes were shown in order, the last from ErroreSeTrPiu with x and y.
    EXPECT_TRUE(logLocale().constLast().endsWith(u" - xy"_s));
}

TEST_F(Messaggi, WarningAndNoticeAreNotLogged)
{
    AvvisoTr(u"a"_s);
    MessaggioTr(u"b"_s);
    // Neither call creates the local log file at all.
    EXPECT_FALSE(QFile::exists(FileErroriLocale()));
}

TEST_F(Messaggi, DontRepeatWarningClearsTheFlagOnlyWhenTicked)
{
    // Left unticked, the flag stays true; ticked, the call sets it false. The box is shown and
    // beeps in both cases.
    for (bool spunta : {false, true}) {
        SCOPED_TRACE(spunta);
        rec.clear();
        rec.tickDontShowAgain = spunta;
        bool mostra = true;
        AvvisoNonRipetereTrPiu(u"Archivio "_s, u"pieno"_s, mostra);
        EXPECT_EQ(mostra, !spunta);
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].text, u"Attenzione: Archivio pieno"_s);
        EXPECT_EQ(rec.beeps, 1);
    }
}

TEST_F(Messaggi, QuestionIsTrueOnlyForSi)
{
    // Answer 1 is the only one taken as yes; 2, 3 and 0 all give false.
    const std::vector<std::pair<int, bool>> casi = {{1, true}, {2, false}, {3, false}, {0, false}};
    for (const auto& [risposta, atteso] : casi) {
        SCOPED_TRACE(risposta);
        rec.clear();
        rec.answers = {risposta};
        EXPECT_EQ(DomandaTrPiuTr(u"Cancello "_s, u"il conto"_s, u"?"_s), atteso);
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].kind, RecordingPresenter::Kind::Question);
        EXPECT_EQ(rec.entries[0].text, u"Cancello il conto?"_s);
    }
    // The other forms compose their question the same way.
    const std::vector<std::pair<std::function<bool()>, QString>> forme = {
        {[] { return Domanda(u"Procedo"_s); }, u"Procedo"_s},
        {[] { return DomandaTr(u"Procedo"_s); }, u"Procedo"_s},
        {[] { return DomandaTrPiu(u"Cancello "_s, u"il conto"_s); }, u"Cancello il conto"_s},
    };
    for (const auto& [chiedi, testo] : forme) {
        SCOPED_TRACE(testo.toStdString());
        rec.clear();
        rec.answers = {1};
        EXPECT_TRUE(chiedi());
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].text, testo);
    }
    // Every question shown is on record.
    EXPECT_EQ(logLocale().size(), 7);
    EXPECT_TRUE(logLocale().constFirst().endsWith(u" - Cancello il conto?"_s));
}

TEST_F(Messaggi, AutomaticYesAnswersWithoutShowingOrLogging)
{
    // With the automatic answer on, questions return true without reaching the presenter or
    // creating the log file.
    statoMessaggi().RispostaAutomaticaOk = true;
    EXPECT_TRUE(Domanda(u"Continuo"_s));
    EXPECT_TRUE(DomandaTr(u"Continuo"_s));
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_FALSE(QFile::exists(FileErroriLocale()));
}

TEST_F(Messaggi, QuestionWhileADialogIsOpenAnswersNo)
{
    // An open question makes a new one return false at once, even though the presenter would
    // answer 1.
    statoDomanda().DomandaAperta = true;
    rec.answers = {1};
    EXPECT_FALSE(Domanda(u"Continuo"_s));
    EXPECT_TRUE(rec.entries.empty());
    // An error is dropped from the screen but still logged.
    MostraErrore(u"Errore di rete"_s);
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(logLocale().size(), 1);
}

TEST_F(Messaggi, ConfirmRewriteAsksOnlyForAnExistingFile)
{
    const QString file = dir.path() + u"/conti.dat"_s;
    // For a missing file the call returns true without asking, so the queued 2 is left unused.
    rec.answers = {2};
    EXPECT_TRUE(ConfermaRiscrittura(file));
    EXPECT_TRUE(rec.entries.empty());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Once the file exists the question shows the full path, and the queued 2 makes it return
    // false.
    EXPECT_FALSE(ConfermaRiscrittura(file));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, u"Confermi riscrittura "_s + file);
}

TEST_F(Messaggi, LogLinesAreStampedAndAppended)
{
    const QString file = dir.path() + u"/log.txt"_s;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esistente\r\n");
    }
    // The first stamp is 09:05:07 042; after 1001 ms the second reads 09:05:08 043. The false flag
    // writes the text without a stamp. The existing line stays first, so entries are appended,
    // with an empty line between the two stamped ones.
    ScriviLog(u"# Avvio"_s, file, true);
    avanza(1001);
    ScriviLog(u"Avvio"_s, file, true);
    ScriviLog(u"città"_s, file, false);
    EXPECT_EQ(righe(file),
              (QStringList{u"esistente"_s, u"14/03/2025 09:05:07 042 - # Avvio"_s, QString(),
                           u"14/03/2025 09:05:08 043 - Avvio"_s, u"città"_s}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CRLF, and à is written as the single byte 0xE0 rather than as UTF-8.
    EXPECT_TRUE(f.readAll().endsWith("citt\xe0\r\n"));
    // MarcaTempoLog keeps the stamp of the latest stamped write, not of the unstamped one after
    // it.
    EXPECT_EQ(statoMessaggi().MarcaTempoLog, u"14/03/2025 09:05:08 043"_s);
}

TEST_F(Messaggi, LogThatCannotBeOpenedIsSkipped)
{
    const QString file = dir.path() + u"/manca/log.txt"_s;
    // The folder manca doesn't exist, so the file can't be opened: nothing is created and no stamp
    // is recorded.
    ScriviLog(u"x"_s, file, true);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(statoMessaggi().MarcaTempoLog.isEmpty());
    // The error box is shown all the same.
    cartelle().CartellaDatiSys = dir.path() + u"/manca/"_s;
    MostraErrore(u"x"_s);
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST_F(Messaggi, LogsNeedTheirFoldersSet)
{
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // With every folder empty and multi-user mode on, neither the error log nor an explicit
    // relative path may create a file. This is checked by making the temporary folder the current
    // one.
    cartelle() = {};
    impostazioni().MultiutenteOk = true;
    MostraErrore(u"prima dell'avvio"_s);
    ScriviLog(u"x"_s, u"relativo.txt"_s, true);
    QDir::setCurrent(cwd);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST_F(Messaggi, SharedErrorLogOnlyInMultiUserMode)
{
    // Outside multi-user mode only the local log is written.
    MostraErrore(u"uno"_s);
    EXPECT_FALSE(QFile::exists(FileErroriRete()));

    impostazioni().MultiutenteOk = true;
    impostazioni().NumPostazione = 3;
    impostazioni().NomePostazione = u"Cassa"_s;
    // In multi-user mode each error also goes to the shared log, with the station number and name
    // after " >>> ". A number of 0 is left out, which leaves two spaces.
    MostraErrore(u"due"_s);
    impostazioni().NumPostazione = 0;
    // RegistraErrore reaches both logs as well, so the local one ends with all three errors.
    RegistraErrore(u"tre"_s);
    EXPECT_EQ(righe(FileErroriRete()),
              (QStringList{u"14/03/2025 09:05:07 042 - due >>> [Utente 3 Cassa]"_s,
                           u"14/03/2025 09:05:07 042 - tre >>> [Utente  Cassa]"_s}));
    EXPECT_EQ(logLocale().size(), 3);
}

TEST_F(Messaggi, ErrorLogNames)
{
    EXPECT_EQ(FileErroriLocale(), cartelle().CartellaDatiSys + u"ErrorNumGlobal.tmp"_s);
    EXPECT_EQ(FileErroriRete(), cartelle().CartellaParametri + u"ErrorReteGlobal.tmp"_s);
    // The shared folder may be given relative to the data folder.
    cartelle().CartellaDati = dir.path() + u"/Dati/"_s;
    // A leading dot marks the path as relative to CartellaDati: ".Archivi/" becomes Dati/Archivi/.
    cartelle().CartellaParametri = u".Archivi/"_s;
    EXPECT_EQ(FileErroriRete(), dir.path() + u"/Dati/Archivi/ErrorReteGlobal.tmp"_s);
}

}  // namespace
