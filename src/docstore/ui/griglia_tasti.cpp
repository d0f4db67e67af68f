/*
 * Hands Enter and Tab to the tasto callback, both on a selected cell and when they end an open
 * editor. Without a callback the table behaves as usual.
 */
#include "docstore/ui/griglia_tasti.h"

#include <QKeyEvent>

namespace docstore::ui {

void GrigliaTasti::keyPressEvent(QKeyEvent* evento)
{
    const int k = evento->key();
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Outside editing, Enter the callback handles is consumed; Tab, and Enter it returns false
    // for, go on to the table's default handling.
    if (tasto && state() != QAbstractItemView::EditingState && (invio || k == Qt::Key_Tab)) {
        if (tasto(invio) && invio) {
            evento->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(evento);
}

void GrigliaTasti::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint suggerimento)
{
    if (!tasto) {
        QTableWidget::closeEditor(editor, suggerimento);
        return;
    }
    // The delegate has committed the text: the key acts on it once the editor is gone.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (suggerimento == QAbstractItemDelegate::SubmitModelCache) {
        (void)tasto(true);
        return;
    }
    if (suggerimento != QAbstractItemDelegate::EditNextItem &&
        suggerimento != QAbstractItemDelegate::EditPreviousItem)
        return;
    (void)tasto(false);
    const QModelIndex dopo =
        moveCursor(suggerimento == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                   Qt::NoModifier);
    if (dopo.isValid()) {
        setCurrentIndex(dopo);
        edit(dopo);
    }
}

}  // namespace docstore::ui
