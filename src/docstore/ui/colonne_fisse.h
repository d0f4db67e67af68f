#pragma once

// The first columns of a grid kept in view while the grid scrolls sideways.

#include <QTableView>

class QTableWidget;

namespace docstore::ui {

/// A view over the grid's first n columns, laid on the grid's left edge: it shares the
/// grid's model, selection, delegate and heights, follows its vertical scrolling, and hands
/// a click to the grid's own cell. Owned by the grid.
class ColonneFisse : public QTableView {
public:
    ColonneFisse(QTableWidget* griglia, int colonne);

    /// The overlay's width and place again, after the grid's column widths changed.
    void aggiorna();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    /// Scrolls the grid so that its current cell is not under the kept columns.
    void scopri(const QModelIndex& cella);

    QTableWidget* m_griglia;
    int m_colonne;
};

}  // namespace docstore::ui
