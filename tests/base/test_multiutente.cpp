/*
 * Exercises the multi-user coordination kept in the server folder. One file is a table of 703
 * four-byte little-endian records (InfoMu.dat), used for slot holds, change notices and
 * workstation presence. The other holds 200-byte named-lock records (InfoMuCf.dat). Each test
 * builds temporary server, system and data folders for station 1 "Cassa" of 4, records every wait
 * the retry loops ask for instead of sleeping, and answers questions through a recording
 * presenter. Helpers read and write single table records directly, so a test can stage the state
 * another workstation would leave. Child processes, some killed at chosen file calls, and a second
 * copy of this binary show how holds pass between processes.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// Whole file contents, or an empty array when it can't be opened, so size and byte comparisons
// treat a missing file as empty.
QByteArray leggiTutto(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Reads record r as a little-endian 32-bit value at byte offset r * 4; record 101, for example, is
// bytes 404 to 407.
qint32 recordInfoMu(const QString& path, int r)
{
    const QByteArray b = leggiTutto(path);
    platform::LeReader rd(QByteArrayView(b).sliced(qsizetype(r) * 4, 4));
    return rd.i32();
}

// Overwrites record r in place, without changing the file size, to stage a value another
// workstation could have left.
void scriviRecordInfoMu(const QString& path, int r, qint32 v)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    platform::LeWriter w;
    w.i32(v);
    ASSERT_TRUE(f.seek(qint64(r) * 4));
    ASSERT_EQ(f.write(w.bytes()), 4);
}

// Points the unit at a temporary server folder: station 1 "Cassa" of 4, multi-user on,
// waits recorded instead of slept.
void preparaAmbiente(const QString& radice, int postazione)
{
    platform::resetAllState();
    cartelle().CartellaDati = radice + u"/"_s;
    cartelle().CartellaDatiSys = radice + u"/sys/"_s;
    cartelle().CartellaServer = radice + u"/srv/"_s;
    QDir().mkpath(radice + u"/sys"_s);
    QDir().mkpath(radice + u"/srv"_s);
    impostazioni().MultiutenteOk = true;
    impostazioni().NumPostazione = postazione;
    impostazioni().NomePostazione = u"Cassa"_s;
    statoMultiutente().MaxUtenti = 4;
    statoMultiutente().MaxTentativiRete = 5;
    statoLogIO().StartLogOk = false;
    statoLogIO().diagnosticMode = true;
}

class MultiutenteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        preparaAmbiente(m_dir.path(), 1);
        // Retry loops pass a wait in seconds; recording it instead of sleeping keeps the tests
        // fast and lets them check the back-off.
        statoMultiutente().wait = [this](double s) { m_attese.push_back(s); };
        m_infoMu = m_dir.path() + u"/srv/InfoMu.dat"_s;
        m_infoMuCf = m_dir.path() + u"/srv/InfoMuCf.dat"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    // Diagnostic lines such as "@05 ContrMaxRecMultiUt = 703" and "@06 Chiusura file = 101" are
    // read back from this file.
    QString erroriDebug() const
    {
        return QString::fromLatin1(leggiTutto(m_dir.path() + u"/sys/ErrDebug.dat"_s));
    }

    QTemporaryDir m_dir;
    RecordingPresenter m_presenter;
    ScopedPresenter m_scoped{&m_presenter};
    std::vector<double> m_attese;
    QString m_infoMu;
    QString m_infoMuCf;
};

TEST_F(MultiutenteTest, CreaRecMultiUtWrites703RecordsOf4Bytes)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    const QByteArray b = leggiTutto(m_infoMu);
    // 703 records of 4 bytes make 2812 bytes, and every record after record 0 starts at zero.
    ASSERT_EQ(b.size(), 2812);
    for (int r = 1; r < NumRecordInfoMu; ++r)
        ASSERT_EQ(recordInfoMu(m_infoMu, r), 0) << r;
}

TEST_F(MultiutenteTest, CreaRecMultiUtWithCreateFlagTruncatesALongerFile)
{
    QFile f(m_infoMu);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 5000-byte file of 0x7f bytes must come back cut to 2812 bytes with zeroed records, so
    // creation rewrites the file rather than only extending it.
    f.write(QByteArray(5000, '\x7f'));
    f.close();
    ASSERT_TRUE(CreaRecMultiUt(true));
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
    EXPECT_EQ(recordInfoMu(m_infoMu, 500), 0);
}

TEST_F(MultiutenteTest, ResetZeroesRecords100To701Only)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // Records on both sides of each bound: 99 and 702 keep their 7, 100 through 701 are cleared,
    // and 1 and 4 also keep theirs.
    const std::vector<int> records = {1, 4, 99, 100, 101, 400, 701, 702};
    for (int r : records)
        scriviRecordInfoMu(m_infoMu, r, 7);
    ASSERT_TRUE(CreaRecMultiUt(false));
    for (int r : records) {
        SCOPED_TRACE(r);
        EXPECT_EQ(recordInfoMu(m_infoMu, r), (r >= 100 && r <= 701) ? 0 : 7);
    }
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
}

TEST_F(MultiutenteTest, ResetOfAMissingTableShowsTheOpenError)
{
    // Without the create flag, a missing table is reported by an open error naming its path, and
    // it is not created.
    EXPECT_FALSE(CreaRecMultiUt(false));
    ASSERT_FALSE(m_presenter.entries.empty());
    EXPECT_TRUE(m_presenter.entries.back().text.contains(u"Apertura file "_s + m_infoMu));
    EXPECT_FALSE(QFileInfo::exists(m_infoMu));
}

TEST_F(MultiutenteTest, SlotOperationsFollowTheRecordValues)
{
    struct Caso {
        const char* nome;
        qint32 prima;
        int operazione;
        bool flag;
        int risultato;
        qint32 dopo;
    };
    // A free record becomes 1 for a plain hold and 10000 for a hold with notices. Releasing clears
    // 10000 and 1, counts 5 down to 4, and leaves 0 at 0. Every call returns 0.
    const std::vector<Caso> casi = {
        {"acquire free, plain", 0, OpBlocca, true, 0, 1},
        {"acquire free, with notices", 0, OpBlocca, false, 0, 10000},
        {"release a notice hold", 10000, OpLibera, false, 0, 0},
        {"release a plain hold", 1, OpLibera, false, 0, 0},
        {"release a counted hold", 5, OpLibera, false, 0, 4},
        {"release a free slot", 0, OpLibera, false, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(CreaRecMultiUt(true));
        scriviRecordInfoMu(m_infoMu, 101, c.prima);
        bool cella = false;
        EXPECT_EQ(GestFileMultiUt(101, c.operazione, c.flag, cella), c.risultato);
        EXPECT_EQ(recordInfoMu(m_infoMu, 101), c.dopo);
    }
    // Closing the table after an operation leaves a debug line naming the record.
    EXPECT_TRUE(erroriDebug().contains(u"@06 Chiusura file = 101"_s));
}

// Each open of the slot table is checked with a tag that names the operation, the reads of
// the connected users and the reset with theirs; they reach the start log.
TEST_F(MultiutenteTest, EachOpenOfTheSlotTableIsCheckedWithItsTag)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    statoLogIO().StartLogOk = true;
    bool cella = false;
    for (const int operazione : {OpBlocca, OpLibera, OpAvviso, OpPresenza})
        (void)GestFileMultiUt(101, operazione, false, cella);
    QString elenco;
    ElencoUtentiCollegati(elenco);
    ASSERT_TRUE(CreaRecMultiUt(false));
    QStringList voci;
    for (const QString& riga :
         QString::fromLatin1(leggiTutto(m_dir.path() + u"/sys/L_Avvio.txt"_s)).split(u'\n')) {
        if (!riga.trimmed().isEmpty())
            voci.append(riga.trimmed().section(u" - "_s, 1, -1));
    }
    // After the function name, the four operations are tagged with nothing, 1, 2 and 3, in the
    // order OpBlocca, OpLibera, OpAvviso, OpPresenza. The listing and the reset each use their own
    // name.
    const QStringList attese = {
        u"GestFileMultiUt   >>> "_s + m_infoMu,  u"GestFileMultiUt 1  >>> "_s + m_infoMu,
        u"GestFileMultiUt 2  >>> "_s + m_infoMu, u"GestFileMultiUt 3  >>> "_s + m_infoMu,
        u"UtentiCollegati >>> "_s + m_infoMu,    u"CreaRecMultiUt >>> "_s + m_infoMu,
    };
    EXPECT_EQ(voci, attese);
}

TEST_F(MultiutenteTest, AcquiringAHeldSlotRetriesThenAsksAndGivesUp)
{
    // A plain hold, a notice hold and a counted hold all count as busy.
    const std::vector<qint32> valori = {1, 10000, 3};
    for (qint32 v : valori) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(CreaRecMultiUt(true));
        scriviRecordInfoMu(m_infoMu, 102, v);
        m_presenter.clear();
        m_attese.clear();
        m_presenter.answers = {RispostaNo};
        EXPECT_EQ(BloccaSlotMultiUt(102, true), 1);
        EXPECT_EQ(recordInfoMu(m_infoMu, 102), v);
        ASSERT_EQ(m_presenter.entries.size(), 1u);
        EXPECT_EQ(m_presenter.entries[0].text, u"Archivio occupato, riprovare"_s);
        // Six waits growing by 0.12 s each come before the question. The No answer makes the call
        // return 1 and leaves the record untouched.
        const std::vector<double> attese = {0.12, 0.24, 0.36, 0.48, 0.60, 0.72};
        ASSERT_EQ(m_attese.size(), attese.size());
        for (std::size_t i = 0; i < attese.size(); ++i)
            EXPECT_NEAR(m_attese[i], attese[i], 1e-9);
    }
}

TEST_F(MultiutenteTest, AYesToTheBusyQuestionTriesAgain)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    scriviRecordInfoMu(m_infoMu, 103, 1);
    // The other workstation lets go while the question is on screen.
    class Libera : public RecordingPresenter {
    public:
        QString file;
        // Frees record 103 while the question is on screen and answers yes, so the next try finds
        // it free.
        int ask(const QString& t, const QString& x, bool a, bool c, bool* d) override
        {
            scriviRecordInfoMu(file, 103, 0);
            RecordingPresenter::ask(t, x, a, c, d);
            return RispostaSi;
        }
    } presenter;
    presenter.file = m_infoMu;
    ScopedPresenter scoped(&presenter);
    EXPECT_EQ(BloccaSlotMultiUt(103, false), 0);
    // The retry takes it with notices, so it holds 10000, after a single question.
    EXPECT_EQ(recordInfoMu(m_infoMu, 103), 10000);
    EXPECT_EQ(presenter.entries.size(), 1u);
}

TEST_F(MultiutenteTest, Issue18_ReleasingANegativeRecordFreesItWithoutCountingDown)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // The most negative value, -5 and -1 all become 0 on release instead of being counted down.
    for (const qint32 v : {std::numeric_limits<qint32>::min(), qint32(-5), qint32(-1)}) {
        SCOPED_TRACE(v);
        scriviRecordInfoMu(m_infoMu, 101, v);
        EXPECT_EQ(LiberaSlotMultiUt(101, true, false), 0);
        EXPECT_EQ(recordInfoMu(m_infoMu, 101), 0);
        // No change notices: it was never a hold with notices.
        EXPECT_EQ(recordInfoMu(m_infoMu, 101 + 200 + 8), 0);
    }
    EXPECT_TRUE(erroriDebug().contains(u"@06 Chiusura file = 101"_s));
    // A counted value of 2 released without notices goes down by one, to 1.
    scriviRecordInfoMu(m_infoMu, 101, 2);
    EXPECT_EQ(LiberaSlotMultiUt(101, false, false), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 101), 1);
}

TEST_F(MultiutenteTest, Issue18_StationNumbersOutOfRangeNeverOverflowTheRecord)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    const QByteArray prima = leggiTutto(m_infoMu);
    // With the station number at either int extreme, or the record number at the int maximum, the
    // notice check returns 1 and writes nothing. The debug log names both extreme values as text.
    for (const int postazione :
         {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(postazione);
        impostazioni().NumPostazione = postazione;
        EXPECT_EQ(AvvisoModificaMultiUt(101), 1);
        EXPECT_EQ(AvvisoModificaMultiUt(std::numeric_limits<int>::max()), 1);
    }
    for (const int r : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_TRUE(erroriDebug().contains(u"@05 ContrMaxRecMultiUt = "_s + InteroInTestoOVuoto(r)))
            << r;
    // The table is byte-for-byte unchanged.
    EXPECT_EQ(leggiTutto(m_infoMu), prima);
}

TEST_F(MultiutenteTest, Issue18_ShortOrEmptyTableIsADamagedTableWithAMessage)
{
    // Sizes from empty up to 2808, one record short of 2812, are all treated as damaged.
    for (const qint64 dimensione : {qint64(0), qint64(4), qint64(100), qint64(2808)}) {
        SCOPED_TRACE(dimensione);
        ASSERT_TRUE(CreaRecMultiUt(true));
        // Marks record 1 so the later byte comparison would catch any rewrite of what is left.
        scriviRecordInfoMu(m_infoMu, 1, 77);
        QFile f(m_infoMu);
        ASSERT_TRUE(f.resize(dimensione));
        const QByteArray prima = leggiTutto(m_infoMu);
        m_presenter.clear();
        statoMessaggi().UltimoErrore.clear();
        // Presence is made due and forced, so AggiornaPresenzaPostazione will read the table.
        statoMultiutente().ProssimaPresenza = 0;
        statoMultiutente().ForzaPresenza = true;

        for (const int op : {int(OpBlocca), int(OpLibera), int(OpAvviso), int(OpPresenza)}) {
            SCOPED_TRACE(op);
            bool cella = true;
            try {
                (void)GestFileMultiUt(101, op, false, cella);
                ADD_FAILURE() << "no exception";
            } catch (const DamagedSlotTable& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"danneggiata"_s));
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(m_infoMu));
            }
        }
        // The presence check of the main window tells the user once and finds no duplicate.
        bool& forza = statoMultiutente().ForzaPresenza;
        // Two due presence checks both return 0, finding no duplicate, and show only one message
        // between them, pointing to "Sblocca Archivi". The table stays as it was.
        EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
        statoMultiutente().ProssimaPresenza = 0;
        EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
        ASSERT_EQ(m_presenter.texts().size(), 1);
        EXPECT_TRUE(m_presenter.texts().front().contains(u"Sblocca Archivi"_s));
        EXPECT_EQ(leggiTutto(m_infoMu), prima);

        // "Sblocca Archivi" mends it, and the next damage is told again.
        ASSERT_TRUE(CreaRecMultiUt(false));
        // Resetting rebuilds the full 2812-byte table. After it a plain hold works and the
        // reported flag is clear again.
        EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
        EXPECT_EQ(BloccaSlotMultiUt(101, true), 0);
        EXPECT_FALSE(statoMultiutente().tabellaDanneggiataSegnalata);
    }
}

TEST_F(MultiutenteTest, TheHourglassIsOffForQuestionsAndAfterEveryOperation)
{
    int profondita = 0;
    // Counts hourglass on and off calls; the count must be 0 whenever a question is asked and
    // after each call returns.
    statoMultiutente().busyCursor = [&profondita](bool on) { profondita += on ? 1 : -1; };
    class Controlla : public RecordingPresenter {
    public:
        int* profondita = nullptr;
        std::vector<int> alleDomande;
        int ask(const QString& t, const QString& x, bool a, bool c, bool* d) override
        {
            alleDomande.push_back(*profondita);
            return RecordingPresenter::ask(t, x, a, c, d);
        }
    } presenter;
    presenter.profondita = &profondita;
    ScopedPresenter scoped(&presenter);

    ASSERT_TRUE(CreaRecMultiUt(true));
    scriviRecordInfoMu(m_infoMu, 101, 1);
    // Record 101 is held: yes to the first busy question retries, and no to the second gives up
    // with 1.
    presenter.answers = {RispostaSi, RispostaNo};
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 1);
    EXPECT_EQ(profondita, 0);
    EXPECT_TRUE(BloccaArchivio(u"Scadenze"_s));
    EXPECT_EQ(profondita, 0);

    // A table cut short is a run-time I/O error, and the hourglass still goes.
    QFile f(m_infoMu);
    ASSERT_TRUE(f.resize(100));
    // A 100-byte table throws a std::runtime_error, yet the hourglass count still returns to 0.
    EXPECT_THROW(BloccaSlotMultiUt(101, true), std::runtime_error);
    EXPECT_EQ(profondita, 0);
    // Both busy questions were asked with the hourglass off.
    EXPECT_EQ(presenter.alleDomande, (std::vector<int>{0, 0}));
}

TEST_F(MultiutenteTest, ReleaseWithNoticeReachesEveryOtherStationOnce)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    ASSERT_EQ(BloccaSlotMultiUt(101, false), 0);
    ASSERT_EQ(LiberaSlotMultiUt(101, true, false), 0);
    // The notice record of station s is 101 + 200 + 4 * s: 305, 309, 313 and 317. The releasing
    // station 1 gets 0, and the other three get 3.
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(recordInfoMu(m_infoMu, 101 + 200 + 4 * s), s == 1 ? 0 : 3);
    }
    impostazioni().NumPostazione = 3;
    // Station 3 sees the notice once: the first check returns 1 and clears record 313, the second
    // returns 0.
    EXPECT_EQ(AvvisoModificaMultiUt(101), 1);
    EXPECT_EQ(AvvisoModificaMultiUt(101), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 101 + 200 + 12), 0);
}

TEST_F(MultiutenteTest, ReleaseClearsOwnNoticeWhenAsked)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    scriviRecordInfoMu(m_infoMu, 101, 1);
    // Record 305 is station 1's own notice for slot 101.
    scriviRecordInfoMu(m_infoMu, 101 + 200 + 4, 3);
    EXPECT_EQ(LiberaSlotMultiUt(101, false, true), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 101 + 200 + 4), 0);
}

TEST_F(MultiutenteTest, Issue7NoticesPastTheTableAreSkippedAndLogged)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // With 100 stations the notice records of slot 110 run up to 110 + 200 + 400 = 710. Station
    // 98's is record 702, the last. Station 99's, 706, is past the table, so it is skipped and
    // logged while the file keeps its size.
    statoMultiutente().MaxUtenti = 100;
    ASSERT_EQ(BloccaSlotMultiUt(110, false), 0);
    ASSERT_EQ(LiberaSlotMultiUt(110, true, false), 0);
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
    EXPECT_EQ(recordInfoMu(m_infoMu, 110 + 200 + 4 * 98), 3);  // record 702
    EXPECT_TRUE(erroriDebug().contains(u"@05 ContrMaxRecMultiUt = 706"_s));
}

TEST_F(MultiutenteTest, RecordsPastTheTableAreRefused)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    bool cella = false;
    // Record 703 is one past the last index, 702: the operation returns 1, leaves a debug line and
    // shows nothing.
    EXPECT_EQ(GestFileMultiUt(703, OpBlocca, true, cella), 1);
    EXPECT_TRUE(ContrMaxRecMultiUt(703));
    EXPECT_FALSE(ContrMaxRecMultiUt(702));
    EXPECT_TRUE(erroriDebug().contains(u"@05 ContrMaxRecMultiUt = 703"_s));
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(MultiutenteTest, TablesCopiedWithOtherCaseAreFound)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // The table is found under an upper-case name; the hold is written there and no lower-case
    // file is made.
    ASSERT_TRUE(QFile::rename(m_infoMu, m_dir.path() + u"/srv/INFOMU.DAT"_s));
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 0);
    EXPECT_EQ(recordInfoMu(m_dir.path() + u"/srv/INFOMU.DAT"_s, 101), 1);
    EXPECT_FALSE(QFileInfo::exists(m_infoMu));
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(MultiutenteTest, SingleUserAndForcedStopNeverTouchTheFile)
{
    // Outside multi-user mode the slot calls return 0 without a file. Under a forced stop they
    // return 1. Neither case creates the table.
    impostazioni().MultiutenteOk = false;
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 0);
    EXPECT_EQ(AvvisoModificaMultiUt(101), 0);
    impostazioni().MultiutenteOk = true;
    statoAvvio().ChiusuraForzataOk = true;
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 1);
    EXPECT_EQ(LiberaSlotMultiUt(101, true, true), 1);
    EXPECT_FALSE(QFileInfo::exists(m_infoMu));
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(MultiutenteTest, UnreachableTableAsksAboutTheNetwork)
{
    struct Caso {
        int rispostaRete;
        bool chiusura;
    };
    // With the table missing, the first retry question carries the count (1). After No comes the
    // network question: yes sets ChiusuraForzataOk, and no leaves it false.
    for (const Caso& c : {Caso{RispostaSi, true}, Caso{RispostaNo, false}}) {
        SCOPED_TRACE(c.rispostaRete);
        // Resets startup state so the forced stop from the first case doesn't carry into the
        // second.
        statoAvvio() = {};
        m_presenter.clear();
        m_presenter.answers = {RispostaNo, c.rispostaRete};
        EXPECT_EQ(BloccaSlotMultiUt(101, true), 1);
        ASSERT_EQ(m_presenter.entries.size(), 2u);
        EXPECT_EQ(m_presenter.entries[0].text, u"Rete non disponibile, riprovare (1)"_s);
        EXPECT_EQ(m_presenter.entries[1].text,
                  u"La rete potrebbe essere non attiva. Vuoi uscire dal programma"_s);
        EXPECT_EQ(statoAvvio().ChiusuraForzataOk, c.chiusura);
    }
    EXPECT_FALSE(QFileInfo::exists(m_infoMu));
}

TEST_F(MultiutenteTest, PresenceIsClaimedThenCheckedAgainstTheToken)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    std::vector<qint32> token = {111, 222};
    // Tokens are handed out in order: 111 for the first claim, 222 for the second.
    statoMultiutente().newToken = [&token] {
        const qint32 t = token.front();
        token.erase(token.begin());
        return t;
    };
    statoMultiutente().now = [] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)); };
    bool& forza = statoMultiutente().ForzaPresenza;
    // The first call claims record 1 with token 111 and clears the force flag.
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
    EXPECT_FALSE(forza);
    EXPECT_EQ(recordInfoMu(m_infoMu, 1), 111);
    // The first check does not move the next one: it runs again at once.
    EXPECT_EQ(statoMultiutente().ProssimaPresenza, 0);
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
    // The next check is set 30 s after 10:00, in milliseconds since midnight: (10 * 3600 + 30) *
    // 1000 = 36030000.
    EXPECT_EQ(statoMultiutente().ProssimaPresenza, (10 * 3600 + 30) * 1000);
    // Not due yet.
    scriviRecordInfoMu(m_infoMu, 1, 999);
    // The record no longer matches the token, but the check isn't due yet, so the result is 0.
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
    // Another workstation started with the same number.
    statoMultiutente().ProssimaPresenza = 0;
    // Once due, a record holding another token means a duplicate station: the result is 1 and the
    // record is left as found.
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 1);
    EXPECT_EQ(recordInfoMu(m_infoMu, 1), 999);
    // A cleared record is claimed again with a new token.
    statoMultiutente().ProssimaPresenza = 0;
    scriviRecordInfoMu(m_infoMu, 1, 0);
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 1), 222);
}

TEST_F(MultiutenteTest, PresenceCheckNearMidnightStaysDue)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    statoMultiutente().ForzaPresenza = false;
    statoMultiutente().TokenPresenza = 5;
    scriviRecordInfoMu(m_infoMu, 1, 5);
    // 23:59:45 plus 30 s would pass midnight, so the next check stays at 0, due at once, and the
    // changed record is caught by the very next call.
    statoMultiutente().now = [] { return QDateTime(QDate(2024, 5, 6), QTime(23, 59, 45)); };
    bool& forza = statoMultiutente().ForzaPresenza;
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 0);
    EXPECT_EQ(statoMultiutente().ProssimaPresenza, 0);
    scriviRecordInfoMu(m_infoMu, 1, 6);
    EXPECT_EQ(AggiornaPresenzaPostazione(forza), 1);
}

TEST_F(MultiutenteTest, ConnectedUsersAreListedAndOwnPresenceCleared)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // Nonzero records 1 to MaxUtenti (4) are listed, joined by two spaces, a dash and a space.
    scriviRecordInfoMu(m_infoMu, 1, 10);
    scriviRecordInfoMu(m_infoMu, 3, 30);
    scriviRecordInfoMu(m_infoMu, 5, 50);  // past MaxUtenti
    QString elenco;
    ElencoUtentiCollegati(elenco);
    EXPECT_EQ(elenco, u"1  - 3"_s);
    // Clearing this station's presence zeroes record 1, so only station 3 is left.
    LiberaPresenzaPostazione();
    ElencoUtentiCollegati(elenco);
    EXPECT_EQ(elenco, u"3"_s);
    impostazioni().MultiutenteOk = false;
    ElencoUtentiCollegati(elenco);
    EXPECT_TRUE(elenco.isEmpty());
}

TEST_F(MultiutenteTest, DayStateComesFromTheTableDate)
{
    statoMultiutente().now = [] { return QDateTime::currentDateTime(); };
    // With no table the day check is false and the state is set to 2.
    EXPECT_FALSE(PrimoAvvioGiornoOk());
    EXPECT_EQ(statoMultiutente().StatoGiornoSlot, 2);

    ASSERT_TRUE(CreaRecMultiUt(true));
    QFile f(m_infoMu);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The table is dated yesterday, so the main station sees this as the first start of the day.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    f.close();
    statoMultiutente().StatoGiornoSlot = 0;
    EXPECT_TRUE(PrimoAvvioGiornoOk());
    // The same dated table gives false for a station that isn't the main one.
    impostazioni().PostazionePrincipaleOk = false;
    EXPECT_FALSE(PrimoAvvioGiornoOk());
}

// Builds one 200-byte named-lock record as the tests expect it: a state byte (1 held, 0 free), a
// station byte, then the station name and the lock name, each in a 98-byte text slot.
QByteArray recordBlocco(int stato, int postazione, const QString& nomePostazione,
                        const QString& nome)
{
    platform::LeWriter w;
    w.u8(std::uint8_t(stato));
    w.u8(std::uint8_t(postazione));
    w.textSlot(nomePostazione, 98);
    w.textSlot(nome, 98);
    return w.take();
}

TEST_F(MultiutenteTest, NamedLockRecordsAreLaidOutInPlace)
{
    // The name is trimmed and upper-cased before it is stored.
    ASSERT_TRUE(BloccaArchivio(u"  Prima Nota Contabile "_s));
    QByteArray atteso = recordBlocco(1, 1, u"Cassa"_s, u"PRIMA NOTA CONTABILE"_s);
    EXPECT_EQ(leggiTutto(m_infoMuCf), atteso);
    ASSERT_EQ(atteso.size(), 200);

    impostazioni().NumPostazione = 2;
    impostazioni().NomePostazione = u"Ufficio"_s;
    ASSERT_TRUE(BloccaArchivio(u"Scadenze"_s));
    // Scadenze was appended as a second record. Releasing from station 2 rewrites the first record
    // in place, with state 0 and station 2's number and name.
    SbloccaArchivio(u"prima nota contabile"_s);
    atteso = recordBlocco(0, 2, u"Ufficio"_s, u"PRIMA NOTA CONTABILE"_s) +
             recordBlocco(1, 2, u"Ufficio"_s, u"SCADENZE"_s);
    EXPECT_EQ(leggiTutto(m_infoMuCf), atteso);
}

TEST_F(MultiutenteTest, ANamedLockIsBusyForEveryStationThisOneIncluded)
{
    ASSERT_TRUE(BloccaArchivio(u"PRIMA NOTA"_s));
    // A second take by the same station fails, names that station as holder, and isn't flagged as
    // a network error.
    EXPECT_FALSE(BloccaArchivio(u"Prima Nota"_s));
    EXPECT_EQ(statoMultiutente().OccupanteBlocco, u"1 - Cassa"_s);
    EXPECT_FALSE(statoMultiutente().ErroreReteBlocco);
    SbloccaArchivio(u"PRIMA NOTA"_s);
    EXPECT_TRUE(BloccaArchivio(u"PRIMA NOTA"_s));
    // Taking again after release reuses the free record, so the file stays one record long.
    EXPECT_EQ(leggiTutto(m_infoMuCf).size(), 200);
}

TEST_F(MultiutenteTest, NamedLockNamesAreReducedAndCut)
{
    const QString lungo = QString(120, u'x');
    struct Caso {
        QString nome;
        QString salvato;
    };
    // A name with a drive or a leading slash keeps only its last part. A backslash path without a
    // drive is stored whole. Every name is upper-cased, and a 120-character name is cut to 98.
    const std::vector<Caso> casi = {
        {u"C:\\Archivi\\Gsca01.dat"_s, u"GSCA01.DAT"_s},
        {u"/srv/dati/M0300001.24"_s, u"M0300001.24"_s},
        {u"Archivi\\Scadenze"_s, u"ARCHIVI\\SCADENZE"_s},
        {lungo, QString(98, u'X')},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        QFile::remove(m_infoMuCf);
        ASSERT_TRUE(BloccaArchivio(c.nome));
        const QByteArray b = leggiTutto(m_infoMuCf);
        platform::LeReader rd(QByteArrayView(b).sliced(101));
        EXPECT_EQ(rd.textSlot(98), c.salvato);
        // Issue 7: a name cut to fit its record still finds it, so it stays busy.
        EXPECT_FALSE(BloccaArchivio(c.nome));
        EXPECT_EQ(leggiTutto(m_infoMuCf).size(), 200);
    }
}

TEST_F(MultiutenteTest, ReleasingAnUnknownNameAppendsAFreeRecord)
{
    // Releasing a name not in the file still appends a record for it, marked free.
    SbloccaArchivio(u"Listini"_s);
    EXPECT_EQ(leggiTutto(m_infoMuCf), recordBlocco(0, 1, u"Cassa"_s, u"LISTINI"_s));
}

TEST_F(MultiutenteTest, Issue7NamedLocksAnswerFalseWhenNotTakenInMultiUserMode)
{
    struct Caso {
        const char* nome;
        bool multi;
        bool chiusura;
        int postazione;
        QString chiave;
        bool blocca;
    };
    // Single user gives true; forced stop, station 0 and a blank name give false. GestFileMultiCf
    // with 0 returns true in each case, and no lock file is created.
    const std::vector<Caso> casi = {
        {"single user", false, false, 1, u"A"_s, true},
        {"forced stop", true, true, 1, u"A"_s, false},
        {"no station number", true, false, 0, u"A"_s, false},
        {"empty name", true, false, 1, u"  "_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        impostazioni().MultiutenteOk = c.multi;
        impostazioni().NumPostazione = c.postazione;
        statoAvvio().ChiusuraForzataOk = c.chiusura;
        EXPECT_EQ(BloccaArchivio(c.chiave), c.blocca);
        EXPECT_TRUE(GestFileMultiCf(c.chiave, 0));
        EXPECT_FALSE(QFileInfo::exists(m_infoMuCf));
    }
    statoAvvio().ChiusuraForzataOk = true;
    impostazioni().MultiutenteOk = true;
    impostazioni().NumPostazione = 1;
    // Under a forced stop, waiting for a lock returns false without asking anything.
    EXPECT_FALSE(AttendiBloccoArchivioTitolo(u"Prima Nota Contabile"_s, u"Prima Nota"_s));
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(MultiutenteTest, UnreachableLockFileFailsWithTheNetworkFlag)
{
    cartelle().CartellaServer = m_dir.path() + u"/assente/"_s;
    // The server folder is missing; the retry question and the exit question are both answered no.
    m_presenter.answers = {RispostaNo, RispostaNo};
    EXPECT_FALSE(BloccaArchivio(u"Scadenze"_s));
    EXPECT_TRUE(statoMultiutente().ErroreReteBlocco);
    ASSERT_EQ(m_presenter.entries.size(), 2u);
    EXPECT_EQ(m_presenter.entries[0].text, u"Rete non disponibile, riprovare"_s);
    EXPECT_FALSE(statoAvvio().ChiusuraForzataOk);
    // Seven tries with growing waits, then the create, then the question.
    const std::vector<double> attese = {0.12, 0.24, 0.36, 0.48, 0.60, 0.72};
    ASSERT_EQ(m_attese.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i)
        EXPECT_NEAR(m_attese[i], attese[i], 1e-9);
}

TEST_F(MultiutenteTest, WaitingForABusyLockAsksWithTheHolder)
{
    // Station 1 takes the lock. The test then acts as station 2, retries once with yes and gives
    // up with no.
    ASSERT_TRUE(BloccaArchivio(u"Prima Nota Contabile"_s));
    impostazioni().NumPostazione = 2;
    m_presenter.answers = {RispostaSi, RispostaNo};
    EXPECT_FALSE(AttendiBloccoArchivioTitolo(u"Prima Nota Contabile"_s, u"Prima Nota"_s));
    ASSERT_EQ(m_presenter.entries.size(), 2u);
    EXPECT_EQ(m_presenter.entries[0].text,
              u"L'Archivio Prima Nota risulta occupato dalla postazione N° 1 - Cassa. Riprovare"_s);
    m_presenter.clear();
    // Without a title the question uses a generic wording.
    EXPECT_FALSE(AttendiBloccoArchivio(u"Prima Nota Contabile"_s, QString()));
    EXPECT_TRUE(m_presenter.entries[0].text.startsWith(u"L'Archivio risulta occupato"_s));
    impostazioni().MultiutenteOk = false;
    // In single-user mode the wait succeeds without checking the holder.
    EXPECT_TRUE(AttendiBloccoArchivio(u"Prima Nota Contabile"_s, QString()));
}

TEST_F(MultiutenteTest, ClearingNamedLocksLeavesOnlyInizio)
{
    ASSERT_TRUE(BloccaArchivio(u"Scadenze"_s));
    ASSERT_TRUE(BloccaArchivio(u"Estratti Conto"_s));
    // Clearing leaves a single record, INIZIO held by this station, so the earlier names are free
    // again.
    AzzeraBlocchiNominati();
    EXPECT_EQ(leggiTutto(m_infoMuCf), recordBlocco(1, 1, u"Cassa"_s, u"INIZIO"_s));
    EXPECT_TRUE(BloccaArchivio(u"Scadenze"_s));
}

TEST_F(MultiutenteTest, Issue46_ASlotWhoseHolderWasKilledIsTakenOverAtOnce)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // The child takes record 102 and is killed while holding it; SIGKILL can't be caught, so the
    // return of 2 is not reached.
    const testsupport::ChildOutcome ucciso = testsupport::runInChild([](QByteArray&) {
        if (BloccaSlotMultiUt(102, true) != 0)
            return 1;
        std::raise(SIGKILL);
        return 2;
    });
    ASSERT_EQ(ucciso.signal, SIGKILL);
    // The dead holder's 1 is still in the table.
    EXPECT_EQ(recordInfoMu(m_infoMu, 102), 1);

    // The table keeps its bytes; the next one to ask gets the slot, with no question.
    EXPECT_EQ(BloccaSlotMultiUt(102, false), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 102), 10000);
    EXPECT_TRUE(m_presenter.entries.empty());
    EXPECT_TRUE(erroriDebug().contains(u"@06 Chiusura file = 102"_s))
        << erroriDebug().toStdString();
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);

    // Now held by a live process: busy for it too, and free again once released.
    m_presenter.answers = {RispostaNo};
    // Now held by this live process, a second request is refused after one question answered no.
    EXPECT_EQ(BloccaSlotMultiUt(102, true), 1);
    EXPECT_EQ(LiberaSlotMultiUt(102, false, false), 0);
    EXPECT_EQ(recordInfoMu(m_infoMu, 102), 0);
    EXPECT_EQ(BloccaSlotMultiUt(102, true), 0);
    EXPECT_EQ(LiberaSlotMultiUt(102, false, false), 0);
}

TEST_F(MultiutenteTest, Issue46_ASlotHeldByALiveWorkstationStaysBusyUntilItEnds)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    // Another process takes record 101 and stays alive until kill; while it lives, this one is
    // refused after one question.
    auto altro =
        std::make_unique<testsupport::HeldChild>([] { return BloccaSlotMultiUt(101, true) == 0; });
    ASSERT_TRUE(altro->ready());
    m_presenter.answers = {RispostaNo};
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 1);
    EXPECT_EQ(recordInfoMu(m_infoMu, 101), 1);
    ASSERT_EQ(m_presenter.entries.size(), 1u);

    altro->kill();
    m_presenter.clear();
    EXPECT_EQ(BloccaSlotMultiUt(101, true), 0);
    EXPECT_TRUE(m_presenter.entries.empty());
    EXPECT_EQ(LiberaSlotMultiUt(101, false, false), 0);
}

// Issue 69: a named lock whose holder died stayed busy for every station until "Sblocca
// Archivi". The next one to ask takes it over at once; the lock file keeps its layout.
TEST_F(MultiutenteTest, Issue69_ANamedLockWhoseHolderWasKilledIsTakenOverAtOnce)
{
    // Pairs of the name asked for and the name the record stores; the path keeps only its last
    // part.
    const std::vector<std::pair<QString, QString>> nomi = {
        {u"Scadenze"_s, u"SCADENZE"_s},
        {u"Estratti Conto"_s, u"ESTRATTI CONTO"_s},
        {u"Listini Personalizzati"_s, u"LISTINI PERSONALIZZATI"_s},
        {u"Prima Nota Contabile"_s, u"PRIMA NOTA CONTABILE"_s},
        {u"C:\\Dati\\PrimaNota\\M04000CS004.24"_s, u"M04000CS004.24"_s},
    };
    QByteArray atteso;
    for (const auto& [nome, salvato] : nomi) {
        SCOPED_TRACE(nome.toStdString());
        const testsupport::ChildOutcome ucciso = testsupport::runInChild([&nome](QByteArray&) {
            if (!BloccaArchivio(nome))
                return 1;
            std::raise(SIGKILL);
            return 2;
        });
        ASSERT_EQ(ucciso.signal, SIGKILL);
        // Each dead holder's record stays in the file, appended after the earlier ones.
        atteso += recordBlocco(1, 1, u"Cassa"_s, salvato);
        EXPECT_EQ(leggiTutto(m_infoMuCf), atteso);

        m_attese.clear();
        // The wait takes the lock over with no question and no recorded wait, and the file keeps
        // its bytes.
        EXPECT_TRUE(AttendiBloccoArchivio(nome, QString()));
        EXPECT_TRUE(m_presenter.entries.empty());
        EXPECT_TRUE(m_attese.empty());
        EXPECT_EQ(leggiTutto(m_infoMuCf), atteso);

        // Now held by a live process: busy for it too, free again once released.
        EXPECT_FALSE(BloccaArchivio(nome));
        SbloccaArchivio(nome);
        EXPECT_TRUE(BloccaArchivio(nome));
    }
    // Taking a lock over leaves a debug line naming the lock it closed.
    EXPECT_TRUE(erroriDebug().contains(u"@06 Chiusura blocco SCADENZE"_s))
        << erroriDebug().toStdString();
}

TEST_F(MultiutenteTest, Issue69_ANamedLockHeldByALiveWorkstationStaysBusyUntilItEnds)
{
    auto altro =
        std::make_unique<testsupport::HeldChild>([] { return BloccaArchivio(u"Scadenze"_s); });
    ASSERT_TRUE(altro->ready());
    EXPECT_FALSE(BloccaArchivio(u"Scadenze"_s));
    // The live process is station 1 too, so the holder reads 1 - Cassa.
    EXPECT_EQ(statoMultiutente().OccupanteBlocco, u"1 - Cassa"_s);

    altro->kill();
    EXPECT_TRUE(BloccaArchivio(u"Scadenze"_s));
    EXPECT_TRUE(m_presenter.entries.empty());
    SbloccaArchivio(u"Scadenze"_s);
    // After release the record stays in the file, marked free.
    EXPECT_EQ(leggiTutto(m_infoMuCf), recordBlocco(0, 1, u"Cassa"_s, u"SCADENZE"_s));
}

// Issue 69: a holder killed after writing its record and before making the lock file beside
// it left the slot or name taken with nothing to tell it had died. A taker killed at every
// step of taking one leaves it free or taken over by the next one to ask, at once.
TEST_F(MultiutenteTest, Issue69_ATakerKilledAtAnyStepLeavesTheSlotOrNameToTheNextWithinASecond)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    struct Caso {
        const char* nome;
        std::function<bool()> prendi;
        std::function<void()> libera;
    };
    // Each case pairs a take with its matching release: a plain slot hold, a hold with notices,
    // and a named lock.
    const std::vector<Caso> casi = {
        {"slot, simple hold", [] { return BloccaSlotMultiUt(103, true) == 0; },
         [] { ASSERT_EQ(LiberaSlotMultiUt(103, false, false), 0); }},
        {"slot, hold with notices", [] { return BloccaSlotMultiUt(104, false) == 0; },
         [] { ASSERT_EQ(LiberaSlotMultiUt(104, true, false), 0); }},
        {"named lock", [] { return BloccaArchivio(u"Scadenze"_s); },
         [] { SbloccaArchivio(u"Scadenze"_s); }},
    };
    for (const Caso& caso : casi) {
        // Taking a free one, and taking over one whose holder has died.
        for (const bool daUnMorto : {false, true}) {
            bool completato = false;
            // Each pass kills the taker at file call number passo. The loop ends after the first
            // pass in which the child completes the take and exits, and ASSERT_LT caps it at 19
            // passes.
            for (int passo = 1; !completato; ++passo) {
                SCOPED_TRACE(std::string(caso.nome) + (daUnMorto ? ", taken over" : ", free") +
                             ", killed at file call " + std::to_string(passo));
                ASSERT_LT(passo, 20);
                if (daUnMorto) {
                    const testsupport::ChildOutcome morto =
                        testsupport::runInChild([&](QByteArray&) { return caso.prendi() ? 0 : 1; });
                    ASSERT_TRUE(morto.exited && morto.exitCode == 0);
                }
                const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray&) {
                    platform::injectFileFault(passo, platform::FileFault::Kill);
                    if (!caso.prendi())
                        return 1;
                    // Taken whole: the process ends holding it, as a kill after the last step.
                    return 0;
                });
                // The child either died from the injected kill or completed the take and exited
                // with 0, still holding it.
                ASSERT_TRUE(esito.signal == SIGKILL || (esito.exited && esito.exitCode == 0))
                    << esito.exitCode;
                completato = esito.exited;

                m_presenter.clear();
                m_presenter.answers = {RispostaNo};
                QElapsedTimer tempo;
                tempo.start();
                // Whatever step the taker reached, this process gets the slot or name within a
                // second and without a question, then releases it for the next pass.
                EXPECT_TRUE(caso.prendi());
                EXPECT_LT(tempo.elapsed(), 1000);
                EXPECT_TRUE(m_presenter.entries.empty());
                caso.libera();
            }
        }
    }
    // No pass changed the table size.
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
}

// Runs only inside the second process started by the tests below.
TEST(MultiutenteFiglio, Processo)
{
    // The parent sets the root folder; without it, as in a normal run, the test is skipped.
    const QString radice = qEnvironmentVariable("VVO_MU_FIGLIO");
    if (radice.isEmpty())
        GTEST_SKIP() << "second workstation of the two-process tests";
    // Acts as station 2 on the parent's folders, sleeping 1 ms for each wait.
    preparaAmbiente(radice, 2);
    statoMultiutente().wait = [](double) { QThread::msleep(1); };
    const QString modo = qEnvironmentVariable("VVO_MU_MODO");
    auto marca = [&radice](const QString& nome) {
        QFile f(radice + u"/"_s + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    auto attendiFile = [&radice](const QString& nome) {
        QDeadlineTimer limite(60000);
        while (!QFileInfo::exists(radice + u"/"_s + nome) && !limite.hasExpired())
            QThread::msleep(5);
        return QFileInfo::exists(radice + u"/"_s + nome);
    };
    // In tieni mode it holds slot 101 with notices and a named lock, signals pronto and waits for
    // libera. It then releases both, the slot with notice, and signals fatto.
    if (modo == u"tieni"_s) {
        ASSERT_EQ(BloccaSlotMultiUt(101, false), 0);
        ASSERT_TRUE(BloccaArchivio(u"Prima Nota Contabile"_s));
        marca(u"pronto"_s);
        ASSERT_TRUE(attendiFile(u"libera"_s));
        SbloccaArchivio(u"Prima Nota Contabile"_s);
        ASSERT_EQ(LiberaSlotMultiUt(101, true, false), 0);
        marca(u"fatto"_s);
    } else if (modo == u"conta"_s) {
        statoMessaggi().RispostaAutomaticaOk = true;
        const QString contatore = radice + u"/contatore.txt"_s;
        for (int i = 0; i < 200; ++i) {
            while (BloccaSlotMultiUt(102, true) != 0) {
            }
            QFile f(contatore);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Read, truncate and rewrite gives a correct count only if no other process does the
            // same at the same time.
            const int n = f.readAll().toInt();
            f.resize(0);
            f.write(QByteArray::number(n + 1));
            f.close();
            ASSERT_EQ(LiberaSlotMultiUt(102, false, false), 0);
        }
    }
}

class DueProcessiTest : public MultiutenteTest {
protected:
    // Starts this same test binary, filtered to the child test, passing the folder and mode in the
    // environment and forwarding its output.
    void avviaFiglio(QProcess& p, const QString& modo)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"VVO_MU_FIGLIO"_s, m_dir.path());
        env.insert(u"VVO_MU_MODO"_s, modo);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=MultiutenteFiglio.Processo"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    // Polls every 5 ms for a marker file, for at most 60 s.
    bool attendiFile(const QString& nome)
    {
        QDeadlineTimer limite(60000);
        while (!QFileInfo::exists(m_dir.path() + u"/"_s + nome) && !limite.hasExpired())
            QThread::msleep(5);
        return QFileInfo::exists(m_dir.path() + u"/"_s + nome);
    }
};

TEST_F(DueProcessiTest, TheSecondStationCannotTakeWhatTheFirstHolds)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
    QProcess figlio;
    avviaFiglio(figlio, u"tieni"_s);
    ASSERT_TRUE(attendiFile(u"pronto"_s));

    m_presenter.answers = {RispostaNo};
    // While station 2 holds, station 1 is refused the slot after one no. It is refused the named
    // lock with holder 2 - Cassa, and it sees no notice yet.
    EXPECT_EQ(BloccaSlotMultiUt(101, false), 1);
    EXPECT_FALSE(BloccaArchivio(u"Prima Nota Contabile"_s));
    EXPECT_EQ(statoMultiutente().OccupanteBlocco, u"2 - Cassa"_s);
    EXPECT_EQ(AvvisoModificaMultiUt(101), 0);

    QFile libera(m_dir.path() + u"/libera"_s);
    ASSERT_TRUE(libera.open(QIODevice::WriteOnly));
    libera.close();
    ASSERT_TRUE(figlio.waitForFinished(60000));
    EXPECT_EQ(figlio.exitCode(), 0);
    ASSERT_TRUE(QFileInfo::exists(m_dir.path() + u"/fatto"_s));

    // Station 2 released with notice, so station 1 sees it once and then takes both.
    EXPECT_EQ(AvvisoModificaMultiUt(101), 1);
    EXPECT_EQ(AvvisoModificaMultiUt(101), 0);
    EXPECT_EQ(BloccaSlotMultiUt(101, false), 0);
    EXPECT_TRUE(BloccaArchivio(u"Prima Nota Contabile"_s));
    EXPECT_EQ(QFileInfo(m_infoMu).size(), 2812);
}

TEST_F(DueProcessiTest, Issue7TwoStationsNeverHoldOneSlotTogether)
{
    ASSERT_TRUE(CreaRecMultiUt(true));
    statoMessaggi().RispostaAutomaticaOk = true;
    statoMultiutente().wait = [](double) { QThread::msleep(1); };
    QProcess figlio;
    avviaFiglio(figlio, u"conta"_s);
    const QString contatore = m_dir.path() + u"/contatore.txt"_s;
    // Both processes add 200 under slot 102; a final count of 400 means no increment was lost to
    // overlapping holds.
    for (int i = 0; i < 200; ++i) {
        while (BloccaSlotMultiUt(102, true) != 0) {
        }
        QFile f(contatore);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const int n = f.readAll().toInt();
        f.resize(0);
        f.write(QByteArray::number(n + 1));
        f.close();
        ASSERT_EQ(LiberaSlotMultiUt(102, false, false), 0);
    }
    ASSERT_TRUE(figlio.waitForFinished(120000));
    EXPECT_EQ(figlio.exitCode(), 0);
    EXPECT_EQ(leggiTutto(contatore), QByteArray("400"));
    // Every plain hold was released, so the record ends at 0.
    EXPECT_EQ(recordInfoMu(m_infoMu, 102), 0);
}

}  // namespace
