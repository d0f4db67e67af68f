#pragma once

// The hourglass for the length of a run, back to normal on every way out.

#include <QApplication>

namespace base::ui {

class CursoreAttesa {
public:
    CursoreAttesa()
    {
        // Without widgets (a core test, a command-line run) there is no cursor to change.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            m_attivo = false;
    }
    ~CursoreAttesa()
    {
        if (m_attivo)
            QApplication::restoreOverrideCursor();
    }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;

private:
    bool m_attivo = true;
};

}  // namespace base::ui
