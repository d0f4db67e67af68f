#pragma once

// A grid that hands Enter and Tab to its window, also when they end the edit of a cell.

#include <QTableWidget>

#include <functional>

namespace docstore::ui {

class GrigliaTasti : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    /// Runs on the current cell, its typed text already in the grid. invio: Enter, else Tab.
    /// Returns true when Enter needs nothing more; Tab always moves on to the next cell.
    std::function<bool(bool invio)> tasto;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint suggerimento) override;
};

}  // namespace docstore::ui
