#pragma once

// A recording presenter that also keeps the mouse cursor each message was shown under.

#include "base/presenter.h"

#include <QApplication>
#include <QCursor>

#include <vector>

namespace cassatest {

class PresenterCursore : public base::RecordingPresenter {
public:
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        const QCursor* c = QApplication::overrideCursor();
        forme.push_back(c ? c->shape() : Qt::ArrowCursor);
        RecordingPresenter::message(title, text, readConfirmation, dontShowAgain);
    }
    std::vector<Qt::CursorShape> forme;
};

}  // namespace cassatest
