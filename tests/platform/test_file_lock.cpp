/*
 * Tests FileLock, a lock held through a lock file. tryLock returns Taken, Busy or Failed, and
 * while the lock is taken the file holds the holder tag; unlock or destruction removes it. A
 * second FileLock on the same path is refused in this process and in a child. Lock files left by
 * dead holders, or written in another format, are taken at once.
 */
#include "platform/file_lock.h"
#include "support/child_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString lockPath() const { return m_dir.filePath(u"SLD00001.24.lck"_s); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(FileLockTest, LockFileExistsWhileHeldAndNamesItsHolder)
{
    {
        FileLock lock(lockPath());
        // The second argument is the holder tag, read back below as the whole content of the lock
        // file.
        ASSERT_EQ(lock.tryLock(0, "3"), FileLock::Outcome::Taken);
        EXPECT_TRUE(lock.isLocked());
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("3"));
    }
    // Leaving the scope destroys the lock, and that removes the file.
    EXPECT_FALSE(QFile::exists(lockPath()));
}

TEST_F(FileLockTest, SecondHolderIsRefusedInThisProcessAndInAnother)
{
    FileLock first(lockPath());
    ASSERT_EQ(first.tryLock(0, "1"), FileLock::Outcome::Taken);
    FileLock second(lockPath());
    // Even within one process, a second FileLock on the same path gets Busy, and holder() reports
    // the tag the first lock wrote.
    EXPECT_EQ(second.tryLock(0), FileLock::Outcome::Busy);
    EXPECT_EQ(second.holder(), QByteArray("1"));

    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
        FileLock other(lockPath());
        // The child allows its attempt a wait, still gets Busy while the parent holds the lock,
        // and passes the holder tag back through report.
        const FileLock::Outcome o = other.tryLock(100);
        report = other.holder();
        return o == FileLock::Outcome::Busy ? 0 : 1;
    });
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("1"));

    first.unlock();
    EXPECT_EQ(second.tryLock(0), FileLock::Outcome::Taken);
}

// An empty lock file left by a killed process made every later append wait until it was
// old enough to count as stale.
TEST_F(FileLockTest, Issue18_DeadHoldersLockIsTakenAtOnce)
{
    struct Case {
        const char* name;
        bool killedHolder;
        QByteArray leftOver;
    };
    const std::vector<Case> cases = {
        {"holder killed while holding", true, {}},
        {"empty file of a holder killed before writing", false, ""},
        {"file in another lock format", false, "12345\nprogramma\nhost\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.killedHolder) {
            testsupport::HeldChild holder([&] {
                // Static, so the lock object outlives the lambda and stays held until the child is
                // killed.
                static FileLock lock(lockPath());
                return lock.tryLock(0, "2") == FileLock::Outcome::Taken;
            });
            ASSERT_TRUE(holder.ready());
            FileLock meanwhile(lockPath());
            EXPECT_EQ(meanwhile.tryLock(0), FileLock::Outcome::Busy);
            // Killing the holder leaves the lock file in place, as checked below, yet a new
            // tryLock with no wait must still take it.
            holder.kill();
        } else {
            QFile f(lockPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.leftOver);
        }
        ASSERT_TRUE(QFile::exists(lockPath()));
        FileLock lock(lockPath());
        EXPECT_EQ(lock.tryLock(0), FileLock::Outcome::Taken);
        lock.unlock();
        // Unlocking removes even a lock file that was left over.
        EXPECT_FALSE(QFile::exists(lockPath()));
    }
}

TEST_F(FileLockTest, LockFileThatCannotBeCreatedIsAFailure)
{
    FileLock lock(m_dir.filePath(u"manca/SLD00001.24.lck"_s));
    // A missing directory means the lock file cannot be made, so the outcome is Failed, not Busy,
    // and comes with an error text.
    EXPECT_EQ(lock.tryLock(0), FileLock::Outcome::Failed);
    EXPECT_FALSE(lock.errorString().isEmpty());
    EXPECT_FALSE(lock.isLocked());
}
