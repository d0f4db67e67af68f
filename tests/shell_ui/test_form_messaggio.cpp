/*
 * Tests the wait window TFormMessaggio, which lives in the shared state returned by statoAttesa().
 * ApriAttesa shows it with a message, an optional bar and a running clock, and pushes a wait
 * cursor. AggiornaAttesa, AvanzaAttesa and TestoAttesa move the bar or change the text, and
 * ChiudiAttesa hides the window and pops its cursor. LiberaAttesa deletes the window. The fixture
 * swaps the state's clock for m_ora, so each test sets the time and calls Timer_CronoTimer itself;
 * the clock label is then fixed by those values alone.
 */
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"
#include "support/control.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

class FormMessaggio : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        // The hook is installed after the reset, so every test starts with the clock at 10:00:00.
        // It captures this, so it reads this test's m_ora.
        statoAttesa().ora = [this] { return m_ora; };
    }
    void TearDown() override
    {
        LiberaAttesa();
        platform::resetAllState();
        // The loop pops every override cursor left, including those a test pushed itself, so a
        // failing test does not pass a cursor on to the next one.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    TFormMessaggio* finestra() const { return statoAttesa().finestra.get(); }

    QTime m_ora{10, 0, 0};
};

TEST_F(FormMessaggio, OpenShowsMessageClockAndHourglass)
{
    ApriAttesa(u"Avvio programma"_s, false);
    ASSERT_NE(finestra(), nullptr);
    EXPECT_TRUE(finestra()->isVisible());
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"Avvio programma"_s);
    EXPECT_EQ(finestra()->windowTitle(), u"Messaggio"_s);
    EXPECT_FALSE(control<QProgressBar>(finestra(), "ProgressBar1")->isVisible());
    EXPECT_TRUE(control<QTimer>(finestra(), "Timer_Crono")->isActive());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Opened at 10:00:00 and ticked at 10:00:03, the label shows the current time and then the
    // elapsed time, 00:00:03.
    m_ora = QTime(10, 0, 3);
    finestra()->Timer_CronoTimer();
    EXPECT_EQ(control<QLabel>(finestra(), "LabelTitolo")->text(),
              u"Attendere ... 10:00:03 - 00:00:03"_s);

    ChiudiAttesa();
    EXPECT_FALSE(finestra()->isVisible());
    EXPECT_FALSE(control<QTimer>(finestra(), "Timer_Crono")->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormMessaggio, SecondOpenKeepsOneWindowAndRestartsTheClock)
{
    ApriAttesa(u"primo"_s, false);
    TFormMessaggio* prima = finestra();
    m_ora = QTime(10, 0, 5);
    // The second open at 10:00:05 restarts the clock. The tick at 10:00:07 therefore shows
    // 00:00:02 elapsed, not 00:00:07.
    ApriAttesa(u"secondo"_s, true);
    EXPECT_EQ(finestra(), prima);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"secondo"_s);
    EXPECT_TRUE(control<QProgressBar>(finestra(), "ProgressBar1")->isVisible());
    m_ora = QTime(10, 0, 7);
    finestra()->Timer_CronoTimer();
    EXPECT_EQ(control<QLabel>(finestra(), "LabelTitolo")->text(),
              u"Attendere ... 10:00:07 - 00:00:02"_s);

    // One hourglass pushed: one close clears it.
    ChiudiAttesa();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormMessaggio, UpdatesCountThroughTheBarAndChangeTheMessageOnlyWhenItMoves)
{
    ApriAttesa(QString(), true);
    // The bar shows a percentage: 50 of 200 gives 25.
    AggiornaAttesa(u"x"_s, 50, 200);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 25);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"x"_s);
    // The same step leaves the bar at 25. Because the bar did not move, the message stays "x" and
    // "y" is dropped.
    AggiornaAttesa(u"y"_s, 50, 200);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 25);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"x"_s);

    // The message follows only the steps that change the bar value. Step 200 gives the same value
    // as step 199, so "riga 200" is never shown.
    for (int i = 0; i <= 200; ++i)
        AggiornaAttesa(u"riga "_s + QString::number(i), i, 200);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 100);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(),
              u"riga 199"_s);  // 199 is the last step to move

    // A step past the total is held at 100.
    AggiornaAttesa(u"oltre"_s, 300, 200);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 100);

    // TestoAttesa replaces only the text; the bar keeps its value.
    TestoAttesa(u"solo testo"_s);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"solo testo"_s);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 100);
}

TEST_F(FormMessaggio, AdvanceNeverMovesTheBarBack)
{
    AvanzaAttesa(30, 100);  // not shown: opens with the bar, at 0
    ASSERT_NE(finestra(), nullptr);
    EXPECT_TRUE(finestra()->isVisible());
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 0);
    // Once the window is shown, the same call moves the bar to 30.
    AvanzaAttesa(30, 100);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 30);
    // A lower step is ignored, so the bar only moves forward.
    AvanzaAttesa(10, 100);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 30);
    // A zero total also leaves the bar where it is.
    AvanzaAttesa(10, 0);
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 30);
}

TEST_F(FormMessaggio, UpdateOnAHiddenWindowOpensItAgain)
{
    ApriAttesa(u"a"_s, false);
    ChiudiAttesa();
    // An update on a hidden window reopens it with the bar visible but at 0, not at 5 of 10, and
    // pushes the wait cursor again.
    AggiornaAttesa(u"di nuovo"_s, 5, 10);
    EXPECT_TRUE(finestra()->isVisible());
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"di nuovo"_s);
    EXPECT_TRUE(control<QProgressBar>(finestra(), "ProgressBar1")->isVisible());
    EXPECT_EQ(control<QProgressBar>(finestra(), "ProgressBar1")->value(), 0);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
}

// Opened without an owner while the printing dialog ran a range, the wait window lay under it.
TEST_F(FormMessaggio, Issue109_OpenedOverAModalDialogItStaysAboveIt)
{
    // A shown modal dialog becomes the active modal widget. The wait window opened next must take
    // the dialog's window handle as its transient parent.
    QDialog dialogo;
    dialogo.setModal(true);
    dialogo.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogo);
    ApriAttesa(u"Aggiorno documenti da 1 a 3"_s, true);
    ASSERT_NE(finestra()->windowHandle(), nullptr);
    EXPECT_EQ(finestra()->windowHandle()->transientParent(), dialogo.windowHandle());
    ChiudiAttesa();
    dialogo.close();
    // With no dialog open it has no owner.
    ApriAttesa(u"Avvio programma"_s, false);
    // With no modal dialog active, the wait window has no transient parent.
    EXPECT_EQ(finestra()->windowHandle()->transientParent(), nullptr);
    ChiudiAttesa();
}

TEST_F(FormMessaggio, CloseWithoutWindowLeavesOtherCursorsAlone)
{
    // A cross cursor pushed by other code sits on the stack. A close with no window must not pop
    // it.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    ChiudiAttesa();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(finestra(), nullptr);

    ApriAttesa(u"sopra"_s, false);
    // The open pushed one cursor and the first close popped it; the second close finds the window
    // already hidden and leaves the cross cursor alone.
    ChiudiAttesa();
    ChiudiAttesa();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(FormMessaggio, ClickOrCloseBoxClosesTheWindowAndRestoresTheCursor)
{
    ApriAttesa(u"clic"_s, false);
    // A click on the message label closes the window just as a click on the window does.
    QTest::mouseClick(control<QLabel>(finestra(), "LabelMessaggio"), Qt::LeftButton);
    EXPECT_FALSE(finestra()->isVisible());
    EXPECT_FALSE(statoAttesa().mostrata);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // ApriAttesaTrPiu joins its two parts into the message, with nothing added between them.
    ApriAttesaTrPiu(u"Copia "_s, u"file.dat"_s);
    EXPECT_EQ(control<QLabel>(finestra(), "LabelMessaggio")->text(), u"Copia file.dat"_s);
    finestra()->close();
    EXPECT_FALSE(statoAttesa().mostrata);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormMessaggio, FreeingDeletesTheWindow)
{
    ApriAttesa(u"a"_s, false);
    // QPointer turns null when its widget is deleted, so this check shows that LiberaAttesa
    // deletes the window and does not only hide it.
    QPointer<TFormMessaggio> f = finestra();
    LiberaAttesa();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(finestra(), nullptr);
}

}  // namespace
