#include "analysis/ui/griglia_ricerca.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace analysis::ui {

namespace {

// A result cell keeps its text in itself: a plain item would allocate a second block for
// its list of roles, twice the allocations on the thread that fills ten thousand rows.
// Once the cell is in a table a new text also goes through the item's own setData, so
// the table hears of it.
class CellaRisultato : public QTableWidgetItem {
public:
    explicit CellaRisultato(const QString& testo) : m_testo(testo) {}

    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_testo;
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& valore) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            m_testo = valore.toString();
            if (!tableWidget())
                return;
        }
        QTableWidgetItem::setData(role, valore);
    }

    QTableWidgetItem* clone() const override { return new CellaRisultato(*this); }

private:
    QString m_testo;
};

}  // namespace

GrigliaRicerca::GrigliaRicerca(QTableWidget* tabella) : m_griglia(tabella) {}

void GrigliaRicerca::iniziaRisultati()
{
    // An earlier result is overwritten row by row; what it leaves below the new one is
    // emptied at the end, so a search again does not pay for emptying every cell first.
    m_righePrecedenti = rowCount();
    m_ultimaScritta = 0;
}

void GrigliaRicerca::scriviRiga(int riga, const RigaRicerca& testi)
{
    QTableWidget* t = m_griglia.tabella();
    const int colonneFisse = m_griglia.fixedCols();
    for (int c = 0; c < colonneFisse; ++c)
        if (riga < m_righePrecedenti || !testi[std::size_t(c)].isEmpty())
            setCell(c, riga, testi[std::size_t(c)]);
    const int r = riga - m_griglia.fixedRows();
    const int colonne = std::min(t->columnCount(), ColonneRicerca - colonneFisse);
    for (int k = 0; k < colonne; ++k) {
        const QString& s = testi[std::size_t(k + colonneFisse)];
        if (QTableWidgetItem* item = t->item(r, k)) {
            if (item->text() != s)
                item->setText(s);
        } else if (!s.isEmpty()) {
            t->setItem(r, k, new CellaRisultato(s));
        }
    }
}

void GrigliaRicerca::aggiungiRisultati(int righe, int primaRiga,
                                       const std::vector<RigaRicerca>& risultato)
{
    Q_ASSERT(primaRiga >= 1 && primaRiga + int(risultato.size()) <= righe);
    if (righe != rowCount())
        setRowCount(righe);
    const QSignalBlocker blocco(m_griglia.tabella()->model());
    for (std::size_t i = 0; i < risultato.size(); ++i)
        scriviRiga(primaRiga + int(i), risultato[i]);
    m_ultimaScritta = std::max(m_ultimaScritta, primaRiga + int(risultato.size()) - 1);
}

void GrigliaRicerca::fineRisultati()
{
    QTableWidget* t = m_griglia.tabella();
    QAbstractItemModel* modello = t->model();
    {
        const QSignalBlocker blocco(modello);
        const RigaRicerca vuota;
        const int fine = std::min(m_righePrecedenti, rowCount());
        for (int riga = m_ultimaScritta + 1; riga < fine; ++riga)
            scriviRiga(riga, vuota);
    }
    m_righePrecedenti = 0;
    if (t->rowCount() > 0 && t->columnCount() > 0)
        emit modello->dataChanged(modello->index(0, 0),
                                  modello->index(t->rowCount() - 1, t->columnCount() - 1));
}

}  // namespace analysis::ui
