/*
 * Tests the dialog routines: questions and messages go through the installed Presenter, a global
 * DomandaAperta flag marks a dialog as open and refuses a second one, each question shown is
 * appended to the local error log, and "don't show again" cells change according to the
 * presenter's checkbox. FlagPresenter records every call with the flags it received and what
 * DomandaAperta read while it ran. It can run an action inside the dialog to test reentry and
 * exceptions. Domande resets all state and points the Sys folder to a fresh temporary directory,
 * so each test reads its own log.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// Keeps the flags each call received and runs an optional action inside the dialog.
class FlagPresenter : public Presenter {
public:
    // One record per presenter call; question tells ask calls from message calls, and
    // offeredDontShowAgain is whether the caller passed a checkbox pointer.
    struct Call {
        bool question;
        QString title;
        QString text;
        bool showAll = false;
        bool showCancel = false;
        bool readConfirmation = false;
        bool offeredDontShowAgain = false;
    };
    void beep() override {}
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        calls.push_back({true, title, text, showAll, showCancel, false, dontShowAgain != nullptr});
        // Captured inside the call to check that the open-dialog flag is set for exactly the time
        // the dialog is shown.
        openDuringCall = statoDomanda().DomandaAperta;
        // Simulates the user's checkbox only when the caller offered one.
        if (dontShowAgain)
            *dontShowAgain = tick;
        // Runs while the dialog counts as open, so a nested dialog or a throw can be tested from
        // here.
        if (inside)
            inside();
        return answer;
    }
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        calls.push_back(
            {false, title, text, false, false, readConfirmation, dontShowAgain != nullptr});
        openDuringCall = statoDomanda().DomandaAperta;
        if (dontShowAgain)
            *dontShowAgain = tick;
        if (inside)
            inside();
    }

    std::vector<Call> calls;
    int answer = 0;
    bool tick = false;
    bool openDuringCall = false;
    std::function<void()> inside;
};

class Domande : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        cartelle().CartellaDatiSys = dir.path() + u"/"_s;
    }

    // Reads the error log of the Sys folder; a missing or unreadable file gives an empty list, so
    // "nothing logged" and "no file" look the same.
    QStringList logErrori() const
    {
        QStringList lines;
        if (!platform::readTextLines(FileErroriLocale(), lines))
            return {};
        return lines;
    }

    QTemporaryDir dir;
    FlagPresenter pres;
    // Declared after pres so the presenter is uninstalled before pres is destroyed.
    ScopedPresenter guard{&pres};
};

TEST_F(Domande, QuestionPassesItsButtonsAndReturnsTheCode)
{
    struct Caso {
        bool tutti;
        bool annulla;
        int risposta;
    };
    // All four combinations of the two buttons, each with a different answer so a mixed-up return
    // is caught.
    const std::vector<Caso> casi = {
        {false, false, 1}, {false, true, 2}, {true, false, 3}, {true, true, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tutti * 10 + c.annulla);
        pres.calls.clear();
        pres.answer = c.risposta;
        EXPECT_EQ(ChiediDomanda(u"Titolo"_s, u"Procedo?"_s, c.tutti, c.annulla), c.risposta);
        // The answer is also stored in the shared state, not only returned.
        EXPECT_EQ(statoDomanda().RispostaDomanda, c.risposta);
        ASSERT_EQ(pres.calls.size(), 1u);
        EXPECT_TRUE(pres.calls[0].question);
        EXPECT_EQ(pres.calls[0].title, u"Titolo"_s);
        EXPECT_EQ(pres.calls[0].showAll, c.tutti);
        EXPECT_EQ(pres.calls[0].showCancel, c.annulla);
        EXPECT_FALSE(pres.calls[0].offeredDontShowAgain);
        EXPECT_TRUE(pres.openDuringCall);
        EXPECT_FALSE(statoDomanda().DomandaAperta);
    }
}

TEST_F(Domande, EveryQuestionShownIsLoggedMessagesAreNot)
{
    ChiediDomanda({}, u"Uno?"_s, false, false);
    MessaggioOk({}, u"Avviso"_s, false);
    ChiediDomanda({}, u"Due?"_s, false, true);
    const QStringList righe = logErrori();
    ASSERT_EQ(righe.size(), 2);
    // Each log line ends with " - " and the question text; the message shown between the two
    // questions adds no line.
    EXPECT_TRUE(righe[0].endsWith(u" - Uno?"_s));
    EXPECT_TRUE(righe[1].endsWith(u" - Due?"_s));
}

TEST_F(Domande, ASecondDialogWhileOneIsOpenIsRefused)
{
    int nidificata = -1;
    pres.answer = 1;
    pres.inside = [&] {
        // Cleared first so a nested call that did reach the presenter would not run the action
        // again.
        pres.inside = nullptr;
        nidificata = ChiediDomanda({}, u"Dentro?"_s, false, false);
        MessaggioOk({}, u"Dentro"_s, false);
    };
    EXPECT_EQ(ChiediDomanda({}, u"Fuori?"_s, false, false), 1);
    // The refused nested question returns 0 without reaching the presenter, and the nested message
    // is dropped too.
    EXPECT_EQ(nidificata, 0);
    ASSERT_EQ(pres.calls.size(), 1u);
    EXPECT_EQ(logErrori().size(), 1);  // the refused question is not on record
    EXPECT_FALSE(statoDomanda().DomandaAperta);
}

TEST_F(Domande, GuardIsClearedWhenTheDialogThrows)
{
    // The flag must be cleared as the exception leaves the call, or every later dialog would be
    // refused.
    pres.inside = [] { throw std::runtime_error("rotto"); };
    EXPECT_THROW(ChiediDomanda({}, u"x"_s, false, false), std::runtime_error);
    EXPECT_FALSE(statoDomanda().DomandaAperta);
    EXPECT_THROW(MessaggioOk({}, u"x"_s, false), std::runtime_error);
    EXPECT_FALSE(statoDomanda().DomandaAperta);
}

TEST_F(Domande, DontShowAgainCellChangesOnlyWhenTicked)
{
    struct Caso {
        bool offerto;
        bool spunta;
        bool atteso;
    };
    // The cell ends false only when the checkbox was offered and ticked; unoffered, the presenter
    // receives no pointer and the cell keeps true.
    const std::vector<Caso> casi = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.offerto * 10 + c.spunta);
        pres.calls.clear();
        pres.tick = c.spunta;
        bool cellaDomanda = true;
        ChiediDomandaCompleta({}, u"q"_s, false, false, c.offerto, &cellaDomanda);
        EXPECT_EQ(cellaDomanda, c.atteso);
        bool cellaMessaggio = true;
        MostraMessaggioOk({}, u"m"_s, false, c.offerto, &cellaMessaggio);
        EXPECT_EQ(cellaMessaggio, c.atteso);
        ASSERT_EQ(pres.calls.size(), 2u);
        EXPECT_EQ(pres.calls[0].offeredDontShowAgain, c.offerto);
        EXPECT_EQ(pres.calls[1].offeredDontShowAgain, c.offerto);
    }
}

TEST_F(Domande, MessagePassesReadConfirmation)
{
    MessaggioOk(u"T"_s, u"Leggere"_s, true);
    ASSERT_EQ(pres.calls.size(), 1u);
    EXPECT_FALSE(pres.calls[0].question);
    EXPECT_TRUE(pres.calls[0].readConfirmation);
    EXPECT_EQ(pres.calls[0].title, u"T"_s);
    EXPECT_TRUE(pres.openDuringCall);
}

TEST_F(Domande, SaveChangesQuestion)
{
    pres.answer = 2;
    EXPECT_EQ(ChiediSalvaModifiche(), 2);
    ASSERT_EQ(pres.calls.size(), 1u);
    EXPECT_EQ(pres.calls[0].text, u"Salvare le modifiche"_s);
    EXPECT_FALSE(pres.calls[0].showAll);
    EXPECT_TRUE(pres.calls[0].showCancel);

    // With automatic answers on, the question is not shown and 1 is returned, so the recorded
    // calls stay at one.
    statoMessaggi().RispostaAutomaticaOk = true;
    EXPECT_EQ(ChiediSalvaModifiche(), 1);
    EXPECT_EQ(pres.calls.size(), 1u);
}

TEST_F(Domande, ClosingWithChangesSavesOnlyOnYesAndStaysOpenWhenTheSaveFails)
{
    struct Case {
        int answer;
        bool saveWorks;
        bool closes;
        int saves;
    };
    // Answer 1 saves and closes only if saving works, 2 closes without saving, and 0 stays open
    // without saving.
    const Case cases[] = {
        {1, true, true, 1}, {1, false, false, 1}, {2, true, true, 0}, {0, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        pres.answer = c.answer;
        int saves = 0;
        EXPECT_EQ(chiusuraConSalvataggio([&] {
                      ++saves;
                      return c.saveWorks;
                  }),
                  c.closes);
        EXPECT_EQ(saves, c.saves);
    }
}

}  // namespace
