/*
 * Tests for the two journal counters as they live in memory and in the counter file: loading with
 * fallbacks, saving, handing out the next number, and how single-user and multi-user modes differ.
 * The counter file holds two CRLF-ended decimal lines. The first is the next number that
 * ProssimoNumProgr(true) hands out, and the second is the next one for ProssimoNumProgr(false). In
 * multi-user mode the expectations follow the shared file, which is worked on under the lock file
 * NumPrgPN.lck in the parameters folder; that lock file must be gone once each call returns. In
 * single-user mode every number taken is written at once.
 */
#include "cashbook/installa.h"
#include "cassa_fixture.h"
#include "platform/file_lock.h"
#include "shell/dati_sistema.h"
#include "support/child_process.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// Exposes both counters by reference so a test can preset them (to 7 or 0) and then see whether a
// load overwrote them; counter1 is the file's first line and counter2 its second.
class ProgressiviTest : public cassatest::CassaTest {
protected:
    int& counter1() { return base::statoRoutineVarie().NumProgrPN; }
    int& counter2() { return statoProgressivi().NumProgrPN2; }
};

}  // namespace

TEST_F(ProgressiviTest, LoadingReadsBothCountersWithTheirFallbacks)
{
    // A case gives the file's bytes and the counters a forced load must produce.
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file
        int first;
        int second;
    };
    // Fallbacks traced: no file, or a first line that is not a number, gives 1000 for both
    // counters. A second line that is zero or absent copies the first, so "1500\r\n0\r\n" gives
    // 1500 and 1500. Spaces around the numbers and LF-only line ends are accepted.
    const std::vector<Case> cases = {
        {"missing file", {}, 1000, 1000},
        {"both lines", "1500\r\n2500\r\n", 1500, 2500},
        {"second is zero", "1500\r\n0\r\n", 1500, 1500},
        {"second missing", "1500\r\n", 1500, 1500},
        {"LF only and blanks", " 1700 \n 1800\n", 1700, 1800},
        {"first not a number", "abc\r\n2500\r\n", 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PercorsoNumProgr());
        if (!c.bytes.isEmpty())
            writeBytes(PercorsoNumProgr(), c.bytes);
        // Preset to a value no case expects, so a load that left a counter alone would fail
        // instead of passing by chance.
        counter1() = counter2() = 7;
        LoadNumProgrPNota(true);
        EXPECT_EQ(counter1(), c.first);
        EXPECT_EQ(counter2(), c.second);
    }
}

TEST_F(ProgressiviTest, UnforcedLoadAndSaveWorkOnlyInMultiUserMode)
{
    writeBytes(PercorsoNumProgr(), "1500\r\n2500\r\n");
    counter1() = counter2() = 7;
    // In single-user mode an unforced load and save do nothing: the counter keeps 7 and the file
    // keeps its bytes.
    LoadNumProgrPNota(false);
    SaveNumProgrPNota(false);
    EXPECT_EQ(counter1(), 7);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1500\r\n2500\r\n"));

    // With multi-user on, the same unforced calls read the file and then write counter2's new
    // value back.
    base::impostazioni().MultiutenteOk = true;
    LoadNumProgrPNota(false);
    EXPECT_EQ(counter1(), 1500);
    counter2() = 2600;
    SaveNumProgrPNota(false);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1500\r\n2600\r\n"));
}

TEST_F(ProgressiviTest, Issue8_EveryNumberIsSavedAtOnceInSingleUserMode)
{
    // No counter file exists here, so the forced load starts both counters at 1000. Each number
    // taken is saved at once as the next one to give: 1000 then 1001 leave "1002\r\n1001\r\n".
    LoadNumProgrPNota(true);
    EXPECT_EQ(ProssimoNumProgr(true), 1000);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1001\r\n1000\r\n"));
    EXPECT_EQ(ProssimoNumProgr(false), 1000);
    EXPECT_EQ(ProssimoNumProgr(true), 1001);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1002\r\n1001\r\n"));

    // A restart after a crash goes on from the saved numbers.
    counter1() = counter2() = 0;
    // Both counters were zeroed in memory, so 1002 can only come from the file.
    LoadNumProgrPNota(true);
    EXPECT_EQ(ProssimoNumProgr(true), 1002);
    EXPECT_FALSE(QFile::exists(base::cartelle().CartellaParametri + u"NumPrgPN.lck"_s));
}

TEST_F(ProgressiviTest, Issue8_MultiUserNumbersFollowTheSharedFile)
{
    base::impostazioni().MultiutenteOk = true;
    LoadNumProgrPNota(true);
    EXPECT_EQ(ProssimoNumProgr(true), 1000);
    // Another workstation took numbers meanwhile.
    writeBytes(PercorsoNumProgr(), "2000\r\n3000\r\n");
    // The shared file is read before each number, so the other workstation's 2000 and 3000 win
    // over the 1001 and 1000 held in memory.
    EXPECT_EQ(ProssimoNumProgr(true), 2000);
    EXPECT_EQ(ProssimoNumProgr(false), 3000);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("2001\r\n3001\r\n"));

    // A shared file that cannot be read keeps the numbers in memory rather than 1000.
    writeBytes(PercorsoNumProgr(), "rotto\r\n");
    // Memory held 2001 and 3001 from the last save, so the first line goes on from 2001 and the
    // second line is rewritten unchanged.
    EXPECT_EQ(ProssimoNumProgr(true), 2001);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("2002\r\n3001\r\n"));
}

TEST_F(ProgressiviTest, Issue18_MultiUserSaveAtExitNeverTakesTheSharedCountersBack)
{
    base::impostazioni().MultiutenteOk = true;
    LoadNumProgrPNota(true);
    EXPECT_EQ(ProssimoNumProgr(true), 1000);
    // Another workstation went further on the first counter after our last number.
    writeBytes(PercorsoNumProgr(), "2000\r\n900\r\n");
    // Each counter is saved as the larger of the file and memory: the file's 2000 stays, while
    // memory's 1000 replaces the file's 900.
    SaveNumProgrPNota(true);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("2000\r\n1000\r\n"));
    EXPECT_FALSE(QFile::exists(base::cartelle().CartellaParametri + u"NumPrgPN.lck"_s));
}

// "Aggiorna il numero di prima nota" could not lower the counters in multi-user mode (the save
// kept the shared file's larger values): the number typed is what both counters hold.
TEST_F(ProgressiviTest, Issue89_TheExplicitCommandSetsTheCountersExactlyInMultiUserMode)
{
    base::impostazioni().MultiutenteOk = true;
    cashbook::installa();
    writeBytes(PercorsoNumProgr(), "2000\r\n1500\r\n");
    LoadNumProgrPNota(false);
    // Even though the shared file holds larger values, both lines become exactly 120.
    shell::AggiornaNumeroPrimaNota(u"120"_s);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("120\r\n120\r\n"));
    // Later saves follow the shared file again.
    writeBytes(PercorsoNumProgr(), "300\r\n300\r\n");
    // The file's 300 beats memory's 120 again, so the save keeps the file's values.
    SaveNumProgrPNota(true);
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("300\r\n300\r\n"));
}

// A counter file holding the largest integer overflowed the next number.
TEST_F(ProgressiviTest, CounterAtTheLargestIntegerStaysThereInsteadOfOverflowing)
{
    // The same sequence must hold in both modes.
    for (const bool multiutente : {false, true}) {
        SCOPED_TRACE(multiutente);
        base::impostazioni().MultiutenteOk = multiutente;
        writeBytes(PercorsoNumProgr(), "2147483647\r\n2147483646\r\n");
        LoadNumProgrPNota(true);
        // The counter stops at the largest int: it hands out 2147483647 and the file keeps
        // 2147483647 instead of wrapping to a negative next value.
        EXPECT_EQ(ProssimoNumProgr(true), 2147483647);
        // The second counter starts one below the maximum: it gives 2147483646 and then stays at
        // 2147483647.
        EXPECT_EQ(ProssimoNumProgr(false), 2147483646);
        EXPECT_EQ(ProssimoNumProgr(false), 2147483647);
        EXPECT_EQ(ProssimoNumProgr(true), 2147483647);
        EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("2147483647\r\n2147483647\r\n"));
    }
}

TEST_F(ProgressiviTest, BlankTextsGetTheNextNumber)
{
    LoadNumProgrPNota(true);
    struct Case {
        QString in;
        QString out;
    };
    // Empty or blank text takes the next number as text (1000, then 1001). Any other text comes
    // back unchanged and uses no number, so counter1 ends at 1002.
    for (const Case& c : std::vector<Case>{
             {QString(), u"1000"_s}, {u"  "_s, u"1001"_s}, {u"77"_s, u"77"_s}, {u"x"_s, u"x"_s}}) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(AssegnaNumProgr(c.in, true), c.out);
    }
    EXPECT_EQ(counter1(), 1002);
}

TEST_F(ProgressiviTest, Issue18_CounterLockHeldElsewhereAsksAndCancelKeepsTheFile)
{
    base::impostazioni().MultiutenteOk = true;
    // A wait of zero makes a held lock ask its question at once instead of retrying first.
    statoProgressivi().lockWaitMs = 0;
    writeBytes(PercorsoNumProgr(), "1500\r\n2500\r\n");
    LoadNumProgrPNota(true);
    const QString lockPath = base::cartelle().CartellaParametri + u"NumPrgPN.lck"_s;
    {
        testsupport::HeldChild other([&] {
            // The lock is not deleted in the child, so it stays taken, under workstation "5", for
            // as long as the child runs.
            auto* lock = new platform::FileLock(lockPath);
            return lock->tryLock(0, "5") == platform::FileLock::Outcome::Taken;
        });
        ASSERT_TRUE(other.ready());
        // The answer 2 takes the cancel path; the two texts that follow are the busy question and
        // the warning that the number was not saved.
        m_rec.answers = {2};
        // The number comes from memory; the shared file is neither read nor written.
        EXPECT_EQ(ProssimoNumProgr(true), 1500);
        EXPECT_EQ(
            m_rec.texts(),
            (QStringList{
                u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° 5. Riprovare"_s,
                u"Attenzione: Numero progressivo non salvato nel file "_s + PercorsoNumProgr()}));
        EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1500\r\n2500\r\n"));
    }
    // The holder was killed: its lock file is taken over at once, without a question.
    ASSERT_TRUE(QFile::exists(lockPath));
    // This point is reached only after the child has ended, so the lock file left on disk is
    // stale.
    m_rec.clear();
    (void)ProssimoNumProgr(true);
    EXPECT_TRUE(m_rec.texts().isEmpty());
    // After the takeover the number 1500 comes from the file, and the file advances to 1501; the
    // second line is untouched.
    EXPECT_EQ(readBytes(PercorsoNumProgr()), QByteArray("1501\r\n2500\r\n"));
    EXPECT_FALSE(QFile::exists(lockPath));
}

TEST_F(ProgressiviTest, TheCounterFileRoundTripsByteForByte)
{
    // The minimum int on the first line must also come back byte for byte, so a load followed by a
    // save keeps negative values as written.
    for (const QByteArray& bytes :
         {QByteArray("1500\r\n2500\r\n"), QByteArray("-2147483648\r\n2147483647\r\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        writeBytes(PercorsoNumProgr(), bytes);
        LoadNumProgrPNota(true);
        SaveNumProgrPNota(true);
        EXPECT_EQ(readBytes(PercorsoNumProgr()), bytes);
    }
}
