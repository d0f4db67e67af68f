/*
 * Moves a row button over a grid's viewport, sized from the current row's height and set against
 * the viewport's right edge.
 */
#include "archive/ui/pulsante_riga.h"

#include <QPushButton>
#include <QTableWidget>

namespace archive::ui {

void PosizionaPulsanteRiga(QPushButton* pulsante, const QTableWidget* g, bool mostra)
{
    const int riga = g->currentRow();
    const QRect cella = riga >= 0 ? g->visualRect(g->model()->index(riga, 0)) : QRect();
    pulsante->setVisible(mostra && cella.isValid());
    if (pulsante->isHidden())
        return;
    // A 20-pixel row gives a 16-high, 32-wide button; rows under 16 pixels still get 12 by 24.
    const int alto = qMax(cella.height() - 4, 12);
    pulsante->resize(alto * 2, alto);
    const int y = qBound(0, cella.top() + 2, qMax(0, g->viewport()->height() - alto));
    pulsante->move(g->viewport()->width() - pulsante->width(), y);
    pulsante->raise();
}

}  // namespace archive::ui
