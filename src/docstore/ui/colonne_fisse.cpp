/*
 * Lays a second view over the left edge of a QTableWidget showing only its first columns, so they
 * stay in place while the grid scrolls sideways. The view shares the grid's model, selection and
 * delegate. Signal connections keep vertical scrolling, row heights and column widths in step, and
 * an event filter on the grid redoes the layout on resize, show and layout requests. aggiorna
 * sizes and places the overlay; scopri scrolls the grid back when its current cell lies under it.
 */
#include "docstore/ui/colonne_fisse.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableWidget>

namespace docstore::ui {

ColonneFisse::ColonneFisse(QTableWidget* griglia, int colonne)
    : QTableView(griglia), m_griglia(griglia), m_colonne(colonne)
{
    setObjectName(griglia->objectName() + QStringLiteral("_Fisse"));
    setModel(griglia->model());
    setSelectionModel(griglia->selectionModel());
    setItemDelegate(griglia->itemDelegate());
    // The overlay takes no focus and no edits, so typing always reaches the grid.
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(griglia->font());
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The kept headings are the grid's: a click on them does nothing.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStyleSheet(griglia->horizontalHeader()->styleSheet());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(griglia->verticalScrollMode());
    setFrameShape(QFrame::NoFrame);
    // Per-pixel scrolling lets scopri move the scroll bar by exactly the pixels the overlay
    // covers.
    griglia->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The grid's viewport is stacked below the overlay so the kept columns draw on top.
    griglia->viewport()->stackUnder(this);

    // Scroll positions are mirrored both ways while the overlay's own bars stay hidden.
    connect(griglia->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, griglia->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(griglia->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int, int) { aggiorna(); });
    connect(griglia->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int riga, int, int altezza) { setRowHeight(riga, altezza); });
    // A click on a kept column makes that cell of the grid current, as the grid would.
    connect(this, &QAbstractItemView::pressed, griglia, [griglia](const QModelIndex& i) {
        griglia->setFocus();
        griglia->setCurrentCell(i.row(), i.column());
    });
    // The grid scrolls a cell it makes current only to its own left edge, which the kept
    // columns cover: such a cell is brought out from under them.
    connect(
        griglia->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& i) { scopri(i); }, Qt::QueuedConnection);
    connect(griglia->model(), &QAbstractItemModel::columnsInserted, this, [this] { aggiorna(); });
    griglia->installEventFilter(this);
    aggiorna();
    show();
}

void ColonneFisse::aggiorna()
{
    int larghezza = 0;
    for (int c = 0; c < m_griglia->columnCount(); ++c) {
        // Columns from m_colonne on are hidden; the rest copy the grid's widths, and their sum is
        // the overlay's width.
        setColumnHidden(c, c >= m_colonne);
        if (c < m_colonne) {
            setColumnWidth(c, m_griglia->columnWidth(c));
            larghezza += m_griglia->columnWidth(c);
        }
    }
    horizontalHeader()->setFixedHeight(m_griglia->horizontalHeader()->height());
    horizontalHeader()->setVisible(!m_griglia->horizontalHeader()->isHidden());
    for (int r = 0; r < m_griglia->rowCount(); ++r)
        setRowHeight(r, m_griglia->rowHeight(r));
    const int sinistra =
        m_griglia->verticalHeader()->isHidden() ? 0 : m_griglia->verticalHeader()->width();
    // The overlay sits past the grid's frame and row headings and is as tall as the heading plus
    // the viewport.
    setGeometry(m_griglia->frameWidth() + sinistra, m_griglia->frameWidth(), larghezza,
                m_griglia->viewport()->height() + m_griglia->horizontalHeader()->height());
}

void ColonneFisse::scopri(const QModelIndex& cella)
{
    // Because the signal is queued, another cell may have become current meanwhile; a stale cell
    // or a kept column is ignored.
    if (!cella.isValid() || cella.column() < m_colonne || cella != m_griglia->currentIndex())
        return;
    // Both edges are in viewport coordinates: if the overlay ends at 120 and the cell starts at
    // 80, the grid scrolls 40 pixels left.
    const int coperta = x() - m_griglia->viewport()->x() + width();
    const int sinistra = m_griglia->visualRect(cella).left();
    if (sinistra < coperta) {
        QScrollBar* barra = m_griglia->horizontalScrollBar();
        barra->setValue(barra->value() - (coperta - sinistra));
    }
}

bool ColonneFisse::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_griglia &&
        (evento->type() == QEvent::Resize || evento->type() == QEvent::Show ||
         evento->type() == QEvent::LayoutRequest))
        aggiorna();
    // A key typed into a cell the user scrolled under the kept columns shows the cell first.
    if (oggetto == m_griglia && evento->type() == QEvent::KeyPress)
        scopri(m_griglia->currentIndex());
    return QTableView::eventFilter(oggetto, evento);
}

}  // namespace docstore::ui
