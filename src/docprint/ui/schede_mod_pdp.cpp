/*
 * Page tabs whose widths come from LarghezzeSchede rather than from the style. Each tab's size
 * hint gathers every tab's natural width and caption width and asks for the widths that fit the
 * window. The minimum hint returns the same value, so the bar never squeezes the tabs. Painting
 * draws each tab's shape empty and then its caption over it, never elided. SchedeModPdP installs
 * that bar and makes it lay its tabs out again on every resize.
 */
#include "docprint/ui/schede_mod_pdp.h"

#include "docprint/comandi_editor_layout.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace docprint::ui {

BarraSchedeModPdP::BarraSchedeModPdP(QWidget* parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setUsesScrollButtons(true);
}

QSize BarraSchedeModPdP::tabSizeHint(int indice) const
{
    const QSize naturale = QTabBar::tabSizeHint(indice);
    std::vector<int> naturali;
    std::vector<int> testi;
    for (int i = 0; i < count(); ++i) {
        naturali.push_back(QTabBar::tabSizeHint(i).width());
        testi.push_back(fontMetrics().horizontalAdvance(tabText(i)));
    }
    const QWidget* finestra = window();
    const std::vector<int> larghezze =
        LarghezzeSchede(finestra ? finestra->width() : width(),
                        parentWidget() ? parentWidget()->width() : width(), naturali, testi);
    // An index past the computed widths keeps the style's own size.
    if (indice < 0 || indice >= int(larghezze.size()))
        return naturale;
    return {larghezze[std::size_t(indice)], naturale.height()};
}

QSize BarraSchedeModPdP::minimumTabSizeHint(int indice) const
{
    return tabSizeHint(indice);
}

void BarraSchedeModPdP::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        const QString testo = opt.text;
        // Cleared so the style draws no elided caption under the centred one.
        opt.text.clear();
        p.drawControl(QStyle::CE_TabBarTab, opt);
        p.drawItemText(opt.rect, Qt::AlignCenter, opt.palette, isTabEnabled(i), testo,
                       QPalette::WindowText);
    }
}

SchedeModPdP::SchedeModPdP(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new BarraSchedeModPdP(this));
}

void SchedeModPdP::resizeEvent(QResizeEvent* evento)
{
    // The tabs' widths follow the window's: the bar lays them out again before it is placed.
    tabBar()->setIconSize(tabBar()->iconSize());
    QTabWidget::resizeEvent(evento);
}

}  // namespace docprint::ui
