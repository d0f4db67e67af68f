#include "platform/append_file.h"
#include "platform/append_watch.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

const QByteArray movement = "1012120\r\n 5.00000000000000E+0002\r\nAffitto\r\nU0012|1234\r\n";

}  // namespace

TEST(AppendFile, AddsAtTheEndAndCreatesAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"M0300001.24"_s);
    for (AppendSync sync : {AppendSync::No, AppendSync::Yes})
        ASSERT_TRUE(appendBytes(path, movement, sync).ok);
    EXPECT_EQ(readBytes(path), movement + movement);
    EXPECT_FALSE(appendBytes(dir.filePath(u"manca/M0300001.24"_s), movement).ok);
}

// A line appended to a file whose last line had no end was glued to that line.
TEST(AppendFile, AppendedLineAfterAnUnendedLastLineStartsItsOwnLine)
{
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const std::vector<Case> cases = {
        {"", "Nuova\r\n"},
        {"Vecchia\r\n", "Vecchia\r\nNuova\r\n"},
        {"Vecchia\n", "Vecchia\nNuova\r\n"},
        {"Vecchia\r", "Vecchia\rNuova\r\n"},
        {"Vecchia", "Vecchia\r\nNuova\r\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Righe.dat"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        writeBytes(path, c.before);
        ASSERT_TRUE(appendTextLine(path, u"Nuova"_s).ok);
        EXPECT_EQ(readBytes(path), c.after);
    }
    QFile::remove(path);
    ASSERT_TRUE(appendTextLines(path, {u"a"_s, u"b"_s}).ok);
    EXPECT_EQ(readBytes(path), "a\r\nb\r\n");
}

// The buffered append wrote part of a movement, and cutting the file back flushed first
// and failed too: a date and an amount without their code line stayed in the month.
TEST(AppendFile, Issue18_FullDiskAppendLeavesTheFileByteIdentical)
{
    const QByteArray old = movement + movement;
    struct Case {
        const char* name;
        QByteArray before;  // empty: no file
        rlim_t limit;
    };
    const std::vector<Case> cases = {
        {"half a movement fits", old, rlim_t(old.size() + 20)},
        {"nothing fits", old, rlim_t(old.size())},
        {"file already past the limit", old, 10},
        {"new file, half fits", {}, 20},
        {"new file, nothing fits", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"M0300001.24"_s);
        if (!c.before.isEmpty())
            writeBytes(path, c.before);
        const testsupport::ChildOutcome out = testsupport::runInChild(
            [&](QByteArray& report) {
                const Result r = appendBytes(path, movement, AppendSync::Yes);
                report = r.message.toUtf8();
                return r.ok ? 1 : 0;
            },
            c.limit);
        ASSERT_TRUE(out.exited);
        EXPECT_EQ(out.exitCode, 0) << "the append answered ok";
        EXPECT_FALSE(out.report.isEmpty());
        if (c.before.isEmpty())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(readBytes(path), c.before);
    }
}

// Issue 69: records written past a file's end by patches were unseen by a posting run's
// journal, so undoing the run could only cut the file back and lose what others added since.
TEST(AppendFile, Issue69_APatchStartingAtTheFilesEndIsShownToTheWatchFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"record.dat"_s);
    std::vector<std::pair<qint64, QByteArray>> visti;
    const auto osserva = [&](const QString& p, QByteArrayView bytes) {
        EXPECT_EQ(p, path);
        // Seen before the bytes land.
        visti.emplace_back(QFileInfo(p).exists() ? QFileInfo(p).size() : -1, bytes.toByteArray());
        return Result::success();
    };
    {
        AppendWatch watch(osserva);
        ASSERT_TRUE(writePatches(path, {{0, "AAAA"}}).ok);
        ASSERT_TRUE(writePatches(path, {{1, "b"}, {4, "CC"}, {6, "DD"}, {10, "E"}}).ok);
    }
    ASSERT_TRUE(writePatches(path, {{11, "F"}}).ok);
    const std::vector<std::pair<qint64, QByteArray>> attesi = {{-1, "AAAA"}, {4, "CC"}, {4, "DD"}};
    EXPECT_EQ(visti, attesi);

    // A refusal leaves the file as it was.
    const QByteArray prima = testsupport::readBytes(path);
    AppendWatch rifiuta(
        [](const QString&, QByteArrayView) { return Result::failure(u"no"_s, QString()); });
    EXPECT_FALSE(writePatches(path, {{0, "Z"}, {12, "GG"}}).ok);
    EXPECT_EQ(testsupport::readBytes(path), prima);
}

// Issue 80: an export run opened, appended to and closed its file once per document. A run
// keeps it open: the bytes are those of separate appends, a file removed or replaced while
// the run holds it is made anew, and a full disk takes back only the append that failed.
TEST(AppendFile, Issue80_ARunKeepsItsFileOpenWithTheBytesOfSeparateAppends)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"EDI_INVOIC-2"_s);
    const QString altro = dir.filePath(u"EDI_DESADV-2"_s);
    {
        AppendTarget run;
        EXPECT_TRUE(run.path().isEmpty());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(run.append(path, movement).ok);
        EXPECT_EQ(run.path(), path);
        EXPECT_EQ(readBytes(path), movement + movement + movement);

        // Removed, then replaced, under the run: the next append makes the file anew.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(run.append(path, "uno\r\n").ok);
        EXPECT_EQ(readBytes(path), "uno\r\n");
        writeBytes(altro, "altro\r\n");
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(altro, path));
        ASSERT_TRUE(run.append(path, "due\r\n").ok);
        EXPECT_EQ(readBytes(path), "altro\r\ndue\r\n");

        // Another path: the run moves to it.
        ASSERT_TRUE(run.append(altro, "tre\r\n").ok);
        EXPECT_EQ(run.path(), altro);
        EXPECT_EQ(readBytes(altro), "tre\r\n");
        run.close();
        EXPECT_TRUE(run.path().isEmpty());
    }
    QFile::remove(path);

    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            AppendTarget run;
            if (!run.append(path, movement).ok || !run.append(path, movement).ok)
                return 2;
            const Result r = run.append(path, QByteArray(4096, 'x'));
            report = r.message.toUtf8();
            if (r.ok)
                return 1;
            // The run goes on after the failure.
            return run.append(path, "ok\r\n").ok ? 0 : 3;
        },
        rlim_t(movement.size() * 2 + 100));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0) << out.report.toStdString();
    EXPECT_EQ(readBytes(path), movement + movement + "ok\r\n");
}
