/*
 * Tests the calculator roll helpers: where the roll file lives, that LeggiRotolo and ScriviRotolo
 * round-trip its bytes, how line ends become CRLF on write, and that a failing write keeps the
 * previous file. Each test runs with global state reset and CartellaTmp pointed at a fresh
 * temporary folder.
 */
#include "base/cartelle.h"
#include "mail/rotolo.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class Rotolo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // PercorsoRotolo is built from CartellaTmp, so this must be set before any test asks for
        // the path.
        base::cartelle().CartellaTmp = m_dir.path() + u"/Tmp/"_s;
        ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaTmp));
    }
    void TearDown() override { platform::resetAllState(); }

    static QByteArray leggi(const QString& percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void scrivi(const QString& percorso, const QByteArray& bytes)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
};

TEST_F(Rotolo, LivesInTheTemporaryFolder)
{
    EXPECT_EQ(mail::PercorsoRotolo(), base::cartelle().CartellaTmp + u"RotoloCalcolatrice.txt"_s);
}

TEST_F(Rotolo, ReadThenWrittenGivesTheSameBytes)
{
    // Every byte value except CR, LF and NUL, to show that single bytes survive being read into a
    // QString and written back.
    QByteArray tutti;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != 0)
            tutti.append(char(b));
    const std::vector<QByteArray> casi = {
        "2+3=5\r\n25/2=12,50\r\n",
        "1/0=0\r\n>>> Errore >>> Divisione per zero\r\n",
        "riga\r\n\r\nvuota prima\r\n",
        tutti + "\r\n",
        "",
    };
    for (const QByteArray& bytes : casi) {
        SCOPED_TRACE(bytes.toStdString());
        scrivi(mail::PercorsoRotolo(), bytes);
        QString testo;
        ASSERT_TRUE(mail::LeggiRotolo(mail::PercorsoRotolo(), testo).ok);
        ASSERT_TRUE(mail::ScriviRotolo(mail::PercorsoRotolo(), testo).ok);
        EXPECT_EQ(leggi(mail::PercorsoRotolo()), bytes);
    }
}

TEST_F(Rotolo, LinesEndedByLfOrCutShortAreReadAndWrittenWithCrLf)
{
    scrivi(mail::PercorsoRotolo(), "2+3=5\n25/2=12,50\r\n3*4=12");
    QString testo;
    ASSERT_TRUE(mail::LeggiRotolo(mail::PercorsoRotolo(), testo).ok);
    // Lines ending in LF alone, and a last line with no ending, are read as LF-separated text.
    // Writing adds CRLF after every line, the last one included, and é becomes the single byte
    // 0xE9.
    EXPECT_EQ(testo, u"2+3=5\n25/2=12,50\n3*4=12"_s);
    EXPECT_EQ(mail::BytesRotolo(testo), "2+3=5\r\n25/2=12,50\r\n3*4=12\r\n");
    EXPECT_EQ(mail::BytesRotolo(u"é=1"_s), "\xe9=1\r\n");
}

TEST_F(Rotolo, MissingFileIsAnEmptyRollAndAnEmptyRollWritesAnEmptyFile)
{
    QString testo = u"resto"_s;
    // A missing file reads as success and clears the text, and reading does not create the file.
    ASSERT_TRUE(mail::LeggiRotolo(mail::PercorsoRotolo(), testo).ok);
    EXPECT_TRUE(testo.isEmpty());
    EXPECT_FALSE(QFile::exists(mail::PercorsoRotolo()));
    scrivi(mail::PercorsoRotolo(), "2+3=5\r\n");
    ASSERT_TRUE(mail::ScriviRotolo(mail::PercorsoRotolo(), QString()).ok);
    EXPECT_TRUE(QFile::exists(mail::PercorsoRotolo()));
    EXPECT_EQ(leggi(mail::PercorsoRotolo()), QByteArray());
}

TEST_F(Rotolo, FullDiskFailsTheSaveAndKeepsTheOldRoll)
{
    const QByteArray vecchio = "2+3=5\r\n";
    scrivi(mail::PercorsoRotolo(), vecchio);
    const QString lungo = QString(u"1+1=2\n"_s).repeated(4000);
    // The write runs in a child process so the file-size limit does not affect the test runner.
    // The text is 4000 lines of 6 characters, about 28000 bytes with CRLF, far over the limit.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // With SIGXFSZ ignored, writing past the 1024-byte limit fails with an error instead of
        // killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limite);
        const bool ok = mail::ScriviRotolo(mail::PercorsoRotolo(), lungo).ok;
        // _exit skips the child's static destructors and atexit handlers. Exit code 3 means
        // ScriviRotolo reported failure.
        _exit(ok ? 0 : 3);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 3);
    // The old roll must still hold its bytes, so the failed save left it untouched.
    EXPECT_EQ(leggi(mail::PercorsoRotolo()), vecchio);
}

}  // namespace
