/*
 * Moves the electronic invoice's GrigliaFE grids into table widgets and back; row 0 of a grid
 * holds its titles and is never shown. It also keeps a payment table's bank columns in step with
 * each row's payment mode. A row's mode is its own cell or, when that is empty, the mode list's
 * current item. When the mode takes no bank, the bank, IBAN, ABI, CAB and BIC cells are emptied.
 * SeguiModalitaPagamenti wires this to edits, and RiportaModalitaSuRighe applies one mode to every
 * row with an amount.
 */
#include "docprint/ui/tabelle_dati_fe.h"

#include "base/ui/colori.h"
#include "docprint/codici_fe.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/riempi_fe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QTableWidget>

#include <algorithm>

namespace docprint::ui {

void griglieInTabella(const GrigliaFE& g, QTableWidget* t)
{
    // RowCount 3 gives 2 table rows from grid rows 1 and 2; 0 or 1 gives none. Only as many
    // columns as the table has are copied.
    t->setRowCount(std::max(0, g.RowCount - 1));
    for (int r = 1; r < g.RowCount; ++r) {
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(r - 1, c, new QTableWidgetItem(g.cella(r, c)));
    }
}

void tabellaInGriglia(const QTableWidget* t, GrigliaFE& g)
{
    g.righe.clear();
    // Rows are rewritten from the table, but RowCount never shrinks: a grid of 5 rows keeps 5 even
    // when read from a 2-row table.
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

void ColoraTipoDocumentoFE(QComboBox* tipo, bool semplificata)
{
    const std::optional<quint32> colore = ColoreTipoDocumento(semplificata, tipo->currentIndex());
    // An empty palette gives the box back the window's colours.
    QPalette p;
    if (colore) {
        p = tipo->palette();
        p.setColor(QPalette::Button, base::ui::coloreQt(*colore));
        p.setColor(QPalette::Base, base::ui::coloreQt(*colore));
    }
    tipo->setPalette(p);
}

void PulisciBancaRiga(QTableWidget* t, int riga, const QString& voceLista)
{
    const QTableWidgetItem* proprio = t->item(riga, colModalita);
    // A row without a mode takes the list's when the file is written: its bank goes with it.
    QString modo = proprio ? proprio->text().trimmed() : QString();
    if (modo.isEmpty())
        modo = CodiceVoce(voceLista);
    if (BancaConModalita(modo))
        return;
    // Only non-empty cells are set, so an already clear row emits no itemChanged.
    for (const int c : {colBanca, colIban, colAbi, colCab, colBic}) {
        QTableWidgetItem* i = t->item(riga, c);
        if (i && !i->text().isEmpty())
            i->setText(QString());
    }
}

QTableWidget* SeguiModalitaPagamenti(QTableWidget* t, QComboBox* lista, const bool* caricando)
{
    // Clearing bank cells fires itemChanged again, but for other columns, so the handler does not
    // recurse. Both connections use t as context and end with it; caricando must outlive t.
    QObject::connect(t, &QTableWidget::itemChanged, t, [t, lista, caricando](QTableWidgetItem* i) {
        if (!*caricando && i->column() == colModalita)
            PulisciBancaRiga(t, i->row(), lista->currentText());
    });
    QObject::connect(lista, &QComboBox::currentIndexChanged, t, [t, lista, caricando] {
        if (*caricando)
            return;
        // Only rows without a mode of their own follow the list.
        for (int r = 0; r < t->rowCount(); ++r) {
            const QTableWidgetItem* proprio = t->item(r, colModalita);
            if (!proprio || proprio->text().trimmed().isEmpty())
                PulisciBancaRiga(t, r, lista->currentText());
        }
    });
    return t;
}

void RiportaModalitaSuRighe(QTableWidget* t, const QString& voce)
{
    // The rows take the mode's code, as the exchange system reads it.
    const QString modo = CodiceVoce(voce);
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem* importo = t->item(r, colImporto);
        if (importo && !importo->text().trimmed().isEmpty())
            t->setItem(r, colModalita, new QTableWidgetItem(modo));
    }
    // The rows' bank columns follow their new mode; the grid keeps its rows.
    GrigliaFE g;
    // RowCount 0 makes the grid exactly the table's rows plus the title row.
    g.RowCount = 0;
    tabellaInGriglia(t, g);
    for (int r = 1; r <= int(g.righe.size()); ++r)
        PulisciBancaSeNonBonifico(g, r, modo);
    griglieInTabella(g, t);
}

}  // namespace docprint::ui
