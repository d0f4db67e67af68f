/*
 * Tests the memo message list, a non-modal window kept in the shared state returned by
 * statoMessaggiMemo(). ApriMessaggiMemo shows the window and pushes a wait cursor.
 * AggiungiMessaggioMemo appends a line, and ChiudiMessaggiMemo hides the window and pops the
 * cursor. LiberaMessaggiMemo drops the window. The fixture resets all state around each test, so
 * no window or flag carries over from one test to the next.
 */
#include "base/routine_varie.h"
#include "platform/state_reset.h"
#include "shell/ui/form_mes_in_memo.h"
#include "support/control.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

class FormMesInMemo : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override
    {
        platform::resetAllState();
        // Each test must leave the cursor stack empty; a wait cursor pushed by an open list and
        // never popped fails here.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
};

TEST_F(FormMesInMemo, ListEmptiesItselfPastThreeHundredLines)
{
    ApriMessaggiMemo(u"Salvataggio"_s);
    StatoMessaggiMemo& s = statoMessaggiMemo();
    ASSERT_TRUE(s.finestra);
    EXPECT_TRUE(s.finestra->isVisible());
    EXPECT_FALSE(s.finestra->isModal());
    EXPECT_EQ(s.finestra->windowTitle(), base::AggiungiPrefissoTitolo(u"Salvataggio"_s));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The list holds 301 lines. The 302nd call first empties it, so the count drops to 1 and the
    // memo shows only "riga 302".
    for (int i = 1; i <= 301; ++i)
        AggiungiMessaggioMemo(u"riga %1"_s.arg(i));
    EXPECT_EQ(s.finestra->righe(), 301);
    AggiungiMessaggioMemo(u"riga 302"_s);
    EXPECT_EQ(s.finestra->righe(), 1);
    EXPECT_EQ(control<QTextEdit>(s.finestra, "Memo1")->toPlainText(), u"riga 302"_s);
    ChiudiMessaggiMemo();
    EXPECT_FALSE(s.finestra->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormMesInMemo, AMessageAddedWhileHiddenReopensTheListEmptyAndIsLost)
{
    ApriMessaggiMemo(u"Primo"_s);
    AggiungiMessaggioMemo(u"vecchia"_s);
    ChiudiMessaggiMemo();
    TFormMesInMemo* prima = statoMessaggiMemo().finestra.get();
    // Adding to a hidden list reopens the same window empty; this message is not kept, and only
    // the next one is shown.
    AggiungiMessaggioMemo(u"persa"_s);
    StatoMessaggiMemo& s = statoMessaggiMemo();
    EXPECT_EQ(s.finestra.get(), prima) << "the window is kept";
    EXPECT_TRUE(s.finestra->isVisible());
    EXPECT_EQ(s.finestra->righe(), 0);
    AggiungiMessaggioMemo(u"vista"_s);
    EXPECT_EQ(control<QTextEdit>(s.finestra, "Memo1")->toPlainText(), u"vista"_s);
    // The reopened window keeps the title given at the first open.
    EXPECT_EQ(s.finestra->windowTitle(), base::AggiungiPrefissoTitolo(u"Primo"_s));
}

TEST_F(FormMesInMemo, AClickOnTheWindowClosesItAndFreeingForgetsIt)
{
    ApriMessaggiMemo();
    StatoMessaggiMemo& s = statoMessaggiMemo();
    // The click lands at (2, 2) on the window itself; no control inside it is targeted.
    QTest::mouseClick(s.finestra.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(s.MessaggiMemoApertoOk);
    EXPECT_FALSE(s.finestra->isVisible());
    LiberaMessaggiMemo();
    // Freeing resets both the window pointer and the created flag, so the next open builds a new
    // window.
    EXPECT_FALSE(s.finestra);
    EXPECT_FALSE(s.MessaggiMemoCreatoOk);
}

TEST_F(FormMesInMemo, Issue109_EscAndTheCloseBoxCloseTheListAsAClickDoes)
{
    struct Caso {
        const char* nome;
        std::function<void(TFormMesInMemo*)> chiudi;
    };
    // Each case closes the list in a different way, and each must leave the same state as a click:
    // hidden, open flag false, cursor popped.
    const std::vector<Caso> casi{
        {"Esc in the list",
         [](TFormMesInMemo* f) {
             QTest::keyClick(control<QTextEdit>(f, "Memo1"), Qt::Key_Escape);
         }},
        {"close box", [](TFormMesInMemo* f) { f->close(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ApriMessaggiMemo(u"Salvataggio"_s);
        AggiungiMessaggioMemo(u"prima"_s);
        StatoMessaggiMemo& s = statoMessaggiMemo();
        c.chiudi(s.finestra.get());
        EXPECT_FALSE(s.finestra->isVisible());
        EXPECT_FALSE(s.MessaggiMemoApertoOk);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The next line of the job opens the list again, seen, as after a click.
        AggiungiMessaggioMemo(u"persa"_s);
        // The window object survives closing, so the pointer in the state is still valid here.
        EXPECT_TRUE(s.finestra->isVisible());
        AggiungiMessaggioMemo(u"vista"_s);
        EXPECT_EQ(control<QTextEdit>(s.finestra, "Memo1")->toPlainText(), u"vista"_s);
        ChiudiMessaggiMemo();
    }
}

}  // namespace
