#include "analysis/ui/griglia_ricerca.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace analysis::ui {

GrigliaRicerca::GrigliaRicerca(QTableWidget* tabella) : m_griglia(tabella) {}

void GrigliaRicerca::iniziaRisultati()
{
    QTableWidget* t = m_griglia.tabella();
    for (int riga = 1; riga < rowCount(); ++riga)
        for (int c = 0; c < m_griglia.fixedCols(); ++c)
            setCell(c, riga, QString());
    const QSignalBlocker blocco(t->model());
    for (int r = std::max(1 - m_griglia.fixedRows(), 0); r < t->rowCount(); ++r)
        for (int k = 0; k < t->columnCount(); ++k)
            if (QTableWidgetItem* item = t->item(r, k))
                item->setText(QString());
}

void GrigliaRicerca::aggiungiRisultati(int righe, int primaRiga,
                                       const std::vector<RigaRicerca>& risultato)
{
    Q_ASSERT(primaRiga >= 1 && primaRiga + int(risultato.size()) <= righe);
    QTableWidget* t = m_griglia.tabella();
    const int righeFisse = m_griglia.fixedRows();
    const int colonneFisse = m_griglia.fixedCols();
    if (righe != rowCount())
        setRowCount(righe);
    const int colonne = std::min(t->columnCount(), ColonneRicerca - colonneFisse);
    for (std::size_t i = 0; i < risultato.size(); ++i)
        for (int c = 0; c < colonneFisse; ++c)
            setCell(c, primaRiga + int(i), risultato[i][std::size_t(c)]);
    const QSignalBlocker blocco(t->model());
    for (std::size_t i = 0; i < risultato.size(); ++i) {
        const int r = primaRiga + int(i) - righeFisse;
        for (int k = 0; k < colonne; ++k) {
            const QString& s = risultato[i][std::size_t(k + colonneFisse)];
            if (s.isEmpty())
                continue;
            if (QTableWidgetItem* item = t->item(r, k))
                item->setText(s);
            else
                t->setItem(r, k, new QTableWidgetItem(s));
        }
    }
}

void GrigliaRicerca::fineRisultati()
{
    QTableWidget* t = m_griglia.tabella();
    QAbstractItemModel* modello = t->model();
    if (t->rowCount() > 0 && t->columnCount() > 0)
        emit modello->dataChanged(modello->index(0, 0),
                                  modello->index(t->rowCount() - 1, t->columnCount() - 1));
}

}  // namespace analysis::ui
