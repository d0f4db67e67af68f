#pragma once

// Every disk a power cut could leave during a recorded save, each checked after a restart.

#include "platform/power_loss.h"
#include "platform/sync_batch.h"
#include "support/child_process.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

namespace testsupport {

/// What a check of one disk sees: the disk, and the notes the test made before the cut.
struct DiskAfterCut {
    const platform::PowerLoss::Disk& disk;
    QStringList notes;
};

/// Where a check runs: here, when it reads everything from the files, or in a child, as a
/// program started after the cut, when it would change what this process keeps in memory.
enum class CheckIn { ThisProcess, Child };

/// For each moment to cut at (every sync, the end and `randomCuts` more) and each disk a cut
/// there could leave (with `randomDisks` random choices): the disk is put in place and check
/// runs. check returns an empty text when the disk is sound, else what is wrong. Gives the
/// number of disks tried; the first failures are reported with the disk they came from.
inline int everyPowerCut(const platform::PowerLoss& recorded,
                         const std::function<QString(const DiskAfterCut&)>& check,
                         CheckIn where = CheckIn::ThisProcess, int randomCuts = 16,
                         int randomDisks = 6, int singles = 24)
{
    int tried = 0;
    int failed = 0;
    // The disks are the recorder's: the checks' syncs need not reach the real one.
    platform::simulateDiskSyncs(true);
    // A disk met again at a later cut, with the same notes, is checked once.
    std::set<QByteArray> seen;
    for (const int cut : recorded.cutPoints(randomCuts, 79)) {
        const QStringList notes = recorded.notesBefore(cut);
        for (const platform::PowerLoss::Disk& disk :
             recorded.disksAt(cut, randomDisks, 79, singles)) {
            QCryptographicHash h(QCryptographicHash::Sha1);
            h.addData(notes.join(u'|').toUtf8());
            for (const auto& [path, bytes] : disk.files) {
                h.addData(path.toUtf8());
                h.addData(QByteArray::number(bytes.size()));
                h.addData(bytes);
            }
            if (!seen.insert(h.result()).second)
                continue;
            ++tried;
            recorded.restore(disk);
            if (qEnvironmentVariableIsSet("VVO_TRACCIA_TAGLI"))
                std::fprintf(stderr, "%s\n", qPrintable(disk.description));
            QString why;
            if (where == CheckIn::ThisProcess) {
                why = check({disk, notes});
            } else {
                const ChildOutcome e = runInChild([&](QByteArray& report) {
                    report = check({disk, notes}).toUtf8();
                    return report.isEmpty() ? 0 : 1;
                });
                why = e.exited ? QString::fromUtf8(e.report)
                               : QStringLiteral("the check ended by signal ") +
                                     QString::number(e.signal);
                if (e.exited && e.exitCode != 0 && why.isEmpty())
                    why = QStringLiteral("the check failed");
            }
            if (why.isEmpty())
                continue;
            if (++failed <= 5)
                ADD_FAILURE() << disk.description.toStdString() << "\n  " << why.toStdString();
        }
    }
    platform::simulateDiskSyncs(false);
    EXPECT_EQ(failed, 0) << "of " << tried << " disks";
    return tried;
}

}  // namespace testsupport
