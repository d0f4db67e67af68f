/*
 * Checks writeWholeFile and copyWholeFile: a save or copy must replace the file whole or leave the
 * old one, with no temporary file left beside it. Failures are forced inside a child process,
 * either by the limit runInChild is given or by a fault that kills it at a chosen call, so the
 * parent can inspect the folder afterwards. Other tests check the mode of new and existing files,
 * saving through a symbolic link, the copy options for time and privacy, and that a sparse source
 * keeps its holes.
 */
#include "platform/file_faults.h"
#include "platform/save_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

QByteArray filled(qsizetype size, char c)
{
    return QByteArray(size, c);
}

// Returns the permission bits together with the set-id and sticky bits, or 0 when stat fails. stat
// follows links, so a link gives its target's mode.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & 07777);
}

}  // namespace

TEST(SaveFile, ReplacesTheContentAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.dat"_s);
    ASSERT_TRUE(writeWholeFile(path, "vecchio").ok);
    ASSERT_TRUE(writeWholeFile(path, "nuovo").ok);
    EXPECT_EQ(readBytes(path), QByteArray("nuovo"));
    // An empty save still leaves the file in place, at size zero.
    ASSERT_TRUE(writeWholeFile(path, {}).ok);
    EXPECT_EQ(readBytes(path), QByteArray());
    EXPECT_TRUE(QFile::exists(path));
    // Only the saved file remains; nothing temporary outlives the save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"a.dat"_s});
}

// Content smaller than Qt's write buffer used to sit in the buffer until commit(), whose
// failed flush still answered true: the file became empty or cut at 4,096 bytes.
TEST(SaveFile, Issue18_FullDiskSaveFailsAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        rlim_t limit;
        qsizetype size;
    };
    // In every case the content is larger than the limit, down to one byte over, so the save must
    // report failure.
    const std::vector<Case> cases = {
        {"small file, nothing fits", 0, 100},
        {"under the write buffer, cut at 4096", 4096, 6000},
        {"over the write buffer", 4096, 40000},
        {"one byte short", 999, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"M0300001.24"_s);
        const QByteArray old = filled(300, 'v');
        writeBytes(path, old);
        const testsupport::ChildOutcome out = testsupport::runInChild(
            [&](QByteArray& report) {
                const Result r = writeWholeFile(path, filled(c.size, 'n'));
                report = r.message.toUtf8();
                // Exit code 1 means the save answered ok; the report carries its message back to
                // the parent.
                return r.ok ? 1 : 0;
            },
            c.limit);
        ASSERT_TRUE(out.exited);
        EXPECT_EQ(out.exitCode, 0) << "the save answered ok";
        EXPECT_FALSE(out.report.isEmpty());
        // The old 300 bytes survive, and the folder holds nothing else.
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"M0300001.24"_s});
    }
}

TEST(SaveFile, Issue18_CopyOnAFullDiskKeepsTheOldTarget)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"brvSys.dat"_s);
    const QString target = dir.filePath(u"brvSys.Old"_s);
    writeBytes(source, filled(5000, 's'));
    writeBytes(target, "copia precedente");
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray&) { return copyWholeFile(source, target).ok ? 1 : 0; }, 4096);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(readBytes(target), QByteArray("copia precedente"));

    ASSERT_TRUE(copyWholeFile(source, target).ok);
    EXPECT_EQ(readBytes(target), filled(5000, 's'));
    // A missing source fails too, and the target keeps what the last good copy gave it.
    EXPECT_FALSE(copyWholeFile(dir.filePath(u"manca.dat"_s), target).ok);
    EXPECT_EQ(readBytes(target), filled(5000, 's'));
}

TEST(SaveFile, MissingFolderIsAFailure)
{
    QTemporaryDir dir;
    const Result r = writeWholeFile(dir.filePath(u"nessuna/cartella/a.dat"_s), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
}

TEST(SaveFile, CopyKeepsTheTimeAndMakesANewTargetPrivate)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"conti.dat"_s);
    writeBytes(source, "conti");
    const QDateTime ieri = QDateTime(QDate(2024, 1, 14), QTime(10, 20, 30));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(ieri, QFileDevice::FileModificationTime));
    }
    const QString nuova = dir.filePath(u"nuova.dat"_s);
    ASSERT_TRUE(
        copyWholeFile(source, nuova, {.keepModificationTime = true, .privateNewFile = true}).ok);
    EXPECT_EQ(readBytes(nuova), QByteArray("conti"));
    EXPECT_EQ(QFileInfo(nuova).lastModified(), ieri);
    EXPECT_EQ(modeOf(nuova), 0600u);

    // An existing target keeps the permissions its owner gave it.
    const QString esistente = dir.filePath(u"esistente.dat"_s);
    writeBytes(esistente, "vecchio");
    ASSERT_EQ(::chmod(QFile::encodeName(esistente).constData(), 0640), 0);
    // privateNewFile leaves an existing target's mode alone, and without keepModificationTime the
    // target's time is the copy's own.
    ASSERT_TRUE(copyWholeFile(source, esistente, {.privateNewFile = true}).ok);
    EXPECT_EQ(readBytes(esistente), QByteArray("conti"));
    EXPECT_EQ(modeOf(esistente), 0640u);
    EXPECT_NE(QFileInfo(esistente).lastModified(), ieri);
}

TEST(SaveFile, AnExistingFileKeepsItsModeAndALinkStaysALink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"conti.dat"_s);
    writeBytes(path, "vecchio");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeWholeFile(path, "nuovo").ok);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(readBytes(path), QByteArray("nuovo"));

    const QString link = dir.filePath(u"collegamento.dat"_s);
    ASSERT_TRUE(QFile::link(path, link));
    // Saving through the link replaces the target's content. The link itself stays a link, and the
    // target keeps 0640.
    ASSERT_TRUE(writeWholeFile(link, "tramite il collegamento").ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(path), QByteArray("tramite il collegamento"));
    EXPECT_EQ(modeOf(path), 0640u);
}

// A save killed before its rename leaves the old file and no temporary file beside it.
TEST(SaveFile, AKillInTheMiddleOfASaveLeavesOnlyTheOldFile)
{
    for (int call = 1; call <= 4; ++call) {
        SCOPED_TRACE(call);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"M0300001.24"_s);
        writeBytes(path, "vecchio");
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
            // The fault kills the child at the numbered call, so the four runs stop the save at
            // successive steps.
            platform::injectFileFault(call, platform::FileFault::Kill);
            return writeWholeFile(path, filled(5000, 'n')).ok ? 1 : 0;
        });
        EXPECT_EQ(out.signal, SIGKILL);
        EXPECT_EQ(readBytes(path), QByteArray("vecchio"));
        // Hidden entries are listed too, so no leftover file escapes the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"M0300001.24"_s});
    }
}

// A new file gets its name only once whole: a kill at any step leaves no file at all, and a
// save that ends leaves the file alone in its folder, with the mode the umask gives.
TEST(SaveFile, ANewFileAppearsOnlyWhole)
{
    for (int call = 1; call <= 4; ++call) {
        SCOPED_TRACE(call);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Doc1.csv"_s);
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(call, platform::FileFault::Kill);
            return writeWholeFile(path, filled(5000, 'n')).ok ? 1 : 0;
        });
        EXPECT_EQ(out.signal, SIGKILL);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Doc1.csv"_s);
    // With umask 022 a new file gets 0666 minus 022, that is 0644. The old mask is put back
    // because it is process-wide.
    const mode_t old = ::umask(022);
    const Result r = writeWholeFile(path, filled(5000, 'n'));
    ::umask(old);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(readBytes(path), filled(5000, 'n'));
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Doc1.csv"_s});
}

// Issue 69: a copy of a sparse file wrote every byte of its holes (the backup of a sparse
// archive of a gigabyte took a gigabyte of disk). Holes stay holes; data between them, a hole
// at the start and one at the end come over byte for byte.
TEST(SaveFile, Issue69_ACopyOfASparseFileKeepsItsHoles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"rado.A1R"_s);
    const QString target = dir.filePath(u"rado.Sr1"_s);
    // 64 MiB is 67,108,864 bytes. The source is a hole of that size, then 5,000 'a', a hole up to
    // 128 MiB, 3 'b', and a hole to its 192 MiB end.
    constexpr qint64 buco = qint64(64) << 20;
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.seek(buco) && f.write(filled(5000, 'a')) == 5000);
        ASSERT_TRUE(f.seek(2 * buco) && f.write(filled(3, 'b')) == 3);
        ASSERT_TRUE(f.resize(3 * buco));
    }
    // An existing target with other content makes the copy replace a file rather than create one.
    writeBytes(target, "copia precedente");
    ASSERT_TRUE(copyWholeFile(source, target).ok);
    QFile copia(target);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    ASSERT_EQ(copia.size(), 3 * buco);
    const auto zeri = [&copia](qint64 da, qint64 n) {
        return copia.seek(da) && copia.read(n) == QByteArray(n, '\0');
    };
    // The copy must read as zeros at both ends of the leading hole, after the data, and at the
    // file's end.
    EXPECT_TRUE(zeri(0, 4096) && zeri(buco - 4096, 4096));
    EXPECT_TRUE(copia.seek(buco) && copia.read(5000) == filled(5000, 'a'));
    EXPECT_TRUE(zeri(buco + 5000, 4096));
    EXPECT_TRUE(copia.seek(2 * buco) && copia.read(3) == filled(3, 'b'));
    EXPECT_TRUE(zeri(3 * buco - 4096, 4096));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // st_blocks counts 512-byte units; the copy must use under 4 MiB, where writing out the holes
    // would take about 192 MiB.
    EXPECT_LT(qint64(st.st_blocks) * 512, qint64(4) << 20) << "the holes were written";
}
