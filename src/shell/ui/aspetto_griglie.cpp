/*
 * Keeps a string grid's first column in view while the others scroll sideways by mirroring that
 * column into the vertical header, and forwards the common grid look to a hook installed
 * elsewhere. FissaPrimaColonna hides column 0, copies its texts into the vertical header's items
 * and connects to the model, so that later edits and inserted rows are copied again. An event
 * filter on the corner button paints column 0's heading there. serviziGriglie keeps the hook in a
 * static that platform::StateReset clears back to empty.
 */
#include "shell/ui/aspetto_griglie.h"

#include "platform/state_reset.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// The corner above the fixed column shows that column's heading, as a heading cell.
class TitoloAngolo final : public QObject {
public:
    TitoloAngolo(QTableWidget* griglia, QAbstractButton* angolo)
        : QObject(angolo), m_griglia(griglia)
    {
        angolo->installEventFilter(this);
    }

protected:
    // Only paint events are taken over. Returning true stops the button's own painting, so the
    // heading drawn here replaces it; all other events go on to the button.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        auto* angolo = static_cast<QAbstractButton*>(oggetto);
        QStyleOptionHeader opzione;
        opzione.initFrom(angolo);
        opzione.rect = angolo->rect();
        opzione.position = QStyleOptionHeader::OnlyOneSection;
        opzione.textAlignment = Qt::AlignCenter;
        const QTableWidgetItem* titolo = m_griglia->horizontalHeaderItem(0);
        opzione.text = titolo ? titolo->text() : QString();
        QStylePainter pittore(angolo);
        // The header's font is used so the corner text matches the column headings beside it.
        pittore.setFont(m_griglia->horizontalHeader()->font());
        pittore.drawControl(QStyle::CE_Header, opzione);
        return true;
    }

private:
    QTableWidget* m_griglia;
};

// Each call replaces the header items of rows prima..ultima. The rowCount check stops at the last
// row when ultima runs past it, and a missing cell gives an empty label.
void copiaEtichette(QTableWidget* griglia, int prima, int ultima)
{
    for (int r = prima; r <= ultima && r < griglia->rowCount(); ++r) {
        const QTableWidgetItem* cella = griglia->item(r, 0);
        griglia->setVerticalHeaderItem(r, new QTableWidgetItem(cella ? cella->text() : QString()));
    }
}

}  // namespace

ServiziGriglie& serviziGriglie()
{
    // The reset assigns an empty ServiziGriglie, which removes any installed hook.
    static const platform::StateReset reset{[] { serviziGriglie() = {}; }};
    static ServiziGriglie s;
    return s;
}

void ImpostaGrigliaSg(QTableWidget* griglia)
{
    // With no hook installed, the grid is left as it is.
    if (const auto& f = serviziGriglie().ImpostaGrigliaSg)
        f(griglia);
}

void FissaPrimaColonna(QTableWidget* griglia)
{
    // The fixed column is the vertical header, which never scrolls sideways; the grid keeps
    // its column 0 (hidden) so its cells stay where the window's code reads them.
    griglia->setColumnHidden(0, true);
    QHeaderView* righe = griglia->verticalHeader();
    righe->show();
    righe->setSectionResizeMode(QHeaderView::Fixed);
    righe->setDefaultAlignment(Qt::AlignCenter);
    copiaEtichette(griglia, 0, griglia->rowCount() - 1);
    // Only a change whose range starts at column 0 is copied again, and only for the changed rows
    // da..a.
    QObject::connect(griglia->model(), &QAbstractItemModel::dataChanged, griglia,
                     [griglia](const QModelIndex& da, const QModelIndex& a) {
                         if (da.column() == 0)
                             copiaEtichette(griglia, da.row(), a.row());
                     });
    QObject::connect(
        griglia->model(), &QAbstractItemModel::rowsInserted, griglia,
        [griglia](const QModelIndex&, int da, int a) { copiaEtichette(griglia, da, a); });
    // The corner button is looked up among the table's direct children. The filter is parented to
    // the button, so it is deleted together with it.
    if (auto* angolo = griglia->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        new TitoloAngolo(griglia, angolo);
}

}  // namespace shell::ui
