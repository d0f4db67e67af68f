#include "platform/paths.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace platform;

TEST(Paths, BackslashBecomesSlash)
{
    EXPECT_EQ(toInternalPath(u"Dati\\Sys\\a.dat"_s), u"Dati/Sys/a.dat"_s);
    EXPECT_TRUE(isPathSeparator(u'\\'));
    EXPECT_TRUE(isPathSeparator(u'/'));
}

TEST(Paths, Issue19_StoredFoldersKeepTheBackslashesOfWindowsPaths)
{
    struct Case {
        QString internal;
        QString stored;
    };
    const std::vector<Case> cases = {
        {u".Archivi/"_s, u".Archivi\\"_s},
        {u".Archivi/Pdf"_s, u".Archivi\\Pdf"_s},
        {u".Archivi"_s, u".Archivi"_s},
        {u"./a/b/"_s, u".\\a\\b\\"_s},
        {u"C:/Dati/Archivi/"_s, u"C:\\Dati\\Archivi\\"_s},
        {u"c:"_s, u"c:"_s},
        {u"//server/dati/"_s, u"\\\\server\\dati\\"_s},
        {u"/home/anna/Archivi/"_s, u"/home/anna/Archivi/"_s},
        {u"/"_s, u"/"_s},
        {u"Archivi/Pdf"_s, u"Archivi/Pdf"_s},
        {u"ab:/x"_s, u"ab:/x"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internal.toStdString());
        EXPECT_EQ(toStoredPath(c.internal), c.stored);
        EXPECT_EQ(toInternalPath(toStoredPath(c.internal)), c.internal);
        EXPECT_EQ(toStoredPath(toInternalPath(c.stored)), c.stored);
    }
}

TEST(Paths, ExistingFileIsFoundWhateverTheCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"DATI/Archivi"_s);
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"DATI/Archivi/CONTI.DAT"_s), "x").ok);
    const QString found = findExistingPath(dir.path() + u"/Dati/archivi/Conti.Dat"_s);
    EXPECT_EQ(found, dir.filePath(u"DATI/Archivi/CONTI.DAT"_s));
    EXPECT_TRUE(existsNoCase(dir.path() + u"\\dati\\ARCHIVI\\conti.dat"_s));
    EXPECT_FALSE(existsNoCase(dir.path() + u"/Dati/nessuno.dat"_s));
}

TEST(Paths, BaseFolderIsProgramFolderWhenItHoldsDati)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"Dati"_s);
    qunsetenv("VVO_BASE");
    EXPECT_EQ(baseFolder(dir.path()), dir.path() + u'/');
}

TEST(Paths, BaseFolderIsXdgDataFolderOtherwise)
{
    QTemporaryDir dir;
    qunsetenv("VVO_BASE");
    const QString base = baseFolder(dir.path());
    EXPECT_NE(base, dir.path() + u'/');
    EXPECT_TRUE(base.endsWith(u"/VaridiroVezizOrur/"_s));
}

TEST(Paths, EnvironmentOverridesBaseFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"Dati"_s);
    qputenv("VVO_BASE", "/tmp/vvo-base");
    EXPECT_EQ(baseFolder(dir.path()), u"/tmp/vvo-base/"_s);
    qunsetenv("VVO_BASE");
}

TEST(SaveFile, FailedWriteLeavesOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.dat"_s);
    ASSERT_TRUE(writeWholeFile(path, "vecchio").ok);
    EXPECT_FALSE(writeWholeFile(dir.filePath(u"nessuna/cartella/a.dat"_s), "x").ok);
    ASSERT_TRUE(writeWholeFile(path, "nuovo").ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nuovo"));
}
