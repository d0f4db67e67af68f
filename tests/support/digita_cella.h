#pragma once

// Typing into a grid's cell as a user does: the cell's editor opened, the text typed into it
// key by key and the edit ended with a key.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace testsupport {

/// The cell (riga, colonna) of the view made current, its editor opened with its text
/// selected, testo typed over it (an empty testo deletes it) and fine (Enter, Tab, Esc)
/// pressed in the editor. False when no editor opened.
[[nodiscard]] inline bool digitaCella(QAbstractItemView* g, int riga, int colonna,
                                      const QString& testo, Qt::Key fine = Qt::Key_Return)
{
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    const QModelIndex cella = g->model()->index(riga, colonna);
    g->setCurrentIndex(cella);
    g->edit(cella);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cella));
    if (!editor)
        return false;
    editor->setFocus();
    editor->selectAll();
    if (editor->hasSelectedText())
        QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, fine);
    QCoreApplication::processEvents();
    return true;
}

}  // namespace testsupport
