/*
 * Fills account combos from the account list and selects items in them, either by whole text
 * ignoring case or by the account number that NumeroVoceConto takes from each item's text.
 */
#include "cashbook/ui/combo_conti.h"

#include "base/testo.h"
#include "cashbook/lista_conti.h"

#include <QComboBox>

namespace cashbook::ui {

void CaricaContiCombo(QComboBox* combo, bool conNumeri)
{
    combo->clear();
    combo->addItems(VociContiCombo(conNumeri));
    // Index -1 leaves the freshly filled combo with no account chosen.
    combo->setCurrentIndex(-1);
}

void CopiaVociCombo(QComboBox* destinazione, const QComboBox* origine)
{
    destinazione->clear();
    // Only the visible texts are copied, so any item data or icons of the source are not carried
    // over.
    for (int i = 0; i < origine->count(); ++i)
        destinazione->addItem(origine->itemText(i));
}

void SelezionaVoceCombo(QComboBox* combo, const QString& testo)
{
    SelezionaTestoCombo(testo, combo);
}

bool SelezionaContoCombo(const QString& testo, QComboBox* combo)
{
    if (!base::StringaVuota(testo)) {
        for (int i = 0; i < combo->count(); ++i) {
            if (NumeroVoceConto(combo->itemText(i)) == testo) {
                combo->setCurrentIndex(i);
                return true;
            }
        }
    }
    // Blank text or no item with that number clears the selection, so an earlier choice never
    // stays shown after a failed lookup.
    combo->setCurrentIndex(-1);
    return false;
}

bool SelezionaTestoCombo(const QString& testo, QComboBox* combo)
{
    // MatchFixedString compares the whole text case-insensitively. A miss gives -1, which
    // setCurrentIndex turns into no selection.
    const int i = combo->findText(testo, Qt::MatchFixedString);
    combo->setCurrentIndex(i);
    return i >= 0;
}

}  // namespace cashbook::ui
