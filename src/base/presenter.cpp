/*
 * Keeps the process-wide presenter pointer, which starts at a silent presenter that does nothing
 * and answers 0, and implements the test recorder and the scoped guard. setPresenter never stores
 * null, so presenter() can always dereference it. ScopedPresenter saves the current presenter
 * before installing its own and puts it back on destruction, so nested guards unwind in reverse
 * order.
 */
#include "base/presenter.h"

namespace base {

namespace {

class SilentPresenter : public Presenter {
public:
    void beep() override {}
    int ask(const QString&, const QString&, bool, bool, bool*) override { return 0; }
    void message(const QString&, const QString&, bool, bool*) override {}
};

SilentPresenter g_silent;
Presenter* g_presenter = &g_silent;

}  // namespace

Presenter& presenter()
{
    return *g_presenter;
}

void setPresenter(Presenter* p)
{
    g_presenter = p ? p : &g_silent;
}

int RecordingPresenter::ask(const QString& title, const QString& text, bool, bool,
                            bool* dontShowAgain)
{
    entries.push_back({Kind::Question, title, text});
    if (dontShowAgain)
        *dontShowAgain = tickDontShowAgain;
    // An empty script answers 0, the same value as Annulla or a closed form.
    if (answers.empty())
        return 0;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
}

void RecordingPresenter::message(const QString& title, const QString& text, bool,
                                 bool* dontShowAgain)
{
    entries.push_back({Kind::Message, title, text});
    if (dontShowAgain)
        *dontShowAgain = tickDontShowAgain;
}

QStringList RecordingPresenter::texts() const
{
    QStringList out;
    for (const Entry& e : entries)
        out.append(e.text);
    return out;
}

void RecordingPresenter::clear()
{
    entries.clear();
    answers.clear();
    beeps = 0;
}

ScopedPresenter::ScopedPresenter(Presenter* p) : m_previous(&presenter())
{
    setPresenter(p);
}

ScopedPresenter::~ScopedPresenter()
{
    setPresenter(m_previous);
}

}  // namespace base
