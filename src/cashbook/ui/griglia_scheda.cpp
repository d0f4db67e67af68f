/*
 * Presents the shared sheet state, statoScheda().griglia, to a Qt view: row 0 of that state holds
 * the column headings, and view row n shows state row n + 1. The model reads the state live on
 * each call and writes through ModificaCellaScheda. It records any refusal, which the grid's
 * regole collect with prendiRifiutata when the cell is left. Since the model keeps no copy,
 * ricarica must follow any change in the state's row count, and aggiornaTutto any change in its
 * cell values.
 */
#include "cashbook/ui/griglia_scheda.h"

#include "base/impostazioni.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/scheda.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"

#include <QColor>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

constexpr quint32 verde = 0x008000;
constexpr quint32 rosso = 0x0000FF;
constexpr quint32 sfondoCommento = 0xA0DBFE;
constexpr quint32 sfondoTrovata = 0x00F200;
constexpr quint32 sfondoRigaTrovata = 0xA6FFA6;

// riga is a state row, so callers pass the view row + 1; it must lie within the state.
const RigaScheda& rigaDati(int riga)
{
    return statoScheda().griglia[static_cast<size_t>(riga)];
}

/// Darker by n steps of the brightness routine (each step about 1 %).
// The program's brightness step, as every other darkened colour takes it.
QColor scurito(QColor c, int n)
{
    return base::ui::coloreQt(base::LuminositaColore(base::ui::coloreWindows(c), -n));
}

}  // namespace

// Model

int ModelloScheda::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Row 0 is the heading row, so a state of 11 rows gives 10; an empty state gives 0, not -1.
    return std::max(0, static_cast<int>(statoScheda().griglia.size()) - 1);
}

int ModelloScheda::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColonneScheda;
}

QVariant ModelloScheda::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // View row 0 is state row 1.
    const int riga = index.row() + 1;
    const RigaScheda& r = rigaDati(riga);
    const int col = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return r[col];
        case Qt::ToolTipRole:
            return col == ColAnnotazione && !r[col].isEmpty() ? QVariant(r[col]) : QVariant();
        case Qt::TextAlignmentRole:
            if (col == ColEntrate || col == ColUscite || col == ColProgressivo)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (col == ColEntrate)
                return shell::ui::coloreQt(verde);
            if (col == ColUscite)
                return shell::ui::coloreQt(rosso);
            // Other columns take their colour from the row's code through ColoreCodice.
            return shell::ui::coloreQt(ColoreCodice(r[ColCodice]));
        case Qt::BackgroundRole: {
            const shell::StatoRicercaFrase& trovata = shell::statoRicercaFrase();
            // The found row is highlighted only on the sheet flagged trovataQui, with the found
            // cell coloured apart from the rest of its row.
            if (trovataQui && riga == trovata.rigaTrovata)
                return shell::ui::coloreQt(col == trovata.colonnaTrovata ? sfondoTrovata
                                                                         : sfondoRigaTrovata);
            // A comment row has a code but no amounts, or has an annotation marked <S>.
            const bool commento =
                (!base::StringaVuota(r[ColCodice]) && base::StringaVuota(r[ColEntrate]) &&
                 base::StringaVuota(r[ColUscite])) ||
                r[ColAnnotazione].contains(u"<S>"_s);
            // Other rows alternate between white for odd state rows and the ColoreClienti setting
            // for even ones; state row 1, the first shown, is white.
            QColor c = commento        ? shell::ui::coloreQt(sfondoCommento)
                       : riga % 2 == 1 ? QColor(Qt::white)
                                       : shell::ui::coloreQt(base::impostazioni().ColoreClienti);
            // Over whichever background was chosen, the day column is darkened six steps and the
            // amounts three.
            if (col == ColGiorno)
                c = scurito(c, 6);
            else if (col == ColEntrate || col == ColUscite)
                c = scurito(c, 3);
            return c;
        }
        default:
            return {};
    }
}

QVariant ModelloScheda::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical)
        return section + 1;
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    // Column headings come from state row 0.
    return g.empty() || section >= ColonneScheda ? QVariant() : QVariant(g[0][section]);
}

Qt::ItemFlags ModelloScheda::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // SchedaSolaLettura is asked with the state row, not the view row.
    if (!SchedaSolaLettura(index.row() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloScheda::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Cleared on every call, so only a refusal of this edit is reported.
    m_rifiutata = false;
    if (!index.isValid() || role != Qt::EditRole || SchedaSolaLettura(index.row() + 1))
        return false;
    const int riga = index.row() + 1;
    const QString testo = value.toString();
    // "*" in the code column, spaces aside, asks for the code chooser and is not stored.
    if (index.column() == ColCodice && base::TogliSpazi(testo) == u"*"_s) {
        emit sceltaCodiceRichiesta(riga);
        return false;
    }
    // Unchanged text emits nothing.
    if (testo == rigaDati(riga)[index.column()])
        return false;
    // A refused text stays in the cell as typed: the view shows it either way.
    m_rifiutata = !ModificaCellaScheda(index.column(), riga, testo);
    // The whole grid is announced changed, so anything ModificaCellaScheda altered in the shared
    // state is redrawn.
    aggiornaTutto();
    emit cellaModificata(index.column(), riga);
    // true even when refused, so the view ends the edit normally and prendiRifiutata reports the
    // refusal.
    return true;
}

void ModelloScheda::ricarica()
{
    // A reset is used rather than row signals: rowCount reads the state, so the view must be told
    // after the state's rows change.
    beginResetModel();
    endResetModel();
}

void ModelloScheda::aggiornaTutto()
{
    // Skipped when there are no rows, where the corner indexes would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColonneScheda - 1));
}

// Grid

GrigliaScheda::GrigliaScheda(QWidget* parent) : base::ui::VistaModificabile(parent)
{
    // A refused day or amount stays in its cell as typed, its error shown, and the save
    // refuses it: Enter and Tab move on as from any cell. A command or a close that ends the
    // edit learns of the refusal.
    regole = [this](const base::ui::CellaLasciata& c) {
        auto* modello = qobject_cast<ModelloScheda*>(model());
        // Asking clears the flag, so each refusal is acted on only once.
        const bool rifiutata = modello && modello->prendiRifiutata();
        // Only a refused cell left by other means than Enter or Tab is held.
        return !rifiutata || c.fine != base::ui::FineCella::Altrove;
    };
    dopoInvio = [this](const QModelIndex& cella) {
        int col = cella.column();
        // CellaSuccessivaInvio works in sheet rows, so the row goes up by one here and back down
        // after.
        int riga = cella.row() + 1;
        CellaSuccessivaInvio(col, riga);
        return model()->index(riga - 1, col);
    };
}

void GrigliaScheda::vaiA(int colonna, int riga)
{
    const QModelIndex i = model()->index(riga - 1, colonna);
    // An index outside the grid is ignored.
    if (i.isValid())
        setCurrentIndex(i);
}

}  // namespace cashbook::ui
