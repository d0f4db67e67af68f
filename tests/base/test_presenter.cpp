/*
 * Tests the global presenter. With none installed, ask answers 0. RecordingPresenter logs every
 * title and text in call order and answers from its answers list in turn, then 0 once the list
 * runs out. ScopedPresenter installs one for its scope and brings back the previous one on exit.
 */
#include "base/presenter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace base;

TEST(Presenter, SilentUntilOneIsInstalledAndAnswersZero)
{
    EXPECT_EQ(presenter().ask(u"t"_s, u"q"_s, false, false, nullptr), 0);
}

TEST(Presenter, RecorderKeepsTextsAndAnswersFromScript)
{
    RecordingPresenter rec;
    ScopedPresenter guard(&rec);
    rec.answers = {2, 1};
    EXPECT_EQ(presenter().ask({}, u"Uno?"_s, false, false, nullptr), 2);
    presenter().message(u"Errore"_s, u"Errore: x"_s, false, nullptr);
    EXPECT_EQ(presenter().ask({}, u"Due?"_s, true, true, nullptr), 1);
    EXPECT_EQ(presenter().ask({}, u"Tre?"_s, false, false, nullptr), 0);
    EXPECT_EQ(rec.texts(), (QStringList{u"Uno?"_s, u"Errore: x"_s, u"Due?"_s, u"Tre?"_s}));
    // message calls are logged in the same list as questions, so the error sits at index 1.
    EXPECT_EQ(rec.entries[1].title, u"Errore"_s);
}

TEST(Presenter, ScopedGuardRestoresPrevious)
{
    RecordingPresenter rec;
    {
        ScopedPresenter guard(&rec);
        EXPECT_EQ(&presenter(), &rec);
    }
    EXPECT_NE(&presenter(), &rec);
}
