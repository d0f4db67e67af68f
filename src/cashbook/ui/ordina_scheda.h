#pragma once

// "Ordina" of the monthly sheet: its used rows sorted through the grid sort dialog.

#include <QString>

namespace cashbook::ui {

/// Sorts the sheet's used rows through "Ordinamento Dati", captioned "Ordina " + titolo and
/// preset on colonna (numeric from the income column on, order choice auto); true when the
/// rows changed, which marks the sheet modified.
bool OrdinaSchedaDaDialogo(const QString& titolo, int colonna, int riga);

}  // namespace cashbook::ui
