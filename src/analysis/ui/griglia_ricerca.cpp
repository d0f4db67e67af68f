#include "analysis/ui/griglia_ricerca.h"

#include "analysis/ui/memoria_celle.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <iterator>
#include <utility>

namespace analysis::ui {

/// A result cell: its text is in itself, not in a list of roles a plain item allocates for
/// it, half the allocations on the thread that fills ten thousand rows. Once the cell is in
/// a table, a new text also goes through the item's own setData, so the table hears of it.
class CellaTesto : public QTableWidgetItem {
public:
    /// Takes a text before the cell enters a table; false when the text does not fit.
    virtual bool prendi(const QString& testo) = 0;

    static void* operator new(std::size_t n) { return prendiMemoriaCella(n); }
    static void operator delete(void* p) noexcept { rendiMemoriaCella(p); }
};

namespace {

class CellaRisultato final : public CellaTesto {
public:
    explicit CellaRisultato(const QString& testo) : m_testo(testo) {}

    bool prendi(const QString& testo) override
    {
        m_testo = testo;
        return true;
    }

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

bool latino(const QString& testo)
{
    return std::all_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A text of Latin-1 characters (a date, an amount, a code, most annotations) lives inside
// its cell, one byte a character: no block of its own and a smaller cell, and each page a
// search takes costs dearly. N - 1 characters fit; the last byte holds the length. Once the
// cell is in a table, a new text goes to the item's own storage. The sizes fill the blocks
// the allocator hands out: the bytes start in the item's own tail padding.
template <int N>
class CellaLatina final : public CellaTesto {
public:
    static constexpr qsizetype capacita = N - 1;
    static constexpr quint8 fuori = 0xFF;  ///< the text is in the item's own storage
    static_assert(capacita < fuori);

    /// An empty cell, to take its text later.
    CellaLatina() = default;
    explicit CellaLatina(const QString& testo) { scrivi(testo); }

    bool prendi(const QString& testo) override
    {
        if (testo.size() > capacita || !latino(testo))
            return false;
        scrivi(testo);
        return true;
    }

    QVariant data(int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && quint8(m_testo[N - 1]) != fuori)
            return QString::fromLatin1(m_testo, quint8(m_testo[N - 1]));
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& valore) override
    {
        const bool testo = role == Qt::DisplayRole || role == Qt::EditRole;
        if (testo && !tableWidget() && prendi(valore.toString()))
            return;
        if (testo)
            m_testo[N - 1] = char(fuori);
        QTableWidgetItem::setData(role, valore);
    }

    QTableWidgetItem* clone() const override { return new CellaLatina(*this); }

private:
    void scrivi(const QString& t)
    {
        Q_ASSERT(t.size() <= capacita && latino(t));
        std::transform(t.begin(), t.end(), m_testo, [](QChar c) { return char(c.unicode()); });
        m_testo[N - 1] = char(t.size());
    }

    char m_testo[N]{};
};

static_assert(sizeof(CellaLatina<60>) <= CellaMassima && sizeof(CellaRisultato) <= CellaMassima);

/// The smallest cell that holds the text.
CellaTesto* nuovaCella(const QString& testo)
{
    if (latino(testo)) {
        const qsizetype n = testo.size();
        if (n <= CellaLatina<12>::capacita)
            return new CellaLatina<12>(testo);
        if (n <= CellaLatina<28>::capacita)
            return new CellaLatina<28>(testo);
        if (n <= CellaLatina<44>::capacita)
            return new CellaLatina<44>(testo);
        if (n <= CellaLatina<60>::capacita)
            return new CellaLatina<60>(testo);
    }
    return new CellaRisultato(testo);
}

/// Cells made ahead for a block of rows; the ones no row took go with it.
class CelleRighe final : public BloccoPreparato {
public:
    explicit CelleRighe(std::size_t righe) : celle(righe) {}
    ~CelleRighe() override
    {
        for (std::array<CellaTesto*, ColonneRicerca>& riga : celle)
            for (CellaTesto* c : riga)
                delete c;
    }
    CelleRighe(const CelleRighe&) = delete;
    CelleRighe& operator=(const CelleRighe&) = delete;

    std::vector<std::array<CellaTesto*, ColonneRicerca>> celle;
};

/// The columns whose cells are made ahead empty, to take their texts later; the others
/// are made with the row's own text.
bool senzaTesto(int colonna)
{
    return colonna == ColSaldo || colonna == ColOrdine;
}

/// Rows of an earlier result up to which cells are still made ahead: so few cells would be
/// rewritten that making the others on the reading threads is worth it.
constexpr int righeSenzaCelle = 64;

}  // namespace

GrigliaRicerca::GrigliaRicerca(QTableWidget* tabella) : m_griglia(tabella) {}

void GrigliaRicerca::iniziaRisultati()
{
    // An earlier result is overwritten row by row; what it leaves below the new one is
    // emptied at the end, so a search again does not pay for emptying every cell first.
    m_righePrecedenti = rowCount();
    m_ultimaScritta = 0;
    m_prepara = m_righePrecedenti <= righeSenzaCelle;
}

std::unique_ptr<BloccoPreparato> GrigliaRicerca::preparaRisultati(
    const std::vector<RigaRicerca>& righe) const
{
    if (!m_prepara || righe.empty())
        return nullptr;
    // Making cells takes fresh memory, page after page: on several threads it costs less.
    // The balance and the number get empty cells, which take their texts later.
    auto blocco = std::make_unique<CelleRighe>(righe.size());
    const int colonneFisse = m_griglia.fixedCols();
    for (std::size_t i = 0; i < righe.size(); ++i)
        for (int c = colonneFisse; c < ColonneRicerca; ++c) {
            const QString& testo = righe[i][std::size_t(c)];
            CellaTesto*& cella = blocco->celle[i][std::size_t(c)];
            if (c == ColSaldo)
                cella = new CellaLatina<28>;
            else if (c == ColOrdine)
                cella = new CellaLatina<12>;
            else if (!testo.isEmpty())
                cella = nuovaCella(testo);
        }
    return blocco;
}

void GrigliaRicerca::scriviRiga(int riga, const RigaRicerca& testi,
                                std::array<CellaTesto*, ColonneRicerca>* celle)
{
    QTableWidget* t = m_griglia.tabella();
    const int colonneFisse = m_griglia.fixedCols();
    for (int c = 0; c < colonneFisse; ++c)
        if (riga < m_righePrecedenti || !testi[std::size_t(c)].isEmpty())
            setCell(c, riga, testi[std::size_t(c)]);
    const int r = riga - m_griglia.fixedRows();
    const int colonne = std::min(t->columnCount(), ColonneRicerca - colonneFisse);
    CellaTesto* nessuna = nullptr;
    for (int k = 0; k < colonne; ++k) {
        const QString& s = testi[std::size_t(k + colonneFisse)];
        CellaTesto*& fatta = celle ? (*celle)[std::size_t(k + colonneFisse)] : nessuna;
        if (QTableWidgetItem* item = riga < m_righePrecedenti ? t->item(r, k) : nullptr) {
            if (item->text() != s)
                item->setText(s);
        } else if (s.isEmpty()) {
            // A cell made for the row that the row leaves empty goes with its block.
        } else if (fatta && (!senzaTesto(k + colonneFisse) || fatta->prendi(s))) {
            t->setItem(r, k, std::exchange(fatta, nullptr));
        } else {
            t->setItem(r, k, nuovaCella(s));
        }
    }
}

void GrigliaRicerca::aggiungiRisultati(int righe, int primaRiga,
                                       const std::vector<RigaRicerca>& risultato,
                                       BloccoPreparato* preparato)
{
    Q_ASSERT(primaRiga >= 1 && primaRiga + int(risultato.size()) <= righe);
    if (righe != rowCount())
        setRowCount(righe);
    auto* celle = dynamic_cast<CelleRighe*>(preparato);
    Q_ASSERT(!celle || celle->celle.size() == risultato.size());
    const QSignalBlocker blocco(m_griglia.tabella()->model());
    for (std::size_t i = 0; i < risultato.size(); ++i)
        scriviRiga(primaRiga + int(i), risultato[i], celle ? &celle->celle[i] : nullptr);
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
