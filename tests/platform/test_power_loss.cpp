// The power-loss recorder: the disks it gives are those a cut can leave, no more and no less.

#include "platform/append_file.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;
using namespace platform;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Gives each test a fresh temporary folder. A test writes its starting files, then starts a
// PowerLoss on the folder, and calls stop before it asks for cuts and disks.
class PowerLossTest : public ::testing::Test {
protected:
    // Stops the test at once if the folder could not be made, since every path below lives in it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }

    /// Every content the file has in some disk of some cut (the missing file as "-").
    std::set<QByteArray> contents(const PowerLoss& p, const QString& name) const
    {
        std::set<QByteArray> out;
        // Looked up in cleaned form, the same form the tests below use when they read d.files
        // directly.
        const QString path = QDir::cleanPath(file(name));
        // Visits every cut point and every disk possible at it; the set merges disks that give the
        // file the same bytes.
        for (const int cut : p.cutPoints(10, 7))
            for (const PowerLoss::Disk& d : p.disksAt(cut, 8, 7)) {
                auto it = d.files.find(path);
                // The marker keeps a missing file apart from an empty one, which the rename test
                // expects separately as "".
                out.insert(it == d.files.end() ? QByteArray("-") : it->second);
            }
        return out;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PowerLossTest, AWholeFileSaveLeavesTheOldOrTheNewFile)
{
    writeBytes(file(u"a.dat"_s), "vecchio");
    PowerLoss p({dir.path()});
    ASSERT_TRUE(writeWholeFile(file(u"a.dat"_s), QByteArray(2000, 'n')).ok);
    p.stop();
    // Exactly two contents: no cut leaves a mix of old and new bytes, or an empty file.
    EXPECT_EQ(contents(p, u"a.dat"_s), (std::set<QByteArray>{"vecchio", QByteArray(2000, 'n')}));
}

TEST_F(PowerLossTest, AnUnsyncedWriteIsKeptLostOrTornAtA512ByteBoundary)
{
    writeBytes(file(u"a.dat"_s), "abc");
    PowerLoss p({dir.path()});
    ASSERT_TRUE(appendBytes(file(u"a.dat"_s), QByteArray(1100, 'x')).ok);
    p.stop();
    const std::set<QByteArray> c = contents(p, u"a.dat"_s);
    EXPECT_TRUE(c.count("abc"));
    EXPECT_TRUE(c.count("abc" + QByteArray(1100, 'x')));
    // Torn where the file's 512-byte blocks end: after 509 and 1021 of the new bytes.
    EXPECT_TRUE(c.count("abc" + QByteArray(509, 'x')));
    EXPECT_TRUE(c.count("abc" + QByteArray(1021, 'x')));
    // Four in all: untouched, whole, and the two tears where 3 + 509 = 512 and 3 + 1021 = 1024 end
    // the file's blocks; no tear falls anywhere else.
    EXPECT_EQ(c.size(), 4u);
}

TEST_F(PowerLossTest, ASyncedAppendIsOnTheDiskFromItsSyncOn)
{
    PowerLoss p({dir.path()});
    ASSERT_TRUE(appendBytes(file(u"a.dat"_s), "riga\r\n", AppendSync::Yes).ok);
    // Marks the point in the record just after the synced append returned.
    p.note(u"fatto"_s);
    p.stop();
    const QString path = QDir::cleanPath(file(u"a.dat"_s));
    int dopo = 0;
    for (const int cut : p.cutPoints(0, 1)) {
        // Only cuts after the note count; from there on every disk must hold the line.
        if (!p.notesBefore(cut).contains(u"fatto"_s))
            continue;
        for (const PowerLoss::Disk& d : p.disksAt(cut, 4, 1)) {
            ++dopo;
            ASSERT_TRUE(d.files.count(path)) << d.description.toStdString();
            EXPECT_EQ(d.files.at(path), QByteArray("riga\r\n")) << d.description.toStdString();
        }
    }
    // Ensures at least one disk was checked, so the loop cannot pass by checking nothing.
    EXPECT_GT(dopo, 0);
}

TEST_F(PowerLossTest, ARenameNotFollowedByItsFoldersSyncMayBeUndone)
{
    writeBytes(file(u"a.dat"_s), "vecchio");
    PowerLoss p({dir.path()});
    {
        SyncBatch batch;
        ASSERT_TRUE(writeWholeFile(file(u"a.dat"_s), "nuovo").ok);
        // Before the flush: the name may be old or new, the new bytes there or not.
        p.note(u"scritto"_s);
        ASSERT_TRUE(batch.flush().ok);
    }
    p.stop();
    const std::set<QByteArray> c = contents(p, u"a.dat"_s);
    EXPECT_TRUE(c.count("vecchio"));
    EXPECT_TRUE(c.count("nuovo"));
    // The new name kept while its bytes were not: what a save inside a batch risks.
    EXPECT_TRUE(c.count(""));
}

TEST_F(PowerLossTest, ALaterWriteLostTakesItsBytesBackToTheDisksNotToAnEarlierWrites)
{
    writeBytes(file(u"a.dat"_s), "0000");
    PowerLoss p({dir.path()});
    {
        SyncBatch batch;
        ASSERT_TRUE(writePatches(file(u"a.dat"_s), {{0, "11"}}).ok);
        ASSERT_TRUE(writePatches(file(u"a.dat"_s), {{0, "22"}}).ok);
        p.note(u"entrambe"_s);
    }
    p.stop();
    const QString path = QDir::cleanPath(file(u"a.dat"_s));
    std::set<QByteArray> c;
    for (const int cut : p.cutPoints(6, 3))
        if (p.notesBefore(cut).contains(u"entrambe"_s))
            for (const PowerLoss::Disk& d : p.disksAt(cut, 8, 3))
                c.insert(d.files.at(path));
    // Trace: "0000" patched with "11" at offset 0 gives "1100", and then "22" gives "2200". A disk
    // at these cuts shows both writes or neither, never the first alone.
    EXPECT_EQ(c, (std::set<QByteArray>{"0000", "2200"}));
    // A cut before the note, between the two writes, can still show the first write alone.
    EXPECT_TRUE(contents(p, u"a.dat"_s).count("1100")) << "a cut between the two writes";
}

TEST_F(PowerLossTest, WritesMadePastTheFileLayerAreFoundOnDisk)
{
    writeBytes(file(u"a.dat"_s), "abcdef");
    PowerLoss p({dir.path()});
    {
        QFile f(file(u"a.dat"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(2);
        // Written straight through QFile, past the platform's file functions, yet the recorder
        // must see it: "abcdef" with "XY" at offset 2 becomes "abXYef".
        f.write("XY");
    }
    QFile::remove(file(u"b.dat"_s));
    writeBytes(file(u"c.dat"_s), "nuovo");
    // The sync comes after recording began, so cuts before it still give a.dat's old bytes.
    ASSERT_TRUE(syncNow(file(u"a.dat"_s)));
    p.stop();
    EXPECT_EQ(contents(p, u"a.dat"_s), (std::set<QByteArray>{"abcdef", "abXYef"}));
    // c.dat is new and never synced, so some disks lack it and others hold it whole.
    EXPECT_TRUE(contents(p, u"c.dat"_s).count("-"));
    EXPECT_TRUE(contents(p, u"c.dat"_s).count("nuovo"));
}

TEST_F(PowerLossTest, ADiskIsPutInPlaceWithItsFilesAlone)
{
    writeBytes(file(u"a.dat"_s), "vecchio");
    writeBytes(file(u"x.lck"_s), "blocco");
    PowerLoss p({dir.path()});
    ASSERT_TRUE(writeWholeFile(file(u"b.dat"_s), "nuovo").ok);
    p.stop();
    // These arguments yield a single disk, which the test restores and then checks against the
    // files present when recording began.
    const std::vector<PowerLoss::Disk> dischi = p.disksAt(0, 0, 1);
    ASSERT_EQ(dischi.size(), 1u);
    p.restore(dischi.front());
    // b.dat was made after recording began, so putting the disk back removes it, while the earlier
    // files keep their bytes.
    EXPECT_FALSE(QFile::exists(file(u"b.dat"_s)));
    EXPECT_EQ(readBytes(file(u"a.dat"_s)), QByteArray("vecchio"));
    EXPECT_EQ(readBytes(file(u"x.lck"_s)), QByteArray("blocco"));
}
