/*
 * Tests the large-page restart logic. largePagesRestartNeeded decides from the tunables, the
 * preload list and the transparent-hugepage setting whether to restart. tunablesWithLargePages
 * builds the extended tunables string in a caller's buffer, and restartWithLargePages re-runs the
 * program. The last test launches this test binary as a child and checks that it starts twice and
 * ends with the setting.
 */
#include "platform/large_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(LargePages, RestartOnlyWhereTheSystemGrantsThemOnRequestAndNothingElseDecides)
{
    struct Caso {
        const char* tunables;
        const char* preload;
        const char* setting;
        bool restart;
    };
    // A restart happens only when the setting brackets madvise, the tunables do not already set
    // hugetlb to either value, and nothing is preloaded. An empty preload counts as none, and
    // unrelated tunables do not block a restart. An empty or missing setting means no restart.
    const Caso casi[] = {
        {nullptr, nullptr, "always [madvise] never\n", true},
        {"glibc.malloc.arena_max=2", "", "always [madvise] never\n", true},
        {"glibc.malloc.hugetlb=1", nullptr, "always [madvise] never\n", false},
        {"glibc.malloc.hugetlb=0", nullptr, "always [madvise] never\n", false},
        {nullptr, "/usr/lib/libasan.so", "always [madvise] never\n", false},
        {nullptr, nullptr, "[always] madvise never\n", false},
        {nullptr, nullptr, "always madvise [never]\n", false},
        {nullptr, nullptr, "", false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(platform::largePagesRestartNeeded(c.tunables, c.preload, c.setting), c.restart)
            << (c.tunables ? c.tunables : "-") << " | " << (c.setting ? c.setting : "-");
}

TEST(LargePages, TheSettingIsAddedToTheTunablesAlreadyThere)
{
    char buffer[64];
    // The setting is appended after a colon to any existing tunables; null or empty tunables give
    // the setting alone.
    EXPECT_STREQ(platform::tunablesWithLargePages(nullptr, buffer, sizeof buffer),
                 "glibc.malloc.hugetlb=1");
    EXPECT_STREQ(platform::tunablesWithLargePages("", buffer, sizeof buffer),
                 "glibc.malloc.hugetlb=1");
    EXPECT_STREQ(
        platform::tunablesWithLargePages("glibc.malloc.arena_max=2", buffer, sizeof buffer),
        "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1");
    // Too long for the buffer: nothing rather than a cut setting.
    EXPECT_EQ(platform::tunablesWithLargePages(std::string(80, 'x').c_str(), buffer, sizeof buffer),
              nullptr);
}

// Run by the test below in a child: notes each start and the setting it ends up with.
TEST(LargePagesChild, Process)
{
    // Only the parent test sets this variable, so run directly this test skips.
    const char* marca = std::getenv("VVO_PAGINE_MARCA");
    if (!marca)
        GTEST_SKIP() << "run by LargePages.TheProgramRestartsOnceWithTheSetting";
    {
        QFile f(QString::fromLocal8Bit(marca));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("avvio\n");
    }
    // /proc/self/cmdline holds the arguments separated by NUL bytes. Empty pieces, such as the one
    // after the last NUL, are dropped before building a null-terminated argv for the restart.
    QFile cmd(u"/proc/self/cmdline"_s);
    ASSERT_TRUE(cmd.open(QIODevice::ReadOnly));
    const QByteArray testo = cmd.readAll();
    std::vector<QByteArray> parti;
    for (const QByteArray& p : testo.split('\0'))
        if (!p.isEmpty())
            parti.push_back(p);
    std::vector<char*> argv;
    for (QByteArray& p : parti)
        argv.push_back(p.data());
    argv.push_back(nullptr);
    // The first start is re-run from here, so only one start writes the end line below.
    platform::restartWithLargePages(argv.data());
    QFile f(QString::fromLocal8Bit(marca));
    ASSERT_TRUE(f.open(QIODevice::Append));
    const char* t = std::getenv("GLIBC_TUNABLES");
    f.write(QByteArray("fine ") + (t ? t : "-") + '\n');
}

TEST(LargePages, TheProgramRestartsOnceWithTheSetting)
{
    QFile impostazione(u"/sys/kernel/mm/transparent_hugepage/enabled"_s);
    if (!impostazione.open(QIODevice::ReadOnly) || !impostazione.readAll().contains("[madvise]"))
        GTEST_SKIP() << "the system gives no large pages on request";
    QTemporaryDir dir;
    const QString marca = dir.filePath(u"marca"_s);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VVO_PAGINE_MARCA"_s, marca);
    // Removing the tunables and the preload from the child's environment puts its first start in
    // the restart case. The expected marks are therefore two starts and one end carrying the
    // setting.
    env.remove(u"GLIBC_TUNABLES"_s);
    env.remove(u"LD_PRELOAD"_s);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=LargePagesChild.Process"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("avvio\navvio\nfine glibc.malloc.hugetlb=1\n"));
}

}  // namespace
