#pragma once

// The layout editor's page tabs: a thirteenth of the window each once that is wide enough,
// the bar scrolling when they run past it.

#include <QTabBar>
#include <QTabWidget>

namespace docprint::ui {

/// Tabs sized by LarghezzeSchede for the window that holds the bar; a caption is drawn
/// whole in the middle of its tab however tight the tab is.
class BarraSchedeModPdP : public QTabBar {
    Q_OBJECT
public:
    explicit BarraSchedeModPdP(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int indice) const override;
    QSize minimumTabSizeHint(int indice) const override;
    void paintEvent(QPaintEvent* evento) override;
};

class SchedeModPdP : public QTabWidget {
    Q_OBJECT
public:
    explicit SchedeModPdP(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* evento) override;
};

}  // namespace docprint::ui
