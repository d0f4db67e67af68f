#include "shell/istanza.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace shell;

namespace {

const char* const kVarEseguibile = "VVO_TEST_ISTANZA";
const char* const kVarModo = "VVO_TEST_ISTANZA_MODO";

// A path no real program has, so the lock never meets a running copy of the program.
QString percorsoProva(const QString& cartella)
{
    return QDir::tempPath() + u"/vvo-istanza-test-"_s +
           QString::number(QCoreApplication::applicationPid()) + u'/' + cartella + u"/primanota"_s;
}

TEST(Istanza, LockNameFollowsTheFullPathOfTheExecutable)
{
    const QString a = NomeBloccoIstanza(u"/opt/a/primanota"_s);
    EXPECT_EQ(a, NomeBloccoIstanza(u"/opt/a/primanota"_s));
    EXPECT_EQ(a, NomeBloccoIstanza(u"\\opt\\a\\primanota"_s));
    EXPECT_NE(a, NomeBloccoIstanza(u"/opt/b/primanota"_s));
    // Paths that differ only by the characters a plain name would drop stay apart.
    EXPECT_NE(NomeBloccoIstanza(u"/opt/a.b/primanota"_s),
              NomeBloccoIstanza(u"/opt/ab/primanota"_s));
    EXPECT_TRUE(a.startsWith(CartellaBloccoIstanza() + u'/'));
}

// One copy per user: the lock lives in the user's runtime folder, never in the temporary
// folder every user shares.
TEST(Istanza, Issue80_LockIsInTheRuntimeFolderOfTheUser)
{
    const QByteArray prima = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(QFileInfo(NomeBloccoIstanza(u"/opt/a/primanota"_s)).absolutePath(), runtime.path());

    // Without one: a folder of the user's own that nobody else can enter.
    qunsetenv("XDG_RUNTIME_DIR");
    const QFileInfo cartella(QFileInfo(NomeBloccoIstanza(u"/opt/a/primanota"_s)).absolutePath());
    EXPECT_NE(cartella.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(cartella.isDir());
    EXPECT_EQ(cartella.ownerId(), ::geteuid());
    EXPECT_FALSE(cartella.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                           QFile::ReadGroup | QFile::WriteGroup));
    if (prima.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", prima);
}

TEST(Istanza, SecondHolderOfTheSamePathIsRefusedUntilTheFirstEnds)
{
    const QString eseguibile = percorsoProva(u"uno"_s);
    auto prima = std::make_unique<IstanzaUnica>(eseguibile);
    ASSERT_TRUE(prima->acquisita());
    {
        IstanzaUnica seconda(eseguibile);
        EXPECT_FALSE(seconda.acquisita());
        EXPECT_TRUE(seconda.altraCopiaAttiva());
        // Another folder runs side by side.
        IstanzaUnica altra(percorsoProva(u"due"_s));
        EXPECT_TRUE(altra.acquisita());
    }
    prima.reset();
    IstanzaUnica dopo(eseguibile);
    EXPECT_TRUE(dopo.acquisita());
}

TEST(Istanza, GuardOfTheRunKeepsItsLockUntilReleased)
{
    const QString eseguibile = percorsoProva(u"corsa"_s);
    ASSERT_TRUE(AcquisisciIstanzaUnica(eseguibile));
    EXPECT_TRUE(AcquisisciIstanzaUnica(eseguibile));  // the run asks again: still its own
    EXPECT_FALSE(IstanzaUnica(eseguibile).acquisita());
    rilasciaIstanzaUnica();
    EXPECT_TRUE(IstanzaUnica(eseguibile).acquisita());
}

TEST(Istanza, Issue18_EmptyLockFileLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    const QString eseguibile = percorsoProva(u"vuoto"_s);
    const QString blocco = NomeBloccoIstanza(eseguibile);
    QFile resto(blocco);
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));  // created, killed before writing
    resto.close();
    IstanzaUnica dopo(eseguibile);
    EXPECT_TRUE(dopo.acquisita());
    EXPECT_FALSE(dopo.altraCopiaAttiva());
}

// The child process: takes the guard for the path it is given and reports through its
// exit code (0 taken, 3 refused); in mode "abbandona" it ends without releasing anything.
TEST(IstanzaFiglio, Processo)
{
    const QString eseguibile = qEnvironmentVariable(kVarEseguibile);
    if (eseguibile.isEmpty())
        GTEST_SKIP() << "run by the two-process tests only";
    const bool presa = AcquisisciIstanzaUnica(eseguibile);
    if (qEnvironmentVariable(kVarModo) == u"abbandona"_s && presa)
        std::_Exit(0);
    if (qEnvironmentVariable(kVarModo) == u"resta"_s && presa) {
        // Holds the lock until its input is closed.
        std::puts("presa");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        rilasciaIstanzaUnica();
        std::_Exit(0);
    }
    rilasciaIstanzaUnica();
    std::_Exit(presa ? 0 : 3);
}

class IstanzaProcessi : public ::testing::Test {
protected:
    int avviaFiglio(const QString& eseguibile, const QString& modo = QString(),
                    const QString& runtime = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kVarEseguibile), eseguibile);
        env.insert(QString::fromLatin1(kVarModo), modo);
        if (!runtime.isEmpty())
            env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=IstanzaFiglio.Processo"_s});
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    void TearDown() override { rilasciaIstanzaUnica(); }
};

TEST_F(IstanzaProcessi, SecondProcessOfTheSameExecutableIsRefused)
{
    const QString eseguibile = percorsoProva(u"processi"_s);
    ASSERT_TRUE(AcquisisciIstanzaUnica(eseguibile));
    EXPECT_EQ(avviaFiglio(eseguibile), 3);
    EXPECT_EQ(avviaFiglio(percorsoProva(u"altrove"_s)), 0);
    rilasciaIstanzaUnica();
    EXPECT_EQ(avviaFiglio(eseguibile), 0);
}

TEST_F(IstanzaProcessi, LockOfAProcessThatDiedDoesNotStopTheNextStart)
{
    const QString eseguibile = percorsoProva(u"caduto"_s);
    ASSERT_EQ(avviaFiglio(eseguibile, u"abbandona"_s), 0);
    EXPECT_TRUE(QFile::exists(NomeBloccoIstanza(eseguibile)));
    EXPECT_TRUE(AcquisisciIstanzaUnica(eseguibile));
}

}  // namespace

// Two users of one machine, each with his own runtime folder, run the same installed
// program at once; one user still runs one copy.
TEST_F(IstanzaProcessi, Issue80_EachUserOfTheMachineRunsOneCopyOfHisOwn)
{
    QTemporaryDir primoUtente;
    QTemporaryDir secondoUtente;
    const QString eseguibile = percorsoProva(u"utenti"_s);
    // The first user's copy is running: a child that keeps the lock.
    QProcess primo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVarEseguibile), eseguibile);
    env.insert(QString::fromLatin1(kVarModo), u"resta"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, primoUtente.path());
    primo.setProcessEnvironment(env);
    primo.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=IstanzaFiglio.Processo"_s});
    QByteArray uscita;
    while (!uscita.contains("presa\n") && primo.waitForReadyRead(30000))
        uscita += primo.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("presa\n")) << uscita.toStdString();

    EXPECT_EQ(avviaFiglio(eseguibile, QString(), secondoUtente.path()), 0);
    EXPECT_EQ(avviaFiglio(eseguibile, QString(), primoUtente.path()), 3);

    primo.closeWriteChannel();
    ASSERT_TRUE(primo.waitForFinished(30000));
    EXPECT_EQ(avviaFiglio(eseguibile, QString(), primoUtente.path()), 0);
}
