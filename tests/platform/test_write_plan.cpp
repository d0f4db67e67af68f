// Writes planned first and made later: nothing reaches the files until the planner makes it,
// and the planner's own reads see what it planned.

#include "platform/append_file.h"
#include "platform/file_lock.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "platform/write_plan.h"
#include "support/file_bytes.h"
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace platform;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class WritePlanTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(WritePlanTest, PlannedWritesReachNoFileAndAreReadBackThroughThePlan)
{
    writeBytes(file(u"preso.dat"_s), "0123456789");
    writeBytes(file(u"libero.dat"_s), "abc");
    WritePlan piano([&](const QString& p) { return p.endsWith(u"preso.dat"_s); });
    ASSERT_TRUE(appendBytes(file(u"preso.dat"_s), "AB", AppendSync::Yes).ok);
    ASSERT_TRUE(writePatches(file(u"preso.dat"_s), {{2, "xy"}, {11, "C"}}).ok);
    ASSERT_TRUE(appendBytes(file(u"libero.dat"_s), "d").ok);
    // The file it does not take is written at once; the other is as it was.
    EXPECT_EQ(readBytes(file(u"libero.dat"_s)), QByteArray("abcd"));
    EXPECT_EQ(readBytes(file(u"preso.dat"_s)), QByteArray("0123456789"));
    EXPECT_EQ(plannedSize(file(u"preso.dat"_s)), 12);
    EXPECT_EQ(plannedRead(file(u"preso.dat"_s), 0, 100), QByteArray("01xy456789AC"));
    PlannedFile f(file(u"preso.dat"_s));
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.size(), 12);
    EXPECT_EQ(f.read(9, 2), QByteArray("9A"));
    ASSERT_EQ(piano.writes().size(), 3u);
    EXPECT_EQ(piano.writes()[0].offset, 10);
    EXPECT_TRUE(piano.writes()[0].append);
    piano.rollback(1);
    EXPECT_EQ(plannedRead(file(u"preso.dat"_s), 0, 100), QByteArray("0123456789AB"));
}

TEST_F(WritePlanTest,
       AMissingFileWrittenWholeIsPlannedAsCreatedAndAWriteThatCouldNotBeMadeFailsAtOnce)
{
    WritePlan piano([](const QString&) { return true; });
    ASSERT_TRUE(writeWholeFile(file(u"nuovo.dat"_s), "311\r\n").ok);
    EXPECT_FALSE(QFile::exists(file(u"nuovo.dat"_s)));
    EXPECT_EQ(plannedSize(file(u"nuovo.dat"_s)), 5);
    ASSERT_TRUE(appendBytes(file(u"nuovo.dat"_s), "riga\r\n").ok);
    EXPECT_EQ(plannedRead(file(u"nuovo.dat"_s), 0, 100), QByteArray("311\r\nriga\r\n"));
    ASSERT_EQ(piano.writes().size(), 2u);
    EXPECT_TRUE(piano.writes()[0].create);
    // A file already planned is not rewritten whole behind the writes waiting for it.
    EXPECT_FALSE(writeWholeFile(file(u"nuovo.dat"_s), "altro").ok);
    // A folder where the file should be: the write fails now, as it would have.
    ASSERT_TRUE(QDir().mkpath(file(u"cartella.dat"_s)));
    EXPECT_FALSE(appendBytes(file(u"cartella.dat"_s), "x").ok);
    EXPECT_FALSE(writePatches(file(u"cartella.dat"_s), {{0, "x"}}).ok);
    EXPECT_EQ(piano.writes().size(), 2u);
}

TEST_F(WritePlanTest, WhatThePlanReadOfTheDiskIsCheckedAgainLater)
{
    writeBytes(file(u"a.dat"_s), "abcdef");
    WritePlan piano([](const QString&) { return true; });
    EXPECT_EQ(plannedRead(file(u"a.dat"_s), 1, 2), QByteArray("bc"));
    const auto tutti = [](const QString&) { return true; };
    EXPECT_TRUE(piano.unchanged(tutti));
    // Another writer changed bytes the plan had read.
    {
        QFile f(file(u"a.dat"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(2);
        f.write("Z");
    }
    EXPECT_FALSE(piano.unchanged(tutti));
    EXPECT_TRUE(piano.unchanged([](const QString&) { return false; }));
}

// Issue 79: an append under a mark leaves, whatever a power cut keeps, the file as it was or
// with the whole append once the mark is settled, and the whole append once it returned.
TEST_F(WritePlanTest, Issue79_AnAppendUnderAMarkIsWholeOrAbsentAfterAPowerCut)
{
    const QByteArray vecchio(400, 'v');
    const QByteArray nuovo(900, 'n');
    writeBytes(file(u"f.dat"_s), vecchio);
    PowerLoss corrente({dir.path()});
    ASSERT_TRUE(appendWithMark(file(u"f.dat"_s), nuovo, file(u"f.dat.acc"_s)).ok);
    corrente.note(u"fatto"_s);
    corrente.stop();
    EXPECT_FALSE(QFile::exists(file(u"f.dat.acc"_s)));
    const int dischi =
        testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            if (!settleAppend(file(u"f.dat.acc"_s)).ok || QFile::exists(file(u"f.dat.acc"_s)))
                return u"mark not settled"_s;
            const QByteArray ora = readBytes(file(u"f.dat"_s));
            if (ora != vecchio + nuovo && (ora != vecchio || d.notes.contains(u"fatto"_s)))
                return u"file of "_s + QString::number(ora.size()) + u" bytes"_s;
            return QString();
        });
    EXPECT_GT(dischi, 5);
}

TEST_F(WritePlanTest, SettlingAMarkTakesOutAWholeAppendButLeavesBytesThatFollowIt)
{
    const QByteArray vecchio("vecchio");
    writeBytes(file(u"f.dat"_s), vecchio);
    PowerLoss corrente({dir.path()});
    ASSERT_TRUE(appendWithMark(file(u"f.dat"_s), "nostro", file(u"f.dat.acc"_s)).ok);
    corrente.stop();
    // The append whole and its mark still there: a cut before the mark's removal was synced.
    const QString marca = QDir::cleanPath(file(u"f.dat.acc"_s));
    const QString dati = QDir::cleanPath(file(u"f.dat"_s));
    std::optional<PowerLoss::Disk> intero;
    for (const int cut : corrente.cutPoints(0, 1))
        for (const PowerLoss::Disk& d : corrente.disksAt(cut, 0, 1))
            if (d.files.count(marca) && d.files.count(dati) &&
                d.files.at(dati) == vecchio + "nostro")
                intero = d;
    ASSERT_TRUE(intero.has_value());
    corrente.restore(*intero);
    ASSERT_TRUE(settleAppend(marca).ok);
    EXPECT_EQ(readBytes(dati), vecchio);
    EXPECT_FALSE(QFile::exists(marca));
    // Bytes of another writer after it: the append is no longer the file's end.
    corrente.restore(*intero);
    ASSERT_TRUE(appendBytes(dati, "altro").ok);
    ASSERT_TRUE(settleAppend(marca).ok);
    EXPECT_EQ(readBytes(dati), vecchio + "nostroaltro");
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_TRUE(settleAppend(file(u"nessuna.acc"_s)).ok);
}

// Issue 79: a reader or writer that found another station's append under way took its mark
// for one a power cut left, cut its bytes out of the file and removed the mark.
TEST_F(WritePlanTest, Issue79_AMarkWhoseWriterIsStillAppendingIsLeftToIt)
{
    const QString dati = file(u"f.dat"_s);
    const QString marca = file(u"f.dat.acc"_s);
    writeBytes(dati,
               "vecchio"
               "nuo");
    writeBytes(marca, writeAppendMark({dati, 7, "nuovo"}));
    {
        // The writer, past its mark, halfway through its bytes.
        FileLock scrittore(marca + u".lck"_s);
        ASSERT_EQ(scrittore.tryLock(0), FileLock::Outcome::Taken);
        ASSERT_TRUE(settleAppend(marca).ok);
        EXPECT_EQ(readBytes(dati), "vecchionuo");
        EXPECT_TRUE(QFile::exists(marca));
    }
    // Its process gone: the mark is one a cut left.
    ASSERT_TRUE(settleAppend(marca).ok);
    EXPECT_EQ(readBytes(dati), "vecchio");
    EXPECT_FALSE(QFile::exists(marca));
}

// Issue 79: appends under one mark from several writers, with readers settling the file
// meanwhile, all land whole, one after the other.
TEST_F(WritePlanTest, Issue79_WritersAndReadersOfOneFileLoseNoAppend)
{
    const QString dati = file(u"f.dat"_s);
    const QString marca = file(u"f.dat.acc"_s);
    simulateDiskSyncs(true);
    constexpr int scrittori = 4;
    constexpr int voci = 40;
    std::vector<int> falliti(scrittori, 0);
    std::vector<std::thread> fili;
    std::atomic<bool> fine{false};
    std::thread lettore([&] {
        while (!fine)
            (void)settleAppend(marca);
    });
    for (int w = 0; w < scrittori; ++w)
        fili.emplace_back([&, w] {
            for (int i = 0; i < voci; ++i) {
                const QByteArray voce = QByteArray::number(w) + ':' +
                                        QByteArray::number(i).rightJustified(3, '0') + ';';
                if (!appendWithMark(dati, voce, marca).ok)
                    ++falliti[std::size_t(w)];
            }
        });
    for (std::thread& t : fili)
        t.join();
    fine = true;
    lettore.join();
    simulateDiskSyncs(false);
    const QByteArray finale = readBytes(dati);
    for (int w = 0; w < scrittori; ++w) {
        EXPECT_EQ(falliti[std::size_t(w)], 0) << w;
        for (int i = 0; i < voci; ++i) {
            const QByteArray voce =
                QByteArray::number(w) + ':' + QByteArray::number(i).rightJustified(3, '0') + ';';
            EXPECT_EQ(finale.count(voce), 1) << voce.constData();
        }
    }
    EXPECT_EQ(finale.size(), qsizetype(scrittori * voci * 6));
    EXPECT_FALSE(QFile::exists(marca));
}
