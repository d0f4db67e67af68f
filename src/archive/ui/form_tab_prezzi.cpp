/*
 * Shows the price-by-quantity table of the element in the record editor as a two-column grid with
 * spare rows. ApriTabellaPrezziInser checks that a table is available, then opens the grid in edit
 * mode when the editor is inserting or modifying. In edit mode OK commits any open cell editors,
 * then hands every grid row to ScriviTabellaPrezziInser, and closes only when both succeed. In
 * view mode the grid cannot be edited and a single "Chiudi" button closes it.
 */
#include "archive/ui/form_tab_prezzi.h"

#include "archive/inserimento.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "shell/ui/contratto_finestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace archive::ui {

namespace {

// Room for the prices the user adds under the rows there are.
constexpr int kRigheLibere = 10;
// Rows are max(count + 10, 20): 3 initial prices give 20 rows and 15 give 25.
constexpr int kRigheMinime = 20;

}  // namespace

TFormTabPrezzi::TFormTabPrezzi(const std::vector<RigaPrezzo>& iniziali, bool modifica,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FormTabPrezzi"_s);
    setWindowTitle(u"Tabella Prezzi x Quantità"_s);
    auto* colonna = new QVBoxLayout(this);
    m_griglia = new base::ui::GrigliaModificabile(
        std::max(int(iniziali.size()) + kRigheLibere, kRigheMinime), 2, this);
    m_griglia->setObjectName(u"StringGrid_Prz"_s);
    m_griglia->setHorizontalHeaderLabels({u"Quantità"_s, u"Prezzo"_s});
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (!modifica)
        m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the initial rows get items; the spare rows have none until edited, and righe() reads
    // them as empty text.
    for (std::size_t r = 0; r < iniziali.size(); ++r) {
        m_griglia->setItem(int(r), 0, new QTableWidgetItem(iniziali[r].quantita));
        m_griglia->setItem(int(r), 1, new QTableWidgetItem(iniziali[r].prezzo));
    }
    colonna->addWidget(m_griglia);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    if (modifica) {
        const base::ui::OkCancelButtons b = base::ui::addOkCancel(
            pulsanti, this,
            {.okName = u"BitBtn_Ok"_s, .cancelName = u"BitBtn_Annulla"_s, .okDefault = false});
        connect(b.ok, &QPushButton::clicked, this, [this] {
            base::ui::entryPoint([this] {
                // Open editors are committed first, so a value still being typed is in the grid
                // when righe() reads it; if either step fails the window stays open.
                if (base::ui::confermaCelleAperte(this) && ScriviTabellaPrezziInser(righe()))
                    accept();
            });
        });
        connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        QPushButton* chiudi = base::ui::makeButton(this, u"BitBtn_Chiudi"_s, u"Chiudi"_s);
        pulsanti->addWidget(chiudi);
        connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    }
    colonna->addLayout(pulsanti);
    resize(360, 420);
    new shell::ui::ContrattoFinestra(this, u"FormTabPrezzi"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

std::vector<RigaPrezzo> TFormTabPrezzi::righe() const
{
    const auto testo = [this](int r, int c) {
        // A cell that was never edited has no item and yields an empty string.
        const QTableWidgetItem* it = m_griglia->item(r, c);
        return it ? it->text() : QString();
    };
    std::vector<RigaPrezzo> r;
    for (int i = 0; i < m_griglia->rowCount(); ++i)
        r.push_back({testo(i, 0), testo(i, 1)});
    return r;
}

bool ApriTabellaPrezziInser(QWidget* parent)
{
    return base::ui::entryPoint(
        [&] {
            if (!TabellaPrezziInserDisponibile())
                return false;
            const StatoInser& s = statoInser();
            // The grid is editable only while the editor is inserting or modifying.
            TFormTabPrezzi finestra(TabellaPrezziInser(), s.InserOk || s.ModificaOk, parent);
            return finestra.exec() == QDialog::Accepted;
        },
        false, u"ApriTabellaPrezziInser"_s);
}

}  // namespace archive::ui
