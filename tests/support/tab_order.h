#pragma once

// Walks a window's Tab chain the way a keyboard user does.

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

/// Puts the focus on from, presses key count times and names each control the focus reaches
/// (an empty name when the window has lost its focus widget). Names print well in a failure.
inline std::vector<std::string> tabWalk(QWidget* from, int count, Qt::Key key = Qt::Key_Tab)
{
    QWidget* window = from->window();
    from->setFocus();
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        QWidget* current = window->focusWidget();
        if (!current)
            break;
        QTest::keyClick(current, key);
        QWidget* next = window->focusWidget();
        names.push_back(next ? next->objectName().toStdString() : std::string());
    }
    return names;
}

}  // namespace testsupport
