/*
 * Checks that the platform file writers hold back their disk syncs while a SyncBatch lives on the
 * calling thread, then sync each touched file and folder once, at a flush or at the batch's end.
 * fileSyncsMade() keeps counting across tests, so each test reads it first and compares
 * differences. Some tests record every disk operation with PowerLoss to check the order of the
 * syncs. One test runs in a child process so that failing writes there leave this process's files
 * writable.
 */
#include "platform/append_file.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// Each test gets a fresh temporary folder. TearDown passes 0 to injectFileFault so that a fault
// armed by one test never reaches the next.
class SyncBatchTest : public ::testing::Test {
protected:
    void TearDown() override { injectFileFault(0); }
    QTemporaryDir dir;
};

/// Every writer of the layer once, with a new file so the folder changes too.
void writeEachKind(const QString& folder)
{
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failed write.
    ASSERT_TRUE(writeWholeFile(folder + u"/intero.dat"_s, "intero").ok);
    ASSERT_TRUE(writePrivateFile(folder + u"/privato.dat"_s, "privato").ok);
    ASSERT_TRUE(copyWholeFile(folder + u"/intero.dat"_s, folder + u"/copia.dat"_s).ok);
    ASSERT_TRUE(appendBytes(folder + u"/accodato.dat"_s, "riga\r\n", AppendSync::Yes).ok);
    // A patch at offset 5 of a new file leaves bytes 3 and 4 as zeros, which the first test reads
    // back as "abc\0\0z".
    ASSERT_TRUE(writePatches(folder + u"/patch.dat"_s, {{0, "abc"}, {5, "z"}}).ok);
    // A folder sync requested inside a batch is held back like the file syncs.
    syncFolderOf(folder + u"/intero.dat"_s);
}

}  // namespace

TEST_F(SyncBatchTest, WritesInsideABatchWaitForOneFlush)
{
    const int before = fileSyncsMade();
    {
        SyncBatch batch;
        writeEachKind(dir.path());
        // Five writers ran, and still no sync was made while the batch lives.
        EXPECT_EQ(fileSyncsMade(), before) << "a write synced inside the batch";
        EXPECT_TRUE(syncBatchPending());
        // The bytes are there for readers at once.
        EXPECT_EQ(readBytes(dir.filePath(u"copia.dat"_s)), QByteArray("intero"));
        EXPECT_EQ(readBytes(dir.filePath(u"patch.dat"_s)), QByteArray("abc\0\0z", 6));
        const Result r = batch.flush();
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(syncBatchPending());
        // Five files and their folder, each synced once.
        EXPECT_EQ(fileSyncsMade() - before, 6);
        // A second flush finds nothing pending, so the count must stay at 6.
        EXPECT_TRUE(batch.flush().ok);
        EXPECT_EQ(fileSyncsMade() - before, 6) << "a flush with nothing written synced";
    }
    // The batch's destructor has ended it, so this thread no longer has one active.
    EXPECT_FALSE(syncBatchActive());
    EXPECT_EQ(readBytes(dir.filePath(u"accodato.dat"_s)), QByteArray("riga\r\n"));
    // Exactly the five written files exist, so no helper file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(SyncBatchTest, OutsideABatchEveryWriteSyncsAsBefore)
{
    EXPECT_FALSE(syncBatchActive());
    const int before = fileSyncsMade();
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"a.dat"_s), "a").ok);
    // Without a batch the write syncs at once, 2 in all: the file, then its folder.
    EXPECT_EQ(fileSyncsMade() - before, 2);  // the file, then its folder
    EXPECT_FALSE(syncBatchPending());
    // deferFileSync reports false when this thread has no batch.
    EXPECT_FALSE(deferFileSync(dir.filePath(u"a.dat"_s)));
}

TEST_F(SyncBatchTest, NestedBatchesSyncOnlyAtTheOutermost)
{
    const int before = fileSyncsMade();
    SyncBatch outer;
    {
        SyncBatch inner;
        ASSERT_TRUE(writeWholeFile(dir.filePath(u"a.dat"_s), "a").ok);
        // A flush of the inner batch while the outer one lives syncs nothing and keeps the list
        // pending.
        EXPECT_TRUE(inner.flush().ok);
        EXPECT_TRUE(syncBatchPending());
    }
    // The inner batch's end is no flush either.
    EXPECT_TRUE(syncBatchPending());
    EXPECT_EQ(fileSyncsMade(), before);
    ASSERT_TRUE(appendBytes(dir.filePath(u"a.dat"_s), "b", AppendSync::Yes).ok);
    EXPECT_TRUE(outer.flush().ok);
    EXPECT_FALSE(syncBatchPending());
    // The append to the same a.dat adds no second sync for that file.
    EXPECT_EQ(fileSyncsMade() - before, 2);  // a.dat once, its folder once
}

TEST_F(SyncBatchTest, TheEndOfABatchFlushesWhatItsFlushDidNotCover)
{
    const int before = fileSyncsMade();
    {
        SyncBatch batch;
        ASSERT_TRUE(writeWholeFile(dir.filePath(u"a.dat"_s), "a").ok);
        EXPECT_TRUE(batch.flush().ok);
        ASSERT_TRUE(writeWholeFile(dir.filePath(u"b.dat"_s), "b").ok);
    }
    EXPECT_FALSE(syncBatchPending());
    // 4 is a.dat and the folder at the explicit flush, then b.dat and the folder again when the
    // destructor flushes.
    EXPECT_EQ(fileSyncsMade() - before, 4);
}

TEST_F(SyncBatchTest, ManyFilesAreSyncedWithOneCallPerFileSystem)
{
    const int before = fileSyncsMade();
    SyncBatch batch;
    // All 200 files are new in one folder; the single counted sync at the flush shows they share
    // one call for their file system.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(writeWholeFile(dir.filePath(u"doc%1.txt"_s.arg(i)), "x").ok);
    // A mark written and removed inside the batch needs nothing at the flush.
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"marca"_s), "m").ok);
    ASSERT_TRUE(QFile::remove(dir.filePath(u"marca"_s)));
    // The folder sync of the removed mark is held back too and needs nothing more at the flush.
    syncFolderOf(dir.filePath(u"marca"_s));
    const Result r = batch.flush();
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(fileSyncsMade() - before, 1);
}

TEST_F(SyncBatchTest, AFileRemovedAfterItsWriteIsNoFailure)
{
    SyncBatch batch;
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"marca"_s), "m").ok);
    ASSERT_TRUE(QFile::remove(dir.filePath(u"marca"_s)));
    // A file removed before the flush is passed over, not reported as a failure.
    EXPECT_TRUE(batch.flush().ok);
}

TEST_F(SyncBatchTest, AFailedFlushIsReportedWithItsReasonAndPlace)
{
    SyncBatch batch;
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"a.dat"_s), "a").ok);
    // The fault is armed after the write and before the flush, so only the flush's sync fails.
    injectFileFault(1);
    const Result r = batch.flush();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(fileFaultHappened());
    EXPECT_FALSE(r.message.isEmpty());
    // The failure's location is the folder being synced.
    EXPECT_EQ(QDir(r.location), QDir(dir.path()));
    // The failure was reported once; the batch starts over empty.
    EXPECT_FALSE(syncBatchPending());
    // The failed list was dropped, so a second flush has nothing to sync and succeeds.
    EXPECT_TRUE(batch.flush().ok);
}

TEST_F(SyncBatchTest, AFullDiskInsideABatchStillFailsAtOnceAndKeepsTheOldFiles)
{
    const QString whole = dir.filePath(u"M0300001.24"_s);
    const QString appended = dir.filePath(u"S0300001.24"_s);
    // Both files start with 300 old bytes, which the failed writes must leave untouched.
    writeBytes(whole, QByteArray(300, 'v'));
    writeBytes(appended, QByteArray(300, 'a'));
    // The child sends back the whole-write failure message in report, exits 1 if any of the three
    // writes succeeded, 2 if the final flush failed, and 0 otherwise.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            SyncBatch batch;
            const Result w = writeWholeFile(whole, QByteArray(5000, 'n'));
            const Result a = appendBytes(appended, QByteArray(5000, 'n'), AppendSync::Yes);
            // The patch lands past the end of the failed append, at offset 6000.
            const Result p = writePatches(appended, {{6000, "x"}});
            report = w.message.toUtf8();
            if (w.ok || a.ok || p.ok)
                return 1;
            return batch.flush().ok ? 0 : 2;
        },
        4096);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    // The failed whole write came with a message.
    EXPECT_FALSE(out.report.isEmpty());
    EXPECT_EQ(readBytes(whole), QByteArray(300, 'v'));
    EXPECT_EQ(readBytes(appended), QByteArray(300, 'a'));
    // Only the two original files remain, so no partial or temporary file was left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SyncBatchTest, AnotherThreadKeepsSyncingItsOwnWrites)
{
    SyncBatch batch;
    bool active = true;
    bool pending = true;
    bool ok = false;
    // The batch belongs to this thread: the other thread sees none active and syncs its own write,
    // leaving nothing pending on either side.
    std::thread other([&] {
        active = syncBatchActive();
        ok = writeWholeFile(dir.filePath(u"altro.dat"_s), "x").ok;
        pending = syncBatchPending();
    });
    other.join();
    EXPECT_FALSE(active);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(syncBatchPending());
}

// Issue 79: a flush synced its files in the order of a hash, so a save's later bytes (a
// document's mirror copy) could reach the disk before its earlier ones (the main copy).
TEST_F(SyncBatchTest, Issue79_AFlushSyncsTheFilesInTheOrderTheyWereFirstWritten)
{
    // The names are out of alphabetical order, so the check can tell first-write order from sorted
    // or hashed order.
    const QStringList nomi = {u"c.dat"_s, u"a.dat"_s, u"e.dat"_s, u"b.dat"_s, u"d.dat"_s};
    for (const QString& n : nomi)
        writeBytes(dir.filePath(n), "x");
    PowerLoss corrente({dir.path()});
    {
        SyncBatch batch;
        for (const QString& n : nomi)
            ASSERT_TRUE(writePatches(dir.filePath(n), {{0, "y"}}).ok);
        // A second write to a.dat must not move it from its first place.
        ASSERT_TRUE(writePatches(dir.filePath(u"a.dat"_s), {{1, "z"}}).ok);
        ASSERT_TRUE(batch.flush().ok);
    }
    corrente.stop();
    QStringList sincronizzati;
    for (int k = 0; k < corrente.operations(); ++k) {
        const QString d = corrente.describe(k);
        // Entries containing " sync /" are file syncs; the text after the last '/' is the file's
        // name.
        if (d.contains(u" sync /"_s))
            sincronizzati << d.section(u'/', -1);
    }
    EXPECT_EQ(sincronizzati, nomi);
}

// Issue 79: a new file whose name was synced after the bytes of another file that refers to
// it (a document marked with its PDF) could be missing after a power cut, the mark not.
TEST_F(SyncBatchTest, Issue79_AFlushSyncsNewFilesAndTheirNamesBeforeTheBytesWrittenOverOthers)
{
    writeBytes(dir.filePath(u"testata.dat"_s), "0");
    PowerLoss corrente({dir.path()});
    {
        SyncBatch batch;
        ASSERT_TRUE(writePatches(dir.filePath(u"testata.dat"_s), {{0, "1"}}).ok);
        // The new PDF is written between two patches of a file that already existed.
        ASSERT_TRUE(writeWholeFile(dir.filePath(u"documento.pdf"_s), "pdf").ok);
        ASSERT_TRUE(writePatches(dir.filePath(u"testata.dat"_s), {{0, "2"}}).ok);
        ASSERT_TRUE(batch.flush().ok);
    }
    corrente.stop();
    QStringList ordine;
    for (int k = 0; k < corrente.operations(); ++k) {
        const QString d = corrente.describe(k);
        if (d.contains(u" sync /"_s))
            ordine << d.section(u'/', -1);
        else if (d.contains(u" sync folder "_s))
            ordine << u"cartella"_s;
    }
    // The new file and then its folder are synced before the existing file, even though the
    // existing file was written first.
    EXPECT_EQ(ordine, (QStringList{u"documento.pdf"_s, u"cartella"_s, u"testata.dat"_s}));
}
