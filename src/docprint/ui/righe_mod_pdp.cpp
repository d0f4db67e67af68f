/*
 * Runs the layout editor's row commands on a QTableWidget, converting its 1-based row numbers to
 * the widget's 0-based indexes. Rows pass through the clipboard as text built by TestoRigheAppunti
 * and parsed back by RigheDaTesto, marked as drawing rows or not, so rows of different kinds are
 * never mixed. Column 0 is never written, and column 1 only for row kinds whose row holds its own
 * text; every write goes through scrivi, which creates missing items.
 */
#include "docprint/ui/righe_mod_pdp.h"

#include "docprint/comandi_editor_layout.h"
#include "docprint/editor_layout.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// riga is 1-based; missing items read as empty strings, so the list always has one entry per
// column.
QStringList celle(const QTableWidget* g, int riga)
{
    QStringList c;
    for (int col = 0; col < g->columnCount(); ++col) {
        const QTableWidgetItem* i = g->item(riga - 1, col);
        c << (i ? i->text() : QString());
    }
    return c;
}

void scrivi(QTableWidget* g, int riga, int colonna, const QString& testo)
{
    if (QTableWidgetItem* i = g->item(riga - 1, colonna))
        i->setText(testo);
    else
        g->setItem(riga - 1, colonna, new QTableWidgetItem(testo));
}

// Column 1 holds the row's own text (a constant, a name, a drawing's note), not a field's.
int primaColonna(int tipo)
{
    return TestoProprioRiga(tipo) ? 1 : 2;
}

}  // namespace

void CopiaRigaAppunti(QTableWidget* g, int tipo, int riga, bool aggiungi, bool taglia)
{
    if (!g || riga < 1 || riga > g->rowCount())
        return;
    QClipboard* appunti = QApplication::clipboard();
    const bool disegni = tipo == GrigliaSchema;
    RigheAppunti r;
    if (aggiungi) {
        r = RigheDaTesto(appunti->text());
        // Appending continues only clipboard rows of the same kind; rows of the other kind are
        // discarded.
        if (r.disegni != disegni)
            r = {};
    }
    r.disegni = disegni;
    // Column 0 is dropped, so clipboard entry k belongs to grid column k+1; pasting reads col - 1
    // for the same reason.
    r.righe.push_back(celle(g, riga).mid(1));
    appunti->setText(TestoRigheAppunti(r));
    if (taglia)
        CancellaRiga(g, tipo, riga);
}

bool AppuntiIncollabili(int tipo)
{
    return IncollaAmmesso(RigheDaTesto(QApplication::clipboard()->text()), tipo);
}

int IncollaRigheAppunti(QTableWidget* g, int tipo, int riga)
{
    const RigheAppunti r = RigheDaTesto(QApplication::clipboard()->text());
    if (!g || riga < 1 || !IncollaAmmesso(r, tipo))
        return 0;
    int n = 0;
    for (const QStringList& c : r.righe) {
        const int destinazione = riga + n;
        // Stops at the grid's last row: no rows are added, and the returned count tells how many
        // rows were written.
        if (destinazione > g->rowCount())
            break;
        for (int col = primaColonna(tipo); col < g->columnCount(); ++col)
            scrivi(g, destinazione, col, c.value(col - 1));
        ++n;
    }
    return n;
}

int DuplicaRiga(QTableWidget* g, int tipo, int riga)
{
    if (!g || riga < 1 || riga > g->rowCount())
        return 0;
    std::vector<QStringList> righe;
    for (int r = 1; r <= g->rowCount(); ++r)
        righe.push_back(celle(g, r));
    const int libera = PrimaRigaLibera(righe, tipo == GrigliaSchema, TestoProprioRiga(tipo), riga);
    if (libera == 0)
        return 0;
    const QStringList sorgente = righe[std::size_t(riga - 1)];
    // Duplicating copies whole rows, column 0 included, so grid column col maps straight to
    // sorgente[col].
    for (int col = primaColonna(tipo); col < g->columnCount(); ++col)
        scrivi(g, libera, col, sorgente.value(col));
    return libera;
}

void CancellaRiga(QTableWidget* g, int tipo, int riga)
{
    if (!g || riga < 1 || riga > g->rowCount())
        return;
    for (int col = primaColonna(tipo); col < g->columnCount(); ++col)
        scrivi(g, riga, col, QString());
}

}  // namespace docprint::ui
