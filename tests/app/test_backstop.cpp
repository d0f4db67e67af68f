/*
 * Tests the exception backstop. entryPoint runs a routine, and on a throw shows an error through
 * the presenter, adds a line to ErrorNumGlobal.tmp in the system data folder and returns the
 * fallback value. A child process checks the same for a throw inside the event loop. Global state
 * is reset around each test on a fresh temporary folder.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/entry_point.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class Backstop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // Pointing CartellaDatiSys at the temporary folder makes registro read only what this test
        // logged.
        base::cartelle().CartellaDatiSys = m_dir.path() + u'/';
    }
    void TearDown() override { platform::resetAllState(); }

    QStringList registro() const
    {
        QStringList righe;
        static_cast<void>(platform::readTextLines(m_dir.path() + u"/ErrorNumGlobal.tmp"_s, righe));
        return righe;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter presenter;
};

TEST_F(Backstop, EntryPointShowsAndLogsAThrowingRoutineAndReturnsTheFallback)
{
    base::ScopedPresenter guardia(&presenter);
    const bool esito = base::ui::entryPoint(
        []() -> bool { throw std::runtime_error("archivio illeggibile"); }, false);
    EXPECT_FALSE(esito);
    // An int carries no message, so the shown text is "Errore imprevisto" after "Salva".
    base::ui::entryPoint([] { throw 42; }, u"Salva"_s);
    EXPECT_EQ(presenter.texts(), (QStringList{u"Errore: archivio illeggibile"_s,
                                              u"Errore: Salva: Errore imprevisto"_s}));
    const QStringList righe = registro();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].endsWith(u"archivio illeggibile"_s)) << righe[0].toStdString();

    // A routine that does not throw gives its own result and shows nothing.
    presenter.clear();
    EXPECT_EQ(base::ui::entryPoint([] { return 7; }, -1), 7);
    EXPECT_TRUE(presenter.texts().isEmpty());
}

TEST_F(Backstop, AnExceptionInAnEventHandlerIsShownAndTheProgramGoesOn)
{
    QProcess p;
    // The probe gets the temporary folder so its log lands where registro reads. Its output must
    // show it kept running after the throw and printed the error only after exec returned.
    p.start(QCoreApplication::applicationDirPath() + u"/app_backstop_probe"_s, {m_dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"ancora in esecuzione"_s, u"Errore: guasto nel gestore"_s}));
    const QStringList righe = registro();
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].endsWith(u"guasto nel gestore"_s)) << righe[0].toStdString();
}

}  // namespace
