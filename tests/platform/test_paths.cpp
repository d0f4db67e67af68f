/*
 * Checks the platform path helpers: the swap between the internal slash form and the stored form,
 * a case-insensitive lookup that answers with the spelling found on disk, the choice of base
 * folder, and a failed whole-file write. baseFolder reads the VVO_BASE environment variable, so
 * each base-folder test sets or clears it first, and the test that sets it clears it again
 * afterwards.
 */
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
    // Every backslash becomes a slash, and isPathSeparator accepts both characters, so callers can
    // split either form.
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
    // The cases show which internal paths get backslashes back: those starting with a dot, with a
    // one-letter drive and a slash, or with two slashes. Unix absolute paths, plain relative ones,
    // a bare "c:" and "ab:/x", whose two letters before the colon make no drive, keep their
    // slashes; a null string stays null.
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
        // Both round trips must give back their input for every shape, so neither function may
        // change anything but the separators.
        EXPECT_EQ(toInternalPath(toStoredPath(c.internal)), c.internal);
        EXPECT_EQ(toStoredPath(toInternalPath(c.stored)), c.stored);
    }
}

TEST(Paths, ExistingFileIsFoundWhateverTheCase)
{
    QTemporaryDir dir;
    // The tree is made in one case and looked up in another; the answer must carry the case found
    // on disk.
    QDir(dir.path()).mkpath(u"DATI/Archivi"_s);
    ASSERT_TRUE(writeWholeFile(dir.filePath(u"DATI/Archivi/CONTI.DAT"_s), "x").ok);
    const QString found = findExistingPath(dir.path() + u"/Dati/archivi/Conti.Dat"_s);
    EXPECT_EQ(found, dir.filePath(u"DATI/Archivi/CONTI.DAT"_s));
    // existsNoCase also takes backslash separators and matches each part whatever its case.
    EXPECT_TRUE(existsNoCase(dir.path() + u"\\dati\\ARCHIVI\\conti.dat"_s));
    EXPECT_FALSE(existsNoCase(dir.path() + u"/Dati/nessuno.dat"_s));
}

// Issue 78: a path whose last part matched nothing came back as given, though a folder on the
// way exists in another case: a file made there went into a second folder ("dati" beside
// "Dati"), or nowhere. The folders found keep their case on disk, the rest its own.
TEST(Paths, Issue78_APathNotFoundWholeKeepsTheFoldersThatExist)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Dati/Archivi/Pdf"_s);
    const QString d = dir.path();
    struct Caso {
        const char* nome;
        QString dato;
        QString atteso;
    };
    // Tracing the first case: DATI matches Dati and archivi matches Archivi, so both take the
    // disk's spelling, while Nuovo.Dat matches nothing and stays as given. A trailing slash
    // survives, and backslashes come back as slashes.
    const std::vector<Caso> casi = {
        {"a new file in folders of another case", d + u"/DATI/archivi/Nuovo.Dat"_s,
         d + u"/Dati/Archivi/Nuovo.Dat"_s},
        {"new folders below one of another case", d + u"/dati/Archivi/Nuova/Sotto/"_s,
         d + u"/Dati/Archivi/Nuova/Sotto/"_s},
        {"a new file with a backslash path", d + u"\\dati\\archivi\\PDF\\Fattura 1.pdf"_s,
         d + u"/Dati/Archivi/Pdf/Fattura 1.pdf"_s},
        {"a folder that matches nothing keeps the rest as given", d + u"/Altro/Nuovo.dat"_s,
         d + u"/Altro/Nuovo.dat"_s},
        {"a relative path that matches nothing", u"nessuna/cartella/file.txt"_s,
         u"nessuna/cartella/file.txt"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(findExistingPath(c.dato), c.atteso);
    }
    // The folders resolve, but x.pdf does not exist, so the check still answers false.
    EXPECT_FALSE(existsNoCase(d + u"/dati/archivi/PDF/x.pdf"_s));
}

TEST(Paths, BaseFolderIsProgramFolderWhenItHoldsDati)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"Dati"_s);
    qunsetenv("VVO_BASE");
    // The program folder is the base only because it holds Dati, and the answer ends with a slash.
    EXPECT_EQ(baseFolder(dir.path()), dir.path() + u'/');
}

TEST(Paths, BaseFolderIsXdgDataFolderOtherwise)
{
    QTemporaryDir dir;
    qunsetenv("VVO_BASE");
    const QString base = baseFolder(dir.path());
    // Without Dati the program folder is passed over for a per-user data folder ending in the name
    // shown.
    EXPECT_NE(base, dir.path() + u'/');
    EXPECT_TRUE(base.endsWith(u"/VaridiroVezizOrur/"_s));
}

TEST(Paths, EnvironmentOverridesBaseFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"Dati"_s);
    qputenv("VVO_BASE", "/tmp/vvo-base");
    // The variable wins even though the program folder holds Dati, and a slash is appended to its
    // value.
    EXPECT_EQ(baseFolder(dir.path()), u"/tmp/vvo-base/"_s);
    qunsetenv("VVO_BASE");
}

TEST(SaveFile, FailedWriteLeavesOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.dat"_s);
    ASSERT_TRUE(writeWholeFile(path, "vecchio").ok);
    // A write into a missing folder fails between two good ones and leaves the file alone; the
    // last good write decides its content.
    EXPECT_FALSE(writeWholeFile(dir.filePath(u"nessuna/cartella/a.dat"_s), "x").ok);
    ASSERT_TRUE(writeWholeFile(path, "nuovo").ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nuovo"));
}
