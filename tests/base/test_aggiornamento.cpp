/*
 * Tests the update unit: the dated copy of the executable, the start of an external updater, and
 * the parameter file written for that updater. Each test gets a fresh temporary tree with prog,
 * tmp and sys folders and reset unit state. Clipboard text is collected in a list and messages
 * meant for the user are recorded, so assertions read back files, messages and clipboard contents.
 * The fixture writes a small file at the executable path, dated 9 January 2024, so the dated copy
 * is expected as primanota-09-01-2024 unless a test rewrites it.
 */
#include "base/aggiornamento.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// expectation instead of failing here.
QByteArray leggiTutto(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE inside this void helper returns only from the helper, so a failed write or time
// change is reported but the calling test keeps running.
void scrivi(const QString& path, const QByteArray& bytes, const QDateTime& quando = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.flush();
    // The flush comes before the time is set, so the later close has nothing left to write and
    // cannot move the modification time again.
    if (quando.isValid()) {
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
}

class AggiornamentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_radice = m_dir.path() + u"/"_s;
        QDir().mkpath(m_radice + u"prog"_s);
        QDir().mkpath(m_radice + u"tmp"_s);
        QDir().mkpath(m_radice + u"sys"_s);
        platform::resetAllState();
        cartelle().CartellaProgramma = m_radice + u"prog/"_s;
        cartelle().CartellaDati = m_radice;
        cartelle().CartellaDatiSys = m_radice + u"sys/"_s;
        cartelle().CartellaTmp = m_radice + u"tmp/"_s;
        statoAvvio().executablePath = m_radice + u"prog/primanota"_s;
        // Text the unit would copy to the clipboard lands in m_appunti, so tests can check which
        // folder the user was asked to paste.
        statoAggiornamento().copyToClipboard = [this](const QString& t) { m_appunti.append(t); };
        statoLogIO().StartLogOk = false;
        // With diagnostic mode on, I/O errors are logged to ErrDebug.dat in the sys folder, which
        // AnUnwritableParameterFileIsLoggedAndFails reads back.
        statoLogIO().diagnosticMode = true;
        // This date yields the copy name primanota-09-01-2024 that the later tests remove and look
        // for.
        scrivi(statoAvvio().executablePath, "ELF", QDateTime(QDate(2024, 1, 9), QTime(12, 0)));
    }

    QTemporaryDir m_dir;
    QString m_radice;
    QStringList m_appunti;
    RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is destroyed first and the recorder stays installed for
    // the whole test.
    ScopedPresenter m_scoped{&m_presenter};
};

// The copy keeps any extension after the date: Prog.EXE dated 3 May 2023 becomes
// Prog-03-05-2023.EXE, and a name without an extension just gets the suffix.
TEST_F(AggiornamentoTest, TheExecutableCopyIsNamedAfterItsDate)
{
    struct Caso {
        QString nome;
        QDate data;
        QString copia;
    };
    const std::vector<Caso> casi = {
        {u"primanota"_s, QDate(2024, 1, 9), u"primanota-09-01-2024"_s},
        {u"Prog.EXE"_s, QDate(2023, 5, 3), u"Prog-03-05-2023.EXE"_s},
        // The release of 2 May 2023 goes by the next day's date.
        {u"vvo.exe"_s, QDate(2023, 5, 2), u"vvo-03-05-2023.exe"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        statoAvvio().executablePath = m_radice + u"prog/"_s + c.nome;
        scrivi(statoAvvio().executablePath, "binario", QDateTime(c.data, QTime(10, 0)));
        EXPECT_EQ(percorsoEseguibileDatato().toStdString(),
                  (m_radice + u"prog/"_s + c.copia).toStdString());
        // An older, longer file already at the copy's path must be fully replaced: afterwards it
        // holds exactly the 7 bytes "binario".
        scrivi(m_radice + u"prog/"_s + c.copia, "copia vecchia e piu lunga");
        CopiaEseguibileDatato();
        EXPECT_EQ(leggiTutto(m_radice + u"prog/"_s + c.copia), QByteArray("binario"));
    }
}

TEST_F(AggiornamentoTest, WithoutAnUpdaterNothingStartsAndTheFolderIsToldWhenItDiffers)
{
    // Whether or not a start is requested, a missing updater gives false. The dated copy is still
    // made, one notice names the program folder, and that folder goes to the clipboard. No
    // parameter file is left in tmp.
    for (bool avvia : {false, true}) {
        SCOPED_TRACE(avvia);
        m_presenter.clear();
        m_appunti.clear();
        // The copy is removed before each round, so its presence afterwards proves every call
        // makes it again.
        QFile::remove(m_radice + u"prog/primanota-09-01-2024"_s);
        EXPECT_FALSE(AggiornaProgramma(avvia, u"/opt/altrove"_s, u"https://example.org/s.exe"_s,
                                       u"s.exe"_s));
        EXPECT_TRUE(QFileInfo::exists(m_radice + u"prog/primanota-09-01-2024"_s));
        ASSERT_EQ(m_presenter.entries.size(), 1u);
        EXPECT_EQ(m_presenter.entries[0].text,
                  u"Attenzione: Selezionare la seguente cartella durante l’aggiornamento: "_s +
                      m_radice +
                      u"prog/\noppure fare clic con il tasto destro del mouse e "
                      u"incollare il percorso"_s);
        EXPECT_EQ(m_appunti, QStringList{m_radice + u"prog/"_s});
        EXPECT_FALSE(QFileInfo::exists(m_radice + u"tmp/ParamAggPgm.tmp"_s));
    }
}

// The updater was never started and its parameter file never written: an updater placed in
// Altri/Help is started with the file's path, in the temporary folder, and no notice follows.
TEST_F(AggiornamentoTest, Issue88_AnUpdaterInTheHelpFolderIsStartedWithItsParameterFile)
{
    cartelle().CartellaAltri = m_radice + u"Altri/"_s;
    QDir().mkpath(m_radice + u"Altri/Help"_s);
    const QString aggiornatore = m_radice + u"Altri/Help/AggPgm"_s;
    const QString avviato = m_radice + u"avviato.txt"_s;
    // The script writes its first argument and its working directory to a side file, then renames
    // it, so the polling loop never reads a half-written result.
    scrivi(aggiornatore,
           "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$PWD\" > \"$0.tmp\"\n"
           "mv \"$0.tmp\" " +
               avviato.toUtf8() + "\n");
    QFile::setPermissions(aggiornatore, QFile::permissions(aggiornatore) | QFile::ExeOwner);

    EXPECT_TRUE(AggiornaProgramma(true, u"/opt/altrove"_s, u"https://example.org/Setup.run"_s,
                                  u"Setup.run"_s));
    EXPECT_TRUE(m_presenter.entries.empty());
    EXPECT_TRUE(m_appunti.isEmpty());
    const QString parametri = m_radice + u"tmp/ParamAggPgm.tmp"_s;
    // The parameter file starts with the marker line and the download URL, each ending in CRLF.
    EXPECT_TRUE(leggiTutto(parametri).startsWith("Varidiro\r\nhttps://example.org/Setup.run\r\n"));
    QElapsedTimer attesa;
    attesa.start();
    // The updater runs on its own while the call returns, so the test polls every 20 ms for up to
    // 10 s for the file it writes.
    while (!QFileInfo::exists(avviato) && attesa.elapsed() < 10000)
        QThread::msleep(20);
    const QDir tmp(m_radice + u"tmp"_s);
    // The updater receives the parameter file's path as its argument and runs with the tmp folder
    // as its working directory.
    EXPECT_EQ(leggiTutto(avviato), (parametri + u"\n"_s + tmp.canonicalPath() + u"\n"_s).toUtf8());

    // Without it, nothing starts and the caller falls back on the browser.
    QFile::remove(aggiornatore);
    EXPECT_FALSE(AggiornaProgramma(true, m_radice + u"prog"_s, u"x"_s, u"y"_s));
}

// Issue 109: an updater there but not runnable counted as started, so the program closed for
// an update that never began, with no browser and no word.
TEST_F(AggiornamentoTest, Issue109_AnUpdaterThatDoesNotStartIsNoUpdate)
{
    cartelle().CartellaAltri = m_radice + u"Altri/"_s;
    QDir().mkpath(m_radice + u"Altri/Help"_s);
    const QString aggiornatore = m_radice + u"Altri/Help/AggPgm"_s;
    scrivi(aggiornatore, "not a program\n");
    // A file that is neither a program nor executable must make the call return false, so the
    // caller does not close for an update that never began.
    QFile::setPermissions(aggiornatore, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(
        AggiornaProgramma(true, m_radice + u"prog"_s, u"https://example.org/s.run"_s, u"s.run"_s));
}

TEST_F(AggiornamentoTest, TheSameFolderInAnotherSpellingNeedsNoNotice)
{
    const QString prog = m_radice + u"prog"_s;
    // The program folder with a trailing slash, in upper case with a backslash, padded with spaces
    // in lower case, or with backslashes for slashes all count as the same folder.
    const QStringList attese = {
        prog,
        prog + u"/"_s,
        prog.toUpper() + u"\\"_s,
        u"  "_s + prog.toLower() + u" "_s,
        QString(prog).replace(u'/', u'\\'),
    };
    for (const QString& attesa : attese) {
        SCOPED_TRACE(attesa.toStdString());
        m_presenter.clear();
        m_appunti.clear();
        EXPECT_FALSE(AggiornaProgramma(false, attesa, QString(), QString()));
        EXPECT_TRUE(m_presenter.entries.empty());
        EXPECT_TRUE(m_appunti.isEmpty());
    }
}

TEST_F(AggiornamentoTest, AMissingExecutableIsNotReported)
{
    // When the executable is missing, no dated copy is made and nothing is shown: the folder still
    // holds only the fixture's primanota.
    statoAvvio().executablePath = m_radice + u"prog/assente"_s;
    EXPECT_FALSE(AggiornaProgramma(true, m_radice + u"prog"_s, QString(), QString()));
    EXPECT_TRUE(m_presenter.entries.empty());
    EXPECT_EQ(QDir(m_radice + u"prog"_s).entryList(QDir::Files), QStringList{u"primanota"_s});
}

TEST_F(AggiornamentoTest, TheParameterFileIsWrittenAfresh)
{
    // Seven old lines and a stale download must both go. The new file holds exactly five CRLF
    // lines: the marker, the URL, tmp plus the last part of the given download path, the tmp
    // folder, and the silent-install options with the program folder.
    scrivi(m_radice + u"tmp/ParamAggPgm.tmp"_s, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    scrivi(m_radice + u"tmp/Setup.exe"_s, "vecchio scaricamento");
    ASSERT_TRUE(ScriviParametriAggiornatore(u"https://example.org/Setup.exe"_s,
                                            u"C:\\Download\\Setup.exe"_s, m_radice + u"prog/"_s));
    const QByteArray atteso = "Varidiro\r\nhttps://example.org/Setup.exe\r\n" +
                              (m_radice + u"tmp/Setup.exe\r\n"_s).toUtf8() +
                              (m_radice + u"tmp/\r\n"_s).toUtf8() + "/VERYSILENT /DIR=\"" +
                              (m_radice + u"prog/"_s).toUtf8() + "\"\r\n";
    EXPECT_EQ(leggiTutto(m_radice + u"tmp/ParamAggPgm.tmp"_s), atteso);
    EXPECT_FALSE(QFileInfo::exists(m_radice + u"tmp/Setup.exe"_s));
}

TEST_F(AggiornamentoTest, AnUnwritableParameterFileIsLoggedAndFails)
{
    // The tmp folder does not exist here, so the write fails, the call returns false, and the log
    // records error 3 for the update step.
    cartelle().CartellaTmp = m_radice + u"assente/"_s;
    EXPECT_FALSE(ScriviParametriAggiornatore(u"x"_s, u"y"_s, u"z"_s));
    const QByteArray log = leggiTutto(m_radice + u"sys/ErrDebug.dat"_s);
    EXPECT_TRUE(log.contains("@ write AggAutomatico Errore IO  = 3")) << log.constData();
}

}  // namespace
