#include "docprint/ui/tabelle_dati_fe.h"

#include "docprint/dati_fattura_xml.h"

#include <QGridLayout>
#include <QTableWidget>

#include <algorithm>

namespace docprint::ui {

void griglieInTabella(const GrigliaFE& g, QTableWidget* t)
{
    t->setRowCount(std::max(0, g.RowCount - 1));
    for (int r = 1; r < g.RowCount; ++r) {
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(r - 1, c, new QTableWidgetItem(g.cella(r, c)));
    }
}

void tabellaInGriglia(const QTableWidget* t, GrigliaFE& g)
{
    g.righe.clear();
    g.RowCount = std::max(g.RowCount, t->rowCount() + 1);
    for (int r = 0; r < t->rowCount(); ++r) {
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* i = t->item(r, c);
            g.impostaCella(r + 1, c, i ? i->text() : QString());
        }
    }
}

bool causaleInRiga1(const QTableWidget* t)
{
    const QTableWidgetItem* i = t->rowCount() > 0 ? t->item(0, 0) : nullptr;
    return i && !i->text().trimmed().isEmpty();
}

QGridLayout* grigliaCompatta(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    return g;
}

}  // namespace docprint::ui
