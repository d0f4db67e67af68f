#pragma once

// Pieces the code-grid windows share: grid colours, last used row, phrase-search buttons.

#include <QtGlobal>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace cashbook::ui {

/// The cell colours of a code grid (code in column 0, painted as a fixed column): the cell found
/// by the phrase search bright green and its row light green while trovataQui() says the hit is
/// in this grid, otherwise white odd rows and pari on even rows; navy text on rows whose code
/// holds "X".
void ColoriGrigliaCodici(QTableWidget* griglia, quint32 pari, std::function<bool()> trovataQui);

/// The last row (1 = first data row) whose code or description is not blank; 0 when none.
int UltimaRigaUsata(const QTableWidget* griglia);

/// The pair of phrase-search buttons with their label ("nelle entrate" ...) added to riga;
/// the second (continue) button starts disabled.
struct PulsantiRicerca {
    QPushButton* trova = nullptr;
    QPushButton* succ = nullptr;
};
PulsantiRicerca AggiungiPulsantiRicerca(QWidget* padre, QHBoxLayout* riga, const QString& etichetta,
                                        const QString& suffisso);

}  // namespace cashbook::ui
