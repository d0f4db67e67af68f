/*
 * Tests the I/O logging helpers against a temporary folder tree whose paths are set into
 * cartelle() before each test. The clock hook is pinned to a fixed time that avanza moves forward,
 * and a RecordingPresenter catches every message or question. Covered are the codes from opening
 * files, the ErrDebug.dat and L_Avvio.txt entries written by the read and write checks, the
 * create-file question, the archive and debug logs, and the per-module log buffers flushed into
 * the Archivi folder. resetAllState runs before and after each test, so state set in one test does
 * not leak into the next.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// The 5 ms part appears as the 005 field in every expected stamp.
const QDateTime kInizio(QDate(2025, 6, 2), QTime(8, 30, 0, 5));

class LogIO : public ::testing::Test {
protected:
    // The folders are created here because the helpers only write into existing ones; tests that
    // need a missing folder repoint cartelle() afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + u'/';
        platform::resetAllState();
        cartelle().CartellaProgramma = root + u"Prog/"_s;
        cartelle().CartellaDatiSys = root + u"Sys/"_s;
        cartelle().CartellaTmp = root + u"Tmp/"_s;
        cartelle().CartellaArchivi = root + u"Archivi/"_s;
        for (const QString& d : {cartelle().CartellaProgramma, cartelle().CartellaDatiSys,
                                 cartelle().CartellaTmp, cartelle().CartellaArchivi})
            QDir().mkpath(d);
        now = kInizio;
        // Every stamp comes from this hook, so stamps are exact and advance only through avanza.
        statoMessaggi().now = [this] { return now; };
    }
    void TearDown() override { platform::resetAllState(); }

    static QStringList righe(const QString& path)
    {
        QStringList lines;
        // A missing or unreadable file yields an empty list instead of an error.
        if (!platform::readTextLines(path, lines))
            return {};
        return lines;
    }
    void scrivi(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString errDebug() const { return cartelle().CartellaDatiSys + u"ErrDebug.dat"_s; }
    QString logAvvio() const { return cartelle().CartellaDatiSys + u"L_Avvio.txt"_s; }
    void avanza(int secondi) { now = now.addSecs(secondi); }

    QTemporaryDir dir;
    QString root;
    QDateTime now;
    RecordingPresenter rec;
    // Declared after rec, so the presenter is installed once rec exists and removed before rec is
    // destroyed.
    ScopedPresenter guard{&rec};
};

// Expected codes are 0 on success, 2 for a missing file, 3 for a missing folder whether reading or
// writing, and 5 for writing to a folder. Append mode creates a new file with 0.
TEST_F(LogIO, OpenGivesWindowsCodes)
{
    scrivi(root + u"c.dat"_s, "x");
    struct Caso {
        QString path;
        QIODevice::OpenMode mode;
        int codice;
    };
    const std::vector<Caso> casi = {
        {root + u"c.dat"_s, QIODevice::ReadOnly, 0},
        {root + u"manca.dat"_s, QIODevice::ReadOnly, 2},
        {root + u"manca/c.dat"_s, QIODevice::ReadOnly, 3},
        {root + u"manca/c.dat"_s, QIODevice::WriteOnly, 3},
        {root + u"Sys"_s, QIODevice::WriteOnly, 5},
        {root + u"nuovo.dat"_s, QIODevice::WriteOnly | QIODevice::Append, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.path.toStdString());
        QFile f(c.path);
        EXPECT_EQ(openWithIoCode(f, c.mode), c.codice);
    }
}

// The result is false for any nonzero code, but an ErrDebug.dat line is written only with
// diagnostic mode on and a non-empty tag. StartLogOk is cleared so the start log stays out of
// these cases.
TEST_F(LogIO, ChecksLogFailuresOnlyInDiagnosticModeAndWithATag)
{
    struct Caso {
        bool lettura;
        QString tag;
        int codice;
        bool diagnostica;
        bool esito;
        QString riga;  // expected ErrDebug.dat line after the time stamp, empty for none
    };
    const std::vector<Caso> casi = {
        {true, u"CaricaDa >>> c.dat"_s, 0, true, true, {}},
        {true, u"CaricaDa >>> c.dat"_s, 2, true, false,
         u"@ read CaricaDa >>> c.dat Errore IO  = 2"_s},
        {true, u"CaricaDa >>> c.dat"_s, 2, false, false, {}},
        {true, QString(), 5, true, false, {}},
        {false, u"SalvaIn"_s, 0, true, true, {}},
        {false, u"SalvaIn"_s, 2, true, false, u"@ write SalvaIn Errore IO  = 2"_s},
        {false, u"SalvaIn"_s, 32, true, false, u"@ write SalvaIn Errore IO  = 32"_s},
        {false, QString(), 5, true, false, {}},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const Caso& c = casi[i];
        SCOPED_TRACE(i);
        // Removed each round so a line left by an earlier case cannot match.
        QFile::remove(errDebug());
        statoLogIO().diagnosticMode = c.diagnostica;
        statoLogIO().StartLogOk = false;
        const bool esito =
            c.lettura ? ControllaIOLettura(c.tag, c.codice) : ControllaIOScrittura(c.tag, c.codice);
        EXPECT_EQ(esito, c.esito);
        if (c.riga.isEmpty())
            EXPECT_FALSE(QFile::exists(errDebug()));
        else
            EXPECT_EQ(righe(errDebug()), QStringList{u"02/06/2025 08:30:00 005 - "_s + c.riga});
    }
}

// Only tagged reads enter L_Avvio.txt, and the first entry replaces what a previous run left. The
// read at 179 s keeps StartLogOk true, the one at 180 s is still written and clears it, and later
// reads add nothing. A failing read carries a marker with its code, here Ok3=false.
TEST_F(LogIO, ReadCheckWritesStartLogEntries)
{
    scrivi(logAvvio(), "run precedente\r\n");
    EXPECT_TRUE(ControllaIOLettura(u"A"_s, 0));
    avanza(100);
    EXPECT_FALSE(ControllaIOLettura(u"B"_s, 3));
    EXPECT_TRUE(ControllaIOLettura(QString(), 0));  // no tag, no entry
    EXPECT_TRUE(ControllaIOScrittura(u"W"_s, 0));   // writes never enter the start log
    avanza(79);
    EXPECT_TRUE(ControllaIOLettura(u"C"_s, 0));
    EXPECT_TRUE(statoLogIO().StartLogOk);
    avanza(1);
    EXPECT_TRUE(ControllaIOLettura(u"D"_s, 0));  // finds the limit and is still written
    EXPECT_FALSE(statoLogIO().StartLogOk);
    avanza(1);
    EXPECT_TRUE(ControllaIOLettura(u"E"_s, 0));
    EXPECT_EQ(righe(logAvvio()),
              (QStringList{u"02/06/2025 08:30:00 005 - A"_s,
                           u"02/06/2025 08:31:40 005 - B <<< Ok3=false <<<"_s,
                           u"02/06/2025 08:32:59 005 - C"_s, u"02/06/2025 08:33:00 005 - D"_s}));
}

// The entry lands in CartellaDatiSys while the program folder keeps no files.
TEST_F(LogIO, StartLogIsWrittenInTheDataFolderNeverInTheProgramFolder)
{
    EXPECT_TRUE(ControllaIOLettura(u"brvSys.dat"_s, 0));
    EXPECT_EQ(righe(cartelle().CartellaDatiSys + u"L_Avvio.txt"_s),
              QStringList{u"02/06/2025 08:30:00 005 - brvSys.dat"_s});
    EXPECT_TRUE(QDir(cartelle().CartellaProgramma).entryList(QDir::Files).isEmpty());
}

// Per the table, an existing file gives false with no question, and with senzaDomanda a missing
// file gives true without asking. Otherwise answer 1 accepts and 2 declines, and in multiuser mode
// codes 5 and 32 give false without asking. The question is the given description followed by
// vuoto, lo creo?
TEST_F(LogIO, CreateFileQuestion)
{
    scrivi(root + u"c.dat"_s, "x");
    struct Caso {
        bool multi;
        int codice;
        QString path;
        bool senzaDomanda;
        int risposta;
        bool esito;
        bool chiesto;
    };
    const QString manca = root + u"manca.dat"_s;
    const std::vector<Caso> casi = {
        {true, 5, manca, true, 1, false, false},
        {true, 32, manca, false, 1, false, false},
        {true, 2, manca, false, 1, true, true},
        {false, 5, manca, false, 2, false, true},
        {false, 2, root + u"c.dat"_s, true, 1, false, false},
        {false, 2, manca, true, 0, true, false},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const Caso& c = casi[i];
        SCOPED_TRACE(i);
        rec.clear();
        // One queued answer per case; rec.clear() drops the previous case's entries.
        rec.answers = {c.risposta};
        impostazioni().MultiutenteOk = c.multi;
        EXPECT_EQ(ChiediCreaFile(c.codice, c.path, u"Archivio conti"_s, c.senzaDomanda), c.esito);
        EXPECT_EQ(rec.entries.size(), c.chiesto ? 1u : 0u);
        if (c.chiesto) {
            EXPECT_EQ(rec.entries[0].text, u"Archivio conti vuoto, lo creo?"_s);
        }
    }
}

// ErrArch.txt in Tmp gets the bare text while DebugMess.dat is stamped. Only in diagnostic mode do
// archive errors also go to ErrDebug3.dat and debug messages reach the presenter, prefixed with
// Errore:.
TEST_F(LogIO, ArchiveAndDebugLogs)
{
    ScriviErrArch(u"arch uno"_s);
    ScriviDebugMess(u"debug uno"_s);
    EXPECT_EQ(righe(cartelle().CartellaTmp + u"ErrArch.txt"_s), QStringList{u"arch uno"_s});
    EXPECT_EQ(righe(cartelle().CartellaDatiSys + u"DebugMess.dat"_s),
              QStringList{u"02/06/2025 08:30:00 005 - debug uno"_s});
    EXPECT_FALSE(QFile::exists(cartelle().CartellaDatiSys + u"ErrDebug3.dat"_s));
    EXPECT_TRUE(rec.entries.empty());

    statoLogIO().diagnosticMode = true;
    ScriviErrArch(u"a"_s);
    avanza(90);
    ScriviErrArch(u"b"_s);
    const QStringList d3 = righe(cartelle().CartellaDatiSys + u"ErrDebug3.dat"_s);
    ASSERT_EQ(d3.size(), 2);
    EXPECT_TRUE(d3[0].endsWith(u" - a"_s));
    // The 90 after the stamp matches the seconds advanced since the entry for a.
    EXPECT_TRUE(d3[1].startsWith(u"02/06/2025 08:31:30 005 - 90"_s));
    EXPECT_TRUE(d3[1].endsWith(u" - b"_s));
    ScriviDebugMess(u"visto"_s);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, u"Errore: visto"_s);
}

// Kinds 1 to 10 have fixed names in CartellaArchivi. Kind 9 and any kind outside the table, 0 and
// 11 here, give the OpzS file named with the clock's year.
TEST_F(LogIO, ModuleLogNames)
{
    const std::vector<std::pair<int, QString>> casi = {
        {1, u"Varidiro2_Anag.dat"_s},     {5, u"Varidiro2_PnCn.dat"_s},
        {8, u"Varidiro2_QtAt.dat"_s},     {9, u"Varidiro2_OpzS2025.dat"_s},
        {10, u"Varidiro2_Ecom.dat"_s},    {0, u"Varidiro2_OpzS2025.dat"_s},
        {11, u"Varidiro2_OpzS2025.dat"_s}};
    for (const auto& [kind, nome] : casi) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(PercorsoLogModulo(kind), cartelle().CartellaArchivi + nome);
    }
    // Moving the clock to the next year changes the kind 9 name.
    now = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    EXPECT_EQ(PercorsoLogModulo(9), cartelle().CartellaArchivi + u"Varidiro2_OpzS2026.dat"_s);
    cartelle().CartellaDati = root + u"Dati/"_s;
    // A leading dot makes the folder relative to CartellaDati, so .Archivi becomes Dati/Archivi/.
    cartelle().CartellaArchivi = u".Archivi"_s;
    EXPECT_EQ(PercorsoLogModulo(5), root + u"Dati/Archivi/Varidiro2_PnCn.dat"_s);
}

// The header is the stamp without milliseconds, then ->  - and a bracketed label. The label is the
// access user when set, otherwise the station name in multiuser mode, otherwise P. followed by
// NumPostazione.
TEST_F(LogIO, LogHeaderLabel)
{
    struct Caso {
        QString utente;
        bool multi;
        QString nome;
        QString etichetta;
    };
    const std::vector<Caso> casi = {
        {u"MARIO"_s, true, u"Cassa"_s, u"MARIO"_s},
        {QString(), true, u"Cassa"_s, u"Cassa"_s},
        {QString(), true, QString(), u"P.3"_s},
        {QString(), false, u"Cassa"_s, u"P.3"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.etichetta.toStdString());
        statoLogIO().utenteAccessi = [u = c.utente] { return u; };
        impostazioni().MultiutenteOk = c.multi;
        impostazioni().NumPostazione = 3;
        impostazioni().NomePostazione = c.nome;
        EXPECT_EQ(IntestazioneLog(), u"02/06/2025 08:30:00 ->  - ["_s + c.etichetta + u"] "_s);
    }
}

// Kind 5 uses buffers[4]. The first item is sized to exactly 3000 characters and stays in memory.
// The next append goes past 3000 and flushes both items, each ending its own line, so the file
// gets the long line and a line with only the header.
TEST_F(LogIO, ModuleBufferIsWrittenPastThreeThousandCharacters)
{
    const QString file = PercorsoLogModulo(5);
    const int intestazione = int(IntestazioneLog().size());
    // One item is header + text + "|".
    AccodaLogModulo(5, QString(3000 - intestazione - 1, u'x'), 0);
    EXPECT_EQ(statoLogIO().buffers[4].size(), 3000);
    EXPECT_FALSE(QFile::exists(file));
    AccodaLogModulo(5, QString(), 0);
    EXPECT_TRUE(statoLogIO().buffers[4].isEmpty());
    const QStringList lines = righe(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], IntestazioneLog());
}

// A | inside the text becomes a space and a tab is dropped. A nonzero code copies the line to the
// kind 9 log tagged <007>, and an unknown kind such as 42 also lands in kind 9.
// ScriviLogModuliPendenti flushes and empties every buffer.
TEST_F(LogIO, ModuleLinesAreSafeFieldsAndCodesGoToKindNine)
{
    AccodaLogModulo(5, u"a|b\tc"_s, 7);
    AccodaLogModulo(42, u"altro"_s, 0);
    ScriviLogModuliPendenti();
    const QString h = IntestazioneLog();
    EXPECT_EQ(righe(PercorsoLogModulo(5)), QStringList{h + u"a bc"_s});
    EXPECT_EQ(righe(PercorsoLogModulo(9)), (QStringList{h + u"<007> a bc"_s, h + u"altro"_s}));
    for (const QString& b : statoLogIO().buffers)
        EXPECT_TRUE(b.isEmpty());
}

// While the Archivi folder is missing the buffer is kept, and the later successful write puts both
// items in order.
TEST_F(LogIO, ModuleBufferIsKeptWhenItsFileCannotBeOpened)
{
    cartelle().CartellaArchivi = root + u"nonancora/"_s;
    AccodaLogModulo(1, u"uno"_s, 0);
    ScriviLogModulo(1);
    EXPECT_FALSE(statoLogIO().buffers[0].isEmpty());
    QDir().mkpath(cartelle().CartellaArchivi);
    AccodaLogModulo(1, u"due"_s, 0);
    ScriviLogModulo(1);
    const QStringList lines = righe(PercorsoLogModulo(1));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(u"uno"_s));
    EXPECT_TRUE(lines[1].endsWith(u"due"_s));
}

// With cartelle() cleared and the working folder at root, a write on a relative path would appear
// in root. The checks show no new file, an untouched L_Avvio.txt and the module buffer still held.
TEST_F(LogIO, NothingIsWrittenBeforeTheFoldersAreSet)
{
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    scrivi(root + u"L_Avvio.txt"_s, "altro programma\r\n");
    cartelle() = {};
    statoLogIO().diagnosticMode = true;
    EXPECT_FALSE(ControllaIOLettura(u"CaricaDa >>> x"_s, 2));
    ScriviErrArch(u"a"_s);
    AccodaLogModulo(5, u"b"_s, 3);
    ScriviLogModuliPendenti();
    QDir::setCurrent(cwd);
    EXPECT_EQ(righe(root + u"L_Avvio.txt"_s), QStringList{u"altro programma"_s});
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList{u"L_Avvio.txt"_s});
    EXPECT_FALSE(statoLogIO().buffers[4].isEmpty());  // kept for later
}

// Loading a missing file fails and clears the text, and saving replaces a multi-line file with one
// line, accented letters included. Once chiusuraForzata reports true, loading fails and clears the
// text even though the file exists.
TEST_F(LogIO, OneLineExchangeFile)
{
    const QString file = root + u"appunti.tmp"_s;
    QString testo = u"vecchio"_s;
    EXPECT_FALSE(LoadDaAppuntiGlob(file, testo));
    EXPECT_TRUE(testo.isEmpty());

    scrivi(file, "prima\r\nseconda\r\n");
    ASSERT_TRUE(SalvaInAppuntiGlob(u"perché"_s, file).ok);
    EXPECT_TRUE(LoadDaAppuntiGlob(file, testo));
    EXPECT_EQ(testo, u"perché"_s);

    statoLogIO().chiusuraForzata = [] { return true; };
    EXPECT_FALSE(LoadDaAppuntiGlob(file, testo));
    EXPECT_TRUE(testo.isEmpty());
}

}  // namespace
