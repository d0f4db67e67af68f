#pragma once

// The program's own message and question boxes, shown for real and dismissed by a key as a
// user does, with every text kept: a box shown while a cell editor is open runs its own event
// loop, which is what a recording presenter never does.

#include "base/presenter.h"
#include "base/ui/form_domand.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testsupport {

class CaselleReali : public base::Presenter {
public:
    /// tasto: the key that dismisses each box (Enter answers its default, Esc its "&Annulla";
    /// a box the key leaves open is closed as its title bar's button does).
    explicit CaselleReali(Qt::Key tasto = Qt::Key_Return) : m_tasto(tasto) {}

    void beep() override {}
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        testi << text;
        chiudiPoi();
        return m_dialoghi.ask(title, text, showAll, showCancel, dontShowAgain);
    }
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        testi << text;
        chiudiPoi();
        m_dialoghi.message(title, text, readConfirmation, dontShowAgain);
    }

    void setTasto(Qt::Key tasto) { m_tasto = tasto; }

    QStringList testi;

private:
    /// Presses the key on the box once it is up and has the focus.
    void chiudiPoi(int tentativi = 200)
    {
        QTimer::singleShot(5, qApp, [this, tentativi] {
            auto* box = qobject_cast<base::ui::TFormDomand*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (tentativi > 0)
                    chiudiPoi(tentativi - 1);
                return;
            }
            QWidget* fuoco = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(fuoco, m_tasto);
            // A box the key leaves open (no "&Annulla", or "Messaggio letto" unticked) is
            // closed all the same.
            if (box->isVisible())
                QTimer::singleShot(50, box, [box] { box->reject(); });
        });
    }

    Qt::Key m_tasto;
    base::ui::PresenterDialoghi m_dialoghi;
};

}  // namespace testsupport
