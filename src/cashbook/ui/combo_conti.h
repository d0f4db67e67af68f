#pragma once

// Account combos: filled from the account list, an entry selected by text or account number.

#include <QString>

class QComboBox;

namespace cashbook::ui {

/// Fills an account combo from "Conti.Dat": shown, described accounts, sorted; with
/// numbers as "01  Cassa". A file that cannot be read leaves it empty.
void CaricaContiCombo(QComboBox* combo, bool conNumeri);
void CopiaVociCombo(QComboBox* destinazione, const QComboBox* origine);
/// Selects the item equal to the text, ignoring case; none when there is no such item.
void SelezionaVoceCombo(QComboBox* combo, const QString& testo);
/// Selects the first item whose number (NumeroVoceConto) is the text exactly.
bool SelezionaContoCombo(const QString& testo, QComboBox* combo);
bool SelezionaTestoCombo(const QString& testo, QComboBox* combo);

}  // namespace cashbook::ui
