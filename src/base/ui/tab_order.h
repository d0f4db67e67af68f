#pragma once

// The Tab order of a row of controls built in another order than they stand.

#include <QList>
#include <QWidget>

namespace base::ui {

/// Tab goes through controls in the given order: each one is put after the one before it.
/// A control without focus is ignored by Qt and breaks the chain there, so list only
/// controls that take the focus.
inline void tabOrder(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace base::ui
