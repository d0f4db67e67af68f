/*
 * Helpers for the record editor's field grids: a conversion from a colour stored as a Windows
 * value, the three-column grid, and a cell writer that updates existing items in place.
 */
#include "archive/ui/griglie_inser.h"

#include "base/ui/griglia_modificabile.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace archive::ui {

QColor ColoreQtInser(qint64 bgr)
{
    // The low byte is red: 0x00123456 gives red 0x56, green 0x34 and blue 0x12; bits above 24 are
    // ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

base::ui::GrigliaModificabile* NuovaGrigliaInser(QWidget* parent, const QString& nome)
{
    // The grid starts with no rows; callers add them and fill them through CellaInser.
    auto* g = new base::ui::GrigliaModificabile(0, 3, parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({u"N."_s, u"Campo"_s, u"Valore"_s});
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on typing, double-click or the edit key, not on a single click.
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    return g;
}

/// Sets a cell's text and flags, reusing its item so an open editor stays the view's own.
QTableWidgetItem* CellaInser(QTableWidget* g, int riga, int colonna, const QString& testo,
                             Qt::ItemFlags flags)
{
    QTableWidgetItem* it = g->item(riga, colonna);
    if (!it) {
        it = new QTableWidgetItem;
        g->setItem(riga, colonna, it);
    }
    // Text and flags are set only when they differ, so a cell whose content is unchanged is left
    // untouched.
    if (it->text() != testo)
        it->setText(testo);
    if (it->flags() != flags)
        it->setFlags(flags);
    return it;
}

}  // namespace archive::ui
