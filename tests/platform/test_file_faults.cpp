/*
 * Drives the file layer's fault injector. injectFileFault(n) makes the n-th counted file call
 * fail, optionally for a run of calls; fileFaultHappened tells whether it fired, and
 * fileCallsCounted gives the count. The tests walk each write function one step at a time, proving
 * that a failure at any step leaves the old bytes and no temporary file. They also show locks
 * failing when their turn comes.
 */
#include "platform/append_file.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray leggi(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Resetting to 0 after each test keeps a leftover fault from hitting the next test's calls.
    void TearDown() override { platform::injectFileFault(0); }
    QString path(const QString& nome) const { return m_dir.path() + u'/' + nome; }
    QTemporaryDir m_dir;
};

TEST_F(FileFaults, EachStepOfEveryCallFailsInTurnAndLeavesTheOldBytes)
{
    const struct {
        const char* nome;
        std::function<platform::Result(const QString&)> scrivi;
        QByteArray atteso;
    } casi[] = {
        {"whole", [](const QString& p) { return platform::writeWholeFile(p, "nuovo"); }, "nuovo"},
        {"private", [](const QString& p) { return platform::writePrivateFile(p, "nuovo"); },
         "nuovo"},
        {"append",
         [](const QString& p) {
             return platform::appendBytes(p, "+aggiunta", platform::AppendSync::Yes);
         },
         "vecchio+aggiunta"},
        {"patches",
         [](const QString& p) {
             return platform::writePatches(p, {{2, "CC"}, {20, "in fondo"}});
         },
         QByteArray("veCChio") + QByteArray(13, '\0') + "in fondo"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        int passi = 0;
        // Step n makes the n-th counted call fail. The loop climbs until a call completes with no
        // fault fired, and then checks the new bytes. The cap of 10 stops a runaway loop.
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            ASSERT_LT(passo, 10);
            const QString file = path(QString::fromLatin1(c.nome));
            ASSERT_TRUE(platform::writeWholeFile(file, "vecchio").ok);
            platform::injectFileFault(passo);
            const platform::Result r = c.scrivi(file);
            const bool guasto = platform::fileFaultHappened();
            platform::injectFileFault(0);
            if (!guasto) {
                ASSERT_TRUE(r.ok) << r.message.toStdString();
                EXPECT_EQ(leggi(file), c.atteso);
                break;
            }
            ++passi;
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.message.isEmpty());
            // writePatches may already have placed bytes inside the old 7-byte length, such as
            // "CC" at offset 2. Its extension out to offset 28 must not remain.
            if (QByteArrayView(c.nome) != "patches") {
                EXPECT_EQ(leggi(file), QByteArray("vecchio"));
            } else {
                // Bytes inside the old end may land; nothing past it stays.
                EXPECT_EQ(leggi(file).size(), 7);
            }
            // No temporary file is left behind.
            for (const QString& n : QDir(m_dir.path()).entryList(QDir::Files))
                EXPECT_TRUE(
                    QStringList({u"whole"_s, u"private"_s, u"append"_s, u"patches"_s}).contains(n))
                    << n.toStdString();
        }
        // Each call must have at least two faulted steps, because its write and its sync are each
        // counted.
        EXPECT_GE(passi, 2) << "every call counts its write and its sync";
    }
}

TEST_F(FileFaults, ALockFailsWhenItsTurnComesAndNothingElseChanges)
{
    // The fault hits call 2. a's tryLock is call 1 and succeeds, b's is call 2 and fails, and b's
    // retry is call 3 and succeeds.
    platform::injectFileFault(2);
    platform::FileLock a(path(u"a.lck"_s));
    platform::FileLock b(path(u"b.lck"_s));
    EXPECT_EQ(a.tryLock(0), platform::FileLock::Outcome::Taken);
    EXPECT_EQ(b.tryLock(0), platform::FileLock::Outcome::Failed);
    EXPECT_FALSE(b.errorString().isEmpty());
    EXPECT_EQ(platform::fileCallsCounted(), 2);
    EXPECT_EQ(b.tryLock(0), platform::FileLock::Outcome::Taken);
    platform::injectFileFault(0);
    EXPECT_FALSE(platform::fileFaultHappened());
}

TEST_F(FileFaults, ARunOfCallsFailsOneAfterTheOtherAndThenTheLayerWorks)
{
    // The first try is call 1. The fault starts at call 2 and lasts three calls, so tries two to
    // four fail and the fifth takes the lock again.
    platform::injectFileFault(2, platform::FileFault::Fail, 3);
    platform::FileLock lock(path(u"a.lck"_s));
    const platform::FileLock::Outcome attesi[] = {
        platform::FileLock::Outcome::Taken, platform::FileLock::Outcome::Failed,
        platform::FileLock::Outcome::Failed, platform::FileLock::Outcome::Failed,
        platform::FileLock::Outcome::Taken};
    for (const platform::FileLock::Outcome atteso : attesi) {
        SCOPED_TRACE(platform::fileCallsCounted());
        EXPECT_EQ(lock.tryLock(0), atteso);
        lock.unlock();
    }
    EXPECT_TRUE(platform::fileFaultHappened());
    platform::injectFileFault(0);
}

}  // namespace
