#include "analysis/ui/griglia_ricerca.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace analysis::ui {

GrigliaRicerca::GrigliaRicerca(QTableWidget* tabella) : m_griglia(tabella) {}

void GrigliaRicerca::scriviRisultati(int righe, const std::vector<RigaRicerca>& risultato)
{
    Q_ASSERT(std::size_t(righe) > risultato.size());
    QTableWidget* t = m_griglia.tabella();
    const int righeFisse = m_griglia.fixedRows();
    const int colonneFisse = m_griglia.fixedCols();
    setRowCount(righe);
    const int colonne = t->columnCount();
    const auto testo = [&](int riga, int c) -> const QString& {
        static const QString vuoto;
        const std::size_t i = std::size_t(riga - 1);
        return i < risultato.size() && c < ColonneRicerca ? risultato[i][std::size_t(c)] : vuoto;
    };
    // Fixed columns are header items: the ordinary way.
    for (int riga = 1; riga < righe; ++riga)
        for (int c = 0; c < colonneFisse; ++c)
            setCell(c, riga, testo(riga, c));
    const int primaRiga = std::max(1, righeFisse);
    QAbstractItemModel* modello = t->model();
    {
        // One change notice for the whole block instead of one per cell.
        const QSignalBlocker blocco(modello);
        for (int riga = primaRiga; riga < righe; ++riga) {
            const int r = riga - righeFisse;
            for (int k = 0; k < colonne; ++k) {
                const QString& s = testo(riga, k + colonneFisse);
                if (QTableWidgetItem* item = t->item(r, k))
                    item->setText(s);
                else if (!s.isEmpty())
                    t->setItem(r, k, new QTableWidgetItem(s));
            }
        }
    }
    if (righe > primaRiga && colonne > 0)
        emit modello->dataChanged(modello->index(primaRiga - righeFisse, 0),
                                  modello->index(righe - 1 - righeFisse, colonne - 1));
}

}  // namespace analysis::ui
